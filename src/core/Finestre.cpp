#include "core/Finestre.h"

#include "platform/ui/Dialogs.h"

namespace core {

void MessaggioErrore(const QString& testo, const QString& titolo)
{
    ui::MsgBox(testo, ui::vbCritical, titolo);
}

}  // namespace core
