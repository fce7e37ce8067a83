/*
 * Turns the units the windows are written in, twips, colour numbers and Windows font names, into
 * Qt pixels, QColor and QFont. The conversions keep no state, but system colours are looked up in
 * the application palette at each call, so a colour fetched earlier does not follow a later
 * palette change. Screen measures go from pixels to twips, starting from a simulated size when one
 * is set. The pointer, the simulated size and the list of pictures not found are shared by the
 * whole program and have no locking.
 */
#include "platform/ui/Geometry.h"

#include "platform/ui/Vb.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace ui {

// Halves round away from zero: 22.5 twips are 1.5 pixels and give 2, and -22.5 give -2.
int px(double t) { return static_cast<int>(std::lround(t / TwipsPerPixel)); }
double twips(int pixels) { return pixels * TwipsPerPixel; }

QRect pxRect(double left, double top, double width, double height)
{
    // Position and size are rounded separately, so the right edge can differ from the rounded sum:
    // left 22 and width 22 give 1 + 1 = 2, while px(44) is 3. A negative width or height becomes
    // 0.
    return QRect(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
}

QPalette::ColorRole systemColorRole(int index)
{
    switch (index) {
    case 0: return QPalette::Mid;              // scroll bars
    case 1: return QPalette::Dark;             // desktop
    case 2: return QPalette::Highlight;        // active title bar
    case 3: return QPalette::Mid;              // inactive title bar
    case 4: return QPalette::Window;           // menu bar
    case 5: return QPalette::Base;             // window background
    case 6: return QPalette::Shadow;           // window frame
    case 7: return QPalette::WindowText;       // menu text
    case 8: return QPalette::Text;             // window text
    case 9: return QPalette::HighlightedText;  // title bar text
    case 10:
    case 11: return QPalette::Button;          // borders
    case 12: return QPalette::Dark;            // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;          // button face
    case 16: return QPalette::Dark;            // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 19: return QPalette::PlaceholderText; // inactive caption text
    case 20: return QPalette::Light;           // 3D highlight
    case 21: return QPalette::Shadow;          // 3D dark shadow
    case 22: return QPalette::Midlight;        // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Button;
    }
}

QColor vbColor(long long value)
{
    const int v = colorValue(value);
    // The low byte is the index: 0x8000000F gives 15, the button face. The Active group is named
    // so that the colour stays the same when the window loses focus.
    if (isSystemColor(v))
        return QGuiApplication::palette().color(QPalette::Active, systemColorRole(v & 0xFF));
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Alpha is dropped, and a system colour passed through vbColor comes back as plain RGB, not as its
// &H800000nn number.
int vbColorOf(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QString fontFamilyFor(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("arial") || n == QLatin1String("ms sans serif") ||
        n == QLatin1String("microsoft sans serif") || n == QLatin1String("tahoma") ||
        n == QLatin1String("verdana") || n == QLatin1String("helvetica") ||
        n == QLatin1String("ms shell dlg"))
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("courier new") || n == QLatin1String("courier") ||
        n == QLatin1String("lucida console") || n == QLatin1String("fixedsys"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    if (n == QLatin1String("arial narrow"))
        return QStringLiteral("Liberation Sans Narrow");
    // An unlisted family goes to Qt as it was given, untrimmed and in its own letter case.
    return name;
}

QFont vbFont(const QString& name, double size, bool bold, bool italic, bool underline)
{
    QFont f(fontFamilyFor(name));
    // Qt needs a point size above zero, so zero or less falls back to 8.25.
    f.setPointSizeF(size > 0 ? size : 8.25);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QFont defaultFont() { return vbFont(QStringLiteral("MS Sans Serif"), 8.25); }

namespace Screen {
namespace {
int pointer = vbDefault;
QSize simulated;
}
void SetSimulatedSize(QSize pixels) { simulated = pixels; }
QSize SizePixels()
{
    // A size with either side at zero or below counts as empty, so SetSimulatedSize(QSize())
    // brings the real screen back.
    if (!simulated.isEmpty())
        return simulated;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize();
}
double Width() { return twips(SizePixels().width()); }
double Height() { return twips(SizePixels().height()); }
int MousePointer() { return pointer; }
void SetMousePointer(int p)
{
    // Qt stacks override cursors. Leaving here on a repeated value keeps one push for one restore;
    // otherwise two hourglass calls would need two restores.
    if (p == pointer)
        return;
    // Tested before pointer is overwritten, since the old value tells whether there is a cursor to
    // pop.
    if (pointer == vbHourglass)
        QApplication::restoreOverrideCursor();
    pointer = p;
    if (p == vbHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
}  // namespace Screen

namespace {
QStringList& missingPictures()
{
    static QStringList list;
    return list;
}
}  // namespace
void NoteMissingPicture(const QString& file)
{
    // The comparison is case-sensitive, so two spellings of one file name are kept as two entries.
    if (!missingPictures().contains(file))
        missingPictures() << file;
}
// Returns a copy, which a later ClearMissingPictures leaves untouched.
QStringList MissingPictures() { return missingPictures(); }
void ClearMissingPictures() { missingPictures().clear(); }

}  // namespace ui
