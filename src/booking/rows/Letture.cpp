/*
 * Runs one query and returns its rows as plain value lists, passing each recordset call through
 * core::Esegui, whose false result means the call did not complete.
 */
#include "booking/rows/Letture.h"

#include "core/Errori.h"

namespace booking::rows {

std::vector<QVariantList> LeggiQuery(const QString& sql, const QVariantList& parametri)
{
    std::vector<QVariantList> righe;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (!core::Esegui([&] { rs = a->OpenRecordset(sql, parametri); })) {
        a.Chiudi();
        return righe;
    }
    int colonne = 0;
    core::Esegui([&] { colonne = rs.FieldCount(); });
    // Starts as true, so an end test that is skipped leaves the loop unentered.
    bool fine = true;
    core::Esegui([&] { fine = rs.Eof(); });
    while (!fine) {
        core::Esegui([&] {
            QVariantList r;
            r.reserve(colonne);
            for (int c = 0; c < colonne; ++c)
                r << rs.Fields(c);
            righe.push_back(std::move(r));
        });
        // Going on after a failed move could read the same row for ever.
        if (!core::Esegui([&] { rs.MoveNext(); }) || !core::Esegui([&] { fine = rs.Eof(); }))
            break;
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    return righe;
}

}  // namespace booking::rows
