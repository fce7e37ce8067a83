#pragma once
// What the main window reads and writes of the bookings: the occupancy count
// of a place, the booking shown in the information frame, the closing of
// expired bookings and the lines of the expiring-bookings print.

#include "beach/map/Periodo.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Database;
}

namespace beach::main {

// The open place rows of the place meeting the period (rows, not bookings).
// With exactly one, *indice gets its booking's Indice; with none, 0; with
// more, *indice is left as it was.
int ArticoloOccupato(const QString& codiceArticolo, const QString& numeroArticolo, const map::Periodo& p,
                     int* indice);

// The payment state of a booking header.
struct StatoPagamento {
    QString caption;
    int colore = 0;  // &H00BBGGRR& or a system colour
};
StatoPagamento StatoPagamentoPrenotazione(int saldato, double totaleAcconto);

// A booking header as the information frame shows it; nothing when it is gone.
struct DatiPrenotazione {
    double Totale = 0;
    int Saldato = 0;
    double TotaleAcconto = 0;
};
std::optional<DatiPrenotazione> LeggiDatiPrenotazione(int indice);

// ---- closing expired bookings -------------------------------------------------

// The open bookings none of whose place rows ends on or after `oggi`
// (whatever the rows' own state), by Indice.
QList<int> PrenotazioniScadute(const QDate& oggi);
// Sets the header and its place and equipment rows to "Chiuso", all or
// nothing. False when the archive refused it (nothing was changed).
bool ChiudiPrenotazione(int indicePrenotazioneDaChiudere);

struct EsitoChiusura {
    int chiuse = 0;
    QList<int> fallite;  // the bookings that could not be closed
};
EsitoChiusura ChiudiPrenotazioniScadute(const QDate& oggi);

QString DomandaChiusura(const QDate& oggi);
QString MessaggioChiuse(int numero);
QString MessaggioNessunaDaChiudere();
QString MessaggioChiusureFallite(const QList<int>& fallite);

// ---- the expiring-bookings print ---------------------------------------------

// Empties Stampa2 and writes one line per open place row ending in the
// period, by end date, on the given connection.
void PreparaStampaOmbrelloniInscadenza(db::Database& d, const map::Periodo& p);

}  // namespace beach::main
