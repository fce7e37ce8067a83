// Findings of the window audit known and not mended yet, by state
// ("<window>" or "<window>-<state>"), as the audit words them. The audit holds
// each state to its list and fails once a listed finding is gone, so that the
// list only shrinks: mend the window, then take the line away.
#include "finestre/Galleria.h"

namespace prova {

const std::map<QString, QStringList>& RilieviAperti()
{
    static const std::map<QString, QStringList> aperti = {
        // The expenses' tab caption with its total does not fit the strip
        // (the booking window's tab captions, being mended on their own).
        {S("F_PrenotazioneSpiaggia-intestata"), {S("SSTabSpese: its tabs need # px, the strip has #")}},
        {S("F_PrenotazioneSpiaggia-intestata-spese"), {S("SSTabSpese: its tabs need # px, the strip has #")}},
        // The caption of "Prenota" is cut by its picture (the main window's
        // multiple-booking panel, being mended on its own).
        {S("F_Spiaggia-multipla"), {S("Prenotazione: \"Prenota\" needs # px, the button has #")}},
        // The sector box of the price list's editing row scrolls its name
        // ("ettore Azzurro"), being mended on its own.
        {S("F_ListinoSpiaggia-modifica"), {S("Settore: value \"Settore Azzurro\" needs # px, the box shows #")}},
    };
    return aperti;
}

}  // namespace prova
