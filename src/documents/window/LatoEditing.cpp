#include "documents/window/LatoEditing.h"

#include "documents/model/DocumentoNew_E.h"

namespace documents::window {

LatoEditing::LatoEditing(DocumentoNew_E& finestra) : w(finestra) {}

LatoEditing::~LatoEditing() = default;

void LatoEditing::AllaApertura() {}

void LatoEditing::AllaChiusura() {}

void LatoEditing::AllaRichiestaChiusura(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
}

}  // namespace documents::window
