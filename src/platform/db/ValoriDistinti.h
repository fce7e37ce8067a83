#pragma once
// The distinct values of an indexed column, as grouping the table by it gives
// them, read through the column's index one look-up each: the work is as many
// look-ups as there are values, however many rows the table holds.

#include "platform/db/Database.h"

#include <vector>

namespace db {

struct OpzioniValoriDistinti {
    bool nullo = true;   // Null first, when a row has it
    bool vuoto = true;   // the empty text, when a row has it
};

// In the column's order (its collation: with NOCASE one value for the
// spellings that differ by letter case only, spelled as in its first row in
// the index's order). `tabella` and `colonna` are names of the program's own,
// never a user's text.
inline std::vector<Value> ValoriDistinti(Database& d, const QString& tabella, const QString& colonna,
                                         OpzioniValoriDistinti o = {})
{
    std::vector<Value> valori;
    if (o.nullo)
        d.ForEachRow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(tabella, colonna), {},
                     [&](const Row&) { valori.push_back(Value()); });
    const QString primo = QStringLiteral("SELECT %2 FROM %1 WHERE %2 %3 ORDER BY %2 LIMIT 1")
                              .arg(tabella, colonna, o.vuoto ? QStringLiteral("IS NOT NULL") : QStringLiteral("> ''"));
    const QString dopo = QStringLiteral("SELECT %2 FROM %1 WHERE %2 > ? ORDER BY %2 LIMIT 1").arg(tabella, colonna);
    // The next look-up starts after the value as stored: its text as it is,
    // an empty one bound as a text (never as Null).
    QVariant chiave;
    for (bool inizio = true;; inizio = false) {
        bool trovato = false;
        d.ForEachRow(inizio ? primo : dopo, inizio ? Params{} : Params{chiave}, [&](const Row& r) {
            valori.push_back(r.Fields(0));
            if (r.StorageOf(0) == Row::Storage::Text) {
                const QByteArrayView b = r.Bytes(0);
                chiave = b.isEmpty() ? QStringLiteral("") : QString::fromUtf8(b.data(), b.size());
            } else {
                chiave = r.Fields(0);
            }
            trovato = true;
        });
        if (!trovato)
            break;
    }
    return valori;
}

}  // namespace db
