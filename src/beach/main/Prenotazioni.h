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
    int numero = 0;  // NumeroPrenotazione
    int anno = 0;    // AnnoDiRiferimento, else the year of DataPrenotazione
    core::Impronta impronta;
};
// The same list with each booking's fingerprint, read on one connection.
// *letto (when given) is false when a reading was given up: the list is then
// empty, and core::UltimoErroreSaltato() says why.
// `passo` (when given) runs between the readings.
QList<PrenotazioneScaduta> ElencoPrenotazioniScadute(const QDate& oggi, bool* letto = nullptr,
                                                     const std::function<void()>& passo = {});

enum class ChiusuraPrenotazione {
    Chiusa,     // closed by this computer
    Cambiata,   // changed by another computer since it was listed (or no longer expired): left open
    GiaChiusa,  // closed or deleted by another computer since it was listed: nothing to do
    Occupata,   // the archive stayed busy past the error routine's wait: nothing changed
    Fallita,    // refused by the archive: nothing changed
};
// Sets the header and its place and equipment rows to "Chiuso", all or
// nothing, in one transaction that first finds the booking as it was listed:
// still open, still expired on `oggi` and with the fingerprint of the list.
// Shows nothing: a refusal's description goes to *motivo (when given).
ChiusuraPrenotazione ChiudiPrenotazione(const PrenotazioneScaduta& prenotazione, const QDate& oggi,
                                        QString* motivo = nullptr);

struct EsitoChiusura {
    bool letto = true;     // false: the expired bookings could not be read, nothing was tried
    bool occupato = false; // the archive stayed busy (the list unread, or the closing stopped)
    int chiuse = 0;        // closed by this computer
    QList<int> cambiate;   // left open: another computer changed them after the list was read
    QList<int> giaChiuse;  // closed or deleted by another computer after the list was read
    QList<PrenotazioneScaduta> fallite;  // refused by the archive
    int nonTentate = 0;    // listed, not tried: the closing stopped on a busy archive
    QString motivo;        // why the list was not read, or the first refusal
};
// The expired bookings closed one transaction each. A busy archive is waited
// for: a booking (or the list) the error routine gave up on is tried again as
// long as another computer committed something meanwhile (it is at work, as
// when two computers close together); when nothing was committed during a
// whole wait, the closing stops there. `avanzamento` (when given) is told the
// bookings done and listed after each one, and (0, 0) between the readings
// of the list.
EsitoChiusura ChiudiPrenotazioniScadute(const QDate& oggi,
                                        const std::function<void(int fatte, int totale)>& avanzamento = {});

// Runs in the closing once the expired bookings are listed and before the
// first one is closed (tests change a listed booking from another computer
// in that moment).
inline std::function<void()> DopoElencoPrenotazioniScadute;

QString DomandaChiusura(const QDate& oggi);
// What the notice of the closing says while it runs.
QString TestoChiusuraInCorso();
// The closing's report: the bookings closed and, when some were left open
// because another computer changed them, or another computer closed them
// first, how many.
QString MessaggioChiuse(int numero, int cambiate = 0, int giaChiuse = 0);
QString MessaggioNessunaDaChiudere();
// "n° 12/2025".
QString NomePrenotazioneScaduta(const PrenotazioneScaduta& p);
QString MessaggioChiusureFallite(const QList<PrenotazioneScaduta>& fallite, const QString& motivo = {});
// The list could not be read: the archive stayed busy, or it failed.
QString MessaggioScaduteNonLette(bool occupato, const QString& motivo);
// The closing stopped on a busy archive with `nonTentate` bookings left.
QString MessaggioChiusuraInterrotta(int nonTentate);

// The messages of the closing's report, in order, with their icons.
struct MessaggioChiusura {
    QString testo;
    int icona = 0;
};
QList<MessaggioChiusura> RapportoChiusura(const EsitoChiusura& e);

// ---- the expiring-bookings print ---------------------------------------------

// Empties Stampa2 and writes one line per open place row ending in the
// period, by end date, on the given connection. Without full access
// (AccessoCompleto) the deposit, total and settled columns stay empty.
void PreparaStampaOmbrelloniInscadenza(db::Database& d, const map::Periodo& p);

}  // namespace beach::main
