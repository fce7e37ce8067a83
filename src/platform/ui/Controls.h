#pragma once
// The controls of a window, in the vocabulary of the classic toolkit: each is
// a Qt widget with the toolkit's properties (Caption, Text, Value, ListIndex,
// Left/Top/Width/Height in twips, BackColor as a colour number ...) and its
// events as std::function members set by the window:
//
//     Registra->Click = [this] { Registra_Click(); };
//     Prezzo->KeyPress = [this](int& KeyAscii) { if (KeyAscii == 46) KeyAscii = 44; };
//
// Event semantics kept from the toolkit:
// - Change fires for code writes as for typing; CheckBox, OptionButton,
//   ComboBox and ListBox raise Click when code changes their value too.
// - MouseDown/MouseMove/MouseUp come from the mouse only, with the button,
//   the shift state and the position in twips inside the control.
// - KeyDown/KeyUp get the key code and the shift state; setting the code to 0
//   in KeyDown stops the control's own handling of the key. KeyPress gets the
//   character code, which may be replaced ("." -> ",") or set to 0 (discarded).
// - GotFocus/LostFocus run after the handler that moved the focus has
//   finished (they are queued) and before any later event handler, so a box's
//   LostFocus runs before the Click of the button that took the focus.
// Controls are created by the Add... helpers of ui::Form (Form.h).

#include "platform/ui/Geometry.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/Vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ui {

class Form;

// A control's place and size in twips, inside its container.
struct Twips {
    double left = 0, top = 0, width = 0, height = 0;
};

// What a control looks like when it is created. Give the fields in this order
// (designated initialisers): {.in = Frame1, .font = "Arial", .size = 9, .bold = true, .back = 0xE0E0E0}
struct Look {
    QWidget* in = nullptr;      // container (Frame, PictureBox, SSTab page); default the window
    QString font = {};          // empty: the default font
    double size = 0;            // points; 0: default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<int> back = {};  // BackColor
    std::optional<int> fore = {};  // ForeColor
    int align = -1;             // Alignment: vbLeftJustify, vbRightJustify, vbCenter
    int border = -1;            // BorderStyle: 0 none, 1 fixed single
    int backStyle = -1;         // vbTransparent / vbOpaque (labels, shapes)
    int style = -1;             // ComboBox style, Shape kind, ScrollBars of a multi-line box
    bool locked = false;
    int maxLength = 0;
    QString password = {};      // PasswordChar
    bool wordWrap = false;
    bool autoSize = false;
    bool stretch = false;
    QString picture = {};       // a picture file
    QString tip = {};           // ToolTipText
    bool visible = true;
    bool enabled = true;
    bool tabStop = true;
};

// Toolkit key codes and shift state of a Qt key event.
int vbKeyCode(const QKeyEvent* e);
int vbShift(Qt::KeyboardModifiers m);
int vbButton(Qt::MouseButton b);
int vbButtons(Qt::MouseButtons b);
// The character code a key event types (0 when it types none).
int vbKeyAscii(const QKeyEvent* e);

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* widget() const { return self_; }
    Form* form() const { return form_; }
    QString Name() const;
    int Index() const { return index_; }  // -1 outside a control array

    // Place and size in twips, in the container's coordinates.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, double top, double width = -1, double height = -1);

    bool Visible() const;  // the control's own setting, also while its window is hidden
    void SetVisible(bool v);
    bool Enabled() const;  // its own setting (a disabled frame disables what it holds)
    void SetEnabled(bool v);

    int BackColor() const { return back_; }
    virtual void SetBackColor(int color);
    int ForeColor() const { return fore_; }
    virtual void SetForeColor(int color);

    QString FontName() const;
    double FontSize() const;
    bool FontBold() const;
    bool FontItalic() const;
    bool FontUnderline() const;
    void SetFontName(const QString& name);
    void SetFontSize(double points);
    void SetFontBold(bool v);
    void SetFontItalic(bool v);
    void SetFontUnderline(bool v);
    void SetFont(const QString& name, double points, bool bold = false, bool italic = false,
                 bool underline = false);

    QString ToolTipText() const;
    void SetToolTipText(const QString& t);
    QString Tag() const { return tag_; }
    void SetTag(const QString& t) { tag_ = t; }
    bool TabStop() const;
    void SetTabStop(bool v);

    void SetFocus();
    bool HasFocus() const;
    void ZOrder(int position = 0);  // 0 to the front, 1 to the back
    void Refresh();                 // repaints now

    // Events.
    std::function<void()> Click, DblClick, Change, GotFocus, LostFocus;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void(int& KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Button, int Shift, double X, double Y)> MouseDown, MouseMove, MouseUp;

    // Raise an event as the control would (used by the controls and by tests).
    void fireClick();
    void fireDblClick();
    void fireChange();

    // Internal: set by Form when the control is created.
    void attach(Form* form, int index) { form_ = form; index_ = index; }
    virtual void applyLook(const Look& look);
    // Takes the properties of another element of its control array (Load).
    virtual void copyFrom(const Control& proto);

