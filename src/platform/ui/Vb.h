/*
 * Holds integer constants alone, with no types or functions. Some groups are single choices, such
 * as the window states; others are bit flags that can be combined, such as the mouse buttons and
 * the dialog flags. The same number recurs with another meaning from group to group, and since
 * they are all plain int the compiler does not notice a constant taken from the wrong one.
 */
#pragma once
// Constants of the classic desktop toolkit the windows were designed on, with
// their original names and values, so that a window's steps read the same.

namespace ui {

// Message box buttons, icons, default button (added together).
constexpr int vbOKOnly = 0;
// The button sets stay below 16, the icons are multiples of 16 and the default buttons multiples
// of 256, so one of each adds up without overlap: vbYesNo + vbQuestion + vbDefaultButton2 = 4 + 32
// + 256 = 292.
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
// Icons are numbers, not single bits: 48 is also 16 + 32, so an icon is told by comparing the
// whole value masked with 0xF0.
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;

// Message box results.
constexpr int vbOK = 1;
// Results are numbered apart from the button sets: a vbYesNo box (4) answers vbYes (6) or vbNo
// (7).
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Show modes.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// QueryUnload modes.
constexpr int vbFormControlMenu = 0;  // the close box
constexpr int vbFormCode = 1;         // Unload from code
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;

// Window states.
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// Form border styles.
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbSizableToolWindow = 5;

// Check box values.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
// A third state, so the value does not fit a bool: vbGrayed would convert to true just as
// vbChecked does.
constexpr int vbGrayed = 2;

// Text alignment of labels and text boxes.
constexpr int vbLeftJustify = 0;
// Not interchangeable with the grid's alignments: vbCenter is 2, which the grid reads as
// flexAlignLeftBottom.
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// Back style of labels and shapes.
constexpr int vbTransparent = 0;
constexpr int vbOpaque = 1;

// Combo box styles.
constexpr int vbComboDropdown = 0;      // editable text and a list
constexpr int vbComboSimple = 1;
constexpr int vbComboDropdownList = 2;  // choice from the list only

// Shapes.
constexpr int vbShapeRectangle = 0;
constexpr int vbShapeSquare = 1;
constexpr int vbShapeOval = 2;
constexpr int vbShapeCircle = 3;
constexpr int vbShapeRoundedRectangle = 4;
constexpr int vbShapeRoundedSquare = 5;
constexpr int vbFSSolid = 0;
// The order is the reverse of the back styles, where transparent is 0 and opaque 1.
constexpr int vbFSTransparent = 1;

// Mouse buttons and shift state.
constexpr int vbLeftButton = 1;
// Buttons and shift keys are separate bits within their own group, so Shift with Ctrl is 1 + 2 = 3
// and a single key is tested with &.
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// Mouse pointers.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbHourglass = 11;

// Key codes (KeyDown / KeyUp) and characters (KeyPress).
constexpr int vbKeyBack = 8;
// Backspace, Tab, Enter, Esc and Space have the same number as key code and as character. Others
// differ: 46 is Delete as a key code but a full stop as a character.
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKey0 = 48;
// Letters follow on from here as the digits do from vbKey0: C is 65 + 2 = 67. The codes match the
// capital letters; a small "a" arrives in KeyPress as 97.
constexpr int vbKeyA = 65;
constexpr int vbKeyNumpad0 = 96;
constexpr int vbKeyMultiply = 106;
constexpr int vbKeyAdd = 107;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyDecimal = 110;
constexpr int vbKeyDivide = 111;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF3 = 114;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF8 = 119;
constexpr int vbKeyF9 = 120;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF11 = 122;
constexpr int vbKeyF12 = 123;

// Colours (&H00BBGGRR&) and system colours.
constexpr int vbBlack = 0x000000;
// Red sits in the lowest byte, so a colour written as 0xRRGGBB must have its red and blue bytes
// swapped first.
constexpr int vbRed = 0x0000FF;
constexpr int vbGreen = 0x00FF00;
constexpr int vbYellow = 0x00FFFF;
constexpr int vbBlue = 0xFF0000;
constexpr int vbMagenta = 0xFF00FF;
constexpr int vbCyan = 0xFFFF00;
constexpr int vbWhite = 0xFFFFFF;
// The high bit marks an index into the system colours instead of an RGB value: 0x80000005 is entry
// 5. With a 32-bit int these values are negative, and their bytes are not colour channels.
constexpr int vbScrollBars = int(0x80000000);
constexpr int vbDesktop = int(0x80000001);
constexpr int vbActiveTitleBar = int(0x80000002);
constexpr int vbInactiveTitleBar = int(0x80000003);
constexpr int vbMenuBar = int(0x80000004);
constexpr int vbWindowBackground = int(0x80000005);
constexpr int vbWindowFrame = int(0x80000006);
constexpr int vbMenuText = int(0x80000007);
constexpr int vbWindowText = int(0x80000008);
constexpr int vbTitleBarText = int(0x80000009);
constexpr int vbActiveBorder = int(0x8000000A);
constexpr int vbInactiveBorder = int(0x8000000B);
constexpr int vbApplicationWorkspace = int(0x8000000C);
constexpr int vbHighlight = int(0x8000000D);
constexpr int vbHighlightText = int(0x8000000E);
constexpr int vbButtonFace = int(0x8000000F);
constexpr int vbButtonShadow = int(0x80000010);
constexpr int vbGrayText = int(0x80000011);
constexpr int vbButtonText = int(0x80000012);
constexpr int vbInactiveCaptionText = int(0x80000013);
constexpr int vb3DHighlight = int(0x80000014);
constexpr int vb3DDKShadow = int(0x80000015);
constexpr int vb3DLight = int(0x80000016);
constexpr int vbInfoText = int(0x80000017);
constexpr int vbInfoBackground = int(0x80000018);

// Common dialog flags.
constexpr int cdlOFNReadOnly = 0x1;
// Each flag is one bit, so they combine with |: overwrite prompt and existing path give 0x802. The
// cdlCC flags reuse the low bits for the colour dialog and must not be mixed with these.
constexpr int cdlOFNOverwritePrompt = 0x2;
constexpr int cdlOFNHideReadOnly = 0x4;
constexpr int cdlOFNNoChangeDir = 0x8;
constexpr int cdlOFNAllowMultiselect = 0x200;
constexpr int cdlOFNPathMustExist = 0x800;
constexpr int cdlOFNFileMustExist = 0x1000;
constexpr int cdlOFNCreatePrompt = 0x2000;
constexpr int cdlCCRGBInit = 0x1;
constexpr int cdlCCFullOpen = 0x2;
constexpr int cdlCCPreventFullOpen = 0x4;

// Flexible grid: cell alignment, selection mode, highlight, fill style.
constexpr int flexAlignLeftTop = 0;
// The value is 3 * horizontal + vertical, counting left, centre, right and top, centre, bottom
// from 0: right bottom is 3 * 2 + 2 = 8. flexAlignGeneral stands outside this scheme.
constexpr int flexAlignLeftCenter = 1;
constexpr int flexAlignLeftBottom = 2;
constexpr int flexAlignCenterTop = 3;
constexpr int flexAlignCenterCenter = 4;
constexpr int flexAlignCenterBottom = 5;
constexpr int flexAlignRightTop = 6;
constexpr int flexAlignRightCenter = 7;
constexpr int flexAlignRightBottom = 8;
constexpr int flexAlignGeneral = 9;
constexpr int flexSelectionFree = 0;
constexpr int flexSelectionByRow = 1;
constexpr int flexSelectionByColumn = 2;
constexpr int flexHighlightNever = 0;
constexpr int flexHighlightAlways = 1;
constexpr int flexHighlightWithFocus = 2;
constexpr int flexFillSingle = 0;
constexpr int flexFillRepeat = 1;
constexpr int flexResizeNone = 0;
constexpr int flexResizeColumns = 1;
constexpr int flexResizeRows = 2;
// The two single modes together: 1 + 2 = 3.
constexpr int flexResizeBoth = 3;

}  // namespace ui
