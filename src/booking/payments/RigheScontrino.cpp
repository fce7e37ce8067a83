/*
 * Turns a booking into the ordered lines of its receipt, without touching register or archive.
 * ComponiScontrino describes places and expenses as plain text and puts the amount on a single
 * sale line, the only one with a quantity, which is how vendita() recognises it. That line is
 * added even for an empty booking, so ScontrinoSenzaRighe is a separate question for the caller.
 */
#include "booking/payments/RigheScontrino.h"

#include "core/Numeri.h"

#include <cmath>

namespace booking::payments {

namespace {

RigaScontrino Descrizione(const QString& testo)
{
    RigaScontrino r;
    r.descrizione = testo;
    return r;
}

// Amounts are compared as whole cents because doubles are not exact: 0.3 - 0.1 is not equal to
// 0.2, but both round to 20.
long long Centesimi(double v)
{
    return std::llround(v * 100.0);
}

}  // namespace

bool ScontrinoSenzaRighe(const DatiPrenotazione& dati)
{
    return dati.righe.empty() && dati.spese.empty();
}

QString TestoIva(double aliquota)
{
    return core::TestoNumero(aliquota);
}

std::vector<RigaScontrino> ComponiScontrino(const DatiPrenotazione& dati, TipoEmissione tipo,
                                            const QString& importo, double ivaSpiaggia)
{
    std::vector<RigaScontrino> righe;
    const QString trattini = Trattini38();

    // The places, each with its rows.
    bool scritteRighe = false;
    const int posti = NumeroPosti(dati);
    for (int i = 1; i <= posti; ++i) {
        // Places are counted from 1, so element 0 is not read.
        const PostoPrenotato& posto = dati.posti[static_cast<size_t>(i)];
        righe.push_back(Descrizione(trattini));
        righe.push_back(Descrizione(IntestazionePosto(posto)));
        righe.push_back(Descrizione(trattini));
        int n = 0;
        for (const QString& l : RighePosto(dati, i, &n))
            righe.push_back(Descrizione(l));
        scritteRighe = scritteRighe || n > 0;
    }
    // The closing dashes are written once, and only if some place had item rows.
    if (scritteRighe)
        righe.push_back(Descrizione(trattini));

    // The expenses.
    if (!dati.spese.empty()) {
        for (const Voce& s : dati.spese)
            righe.push_back(Descrizione(s.data + QStringLiteral(" - ") + s.descrizione.left(50)));
        righe.push_back(Descrizione(trattini));
    }

    // The balance after deposits: what the booking came to and what was paid.
    const double valore = core::NumeroDaTesto(importo);
    const double totale = core::NumeroDaTesto(dati.totale);
    const double acconti = core::NumeroDaTesto(dati.totaleAcconto);
    // The summary appears only when its figures add up: with total 300 and deposits 100 a balance
    // of 200 gets it, one of 150 does not.
    if (tipo == TipoEmissione::Saldo && acconti > 0 && Centesimi(valore) == Centesimi(totale - acconti)) {
        righe.push_back(Descrizione(QStringLiteral("Prenotazione Euro:") + dati.totale));
        righe.push_back(Descrizione(QStringLiteral("Acconti Euro:") + dati.totaleAcconto));
        righe.push_back(Descrizione(QStringLiteral(" ")));
    }

    RigaScontrino vendita;
    vendita.descrizione = tipo == TipoEmissione::Saldo ? QStringLiteral("Saldo") : QStringLiteral("Acconto");
    vendita.quantita = QStringLiteral("1");
    vendita.prezzoUnitario = importo;
    vendita.iva = TestoIva(ivaSpiaggia);
    righe.push_back(vendita);
    return righe;
}

QString CodiceFiscaleScontrino(const Intestatario& intestatario)
{
    return intestatario.piva.isEmpty() ? intestatario.codiceFiscale : intestatario.piva;
}

}  // namespace booking::payments