protected:
    Control(QWidget* self, QPalette::ColorRole backRole, int defaultBack, int defaultFore);

    // Handlers called by ControlOf<W>; base is the widget's own handling.
    void onKeyPress(QKeyEvent* e, const std::function<void(QKeyEvent*)>& base);
    void onKeyRelease(QKeyEvent* e, const std::function<void(QKeyEvent*)>& base);
    void onMousePress(QMouseEvent* e);
    void onMouseMove(QMouseEvent* e);
    void onMouseRelease(QMouseEvent* e);
    void onMouseDouble(QMouseEvent* e);
    void onFocusIn(QFocusEvent* e);
    void onFocusOut(QFocusEvent* e);
    void mouseEvent(const std::function<void(int, int, double, double)>& h, QMouseEvent* e);

    // How the control takes clicks: from the mouse (labels, pictures, frames)
    // or from its own signal (buttons, check boxes).
    bool clickFromMouse_ = true;
    // Check boxes and option buttons raise MouseUp after their value changed.
    bool mouseUpAfterBase_ = false;
    bool pressedInside_ = false;
    bool suppressNextClick_ = false;
    bool inDouble_ = false;

    // Told after the colours were applied to the widget's palette.
    virtual void colorsApplied() {}
    bool BackColorSet() const { return backSet_; }

private:
    void applyColors();
    QWidget* self_;
    QPalette::ColorRole backRole_;
    Form* form_ = nullptr;
    int index_ = -1;
    int back_;
    int fore_;
    bool backSet_ = false;
    bool foreSet_ = false;
    QString tag_;
    KeptTwips left_, top_, width_, height_;
    template <class W> friend class ControlOf;
};

// A Qt widget W with the control's events wired in.
template <class W>
class ControlOf : public W, public Control {
public:
    explicit ControlOf(QWidget* parent, QPalette::ColorRole backRole = QPalette::Window,
                       int defaultBack = vbButtonFace, int defaultFore = vbButtonText)
        : W(parent), Control(this, backRole, defaultBack, defaultFore)
    {
        W::setMouseTracking(true);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        onKeyPress(e, [this](QKeyEvent* k) { W::keyPressEvent(k); });
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        onKeyRelease(e, [this](QKeyEvent* k) { W::keyReleaseEvent(k); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        W::mousePressEvent(e);
        onMousePress(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        W::mouseMoveEvent(e);
        onMouseMove(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (mouseUpAfterBase_) {
            W::mouseReleaseEvent(e);
            onMouseRelease(e);
        } else {
            onMouseRelease(e);
            W::mouseReleaseEvent(e);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        inDouble_ = true;
        W::mouseDoubleClickEvent(e);
        inDouble_ = false;
        onMouseDouble(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        W::focusInEvent(e);
        onFocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        W::focusOutEvent(e);
        onFocusOut(e);
    }
};

class CommandButton : public ControlOf<QPushButton> {
public:
    void copyFrom(const Control& proto) override;
    explicit CommandButton(QWidget* parent);
    // The caption as set; the face breaks it into lines at blanks where it
    // does not fit the button on one line.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    // A picture button: the picture, made smaller to fit, centred above the caption.
    bool SetPicture(const QString& file);
    bool SetPicture(const QPixmap& picture);  // a null picture takes it away
    bool Default() const { return default_; }
    void SetDefault(bool v);  // Enter anywhere in the window presses it
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v);   // Esc anywhere in the window presses it
    void SetValue(bool v) { if (v) fireClick(); }  // Value = True presses the button
    void applyLook(const Look& look) override;

protected:
    // Enter on the button with the focus presses it, as Space does.
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void adattaDidascalia();
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};

class Label : public ControlOf<QLabel> {
public:
    void copyFrom(const Control& proto) override;
    explicit Label(QWidget* parent);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    int Alignment() const { return align_; }
    void SetAlignment(int a);
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int s);
    int BorderStyle() const { return border_; }
    void SetBorderStyle(int b);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool v);
    void applyLook(const Look& look) override;

private:
    void fit();
    QString caption_;
    int align_ = vbLeftJustify;
    int backStyle_ = vbOpaque;
    int border_ = 0;
    bool autoSize_ = false;
};

// Single-line text box.
class TextBox : public ControlOf<QLineEdit> {
public:
    void copyFrom(const Control& proto) override;
    explicit TextBox(QWidget* parent);
    QString Text() const { return text(); }
    void SetText(const QString& t);
    int SelStart() const;
    int SelLength() const;
    QString SelText() const { return selectedText(); }
    void SetSelStart(int v);
    void SetSelLength(int v);
    void SetSelText(const QString& t);
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool v) { setReadOnly(v); }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);  // 0: no limit
    QString PasswordChar() const { return password_; }
    void SetPasswordChar(const QString& c);  // "" shows the text
    int Alignment() const;
    void SetAlignment(int a);
    int BorderStyle() const { return hasFrame() ? 1 : 0; }
    void SetBorderStyle(int b) { setFrame(b != 0); }
    void applyLook(const Look& look) override;

private:
    int maxLength_ = 0;
    QString password_;
};

// Multi-line text box. Text() gives its lines joined by CR LF, as the toolkit's
// multi-line boxes did; SetText takes CR, LF or CR LF.
class TextArea : public ControlOf<QPlainTextEdit> {
public:
    explicit TextArea(QWidget* parent);
    QString Text() const;
    void SetText(const QString& t);
    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void SetSelStart(int v);
    void SetSelLength(int v);
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool v) { setReadOnly(v); }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }
    int Alignment() const { return align_; }
    void SetAlignment(int a);
    void SetScrollBars(int bars);  // 0 none, 1 horizontal, 2 vertical, 3 both
    void SetBorderStyle(int b);
    void applyLook(const Look& look) override;

