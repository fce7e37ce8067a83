// The fiscal receipt of the shown entry, through the register window: the
// entry is saved only once the receipt was printed or stored.

#include "entries/F_Ingressi.h"

#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "entries/RegistrazioneIngresso.h"
#include "platform/ui/Dialogs.h"

namespace entries {

using namespace ui;

void F_Ingressi::EmettiScontrino_Click()
{
    ultimoPulsante_ = QStringLiteral("EmettiScontrino");
    if (!core::MisuratoreFiscaleCollegato) {
        MsgBox(QStringLiteral("Il misuratore fiscale non è configurato/collegato\r\n\r\nPer la configurazione andare "
                              "in:\r\nImpostazioni > Configurazioni Generali > Misuratore Fiscale"),
               vbInformation);
        return;
    }
    if (core::NumeroDaTesto(Totale->Text()) <= 0) {
        MsgBox(QStringLiteral("Il totale scontrino può essere solo positivo"), vbInformation);
        Prezzo->SetFocus();
        return;
    }
    if (CampiErrati())
        return;
    Quantita->SetFocus();
}

}  // namespace entries
