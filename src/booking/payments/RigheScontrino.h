#pragma once
// The fiscal receipt of a booking, line by line, as the booking window hands
// it to the register window: for every place a header and its item rows with
// their periods, the expenses, the summary of a balance paid after deposits,
// and the sale line of the amount at the beach VAT rate.

#include "booking/payments/DatiPrenotazione.h"

#include <vector>

namespace booking::payments {

// What the receipt and document panel is issuing.
enum class TipoEmissione { Nessuno, Acconto, Saldo };

// One line for the register window. A description line has only the
// description; a sale line has quantity, unit price and VAT rate too (its
// department is left to the register's VAT table).
struct RigaScontrino {
    QString descrizione;
    QString quantita;
    QString prezzoUnitario;
    QString iva;
    bool vendita() const { return !quantita.isEmpty(); }
    bool operator==(const RigaScontrino&) const = default;
};

// The receipt has nothing to say: no item row and no expense.
bool ScontrinoSenzaRighe(const DatiPrenotazione& dati);

// The lines in order, the sale line last. `importo` is the panel's amount as
// it shows it; `ivaSpiaggia` the beach VAT rate in percent.
std::vector<RigaScontrino> ComponiScontrino(const DatiPrenotazione& dati, TipoEmissione tipo,
                                            const QString& importo, double ivaSpiaggia);

// The customer's VAT number, or the tax code when there is none.
QString CodiceFiscaleScontrino(const Intestatario& intestatario);

// The rate as the register's line field takes it: "22", "5,5".
QString TestoIva(double aliquota);

}  // namespace booking::payments
