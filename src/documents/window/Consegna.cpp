#include "documents/window/Consegna.h"

namespace documents::window {

// Wired to the document model's hand-over values when the window lands.
QString PrendiTipoDaCaricare()
{
    return QString();
}

void ApriDocumentoDaRicerca(const QString&, const QString&, const QString&) {}

}  // namespace documents::window
