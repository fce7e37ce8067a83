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
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/F_SchedaAnagrafica.h"
#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"

namespace prova {
namespace {

const bool registrati = RegistraStati({
    // The top frame and the bottom band reach past the window's edges so that their borders do not show.
    {"F_Spiaggia", "", Mostra<beach::main::F_Spiaggia>, {"quadrato", "linea", "Frame1"}},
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
