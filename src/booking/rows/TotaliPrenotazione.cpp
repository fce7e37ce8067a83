/*
 * Computes the booking's totals and payment state from the texts on display. CalcolaTotali sums
 * expenses and rows, subtracts the discount, then compares the rounded total with the deposits to
 * choose the colour and the amount left.
 */
#include "booking/rows/TotaliPrenotazione.h"

#include "core/Numeri.h"

namespace booking::rows {

namespace {

// The sum as the field shows it: rounded by the amount format and read back.
double Somma(const QStringList& importi)
{
    double s = 0;
    for (const QString& t : importi)
        s += core::NumeroDaTesto(t);
    // Reading the formatted text back drops binary residues, so amounts of 0.10 and 0.20 add up to
    // exactly what 0.30 reads as.
    return core::NumeroDaTesto(core::FormattaImporto(s));
}

QString Didascalia(const QString& testo, double somma)
{
    return somma == 0 ? testo : testo + QStringLiteral(" ... Tot. € ") + core::FormattaImporto(somma);
}

// An amount to show, or nothing when it shows as 0.
QString ImportoNonNullo(double v)
{
    const QString t = core::FormattaImporto(v);
    return core::NumeroDaTesto(t) == 0 ? QString() : t;
}

}  // namespace

TotaliPrenotazione CalcolaTotali(const QStringList& importiRighe, const QStringList& importiSpese,
                                 const QString& abbuono, const QString& totaleAcconto, bool saldato)
{
    TotaliPrenotazione t;
    t.spese = Somma(importiSpese);
    t.didascaliaSpese = Didascalia(QStringLiteral("SPESE AGGIUNTIVE"), t.spese);
    t.righe = Somma(importiRighe);
    t.didascaliaRighe = Didascalia(QStringLiteral("ARTICOLI PRENOTATI"), t.righe);
    t.totale = core::FormattaImporto(t.spese + t.righe - core::NumeroDaTesto(abbuono));

    const double a = core::NumeroDaTesto(totaleAcconto);
    // The total is read back from its text, so the equality tests below compare amounts as shown.
    // Rows 100, expenses 20 and discount 5 give 115; a deposit of 50 leaves 65.
    const double tot = core::NumeroDaTesto(t.totale);
    // The settled mark wins over the amounts: nothing is left to collect even if the deposits fall
    // short.
    if (saldato) {
        t.colore = ColoreSaldato;
    } else if (a == 0 && tot == 0) {
        t.colore = ColoreNulla;
    } else if (a == 0) {
        t.ancoraDaPagare = ImportoNonNullo(tot);
        t.colore = ColoreDaPagare;
    } else if (a < tot) {
        t.ancoraDaPagare = ImportoNonNullo(tot - a);
        t.colore = ColoreParziale;
    } else if (a == tot) {
        t.colore = ColoreSaldato;
    } else {
        t.colore = ColoreEccesso;
    }
    return t;
}

}  // namespace booking::rows