private:
    void enforceMaxLength();
    int maxLength_ = 0;
    int align_ = vbLeftJustify;
    bool inCode_ = false;
};

class ComboBox : public ControlOf<QComboBox> {
public:
    explicit ComboBox(QWidget* parent, int style = vbComboDropdown);
    int Style() const { return style_; }
    void AddItem(const QString& item, int index = -1);
    // Items put after the last one, in their order, in one insertion: what
    // AddItem at ListCount() does for each of them.
    void AppendItems(const QStringList& items);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);  // raises Click
    int ItemData(int index) const;
    void SetItemData(int index, int value);
    int NewIndex() const { return newIndex_; }
    QString Text() const;
    void SetText(const QString& t);  // raises Change; a list-only box selects the item
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v) { sorted_ = v; }
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int v);
    void SetSelLength(int v);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);
    // The list is shown (DropDown) and closed.
    std::function<void()> DropDown;
    void showPopup() override;
    void applyLook(const Look& look) override;

protected:
    // Leaving the box, or Enter, chooses nothing: Qt's own choice of the item
    // matching the text raises no Click.
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void keepIndex(int before, const QString& text);
    int style_;
    int newIndex_ = -1;
    bool sorted_ = false;
    bool locked_ = false;
    bool noChoice_ = false;
};

class ListBox : public ControlOf<QListWidget> {
public:
    explicit ListBox(QWidget* parent);
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index);  // raises Click
    int ItemData(int index) const;
    void SetItemData(int index, int value);
    int NewIndex() const { return newIndex_; }
    QString Text() const;
    bool Selected(int index) const;
    void SetSelected(int index, bool v);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int index);
    void SetMultiSelect(int mode);  // 0 none, 1 simple, 2 extended
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v) { sorted_ = v; }
    void applyLook(const Look& look) override;

private:
    int newIndex_ = -1;
    bool sorted_ = false;
};

