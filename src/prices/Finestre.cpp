#include "prices/Finestre.h"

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
    ui::Forms::get<F_ListinoIngresso>().Show(ui::vbModal);
}

}  // namespace prices
