#pragma once
// The writing of a booking: one transaction (BEGIN IMMEDIATE through the
// core's operation) taken before the number is computed, which holds the
// overlap check of the open places, the number of a new booking, the header,
// every child row deleted and written again (places, item rows with their
// package components, the holder's copy with a new customer card when none
// has its code, the names, the expenses, the deposits and their cash-book
// movements) and the detachment of an electronic key from another booking.
// Anything refused rolls it all back: the archive is left as it was.
// A booking loaded with its fingerprint is first compared with the archive:
// changed or deleted by another computer since, nothing is written.

#include "booking/record/Prenotazione.h"
#include "core/Sovrapposizioni.h"

#include <QDate>
#include <QString>

#include <functional>

namespace core {
class Operazione;
}

namespace booking {

struct OpzioniScrittura {
    QDate oggi;                        // the year of new numbers and of the season
    bool creaSchedaIntestatario = true;  // off during the quick daily booking
    int staccaChiaveDa = 0;            // the booking whose key this one takes over (0: none)
    // Called inside the transaction after the booking's own rows are written,
    // for what other parts of the window write with it.
    std::function<void(core::Operazione&, const Prenotazione&)> scritturaAggiuntiva;
};

enum class EsitoScrittura {
    Registrata,      // stored; Testata.Indice and NumeroPrenotazione are the stored ones
    Sovrapposizione, // an open place is held by another open booking: nothing written, nothing shown
    Fallita,         // refused by the archive: rolled back, the core's message shown
    Modificata,      // another computer changed it since it was loaded: nothing written, nothing shown
    Cancellata,      // another computer deleted it since it was loaded: nothing written, nothing shown
};

// The fingerprint of a stored booking: the header columns the save writes and
// every child row it rewrites (places, item rows and components, deposits,
// the holder's copy, the names, the expenses, the 'Acconto' and
// 'Prenotazione' cash-book movements). The rows' own counters are left out,
// so a save that writes the same booking again leaves it as it was.
core::Impronta ImprontaPrenotazione(db::Database& d, int indice);
// The same on the archive at PercorsoDatabase (none for a booking not stored).
core::Impronta ImprontaPrenotazione(int indice);

// The message of a save refused as Modificata or Cancellata.
QString MessaggioPrenotazioneCambiata(EsitoScrittura esito);

// Writes the booking. When p.Impronta was taken the stored booking is
// compared with it first. The overlap check runs when Testata.Stato is
// "Aperto". A booking whose Indice has no header (0, or deleted meanwhile
// with no fingerprint taken) is added with a new index and the next number of
// oggi's year. On Registrata the record holds the new index, number and the
// holder's card index (its fingerprint is the one given: the window takes it
// again when it loads the stored booking back); otherwise it is as it was given.
EsitoScrittura ScriviPrenotazione(Prenotazione& p, const OpzioniScrittura& o);

// The next booking number of the year of oggi: the highest number above 0
// among the bookings dated in that year, plus one (1 when there is none).
int CalcolaNumeroPrenotazione(db::Database& d, const QDate& oggi);
int CalcolaNumeroPrenotazione(const QDate& oggi);  // opens the archive

// True when an open place of the booking is held by another open booking
// (the rows of `indice` itself left out; 0 leaves none out). Inside an
// operation it reads through that operation's connection.
// An archive that cannot be read refuses the operation under way with its
// error; outside an operation it answers true.
bool PostiOccupati(const std::vector<PostoPrenotato>& posti, int indice);
// The same check telling an archive that cannot be read apart from a place
// taken (the error in core::UltimoErroreSaltato()).
core::DisponibilitaPosto DisponibilitaPosti(const std::vector<PostoPrenotato>& posti, int indice);

// The deletion of a booking in one transaction: header, every TabellaMovimentiSpiaggia
// row, the linked customers and the 'Prenotazione' and 'Acconto' cash-book movements.
// The names, expenses, receipts and documents stay. A booking loaded with its
// fingerprint `caricata` is first compared with the archive: changed or
// deleted by another computer since, nothing is deleted. Not deleted: rolled
// back (the archive's refusal told; a change elsewhere in `cambiato`, told by
// MessaggioCancellazionePrenotazione).
core::CancellazioneRecord CancellaPrenotazione(int indice, const core::Impronta& caricata = {});
// The message of a deletion refused because the booking changed elsewhere.
QString MessaggioCancellazionePrenotazione(core::StatoRecord stato);

// The expenses and deposits of a stored booking, written again inside the
// caller's operation: the rows replaced, one cash-book movement per deposit
// (the booking's 'Acconto' and 'Prenotazione' movements replaced). Nothing
// for index 0.
void ScriviSpeseEAcconti(core::Operazione& op, const Prenotazione& p);

// Empties the electronic key of a booking (inside the caller's operation).
void StaccaChiave(core::Operazione& op, int indice);

}  // namespace booking
