/*
 * Ties two entries of the main window's menu to the windows they open; each window is fetched when
 * its opener runs, not at registration.
 */
#include "reports/history/Aperture.h"

#include "beach/main/FinestreMenu.h"
#include "reports/history/F_Planning.h"
#include "reports/history/F_StoricoPrenotazioni.h"

namespace reports::history {

void RegistraApertureStorico()
{
    beach::main::ImpostaApertura(QStringLiteral("mStoricoPrenotazioni"),
                                 [] { ui::Forms::get<F_StoricoPrenotazioni>().Show(); });
    beach::main::ImpostaApertura(QStringLiteral("mPlanning"), [] { ui::Forms::get<F_Planning>().Show(); });
}

}  // namespace reports::history
