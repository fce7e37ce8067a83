#pragma once
// What the customer card shows of the customer's bookings: the bookings the
// card's customer is linked to, with their totals, and for one booking its
// places, the equipment of a place, its additional names, its discount and
// reference. Every function reads the archive at PercorsoDatabase under the
// error routine; a skipped step leaves what was read so far.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace customers {

// The rows of a grid as texts, column by column, without the header row.
using RigheGriglia = std::vector<QStringList>;

// The bookings of the customer, one row per link row, newest first:
// IndiceCliente, booking Indice, NumeroPrenotazione, DataPrenotazione
// (dd/MM/yyyy), Stato, TotaleAcconto and Totale ("0.00" with a decimal
// comma), and "Saldato" or "Non Saldato". No rows for the customer 0.
RigheGriglia PrenotazioniDelCliente(int indiceCliente);

// The amounts under the bookings list, as the card shows them.
struct TotaliCliente {
    QString daIncassare;
    QString incassato;
    QString totale;
    bool operator==(const TotaliCliente&) const = default;
};

// An amount rounded to two decimals, halves to the even digit, in the form
// "###,##0.00 €" (1234,5 -> "1.234,50 €").
QString FormattaTotaleCliente(double valore);

// The totals from the sums over the customer's link rows: the sum of Totale
// over all of them (nothing when there are none), and the sums of
// TotaleAcconto and Totale over those whose booking is not settled. What is
// collected is read back from the shown total.
TotaliCliente CalcolaTotaliCliente(std::optional<double> totale, double accontiNonSaldati, double totaliNonSaldati);

// The sums of the customer's link rows read from the archive, then
// CalcolaTotaliCliente.
TotaliCliente TotaliDelCliente(int indiceCliente);

// The booked places of a booking, latest period first: booking Indice, Dal,
// Al, Descrizione, Numero, Settore, IndiceRiga, and the number of days.
RigheGriglia PostiDellaPrenotazione(int indicePrenotazione);

// The item, equipment and package rows of one place of a booking (its
// IndiceRiga), package components left out, in row order: Dal, Al,
// Descrizione, Qta.
RigheGriglia AttrezzatureDelPosto(int indicePrenotazione, int indiceTab);

// The names attached to a booking other than the holder's, in their order:
// Nominativo, RecapitoTel.
RigheGriglia NominativiDellaPrenotazione(int indicePrenotazione);

// The discount ("###,##0.00 €", halves to even) and the reference of a
// booking; nothing when there is no such booking.
struct DatiGeneraliPrenotazione {
    QString abbuono;
    QString riferimento;
};
std::optional<DatiGeneraliPrenotazione> DatiGeneraliDellaPrenotazione(int indicePrenotazione);

}  // namespace customers