// The files of one folder (hidden and system files left out), by name.
class FileListBox : public ListBox {
public:
    explicit FileListBox(QWidget* parent);
    QString Path() const { return path_; }
    bool SetPath(const QString& folder);  // false when the folder cannot be listed
    QString Pattern() const { return pattern_; }
    void SetPattern(const QString& p);    // "*.*" or "*.mdb;*.bak"
    QString FileName() const { return Text(); }
    bool RefreshList();

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

class CheckBox : public ControlOf<QCheckBox> {
public:
    void copyFrom(const Control& proto) override;
    explicit CheckBox(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    int Value() const { return value_; }
    void SetValue(int v);  // 0, 1, 2 (grey); any other number is unticked. Raises Click on a change.
    // vbLeftJustify: the box at the left, its caption right of it (the
    // default); vbRightJustify: the caption left of the box.
    int Alignment() const;
    void SetAlignment(int a);
    void applyLook(const Look& look) override;

protected:
    void nextCheckState() override;

private:
    int value_ = vbUnchecked;
    bool inCode_ = false;
};

// Option buttons in one container form one group.
class OptionButton : public ControlOf<QRadioButton> {
public:
    void copyFrom(const Control& proto) override;
    explicit OptionButton(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Value() const { return isChecked(); }
    void SetValue(bool v);  // True raises Click when it changes; False may leave the group with none chosen
    void applyLook(const Look& look) override;
};

class Frame : public ControlOf<QGroupBox> {
public:
    explicit Frame(QWidget* parent);
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
    int BorderStyle() const { return border_; }
    void SetBorderStyle(int b);
    void applyLook(const Look& look) override;

protected:
    void colorsApplied() override;

private:
    void applySheet();
    int border_ = 1;
};

// Picture box and image: a picture loaded from a file, stretched or at its
// own size; a picture box can also hold controls.
class PictureBox : public ControlOf<QLabel> {
public:
    void copyFrom(const Control& proto) override;
    explicit PictureBox(QWidget* parent, bool image = false);
    // Loads a picture file; on failure the previous picture stays and false is returned.
    // An empty name clears the picture.
    bool LoadPicture(const QString& file);
    bool SavePicture(const QString& file) const;  // as BMP unless the name says otherwise
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& p);
    bool HasPicture() const { return !picture_.isNull(); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    int BorderStyle() const { return border_; }
    void SetBorderStyle(int b);
    void applyLook(const Look& look) override;

private:
    void show_();
    QPixmap picture_;
    bool stretch_ = false;
    bool autoSize_ = false;
    int border_ = 1;
};

class Image : public PictureBox {
public:
    explicit Image(QWidget* parent) : PictureBox(parent, true) {}
};

class Shape : public ControlOf<QWidget> {
public:
    void copyFrom(const Control& proto) override;
    explicit Shape(QWidget* parent);
    int Kind() const { return shape_; }  // the toolkit's Shape property
    void SetKind(int s);
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int s);
    int FillColor() const { return fillColor_; }
    void SetFillColor(int c);
    int BorderColor() const { return borderColor_; }
    void SetBorderColor(int c);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);
    int BorderStyle() const { return borderStyle_; }  // 0 transparent, 1 solid, 2.. dashes
    void SetBorderStyle(int s);
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int s);
    void applyLook(const Look& look) override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int shape_ = vbShapeRectangle;
    int fillStyle_ = vbFSTransparent;
    int fillColor_ = vbBlack;
    int borderColor_ = vbWindowText;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
    int backStyle_ = vbTransparent;
};

