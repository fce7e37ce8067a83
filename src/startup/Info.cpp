/*
 * A fixed-size window shows a title and a web address that acts as a link: the constructor builds
 * the labels, loading fills and centres the address, and mouse moves switch its underline.
 */
#include "startup/Info.h"

#include "core/Globali.h"
#include "platform/system/Shell.h"

namespace startup {

using namespace ui;

info::info() : Form(QStringLiteral("info"))
{
    SetBorderStyle(vbFixedSingle);
    SetMaxButton(false);
    SetCaption(QStringLiteral("INFO"));
    SetClientSize(6600, 4200);
    // The background picture: the product's name on the sea's colour.
    SetBackColor(0x804000);
    Titolo = AddLabel(QStringLiteral("Titolo"), {240, 600, 6000, 900}, QStringLiteral("Ondaris"),
                      {.font = QStringLiteral("Verdana"), .size = 36, .bold = true, .fore = vbWhite, .align = vbCenter,
                       .backStyle = vbTransparent});
    link = AddLabel(QStringLiteral("link"), {600, 2400, 5000, 420}, QString(),
                    {.font = QStringLiteral("Verdana"), .size = 15.75, .fore = vbWhite, .backStyle = vbTransparent,
                     .autoSize = true});
    link->Click = [this] { link_Click(); };
    link->MouseMove = [this](int, int, double, double) { link->SetFontUnderline(true); };
}

void info::Form_Load()
{
    CenterOnScreen(-200);
    link->SetCaption(core::SitoWeb);
    // The label sizes itself to its text, so the caption has to be set before the width is read
    // for centring.
    link->SetLeft((ScaleWidth() - link->Width()) / 2);
}

void info::link_Click()
{
    // An exception while opening the address ends here, leaving the window as it was.
    try {
        sys::OpenWebAddress(QStringLiteral("http://") + core::SitoWeb + QStringLiteral("/"));
    } catch (...) {
    }
}

void info::Form_MouseMove(int, int, double, double)
{
    link->SetFontUnderline(false);
}

}  // namespace startup
