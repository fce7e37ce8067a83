#pragma once
// The current user's rights, as every road to a window checks them: the main
// window's menus, the buttons of the other windows that open a window, and the
// openers themselves. The administrator holds every right; the settings, the
// users and the beach configuration are his alone.

namespace core {

enum class Diritto {
    Anagrafiche,            // customer cards
    Listini,                // price lists (the beach's and the entries')
    Prenotazioni,           // bookings and daily entries
    Documenti,              // documents
    StoricoPrenotazioni,    // booking history
    Statistiche,            // booking statistics
    StampaSituazione,       // situation prints
    Planning,               // planning
    Amministrazione,        // settings, users, beach configuration
};

// The current user may open the windows of the right.
bool HaDiritto(Diritto d);

// The current user may open the windows of the right but not change what they
// show: he lacks the right, or holds it with its read-only flag (customer
// cards, price lists, bookings, documents). Never for the administrator.
bool SoloLettura(Diritto d);

}  // namespace core
