#pragma once
// Looks a window gives some controls after making them:
// - the graphical style of a check box or an option button (Look::style =
//   vbButtonGraphical): drawn as a push button with its caption centred,
//   pressed while it is ticked or chosen;
// - the colour of a grid's lines between the cells;
// - a picture of the program's icon theme on a button.
// Check boxes and option buttons of either style take a click anywhere in
// their rectangle, right of a short caption too.

#include <QString>

namespace ui {

class CheckBox;
class CommandButton;
class FlexGrid;
class OptionButton;

// Style of check boxes and option buttons (Look::style).
constexpr int vbButtonStandard = 0;
constexpr int vbButtonGraphical = 1;

int ButtonStyle(const CheckBox& c);
int ButtonStyle(const OptionButton& o);

// The colour of the lines between the cells; until one is set, the style's own.
int GridColor(const FlexGrid& g);
void SetGridColor(FlexGrid& g, int color);

// The colour of the lines of the fixed cells, drawn flat in their own colour
// once one is set; -1 until then (the style's raised caption look).
int GridColorFixed(const FlexGrid& g);
void SetGridColorFixed(FlexGrid& g, int color);

// A picture of the icon theme (ThemeIcon) beside the caption, `pixels`
// square. Without the picture in the theme the button takes `otherwise` as
// its caption when it has none, and false is returned.
bool SetThemePicture(CommandButton& b, const QString& name, int pixels = 16, const QString& otherwise = QString());

// A picture of the icon theme centred above the caption, as a picture
// button of the program folder shows it (CommandButton::SetPicture), at
// most `pixels` square. Without the picture in the theme the button keeps
// its caption alone, and false is returned.
bool SetThemePictureAbove(CommandButton& b, const QString& name, int pixels = 32);

}  // namespace ui
