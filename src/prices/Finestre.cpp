/*
 * Shows the two price list windows through ui::Forms; the Apri functions first check the user's
 * Listini right and return false, showing nothing, when it is not enough.
 */
#include "prices/Finestre.h"

#include "core/Diritti.h"
#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"
#include "platform/ui/Vb.h"

namespace prices {

F_ListinoSpiaggia& MostraListinoSpiaggia()
{
    F_ListinoSpiaggia& f = ui::Forms::get<F_ListinoSpiaggia>();
    f.Show();
    return f;
}

void MostraListinoIngresso()
{
    // With vbModal, Show returns only once the window closes, so ApriListinoIngresso answers true
    // afterwards.
    ui::Forms::get<F_ListinoIngresso>().Show(ui::vbModal);
}

bool ApriListinoSpiaggia()
{
    if (!core::HaDiritto(core::Diritto::Listini))
        return false;
    MostraListinoSpiaggia();
    return true;
}

bool ApriListinoIngresso()
{
    if (core::SoloLettura(core::Diritto::Listini))
        return false;
    MostraListinoIngresso();
    return true;
}

}  // namespace prices
