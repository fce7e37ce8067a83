#pragma once
// What the main window reads and writes of the bookings: the occupancy count
// of a place, the booking shown in the information frame, the closing of
// expired bookings and the lines of the expiring-bookings print.

#include "beach/map/Periodo.h"
#include "core/Impronta.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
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

// An expired booking as the closing listed it, with the booking's
// fingerprint taken then (booking::ImprontaPrenotazione).
struct PrenotazioneScaduta {
    int indice = 0;
    core::Impronta impronta;
};
// The same list with each booking's fingerprint, read on one connection.
QList<PrenotazioneScaduta> ElencoPrenotazioniScadute(const QDate& oggi);

enum class ChiusuraPrenotazione {
    Chiusa,     // closed by this computer
    Cambiata,   // changed by another computer since it was listed (or no longer expired): left open
    GiaChiusa,  // closed or deleted by another computer since it was listed: nothing to do
    Fallita,    // refused by the archive (its message shown): nothing changed
};
// Sets the header and its place and equipment rows to "Chiuso", all or
// nothing, in one transaction that first finds the booking as it was listed:
// still open, still expired on `oggi` and with the fingerprint of the list.
ChiusuraPrenotazione ChiudiPrenotazione(const PrenotazioneScaduta& prenotazione, const QDate& oggi);

struct EsitoChiusura {
    int chiuse = 0;        // closed by this computer
    QList<int> cambiate;   // left open: another computer changed them after the list was read
    QList<int> giaChiuse;  // closed or deleted by another computer after the list was read
    QList<int> fallite;    // the bookings that could not be closed
};
EsitoChiusura ChiudiPrenotazioniScadute(const QDate& oggi);

// Runs in the closing once the expired bookings are listed and before the
// first one is closed (tests change a listed booking from another computer
// in that moment).
inline std::function<void()> DopoElencoPrenotazioniScadute;

QString DomandaChiusura(const QDate& oggi);
// The closing's report: the bookings closed and, when some were left open
// because another computer changed them, or another computer closed them
// first, how many.
QString MessaggioChiuse(int numero, int cambiate = 0, int giaChiuse = 0);
QString MessaggioNessunaDaChiudere();
QString MessaggioChiusureFallite(const QList<int>& fallite);

// ---- the expiring-bookings print ---------------------------------------------

// Empties Stampa2 and writes one line per open place row ending in the
// period, by end date, on the given connection. Without full access
// (AccessoCompleto) the deposit, total and settled columns stay empty.
void PreparaStampaOmbrelloniInscadenza(db::Database& d, const map::Periodo& p);

}  // namespace beach::main