// A line from (X1, Y1) to (X2, Y2), twips in its container.
class Line : public ControlOf<QWidget> {
public:
    explicit Line(QWidget* parent);
    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void SetX1(double v) { x1_ = v; place(); }
    void SetY1(double v) { y1_ = v; place(); }
    void SetX2(double v) { x2_ = v; place(); }
    void SetY2(double v) { y2_ = v; place(); }
    void SetPoints(double x1, double y1, double x2, double y2);
    int BorderColor() const { return color_; }
    void SetBorderColor(int c) { color_ = c; update(); }
    int BorderWidth() const { return width_; }
    void SetBorderWidth(int w) { width_ = std::max(1, w); place(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void place();
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int color_ = vbWindowText;
    int width_ = 1;
};

// The toolkit's timer: fires Timer every Interval ms while Enabled;
// Interval 0 or Enabled False stops it. Changing either restarts the count.
class Timer : public QObject {
public:
    explicit Timer(QObject* owner, const QString& name, int interval = 0, bool enabled = true);
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Running() const { return timer_.isActive(); }
    std::function<void()> Tick;  // the Timer event

private:
    void sync();
    QTimer timer_;
    int interval_;
    bool enabled_;
};

class ProgressBar : public ControlOf<QProgressBar> {
public:
    explicit ProgressBar(QWidget* parent);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Value() const { return value(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    void SetValue(int v);  // clamped to Min..Max, painted at once
};

// Date picker, dd/MM/yyyy. Change comes from the user only (a value set by
// code does not raise it); CloseUp when the calendar drop-down closes.
class DatePicker : public ControlOf<QDateEdit> {
public:
    explicit DatePicker(QWidget* parent);
    ~DatePicker() override;
    QDate Value() const { return date(); }
    void SetValue(const QDate& d);
    QString Text() const;  // dd/MM/yyyy
    std::function<void()> CloseUp, DropDown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool inCode_ = false;
    bool watching_ = false;
    QObject* access_ = nullptr;  // the typing of dates (DatePickerAccess)
    friend class DatePickerAccess;
};

// Tab strip: tabs numbered from 1; selecting a tab from code raises Click even
// when it is already selected; the highlight is apart from the selection.
class TabStrip : public ControlOf<QTabBar> {
public:
    explicit TabStrip(QWidget* parent);
    int AddTab(const QString& caption, int index = -1);  // 1-based index; returns it
    void RemoveTab(int index);
    void ClearTabs();
    int TabCount() const { return count(); }
    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString& c);
    int Selected() const { return currentIndex() + 1; }  // 0 when there is none
    void SetSelected(int index);
    bool HighLighted(int index) const;
    void SetHighLighted(int index, bool v);

private:
    bool inCode_ = false;
    std::vector<bool> highlighted_;
};

// Tabbed panel: tabs from 0, each a page holding controls placed in the panel's
// coordinates. Click(PreviousTab) when the shown tab changes.
class SSTab : public ControlOf<QWidget> {
public:
    explicit SSTab(QWidget* parent, int tabs = 3);
    int Tabs() const { return static_cast<int>(pages_.size()); }
    void SetTabs(int n);
    int Tab() const { return current_; }
    void SetTab(int index);
    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString& c);
    bool TabEnabled(int index) const;
    void SetTabEnabled(int index, bool v);
    bool TabVisible(int index) const;
    void SetTabVisible(int index, bool v);
    double TabHeight() const { return tabHeight_; }
    void SetTabHeight(double twips);
    QWidget* Page(int index) const;  // container for controls on that tab
    std::function<void(int PreviousTab)> TabClick;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutPages();
    void select(int index, bool fromUser);
    QTabBar* bar_;
    std::vector<QWidget*> pages_;
    int current_ = 0;
    double tabHeight_ = 360;
    bool inCode_ = false;
};

// Several controls under one name, told apart by their Index. The array's
// events receive the index of the element that raised them.
class ControlArrayBase {
public:
    virtual ~ControlArrayBase() = default;
    std::function<void(int Index)> Click, DblClick, Change, GotFocus, LostFocus;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int& KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int Button, int Shift, double X, double Y)> MouseDown, MouseMove,
        MouseUp;
    virtual Control* element(int index) const = 0;
    virtual std::vector<int> Indexes() const = 0;
    int Count() const { return static_cast<int>(Indexes().size()); }
    int LBound() const;
    int UBound() const;
    bool Exists(int index) const { return element(index) != nullptr; }

protected:
    void wire(Control* c, int index);
};

template <class T>
class ControlArray : public ControlArrayBase {
public:
    // Element by index; nullptr when there is none.
    T* operator()(int index) const
    {
        auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second;
    }
    T* operator[](int index) const { return (*this)(index); }
    Control* element(int index) const override { return (*this)(index); }
    std::vector<int> Indexes() const override
    {
        std::vector<int> out;
        for (const auto& [i, c] : items_)
            out.push_back(i);
        return out;
    }
    // The toolkit's Load of a new element: a copy of the lowest element's
    // place, size, font and colours, hidden, ready to be placed and shown.
    T* Load(int index);
    // Unloads (destroys) an element created at run time.
    void Unload(int index)
    {
        auto it = items_.find(index);
        if (it == items_.end())
            return;
        T* c = it->second;
        items_.erase(it);
        c->deleteLater();
        c->hide();
    }
    void add(int index, T* c)
    {
        items_[index] = c;
        wire(c, index);
    }
    std::function<T*(int)> make;  // set by Form: creates an element in the same container

private:
    std::map<int, T*> items_;
};

template <class T>
T* ControlArray<T>::Load(int index)
{
    if (T* existing = (*this)(index))
        return existing;
    if (!make || items_.empty())
        return nullptr;
    T* proto = items_.begin()->second;
    T* c = make(index);
    c->copyFrom(*proto);
    c->SetVisible(false);
    add(index, c);
    return c;
}

}  // namespace ui
