// States of the main window, the beach configuration, the customer and the
// price-list windows.
#include "finestre/Galleria.h"

#include "beach/config/F_ArticoliProposti.h"
#include "beach/config/F_ConfigurazioneSpiaggia.h"
#include "beach/config/F_SettoriSpiaggia.h"
#include "beach/config/F_TipologiaArticoliSpiaggia.h"
#include "beach/config/F_TipologiaAttrezzatureSpiaggia.h"
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "beach/main/F_Spiaggia.h"
#include "beach/map/MappaSpiaggia.h"
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/F_SchedaAnagrafica.h"
#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"

namespace prova {
namespace {

// The occupancy strip's days of two figures, in the four months it shows from
// July 2025: the strip's day buttons are 300 twips wide, 270 apart, and a
// caption of two figures leaves the style less than its margin (the figures
// show whole in the picture).
QStringList GiorniDueCifre()
{
    QStringList v;
    for (int m = 7; m <= 10; ++m)
        for (int d = 10; d <= QDate(2025, m, 1).daysInMonth(); ++d)
            v << S("giorno(#): \"%1\" needs # px, the button has #").arg(d);
    return v;
}

const bool registrati = RegistraStati({
    // The top frame and the bottom band reach past the window's edges so that their borders do not show.
    {"F_Spiaggia", "", Mostra<beach::main::F_Spiaggia>, {"quadrato", "linea", "Frame1"}},
    // A place with two bookings in the period: the information band's cover and its warning.
    {"F_Spiaggia", "piu-prenotazioni",
     [](Galleria& g) -> ui::Form& {
         g.RigaPosto(g.Prenotazione(2), S("1"), S("3"), D(1, 7), D(12, 7));
         g.RigaPosto(g.Prenotazione(3), S("1"), S("3"), D(10, 7), D(20, 7));
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n)
             if (f.Mappa->ArticoliDisegnati(n, 1) == S("1") && f.Mappa->ArticoliDisegnati(n, 2) == S("3"))
                 f.Mappa->CliccaElemento(beach::map::Matrice::Articolo, n);
         Attendi(10);
         return f;
     },
     // The strip shows 31 days for every month, the days a month lacks blank.
     {"quadrato", "linea", "Frame1", "giorno(95)"},
     // The cover hides the information band on purpose while the bookings are several.
     {"Frame5"},
     // The strip's month header is 1020 twips wide, as the day buttons begin at 1020.
     GiorniDueCifre() << S("giorno(#): \"SETTEMBRE\" needs # px, the button has #")},
    // "Visualizza > Disponibilità Articoli": the panel in the band.
    {"F_Spiaggia", "disponibilita",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         f.mVisualizzaDisponibilitaArticoli->fireClick();
         Attendi(10);
         return f;
     },
     {"quadrato", "linea", "Frame1"}},
    {"F_ConfigurazioneSpiaggia", "", Mostra<beach::config::F_ConfigurazioneSpiaggia>},
    {"F_SettoriSpiaggia", "", Mostra<beach::config::F_SettoriSpiaggia>},
    {"F_TipologiaAttrezzatureSpiaggia", "", Mostra<beach::config::F_TipologiaAttrezzatureSpiaggia>},
    {"F_TipologiaArticoliSpiaggia", "", Mostra<beach::config::F_TipologiaArticoliSpiaggia>},
    {"F_TipologiaPacchettiSpiaggia", "", Mostra<beach::config::F_TipologiaPacchettiSpiaggia>},
    {"F_ArticoliProposti", "", Mostra<beach::config::F_ArticoliProposti>},
    {"F_SchedaAnagrafica", "", Mostra<customers::F_SchedaAnagrafica>},
    {"F_ElencoAnagrafiche", "", Mostra<customers::F_ElencoAnagrafiche>},
    // The VAT change group waits beyond the right edge until the window widens for it.
    {"F_ListinoSpiaggia", "", Mostra<prices::F_ListinoSpiaggia>, {"ModificaIva", "Label14", "IvaDa", "Label15", "IvaA"}},
    {"F_ListinoIngresso", "", Mostra<prices::F_ListinoIngresso>},
});

}  // namespace
}  // namespace prova
