#pragma once
// The list of the daily entries of a period, newest first, with its summary,
// and the lines of its print.

#include "core/Impronta.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace entries {

// The columns of the list, in the grid's order.
namespace colonna {
constexpr int Indice = 0;
constexpr int Numero = 1;
constexpr int Data = 2;
constexpr int Ora = 3;
constexpr int Descrizione = 4;
constexpr int Prezzo = 5;
constexpr int Quantita = 6;
constexpr int Totale = 7;
constexpr int Cliente = 8;
constexpr int Cancella = 9;
constexpr int Numero_ = 10;  // how many
}  // namespace colonna

struct ElencoIngressi {
    // One row per entry, colonna::Numero_ texts each, row after row: key,
    // number, date, time "HH.MM", description, price "0.00", quantity,
    // total "0.00", customer, "-".
    std::vector<QString> testi;
    size_t Righe() const { return testi.size() / colonna::Numero_; }
    const QString& Testo(size_t riga, int c) const { return testi[riga * colonna::Numero_ + size_t(c)]; }
    QStringList Riga(size_t riga) const;
    // The fingerprint of each row's entry, taken with the list's reading
    // (none taken for a row whose reading failed), digested when asked for:
    // an action started from a row compares with what the row showed.
    core::ImpronteRighe impronte;
    // Each row's key as a number, as its text reads (InteroIniziale).
    std::vector<int> indici;
    // The fingerprint the list read of the entry of key `indice` (none taken
    // when no row listed it).
    core::Impronta DellIngresso(int indice) const;
    // The summary: the count, the sum of the quantities as a plain number,
    // the sum of the totals as an amount; all empty when nothing is listed.
    QString numeroIngressi;
    QString totQuantita;
    QString totTotale;
    // The archive gave the whole list (false: what was read before it refused).
    bool letto = false;
};

// The entries whose date is on or after `dal` and on or before `al` (an
// invalid date sets no bound), ordered by date, time and key, newest first.
// Read under the error routine; a failed read gives what was read.
// A list read before (`riuso`, emptied) lends its room to the new one.
ElencoIngressi LeggiElencoIngressi(const QDate& dal, const QDate& al, ElencoIngressi&& riuso = {});

// An amount with two decimals and no grouping, as the list shows prices.
QString TestoDueDecimali(double valore);

// The characters a list column prints in: width / 105; the description
// column gains 1000 twips and rounds to the nearest (halves to even).
int CaratteriColonnaIngressi(int colonna, double larghezzaTwips);

// The lines of the print: the heading with today's date and the period
// (a bound only when its text is a date), then every grid row (row 0 the
// captions, separated from the entries) as fixed-width columns, and a closing
// separator. Columns of width 0 are not printed.
QStringList RigheStampaIngressi(const QDate& oggi, const QString& daData, const QString& aData,
                                const std::vector<QStringList>& griglia, const std::vector<double>& larghezze);

}  // namespace entries
