#pragma once
// How the rest of the program opens the booking window, and what the booking
// module hands to the windows that wait for it.
//
//   ApriPrenotazione(indice)        a stored booking (customer card, history,
//                                   planning, document search, key look-up)
//   NuovaPrenotazione(posti)        a new booking of the places chosen on the map
//   MostraPrenotazioneDaAprire()    the booking handed over in
//                                   core::IndicePrenotazioneDaAprire
//   RisalvaPrenotazione(indice)     the silent re-save of the archive upgrade
//   RegistraAperturePrenotazione()  puts the module's openers where the other
//                                   modules look for them (called at start-up)

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace booking {

class F_PrenotazioneSpiaggia;

// A place chosen on the map with its period (date texts).
struct PostoSelezionato {
    QString CodiceArticolo, Numero, Dal, Al;
};

// Opens the booking window on a stored booking, with the tab of that place
// selected when one is given. An open window showing another booking first
// asks about its unsaved changes (a No keeps the changes out, a refused save
// keeps the window as it is and answers false); an open window already
// showing that booking comes to the front. True when the window shows it.
// A user without the bookings right is shown nothing (false, no message).
bool ApriPrenotazione(int indice, const QString& codiceArticolo = {}, const QString& numeroArticolo = {});

// Opens the booking window on a new booking holding these places (any number
// of them). The hand-over index is put to 0 first, whatever an earlier
// hand-over left. An open window is unloaded without a question, as the map
// does before it opens a booking.
F_PrenotazioneSpiaggia& NuovaPrenotazione(const std::vector<PostoSelezionato>& posti);

// Opens the booking window on stored booking `indice` with `credito` (the
// credit just read from its electronic key) in its credit box. An open
// window is to be unloaded first (the key look-up does it). Nothing for a
// user without the bookings right.
void ApriPrenotazioneConCredito(int indice, const QString& credito);

// Shows the booking window for core::IndicePrenotazioneDaAprire (what the
// customer card's bookings grid calls after setting it).
void MostraPrenotazioneDaAprire();

// Loads the booking as stored and saves it again through the booking save,
// in silent mode, with no window.
// registrata, when given, runs inside the save's transaction once the booking is written.
void RisalvaPrenotazione(int indice, const std::function<void()>& registrata = {});

// The places handed over beyond core::ArticoliSelezionati's rows; read (and
// emptied) by the booking window's load.
std::vector<PostoSelezionato>& PostiDaPrenotare();

// The first day of the map's period (the main window's Dal): the window
// proposes the following year for reconfirmation. Today when unset.
inline std::function<QDate()> InizioPeriodoMappa;
int AnnoPeriodoMappa();

// Shows the calendar window modal (its answer is core::DataSelezionataCalendario).
void ApriCalendario();

void RegistraAperturePrenotazione();

}  // namespace booking
