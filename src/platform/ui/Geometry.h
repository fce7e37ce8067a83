#pragma once
// Twips, colour numbers and fonts as the windows give them.
//
// Geometry: 1440 twips to the inch, 15 twips to a pixel at 96 dpi (Qt's
// logical pixels, so high-dpi screens scale on their own).
// Colours: &H00BBGGRR& numbers (red in the low byte) held as a 32-bit signed
// value; &H800000nn are the system colours, drawn with the palette.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QString>

namespace ui {

constexpr double TwipsPerPixel = 15.0;

int px(double twips);           // rounded to the nearest pixel
double twips(int pixels);
QRect pxRect(double left, double top, double width, double height);

// A length set in twips, read back as it was set while the widget still has
// the pixels it was given (10600 twips stay 10600, not the 10605 of their 707
// pixels); once the widget has other pixels (a layout, the user) it reads
// them.
class KeptTwips {
public:
    void set(double twipsValue, int pixels) { twips_ = twipsValue; pixels_ = pixels; }
    double read(int pixels) const { return pixels == pixels_ ? twips_ : twips(pixels); }

private:
    double twips_ = 0;
    int pixels_ = -1;
};

// A colour number in either spelling (0x80000005 or -2147483643) made the
// 32-bit value the windows compare.
constexpr int colorValue(long long v) { return static_cast<int>(static_cast<unsigned int>(v & 0xFFFFFFFFLL)); }
constexpr bool isSystemColor(long long v) { return (static_cast<unsigned int>(colorValue(v)) & 0xFF000000u) == 0x80000000u; }
// RGB(r, g, b) as the toolkit's function: r + 256 g + 65536 b.
constexpr int RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

QColor vbColor(long long value);           // system colours through the application palette
int vbColorOf(const QColor& c);            // &H00BBGGRR& of an RGB colour
QPalette::ColorRole systemColorRole(int index);  // palette role standing for system colour index

// A font by the name and point size the windows give (Arial 8.25 bold ...).
// Windows fonts are taken from their metric-compatible Liberation faces.
QFont vbFont(const QString& name, double size, bool bold = false, bool italic = false,
             bool underline = false);
QString fontFamilyFor(const QString& name);
QFont defaultFont();  // the controls' default: MS Sans Serif 8 in the original

// The screen, in twips.
namespace Screen {
double Width();
double Height();
// The size in pixels the program takes for the screen (the real one when
// empty): the windows' placement on another screen, for the window tests.
void SetSimulatedSize(QSize pixels);
QSize SizePixels();
int MousePointer();           // vbDefault or vbHourglass
void SetMousePointer(int pointer);
}  // namespace Screen

// Pictures a window asked for by file name and did not find, in the order
// asked (each once); the window tests clear it before opening a window.
void NoteMissingPicture(const QString& file);
QStringList MissingPictures();
void ClearMissingPictures();

}  // namespace ui
