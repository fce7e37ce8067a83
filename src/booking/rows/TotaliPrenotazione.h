#pragma once
// The totals of a booking from what its window shows: the rows' amounts, the
// expenses, the discount, the deposits' total and the settled mark give the
// booking total, the amount still to collect with the colour of the payment
// state, and the sums shown in the captions above the rows and on the
// expenses tab.

#include <QString>
#include <QStringList>

namespace booking::rows {

// Back colours of the amount to collect (&H00BBGGRR&).
constexpr int ColoreSaldato = 0xC0FFC0;   // light green: settled, or deposits equal to the total
constexpr int ColoreNulla = 0xC0C0C0;     // grey: nothing booked, nothing paid
constexpr int ColoreDaPagare = 0x8080FF;  // light red: nothing paid yet
constexpr int ColoreParziale = 0x80FFFF;  // light yellow: paid in part
constexpr int ColoreEccesso = 0xC0C0FF;   // pink: paid beyond the total

struct TotaliPrenotazione {
    double righe = 0;   // the rows' sum, to the cent
    double spese = 0;   // the expenses' sum, to the cent
    QString totale;     // text of Totale
    QString ancoraDaPagare;  // text of AncoraPaPagare
    int colore = ColoreNulla;
    QString didascaliaRighe;  // LabelArticoliPrenotati
    QString didascaliaSpese;  // the caption of the expenses tab
};

// `importiRighe`: column Totale of every data row (the rows of every place);
// `importiSpese`: the expenses' amounts; the discount and the deposits'
// total as their boxes show them.
TotaliPrenotazione CalcolaTotali(const QStringList& importiRighe, const QStringList& importiSpese,
                                 const QString& abbuono, const QString& totaleAcconto, bool saldato);

}  // namespace booking::rows
