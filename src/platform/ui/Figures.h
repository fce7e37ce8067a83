#pragma once
// Figures shown whole: an amount, a quantity or a rate wider than the cell or
// the box that shows it is drawn in a smaller font that fits, never cut.

#include <QFont>
#include <QString>

class QLineEdit;

namespace ui {

// A figure as a box or a cell shows it: "1.234,50", "-3", "22 %", "€ 10,00".
bool IsFigure(const QString& text);

// The font a text is drawn in within `width` pixels: `font` when the text
// fits, else the same font made as much smaller as the text needs.
QFont FontThatFits(const QFont& font, const QString& text, double width);

// From now on, while `box` is not being edited (it has not the focus, or it
// is locked), a right-aligned figure wider than it is drawn in a smaller font
// that fits.
void DrawFiguresWhole(QLineEdit* box);

}  // namespace ui
