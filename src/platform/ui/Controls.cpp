/*
 * Gives Qt widgets the properties, event order and twip coordinates that the program's forms work
 * with. Qt events and signals enter through the handlers of Control or of each class, are turned
 * into vb codes, and leave through optional callbacks such as Click, KeyPress or Change, mostly
 * after waiting focus events are flushed. Signal blockers and flags such as inCode_ and noChoice_
 * decide which changes are reported, and this differs from class to class. applyLook dresses a new
 * control from its design and copyFrom from a prototype; both run the common part first and then
 * the class's own, in an order that matters.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/Application.h"
#include "platform/ui/Appearance.h"

#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Figures.h"
#include "platform/ui/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

namespace ui {

// ---- key, shift and button codes ---------------------------------------------

int vbKeyCode(const QKeyEvent* e)
{
    // A result of 0 means the key has no code here, and onKeyPress and onKeyRelease then raise no
    // KeyDown or KeyUp for it.
    const int k = e->key();
    const bool pad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;  // 65..90, the same numbers
    // Keypad digits arrive with the same Qt keys as the digit row and only the modifier tells them
    // apart: 5 on the keypad gives vbKeyNumpad0 + 5, the other 5 gives 53.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return pad ? vbKeyNumpad0 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    // Off the keypad, asterisk, plus and equals share the code 0xBB, so a KeyDown handler cannot
    // tell them apart by code; the character given to KeyPress does.
    case Qt::Key_Asterisk: return pad ? vbKeyMultiply : 0xBB;
    case Qt::Key_Plus: return pad ? vbKeyAdd : 0xBB;
    case Qt::Key_Minus: return pad ? vbKeySubtract : 0xBD;
    case Qt::Key_Period: return pad ? vbKeyDecimal : 0xBE;
    case Qt::Key_Slash: return pad ? vbKeyDivide : 0xBF;
    case Qt::Key_Semicolon: return 0xBA;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_QuoteLeft: return 0xC0;
    case Qt::Key_BracketLeft: return 0xDB;
    case Qt::Key_Backslash: return 0xDC;
    case Qt::Key_BracketRight: return 0xDD;
    case Qt::Key_Apostrophe: return 0xDE;
    default: break;
    }
    return 0;
}

// The masks are combined, so Ctrl+Shift gives vbCtrlMask | vbShiftMask. The Meta key and the
// keypad flag are left out.
int vbShift(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

// The one button that caused a press or a release. mouseEvent uses it for those and vbButtons, the
// set of buttons held down, for moves, because a move has no button of its own.
int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

int vbButtons(Qt::MouseButtons b)
{
    int v = 0;
    if (b & Qt::LeftButton)
        v |= vbLeftButton;
    if (b & Qt::RightButton)
        v |= vbRightButton;
    if (b & Qt::MiddleButton)
        v |= vbMiddleButton;
    return v;
}

// The character code for KeyPress, or 0 when the key raises none. Tab gives 0 although Qt may
// attach a text to it, so no KeyPress handler sees it.
int vbKeyAscii(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    const Qt::KeyboardModifiers m = e->modifiers();
    // Ctrl together with Alt is left to the text below, because on Windows AltGr is reported as
    // Ctrl+Alt and types characters such as @ on many layouts.
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && e->key() >= Qt::Key_A &&
        e->key() <= Qt::Key_Z)
        return e->key() - Qt::Key_A + 1;  // Ctrl+A = 1 ... Ctrl+M = 13
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    // The Ctrl+letter codes have returned already, so a control character that gets here comes
    // from some other key and counts only when it is 8, 13 or 27.
    const QChar c = t.at(0);
    if (c.unicode() < 32 && c.unicode() != 8 && c.unicode() != 13 && c.unicode() != 27)
        return 0;
    return c.unicode();
}

namespace {

// Finds the Qt key for a character that a KeyPress handler put in place of the typed one. Qt has
// one key for both cases of a letter, so 'a' (97) and 'A' (65) both give Key_A; a code from 127 up
// has no key here and travels as the event's text alone.
Qt::Key keyForAscii(int a)
{
    switch (a) {
    case 8: return Qt::Key_Backspace;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    default: break;
    }
    if (a >= 'a' && a <= 'z')
        return static_cast<Qt::Key>(Qt::Key_A + (a - 'a'));
    if (a >= 32 && a < 127)
        return static_cast<Qt::Key>(QChar(a).toUpper().unicode());
    return Qt::Key_unknown;
}

// Offset of the parent within the coordinates the program uses. SSTab stores it as ui_origin on
// its pages; a parent without that property gives (0, 0), so ordinary containers need nothing.
QPoint originOf(const QWidget* w)
{
    const QWidget* p = w ? w->parentWidget() : nullptr;
    return p ? p->property("ui_origin").toPoint() : QPoint();
}

}  // namespace

// ---- Control ---------------------------------------------------------------------

Control::Control(QWidget* self, QPalette::ColorRole backRole, int defaultBack, int defaultFore)
    : self_(self), backRole_(backRole), back_(defaultBack), fore_(defaultFore)
{
    self_->setFont(defaultFont());
}

Control::~Control() = default;

QString Control::Name() const { return self_->objectName(); }

// The page offset that the setters take off is added back here, so the pixel handed to read is in
// the same coordinates as the one handed to set.
double Control::Left() const { return left_.read(self_->x() + originOf(self_).x()); }
double Control::Top() const { return top_.read(self_->y() + originOf(self_).y()); }
double Control::Width() const { return width_.read(self_->width()); }
double Control::Height() const { return height_.read(self_->height()); }
void Control::SetLeft(double v)
{
    self_->move(px(v) - originOf(self_).x(), self_->y());
    left_.set(v, px(v));
}
// On a page whose origin is (0, 30), a value worth 50 pixels moves the widget to y 20 within the
// page, while 50 is recorded beside the twips.
void Control::SetTop(double v)
{
    self_->move(self_->x(), px(v) - originOf(self_).y());
    top_.set(v, px(v));
}
void Control::SetWidth(double v)
{
    // A negative size counts as zero. The pixel recorded is the widget's own after the resize,
    // because a minimum or maximum size may have changed what was asked.
    self_->resize(std::max(0, px(v)), self_->height());
    width_.set(std::max(0.0, v), self_->width());
}
void Control::SetHeight(double v)
{
    self_->resize(self_->width(), std::max(0, px(v)));
    height_.set(std::max(0.0, v), self_->height());
}
void Control::Move(double left, double top, double width, double height)
{
    // A negative width or height means "keep the present size", and the stored value of that size
    // is then left alone too. One setGeometry call moves and sizes the widget together.
    const QPoint o = originOf(self_);
    self_->setGeometry(px(left) - o.x(), px(top) - o.y(),
                       width < 0 ? self_->width() : std::max(0, px(width)),
                       height < 0 ? self_->height() : std::max(0, px(height)));
    left_.set(left, px(left));
    top_.set(top, px(top));
    if (width >= 0)
        width_.set(width, self_->width());
    if (height >= 0)
        height_.set(height, self_->height());
}

// isHidden tells the control's own setting. isVisible would also be false while a parent is not
// showing, for instance for a control on an SSTab page that is not in front.
bool Control::Visible() const { return !self_->isHidden(); }
void Control::SetVisible(bool v) { self_->setVisible(v); }
// Qt sets this attribute when the widget itself is disabled, not when a parent is, so a control
// inside a disabled frame still reads as enabled.
bool Control::Enabled() const { return !self_->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool v) { self_->setEnabled(v); }

void Control::applyColors()
{
    // Starts from the present palette and replaces only the roles for which a colour was set, so a
    // control given just a ForeColor keeps its usual background.
    QPalette p = self_->palette();
    if (backSet_) {
        const QColor c = vbColor(back_);
        p.setColor(backRole_, c);
        // A child widget does not paint its Window colour unless it fills its own background;
        // without this the parent would show through and the colour would have no effect.
        if (backRole_ == QPalette::Window)
            self_->setAutoFillBackground(true);
        if (backRole_ == QPalette::Button)
            p.setColor(QPalette::Window, c);
    }
    if (foreSet_) {
        const QColor c = vbColor(fore_);
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::ButtonText, c);
    }
    self_->setPalette(p);
    // A hook for classes that the palette alone does not colour: Frame rebuilds its style sheet
    // from here.
    colorsApplied();
}

void Control::SetBackColor(int color)
{
    // The flag records that the colour was chosen rather than a default; applyColors and copyFrom
    // ask it, so that defaults are never forced onto the palette.
    back_ = color;
    backSet_ = true;
    applyColors();
}

void Control::SetForeColor(int color)
{
    fore_ = color;
    foreSet_ = true;
    applyColors();
}

QString Control::FontName() const { return self_->font().family(); }
double Control::FontSize() const { return self_->font().pointSizeF(); }
bool Control::FontBold() const { return self_->font().bold(); }
bool Control::FontItalic() const { return self_->font().italic(); }
bool Control::FontUnderline() const { return self_->font().underline(); }
// Each of these setters changes a copy of the widget's font and sets it back, so the other
// attributes survive. The name goes through fontFamilyFor, so FontName may read back a family
// other than the one given.
void Control::SetFontName(const QString& name)
{
    QFont f = self_->font();
    f.setFamily(fontFamilyFor(name));
    self_->setFont(f);
}
void Control::SetFontSize(double points)
{
    QFont f = self_->font();
    f.setPointSizeF(points);
    self_->setFont(f);
}
void Control::SetFontBold(bool v)
{
    QFont f = self_->font();
    f.setBold(v);
    self_->setFont(f);
}
void Control::SetFontItalic(bool v)
{
    QFont f = self_->font();
    f.setItalic(v);
    self_->setFont(f);
}
void Control::SetFontUnderline(bool v)
{
    QFont f = self_->font();
    f.setUnderline(v);
    self_->setFont(f);
}
void Control::SetFont(const QString& name, double points, bool bold, bool italic, bool underline)
{
    self_->setFont(vbFont(name, points, bold, italic, underline));
}

QString Control::ToolTipText() const { return self_->toolTip(); }
void Control::SetToolTipText(const QString& t) { self_->setToolTip(t); }
bool Control::TabStop() const { return self_->focusPolicy() & Qt::TabFocus; }
void Control::SetTabStop(bool v)
{
    // Only the Tab bit changes, so a control that takes the focus from a click goes on doing so
    // with TabStop off.
    Qt::FocusPolicy p = self_->focusPolicy();
    if (v)
        p = static_cast<Qt::FocusPolicy>(p | Qt::TabFocus);
    else
        p = static_cast<Qt::FocusPolicy>(p & ~Qt::TabFocus);
    self_->setFocusPolicy(p);
}

void Control::SetFocus()
{
    // In an inactive window the widget would hold the focus without receiving keys, so a window
    // already on screen is activated first. A window not yet shown is left alone; Qt remembers the
    // focus widget until it appears.
    if (QWidget* win = self_->window(); win && win->isVisible() && !win->isActiveWindow())
        win->activateWindow();
    self_->setFocus(Qt::OtherFocusReason);
}
bool Control::HasFocus() const { return self_->hasFocus(); }

void Control::ZOrder(int position)
{
    if (position == 0)
        self_->raise();
    else
        self_->lower();
}

// repaint draws at once, where update would wait for the event loop; a long procedure can show its
// progress this way.
void Control::Refresh() { self_->repaint(); }

// Waiting focus events go first, so that the LostFocus of the field just left, which may check its
// contents, runs before the Click of the control that took the focus.
void Control::fireClick()
{
    FlushFocusEvents();
    if (Click)
        Click();
}
void Control::fireDblClick()
{
    FlushFocusEvents();
    if (DblClick)
        DblClick();
}
void Control::fireChange()
{
    if (Change)
        Change();
}

void Control::applyLook(const Look& l)
{
    // One font field is enough to set bold, italic and underline all three from the look, even to
    // false, while an empty name or a size of 0 keeps what the widget has.
    if (!l.font.isEmpty() || l.size > 0 || l.bold || l.italic || l.underline) {
        QFont f = self_->font();
        if (!l.font.isEmpty())
            f.setFamily(fontFamilyFor(l.font));
        if (l.size > 0)
            f.setPointSizeF(l.size);
        f.setBold(l.bold);
        f.setItalic(l.italic);
        f.setUnderline(l.underline);
        self_->setFont(f);
    }
    if (l.back)
        SetBackColor(*l.back);
    if (l.fore)
        SetForeColor(*l.fore);
    if (!l.tip.isEmpty())
        self_->setToolTip(l.tip);
    // These three only switch things off: a true value in the look leaves whatever the constructor
    // set.
    if (!l.enabled)
        self_->setEnabled(false);
    if (!l.tabStop)
        SetTabStop(false);
    if (!l.visible)
        self_->setVisible(false);
}

// Copies appearance and place from a prototype. The geometry is taken in raw pixels together with
// the stored twips, which agree as long as both parents have the same origin. Callbacks and
// visibility are not copied, so the caller wires and shows the new control.
void Control::copyFrom(const Control& proto)
{
    self_->setFont(proto.self_->font());
    self_->setGeometry(proto.self_->geometry());
    left_ = proto.left_;
    top_ = proto.top_;
    width_ = proto.width_;
    height_ = proto.height_;
    // The setters are used here, rather than the fields, so that the number, its flag and the
    // palette change together.
    if (proto.backSet_)
        SetBackColor(proto.back_);
    if (proto.foreSet_)
        SetForeColor(proto.fore_);
    self_->setToolTip(proto.self_->toolTip());
    self_->setEnabled(proto.Enabled());
    self_->setFocusPolicy(proto.self_->focusPolicy());
    tag_ = proto.tag_;
}

// A key passes the form's preview of KeyDown, the control's KeyDown, the form's preview of
// KeyPress and the control's KeyPress, and then reaches base, the widget's own handling. The
// handlers may change the code or the character: a character set to 0 ends the key there, while a
// code set to 0 still lets KeyPress run.
void Control::onKeyPress(QKeyEvent* e, const std::function<void(QKeyEvent*)>& base)
{
    FlushFocusEvents();
    // A handler may close the form and destroy this control. The guarded pointer is then null, and
    // the rest of the key is dropped.
    QPointer<QWidget> alive(self_);
    Form* f = form_;
    const int originalCode = vbKeyCode(e);
    int code = originalCode;
    const int shift = vbShift(e->modifiers());
    if (code != 0) {
        if (f && f->KeyPreview())
            f->previewKeyDown(code, shift);
        if (code != 0 && KeyDown && alive)
            KeyDown(code, shift);
    }
    if (!alive)
        return;
    // The character is taken from the event and not from the code, so a KeyDown handler that
    // changed the code does not change what KeyPress receives.
    const int originalAscii = vbKeyAscii(e);
    int ascii = originalAscii;
    if (ascii != 0) {
        if (f && f->KeyPreview())
            f->previewKeyPress(ascii);
        if (ascii != 0 && KeyPress && alive)
            KeyPress(ascii);
        if (!alive)
            return;
        if (ascii == 0) {
            e->accept();
            return;
        }
    }
    // With KeyDown's code set to 0 on the letter A, the A is still typed, but as text without a
    // key, so no key binding of the widget acts on it. An arrow has no character, so stopping it
    // leaves nothing to do; a stopped Enter with its 13 unchanged does nothing either.
    const bool keyStopped = originalCode != 0 && code == 0;
    if (keyStopped || ascii != originalAscii) {
        // Type the (possibly replaced) character; a stopped key does nothing else.
        if (ascii != 0 && (ascii != originalAscii || ascii >= 32)) {
            // Ctrl and Alt are taken off so that the editor inserts the character instead of
            // looking for a shortcut. A handler that turns 'a' (97) into 'A' (65) produces an
            // event with Key_A and the text "A".
            const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ControlModifier | Qt::AltModifier);
            const QString text = ascii >= 32 ? QString(QChar(ascii)) : QString();
            QKeyEvent k(QEvent::KeyPress, keyStopped && ascii == originalAscii ? Qt::Key_unknown
                                                                                : keyForAscii(ascii),
                        m, ascii >= 32 ? text : QString(QChar(ascii)));
            base(&k);
            if (!k.isAccepted() && alive && f)
                f->unhandledKey(&k);
        }
        e->accept();
        return;
    }
    base(e);
    if (alive && !e->isAccepted() && f)
        f->unhandledKey(e);
    // Accepted whatever happened, or Qt would offer the key to the parent widgets too, after the
    // form has already had it through unhandledKey.
    e->accept();
}

// Follows the order of onKeyPress, but a code set to 0 by the form's preview only keeps the
// control's own KeyUp from running: the widget still receives the release, so it is not left
// believing the key is down.
void Control::onKeyRelease(QKeyEvent* e, const std::function<void(QKeyEvent*)>& base)
{
    FlushFocusEvents();
    QPointer<QWidget> alive(self_);
    int code = vbKeyCode(e);
    const int shift = vbShift(e->modifiers());
    if (code != 0) {
        if (form_ && form_->KeyPreview())
            form_->previewKeyUp(code, shift);
        if (code != 0 && KeyUp && alive)
            KeyUp(code, shift);
    }
    if (!alive)
        return;
    base(e);
    e->accept();
}

void Control::mouseEvent(const std::function<void(int, int, double, double)>& h, QMouseEvent* e)
{
    if (!h)
        return;
    // Handlers receive positions in twips from the control's own top left corner, not from the
    // form's.
    const QPointF p = e->position();
    const int button = e->type() == QEvent::MouseMove ? vbButtons(e->buttons()) : vbButton(e->button());
    h(button, vbShift(e->modifiers()), p.x() * TwipsPerPixel, p.y() * TwipsPerPixel);
}

void Control::onMousePress(QMouseEvent* e)
{
    e->accept();
    // Qt's default handling of a double click calls the press handler again. With inDouble_ set,
    // that press raises no MouseDown, and the release after it raises MouseUp but no second Click.
    if (inDouble_) {
        suppressNextClick_ = true;
        pressedInside_ = true;
        return;
    }
    FlushFocusEvents();
    // Only the left button can lead to a Click, though MouseDown is raised for the others as well.
    pressedInside_ = e->button() == Qt::LeftButton;
    mouseEvent(MouseDown, e);
}

void Control::onMouseMove(QMouseEvent* e)
{
    e->accept();
    mouseEvent(MouseMove, e);
}

void Control::onMouseRelease(QMouseEvent* e)
{
    e->accept();
    FlushFocusEvents();
    QPointer<QWidget> alive(self_);
    // A button pressed and released on it is clicked even when its MouseUp
    // moves the focus elsewhere (which lifts the button before its own
    // release would report the click).
    auto* pulsante = clickFromMouse_ ? nullptr : qobject_cast<QPushButton*>(self_);
    const bool premuto = pulsante && pulsante->isDown() && e->button() == Qt::LeftButton &&
                         self_->rect().contains(e->position().toPoint());
    mouseEvent(MouseUp, e);
    if (!alive)
        return;
    // Controls with clickFromMouse_ click here, when the left button went down and came up inside
    // them. The others report clicks through their own Qt signal. A push button still down after
    // MouseUp will do so in its own release, so only one lifted in the meantime is clicked here,
    // and the two ways do not both fire.
    const bool click = (premuto && !pulsante->isDown()) || (clickFromMouse_ && pressedInside_ && !suppressNextClick_ &&
                       e->button() == Qt::LeftButton && self_->rect().contains(e->position().toPoint()));
    if (e->button() == Qt::LeftButton) {
        pressedInside_ = false;
        suppressNextClick_ = false;
    }
    // Last, because the Click handler may destroy the control; the press state is already cleared
    // by now.
    if (click)
        fireClick();
}

void Control::onMouseDouble(QMouseEvent* e)
{
    e->accept();
    if (e->button() == Qt::LeftButton)
        fireDblClick();
}

namespace {
// Focus moving because a message box or a drop-down list opened, or because
// the user went to another program, is no focus change for the window.
bool windowFocusChange(const QFocusEvent* e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}
}  // namespace

// The callback is posted instead of called, because Qt is still in the middle of moving the focus
// and a handler that moves it again or opens a window would run inside that change. It is tested
// twice because it may have been cleared by the time the event is delivered.
void Control::onFocusIn(QFocusEvent* e)
{
    if (!GotFocus || windowFocusChange(e))
        return;
    PostFocusEvent(self_, [this] {
        if (GotFocus)
            GotFocus();
    });
}

// Qt tells the old control that it lost the focus before telling the new one that it gained it, so
// LostFocus is posted ahead of the next control's GotFocus.
void Control::onFocusOut(QFocusEvent* e)
{
    if (!LostFocus || windowFocusChange(e))
        return;
    PostFocusEvent(self_, [this] {
        if (LostFocus)
            LostFocus();
    });
}

// ---- CommandButton ---------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent)
    : ControlOf(parent, QPalette::Button, vbButtonFace, vbButtonText)
{
    // The clicked signal covers the mouse, the space bar and the access key alike, so the mouse
    // handlers must not raise a Click of their own.
    clickFromMouse_ = false;
    // In a dialog Qt would otherwise treat the focused button as the default one, whatever
    // SetDefault has told the form.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(this, &QPushButton::clicked, this, [this] { fireClick(); });
}

// caption_ keeps the text as given, while text() holds the version broken into lines for the face.
// The breaking always starts again from caption_, so a button made wider gets its words back on
// one line.
void CommandButton::SetCaption(const QString& c)
{
    caption_ = c;
    adattaDidascalia();
}

void CommandButton::resizeEvent(QResizeEvent* e)
{
    ControlOf::resizeEvent(e);
    adattaDidascalia();
}

void CommandButton::changeEvent(QEvent* e)
{
    ControlOf::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        adattaDidascalia();
}

void CommandButton::adattaDidascalia()
{
    // Each line of the caption that does not fit the button's face is broken
    // at its blanks, as many words on a line as fit; a word wider than the
    // face stays whole on its own line.
    const QFontMetrics fm(font());
    QStyleOptionButton o;
    o.initFrom(this);
    // The icon and its gap take room from the text: a button 100 wide with a margin of 6 and an
    // icon of 16 leaves 100 - 6 - 4 - (16 + 4) = 70 pixels.
    const int icona = icon().isNull() ? 0 : iconSize().width() + 4;
    const int spazio = width() - style()->pixelMetric(QStyle::PM_ButtonMargin, &o, this) - 4 - icona;
    // The access mark is not drawn as a character, so it must not count in the width.
    auto larghezza = [&](const QString& t) { return fm.horizontalAdvance(QString(t).remove(QLatin1Char('&'))); };
    QStringList righe;
    for (const QString& riga : caption_.split(QLatin1Char('\n'))) {
        if (larghezza(riga) <= spazio || !riga.contains(QLatin1Char(' '))) {
            righe << riga;
            continue;
        }
        // Words with the blanks before each of them.
        QString corrente;
        int i = 0;
        const int n = static_cast<int>(riga.size());
        // Each round takes the blanks from i to j and the word from j to k. With letters of equal
        // width and room for 12, "Print all the labels" fills "Print all" (9), finds that " the"
        // would make 13, and starts a new line that ends as "the labels" (10). The blanks at a
        // break are dropped; those inside a line are kept.
        while (i < n) {
            int j = i;
            while (j < n && riga[j] == QLatin1Char(' '))
                ++j;
            int k = j;
            while (k < n && riga[k] != QLatin1Char(' '))
                ++k;
            const QString blanks = riga.mid(i, j - i), parola = riga.mid(j, k - j);
            // A line with no word yet takes the next one whatever its width; otherwise an empty
            // line would be stored in front of a word that is too wide.
            if (corrente.trimmed().isEmpty() || larghezza(corrente + blanks + parola) <= spazio) {
                corrente += blanks + parola;
            } else {
                righe << corrente;
                corrente = parola;
            }
            i = k;
        }
        righe << corrente;
    }
    // A face too low for the lines keeps the caption's own lines.
    const int lineeProprie = static_cast<int>(caption_.count(QLatin1Char('\n'))) + 1;
    // Three lines of 16 pixels need 48, so a face 40 high, which allows 42, shows a one-line
    // caption unbroken. The test applies only when the breaking added lines; a caption already
    // written on that many lines is shown as it is.
    const QString faccia = static_cast<int>(righe.size()) > lineeProprie && righe.size() * fm.height() > height() + 2
                               ? caption_
                               : righe.join(QLatin1Char('\n'));
    // This runs at every resize and font change, so the text is set only when it really differs.
    if (faccia != text())
        setText(faccia);
}

namespace {

// The face of a picture button, as a graphical button shows it: the picture
// centred above the caption, made smaller to fit and never larger.
class PictureFace : public QObject {
public:
    PictureFace(QPushButton* button, const QPixmap& picture) : QObject(button), picture_(picture)
    {
        // The name is how SetPicture finds this object again: the class has no Q_OBJECT, so its
        // type alone would not tell it from other child objects of the button.
        setObjectName(QStringLiteral("PictureFace"));
        button->installEventFilter(this);
    }
    void setPicture(const QPixmap& p) { picture_ = p; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        paint(static_cast<QPushButton*>(o));
        // Returning true keeps the Paint event from the button, so its own drawing does not run
        // and paint has to draw the whole face, bevel and caption included.
        return true;
    }

private:
    void paint(QPushButton* b) const
    {
        QStylePainter g(b);
        QStyleOptionButton o;
        o.initFrom(b);
        // initFrom fills in only what every widget has, so the default, flat and pressed looks of
        // a button are added by hand.
        o.features = QStyleOptionButton::None;
        if (b->isDefault())
            o.features |= QStyleOptionButton::DefaultButton;
        if (b->isFlat())
            o.features |= QStyleOptionButton::Flat;
        o.state |= b->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        g.drawControl(QStyle::CE_PushButtonBevel, o);
        const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        const QString caption = QString(b->text()).remove(QLatin1Char('&'));
        const QFontMetrics fm(b->font());
        const int captionHeight = caption.isEmpty() ? 0 : fm.height() * (int(caption.count(QLatin1Char('\n'))) + 1);
        // The caption reserves its height at the bottom and the picture gets what is left: a face
        // 60 high with two lines of 16 leaves 60 - 1 - 33 = 26. When nothing is left the picture
        // is skipped and the caption still drawn.
        const QRect room = inside.adjusted(1, 1, -1, -captionHeight - 1);
        if (room.width() > 0 && room.height() > 0) {
            QSize size = picture_.size();
            if (size.width() > room.width() || size.height() > room.height())
                size = size.scaled(room.size(), Qt::KeepAspectRatio);
            // Going through QIcon yields the greyed form of the same picture for a disabled
            // button.
            const QPixmap shown = QIcon(picture_).pixmap(size, b->isEnabled() ? QIcon::Normal : QIcon::Disabled);
            g.drawPixmap(QRect(QPoint(room.left() + (room.width() - size.width()) / 2,
                                      room.top() + (room.height() - size.height()) / 2),
                               size),
                         shown);
        }
        if (!caption.isEmpty())
            g.drawItemText(QRect(inside.left(), inside.bottom() - captionHeight, inside.width(), captionHeight + 1),
                           Qt::AlignHCenter | Qt::AlignBottom | Qt::TextShowMnemonic, b->palette(), b->isEnabled(),
                           b->text(), QPalette::ButtonText);
    }

    QPixmap picture_;
};

}  // namespace

bool CommandButton::SetPicture(const QString& file)
{
    QPixmap p;
    // An empty name is no failure: it leaves the pixmap null, which the other SetPicture takes as
    // "remove the picture". A file that cannot be loaded is noted and the present picture stays.
    if (!file.isEmpty() && !p.load(file)) {
        NoteMissingPicture(file);
        return false;
    }
    return SetPicture(p);
}

bool CommandButton::SetPicture(const QPixmap& p)
{
    auto* face = findChild<PictureFace*>(QStringLiteral("PictureFace"), Qt::FindDirectChildrenOnly);
    if (p.isNull()) {
        // Deleting the face also removes its event filter, so the button draws itself again; with
        // no face there is nothing to delete and this does nothing.
        delete face;
    } else if (face) {
        face->setPicture(p);
    } else {
        new PictureFace(this, p);
    }
    update();
    return true;
}

bool SetThemePicture(CommandButton& b, const QString& name, int pixels, const QString& otherwise)
{
    const QIcon i = ThemeIcon(name);
    // An icon may be non-null and still hold no picture, hence the second test. The fallback
    // caption is given only to a button that has none, so that it is not left blank.
    if (i.isNull() || i.availableSizes().isEmpty()) {
        if (b.Caption().isEmpty())
            b.SetCaption(otherwise);
        return false;
    }
    b.setIcon(i);
    b.setIconSize(QSize(pixels, pixels));
    b.SetCaption(b.Caption());  // broken again into lines beside the picture
    return true;
}

// Unlike SetThemePicture this does not use the button's icon, which stands beside the text, but
// the PictureFace, which draws above it. On false the button is unchanged.
bool SetThemePictureAbove(CommandButton& b, const QString& name, int pixels)
{
    const QIcon i = ThemeIcon(name);
    if (i.isNull() || i.availableSizes().isEmpty())
        return false;
    return b.SetPicture(i.pixmap(pixels, pixels));
}

void CommandButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // With autoDefault off, QPushButton does not react to Enter unless it is the default
        // button, so the click is made here. Passing through onKeyPress lets the form and the
        // handlers see the key first and stop it.
        onKeyPress(e, [this](QKeyEvent* k) {
            k->accept();
            if (isEnabled())
                click();
        });
        return;
    }
    ControlOf::keyPressEvent(e);
}

void CommandButton::SetDefault(bool v)
{
    // The flag is kept even without a form. When the role is given up, the form receives null
    // together with the button that gives it up.
    default_ = v;
    if (form())
        form()->setDefaultButton(v ? this : nullptr, this);
}

void CommandButton::SetCancel(bool v)
{
    cancel_ = v;
    if (form())
        form()->setCancelButton(v ? this : nullptr, this);
}

void CommandButton::applyLook(const Look& l)
{
    Control::applyLook(l);
    if (!l.picture.isEmpty())
        SetPicture(l.picture);
}

void CommandButton::copyFrom(const Control& proto)
{
    Control::copyFrom(proto);
    if (auto* p = dynamic_cast<const CommandButton*>(&proto)) {
        setIcon(p->icon());
        setIconSize(p->iconSize());
        // After the icon and its size, because the width of the icon decides where the caption
        // breaks.
        SetCaption(p->caption_);
    }
}

// ---- Label -------------------------------------------------------------------------

namespace {
// "&&" is an ampersand; a single "&" marks the access key and is not shown.
QString withoutAccessKeys(const QString& s)
{
    // "R&&D &Open" becomes "R&D Open"; a single mark at the very end is simply dropped.
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

Qt::Alignment horizontal(int a)
{
    switch (a) {
    case vbRightJustify: return Qt::AlignRight;
    case vbCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}
}  // namespace

Label::Label(QWidget* parent) : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText)
{
    // QLabel guesses at rich text by default, so a caption with something like a tag in it would
    // be interpreted instead of shown as typed.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::SetCaption(const QString& c)
{
    caption_ = c;
    // A QLabel without a buddy would draw the access marks as they stand, so they are taken out of
    // the shown text; caption_ keeps them.
    setText(withoutAccessKeys(DisplayText(c)));
    fit();
}

void Label::SetAlignment(int a)
{
    align_ = a;
    // Setting the alignment replaces both directions, so the top has to be given again each time
    // or the text would move away from it.
    setAlignment(horizontal(a) | Qt::AlignTop);
}

void Label::SetBackStyle(int s)
{
    backStyle_ = s;
    setAutoFillBackground(s == vbOpaque);
}

void Label::SetBorderStyle(int b)
{
    border_ = b;
    setFrameShape(b ? QFrame::Box : QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    // The text starts right inside the border: a framed QLabel would indent
    // it by half an "x" on its aligned sides, the top included, and a label
    // one line high would lose the lower part of its letters.
    setIndent(b ? 0 : -1);
}

void Label::SetAutoSize(bool v)
{
    autoSize_ = v;
    fit();
}

void Label::SetWordWrap(bool v)
{
    setWordWrap(v);
    fit();
}

void Label::fit()
{
    // A wrapping label keeps its width and takes the height its text needs at that width;
    // otherwise both sides follow the text. Without AutoSize the size belongs to the form.
    if (!autoSize_)
        return;
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
}

void Label::applyLook(const Look& l)
{
    Control::applyLook(l);
    if (l.align >= 0)
        SetAlignment(l.align);
    if (l.border >= 0)
        SetBorderStyle(l.border);
    // Qt's own setter is enough here, since SetAutoSize below runs fit once everything that bears
    // on the size is in place.
    if (l.wordWrap)
        setWordWrap(true);
    // After the colours: applyColors turns the background fill on for a label with a BackColor,
    // and a transparent label has to turn it off again. copyFrom keeps the same order.
    if (l.backStyle >= 0)
        SetBackStyle(l.backStyle);
    if (l.autoSize)
        SetAutoSize(true);
}

void Label::copyFrom(const Control& proto)
{
    Control::copyFrom(proto);
    if (auto* p = dynamic_cast<const Label*>(&proto)) {
        SetAlignment(p->align_);
        SetBorderStyle(p->border_);
        setWordWrap(p->wordWrap());
        autoSize_ = p->autoSize_;
        SetBackStyle(p->backStyle_);
        // Last, because it runs fit, which needs the font, the border, the wrapping and autoSize_
        // already copied.
        SetCaption(p->caption_);
    }
}

// ---- TextBox -----------------------------------------------------------------------

TextBox::TextBox(QWidget* parent)
    : ControlOf(parent, QPalette::Base, vbWindowBackground, vbWindowText)
{
    setMaxLength(32767);
    // textChanged comes for typing and for changes by code alike, so SetText raises Change as
    // well, unless the text was already the same.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { fireChange(); });
    // A right-aligned figure wider than the box is drawn smaller, whole, never cut.
    DrawFiguresWhole(this);
}

void TextBox::SetText(const QString& t) { setText(t); }

// Without a selection the caret counts as its start, since selectionStart would then be -1.
int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int TextBox::SelLength() const { return static_cast<int>(selectedText().size()); }
void TextBox::SetSelStart(int v) { setCursorPosition(std::clamp(v, 0, static_cast<int>(text().size()))); }
void TextBox::SetSelLength(int v)
{
    const int start = SelStart();
    // The length is cut to what follows the start: with 5 characters and SelStart 3, a length of
    // 10 selects 2. A length of 0 only places the caret, which drops the selection.
    const int len = std::clamp(v, 0, static_cast<int>(text().size()) - start);
    if (len == 0)
        setCursorPosition(start);
    else
        setSelection(start, len);
}
// insert replaces the selected text, or adds at the caret when nothing is selected.
void TextBox::SetSelText(const QString& t) { insert(t); }

void TextBox::SetMaxLength(int n)
{
    // The number is remembered as given, but 0 or less means no limit of its own, and the widget
    // then returns to the 32767 of a new box.
    maxLength_ = n;
    setMaxLength(n > 0 ? n : 32767);
}

void TextBox::SetPasswordChar(const QString& c)
{
    // Only the first character is kept, and it only decides whether the text is masked; the mask
    // drawn is the style's own.
    password_ = c.left(1);
    setEchoMode(password_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

int TextBox::Alignment() const
{
    const Qt::Alignment a = alignment();
    if (a & Qt::AlignRight)
        return vbRightJustify;
    if (a & Qt::AlignHCenter)
        return vbCenter;
    return vbLeftJustify;
}

void TextBox::SetAlignment(int a) { setAlignment(horizontal(a) | Qt::AlignVCenter); }

void TextBox::applyLook(const Look& l)
{
    Control::applyLook(l);
    if (l.align >= 0)
        SetAlignment(l.align);
    if (l.border >= 0)
        SetBorderStyle(l.border);
    if (l.locked)
        SetLocked(true);
    if (l.maxLength > 0)
        SetMaxLength(l.maxLength);
    if (!l.password.isEmpty())
        SetPasswordChar(l.password);
}

void TextBox::copyFrom(const Control& proto)
{
    Control::copyFrom(proto);
    if (auto* p = dynamic_cast<const TextBox*>(&proto)) {
        SetAlignment(p->Alignment());
        setFrame(p->hasFrame());
        setReadOnly(p->isReadOnly());
        SetMaxLength(p->maxLength_);
        SetPasswordChar(p->password_);
        // After SetMaxLength, because QLineEdit cuts a text to the limit in force when it is set.
        setText(p->text());
    }
}

// ---- TextArea ---------------------------------------------------------------------

namespace {
// Expects bare line feeds, as toPlainText gives them; a text already holding CR LF would end up
// with a second CR.
QString toCrLf(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}
// Position in CR LF text of a position in the editor's text.
int crlfPos(const QString& plain, int pos)
{
    // Each line break before the position counts for one more: in "ab\ncd" the c is at 3 in the
    // editor and at 4 in CR LF text.
    return pos + static_cast<int>(plain.left(pos).count(QLatin1Char('\n')));
}
int plainPos(const QString& plain, int crlf)
{
    // The inverse of crlfPos. A position between CR and LF moves past the break: in "ab\ncd" both
    // 3 and 4 give 3. A position beyond the end gives the length of the text.
    int p = 0, c = 0;
    while (p < plain.size() && c < crlf) {
        c += plain[p] == QLatin1Char('\n') ? 2 : 1;
        ++p;
    }
    return p;
}
}  // namespace

TextArea::TextArea(QWidget* parent)
    : ControlOf(parent, QPalette::Base, vbWindowBackground, vbWindowText)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // inCode_ marks the changes this class makes itself, so that the setPlainText inside
    // enforceMaxLength does not come back here and Change is raised once for each edit.
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (inCode_)
            return;
        enforceMaxLength();
        fireChange();
    });
}

QString TextArea::Text() const { return toCrLf(toPlainText()); }

void TextArea::SetText(const QString& t)
{
    const QString plain = DisplayText(t);
    // Setting the text already shown raises no Change and leaves the caret and the undo history
    // alone.
    if (plain == toPlainText())
        return;
    inCode_ = true;
    setPlainText(plain);
    // The new text comes in fresh blocks, which need the alignment again. inCode_ stays up across
    // both steps, and Change is raised by hand at the end, after the text has been cut to its
    // limit.
    SetAlignment(align_);
    inCode_ = false;
    enforceMaxLength();
    fireChange();
}

void TextArea::enforceMaxLength()
{
    if (maxLength_ <= 0)
        return;
    // The limit counts a line break as two characters, as Text gives it. "ab\ncd" is 6 long: a
    // limit of 4 leaves "ab" and its break, while a limit of 3 would end in a lone CR, which is
    // taken off to leave "ab".
    const QString crlf = Text();
    if (crlf.size() <= maxLength_)
        return;
    QString cut = crlf.left(maxLength_);
    if (cut.endsWith(QLatin1Char('\r')))
        cut.chop(1);
    inCode_ = true;
    setPlainText(DisplayText(cut));
    // setPlainText sends the caret back to the start, so it is put at the end, where typing can go
    // on.
    moveCursor(QTextCursor::End);
    inCode_ = false;
}

int TextArea::SelStart() const
{
    const QTextCursor c = textCursor();
    return crlfPos(toPlainText(), c.selectionStart());
}
int TextArea::SelLength() const
{
    const QTextCursor c = textCursor();
    const QString plain = toPlainText();
    return crlfPos(plain, c.selectionEnd()) - crlfPos(plain, c.selectionStart());
}
// QTextCursor gives paragraph breaks inside a selection as U+2029, which must become line feeds
// before they can become CR LF.
QString TextArea::SelText() const { return toCrLf(textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'))); }
void TextArea::SetSelStart(int v)
{
    QTextCursor c = textCursor();
    // setPosition moves the anchor too, so any selection is dropped, and a following SetSelLength
    // starts from here.
    c.setPosition(plainPos(toPlainText(), std::max(0, v)));
    setTextCursor(c);
}
void TextArea::SetSelLength(int v)
{
    const QString plain = toPlainText();
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    // The length counts breaks as two, so the end is worked out in CR LF text and turned back: in
    // "ab\ncd" from 1, a length of 3 ends at 4 there, which is 3 in the editor, and selects the b
    // with its break.
    const int end = plainPos(plain, crlfPos(plain, start) + std::max(0, v));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextArea::SetAlignment(int a)
{
    align_ = a;
    QTextOption o = document()->defaultTextOption();
    o.setAlignment(horizontal(a));
    document()->setDefaultTextOption(o);
    // Blocks already there keep their own format: align them too.
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(horizontal(a));
    // The former value is put back, and not false, because SetText calls this with inCode_ already
    // set and still needs it afterwards.
    const bool was = inCode_;
    inCode_ = true;
    c.mergeBlockFormat(f);
    inCode_ = was;
}

void TextArea::SetScrollBars(int bars)
{
    // Bit 1 is the horizontal bar and bit 2 the vertical one, so 3 shows both. With a horizontal
    // bar the lines are not wrapped, or there would be nothing to scroll to.
    setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(bars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TextArea::SetBorderStyle(int b) { setFrameShape(b ? QFrame::StyledPanel : QFrame::NoFrame); }

void TextArea::applyLook(const Look& l)
{
    Control::applyLook(l);
    if (l.align >= 0)
        SetAlignment(l.align);
    if (l.border >= 0)
        SetBorderStyle(l.border);
    if (l.locked)
        SetLocked(true);
    if (l.maxLength > 0)
        SetMaxLength(l.maxLength);
    if (l.style >= 0)
        SetScrollBars(l.style);
}

// ---- ComboBox ----------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent, int style)
    : ControlOf(parent, QPalette::Base, vbWindowBackground, vbWindowText), style_(style)
{
    clickFromMouse_ = false;
    setEditable(style != vbComboDropdownList);
    setMaxVisibleItems(8);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (isEditable()) {
        // Qt's own completer would fill in the text while the operator types, so an editable box
        // goes without one.
        setCompleter(nullptr);
        lineEdit()->setFont(font());
        QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            // Typing leaves the list without a chosen item.
            if (currentIndex() != -1) {
                // Dropping the chosen item also empties the edit line and moves the caret, so the
                // typed text and the caret position are put back afterwards.
                const int pos = lineEdit()->cursorPosition();
                const QSignalBlocker b(this);
                setCurrentIndex(-1);
                lineEdit()->setText(t);
                lineEdit()->setCursorPosition(pos);
            }
            fireChange();
        });
    }
    // activated is emitted for the operator's choices and not for setCurrentIndex, so the methods
    // that should click from code, such as SetListIndex, call fireClick themselves.
    QObject::connect(this, &QComboBox::activated, this, [this](int) {
        if (!noChoice_)
            fireClick();
    });
}

void ComboBox::focusOutEvent(QFocusEvent* e)
{
    // On leaving, an editable QComboBox may take the item that matches the typed text and emit
    // activated. noChoice_ keeps that from counting as a click; the former value is restored so
    // that nested calls do not clear it early.
    const bool before = noChoice_;
    noChoice_ = true;
    ControlOf<QComboBox>::focusOutEvent(e);
    noChoice_ = before;
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    // An arrow on a box whose text names an item of the list, with no item
    // chosen (the text was set by code or typed), moves on from that item, as
    // the toolkit's boxes do, not from before the first.
    const bool freccia = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp ||
                         e->key() == Qt::Key_PageDown;
    if (freccia && isEditable() && currentIndex() == -1 && !view()->isVisible() &&
        !(e->modifiers() & Qt::AltModifier)) {
        // The item is made current silently, and Qt's own handling then steps from it: with "Beta"
        // typed and "Beta" at index 1, Down goes to index 2 instead of 0. The match ignores case.
        // Alt with an arrow is left out because it opens the list.
        const int trovato = findText(currentText(), Qt::MatchFixedString);
        if (trovato >= 0) {
            const QSignalBlocker b(this);
            setCurrentIndex(trovato);
        }
    }
    // Enter on a closed list may make Qt match the text and report a choice, which is not a click
    // either; Enter in the open list is a real choice and still counts.
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !view()->isVisible();
    const bool before = noChoice_;
    noChoice_ = noChoice_ || enter;
    ControlOf<QComboBox>::keyPressEvent(e);
    noChoice_ = before;
}

void ComboBox::keepIndex(int before, const QString& text)
{
    // QComboBox makes the first item put into an empty list current by itself. A box that had no
    // chosen item must stay that way, with the text it showed before.
    if (before == -1 && currentIndex() != -1) {
        const QSignalBlocker b(this);
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(text);
    }
}

void ComboBox::AddItem(const QString& item, int index)
{
    const int before = currentIndex();
    const QString text = currentText();
    int at = index < 0 || index > count() ? count() : index;
    // The sorted place is looked for only when no index is given, and an equal item goes after
    // those already there: adding "alfa" to "Alfa", "Beta" gives place 1. An index out of range
    // appends.
    if (sorted_ && index < 0) {
        at = 0;
        while (at < count() && QString::compare(itemText(at), item, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    {
        const QSignalBlocker b(this);
        insertItem(at, item);
    }
    keepIndex(before, text);
    newIndex_ = at;
}

void ComboBox::AppendItems(const QStringList& items)
{
    if (items.isEmpty())
        return;
    const int before = currentIndex();
    const QString text = currentText();
    // All the items go in at the end with one insertion, in the order given; sorted_ is not
    // consulted. newIndex_ ends on the last of them: 2 items added to 3 give 3 + 2 - 1 = 4.
    const int at = count();
    {
        const QSignalBlocker b(this);
        insertItems(at, items);
    }
    keepIndex(before, text);
    newIndex_ = at + static_cast<int>(items.size()) - 1;
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const QSignalBlocker b(this);
    // Qt would move to a neighbouring item when the current one goes, so the choice is cleared
    // instead. An editable box keeps its text, as if it had been typed. No Click or Change is
    // raised.
    if (index == currentIndex()) {
        const QString text = currentText();
        removeItem(index);
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(text);
    } else {
        removeItem(index);
    }
}

void ComboBox::Clear()
{
    const QSignalBlocker b(this);
    clear();
    if (isEditable())
        setEditText(QString());
    newIndex_ = -1;
}

QString ComboBox::List(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }
void ComboBox::SetList(int index, const QString& text)
{
    if (index >= 0 && index < count())
        setItemText(index, text);
}

void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    // Choosing an item by code counts as a click, but only when the index really changes; going to
    // -1 clears the choice in silence.
    if (index == currentIndex())
        return;
    {
        const QSignalBlocker b(this);
        setCurrentIndex(index);
        if (index == -1 && isEditable())
            setEditText(QString());
    }
    if (index >= 0)
        fireClick();
}

int ComboBox::ItemData(int index) const
{
    return index >= 0 && index < count() ? itemData(index).toInt() : 0;
}
void ComboBox::SetItemData(int index, int value)
{
    if (index >= 0 && index < count())
        setItemData(index, value);
}

QString ComboBox::Text() const
{
    if (isEditable())
        return currentText();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void ComboBox::SetText(const QString& t)
{
    // A box that only offers its list can take only a text that names an item, found without
    // regard to case; choosing it goes through SetListIndex and so raises Click. A text not found
    // leaves no item chosen, without an event.
    if (!isEditable()) {
        for (int i = 0; i < count(); ++i)
            if (QString::compare(itemText(i), t, Qt::CaseInsensitive) == 0) {
                SetListIndex(i);
                return;
            }
        const QSignalBlocker b(this);
        setCurrentIndex(-1);
        return;
    }
    if (t == currentText())
        return;
    {
        const QSignalBlocker b(this);
        // Dropping the item empties the edit line, so this has to come before the new text. An
        // item whose text is the same stays chosen.
        if (currentIndex() >= 0 && itemText(currentIndex()) != t)
            setCurrentIndex(-1);
        setEditText(t);
    }
    fireChange();
}

int ComboBox::SelStart() const
{
    if (!isEditable())
        return 0;
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
}
int ComboBox::SelLength() const { return isEditable() ? static_cast<int>(lineEdit()->selectedText().size()) : 0; }
void ComboBox::SetSelStart(int v)
{
    if (isEditable())
        lineEdit()->setCursorPosition(v);
}
void ComboBox::SetSelLength(int v)
{
    if (isEditable())
        lineEdit()->setSelection(SelStart(), v);
}

void ComboBox::SetLocked(bool v)
{
    // Typing is stopped here for an editable box; the drop-down is stopped in showPopup, which
    // asks locked_.
    locked_ = v;
    if (isEditable())
        lineEdit()->setReadOnly(v);
}

void ComboBox::showPopup()
{
    if (locked_)
        return;
    // Raised before the list opens, so that a handler can still fill it in time.
    if (DropDown)
        DropDown();
    QComboBox::showPopup();
}

void ComboBox::applyLook(const Look& l)
{
    Control::applyLook(l);
    // The edit line is a widget of its own, so it is given the font explicitly.
    if (isEditable())
        lineEdit()->setFont(font());
    if (l.locked)
        SetLocked(true);
}

// ---- ListBox -----------------------------------------------------------------------

ListBox::ListBox(QWidget* parent)
    : ControlOf(parent, QPalette::Base, vbWindowBackground, vbWindowText)
{
    clickFromMouse_ = false;
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // currentRowChanged comes for the mouse, the keyboard and setCurrentRow alike, so a choice by
    // code clicks without further work. Methods that must stay silent block the signals, and a row
    // of -1 is no click.
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            fireClick();
    });
}

void ListBox::AddItem(const QString& item, int index)
{
    int at = index < 0 || index > count() ? count() : index;
    if (sorted_ && index < 0) {
        at = 0;
        while (at < count() && QString::compare(this->item(at)->text(), item, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    // Filling the list must neither raise a Click nor leave a row chosen where none was before.
    const QSignalBlocker b(this);
    const int current = currentRow();
    insertItem(at, item);
    if (current == -1)
        setCurrentRow(-1);
    newIndex_ = at;
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const QSignalBlocker b(this);
    const bool wasCurrent = index == currentRow();
    // takeItem hands the item over to the caller, so it has to be deleted here. Qt would then make
    // a neighbour current, and this is undone when the removed row was the current one.
    delete takeItem(index);
    if (wasCurrent)
        setCurrentRow(-1);
}

void ListBox::Clear()
{
    const QSignalBlocker b(this);
    clear();
    newIndex_ = -1;
}

QString ListBox::List(int index) const { return index >= 0 && index < count() ? item(index)->text() : QString(); }
void ListBox::SetList(int index, const QString& text)
{
    if (index >= 0 && index < count())
        item(index)->setText(text);
}
void ListBox::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    // The current row and the selection are separate things in a QListWidget, so both are cleared.
    // For a real row the signal connected in the constructor raises Click, if the row changes.
    if (index == -1) {
        const QSignalBlocker b(this);
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
}
int ListBox::ItemData(int index) const
{
    return index >= 0 && index < count() ? item(index)->data(Qt::UserRole).toInt() : 0;
}
void ListBox::SetItemData(int index, int value)
{
    if (index >= 0 && index < count())
        item(index)->setData(Qt::UserRole, value);
}
QString ListBox::Text() const { return currentRow() >= 0 ? item(currentRow())->text() : QString(); }
bool ListBox::Selected(int index) const
{
    return index >= 0 && index < count() && item(index)->isSelected();
}
void ListBox::SetSelected(int index, bool v)
{
    if (index >= 0 && index < count())
        item(index)->setSelected(v);
}
int ListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }
int ListBox::TopIndex() const
{
    // The row under a point just inside the top left corner is the first one shown; with an empty
    // list there is none and 0 is returned.
    const QModelIndex i = indexAt(QPoint(2, 2));
    return i.isValid() ? i.row() : 0;
}
void ListBox::SetTopIndex(int index)
{
    if (index >= 0 && index < count())
        scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}
void ListBox::SetMultiSelect(int mode)
{
    setSelectionMode(mode == 1   ? QAbstractItemView::MultiSelection
                     : mode == 2 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}
void ListBox::applyLook(const Look& l) { Control::applyLook(l); }

// ---- FileListBox ------------------------------------------------------------------

FileListBox::FileListBox(QWidget* parent) : ListBox(parent) {}

bool FileListBox::SetPath(const QString& folder)
{
    // The folder is kept even when it does not exist, so a later RefreshList tries it again; until
    // then the list is empty and the result false.
    path_ = folder;
    return RefreshList();
}

void FileListBox::SetPattern(const QString& p)
{
    pattern_ = p.isEmpty() ? QStringLiteral("*.*") : p;
    RefreshList();
}

bool FileListBox::RefreshList()
{
    Clear();
    if (path_.trimmed().isEmpty())
        return false;
    QDir d(path_);
    if (!d.exists())
        return false;
    QStringList filters;
    // For Qt "*.*" asks for a dot in the name, so it is turned into "*" to include files without
    // an extension. "*.txt; *.doc" gives two filters, with the blanks taken off.
    for (const QString& f : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << (f.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : f.trimmed());
    const QStringList names =
        d.entryList(filters, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // The names arrive sorted from the folder, so they are added directly, and silently, without a
    // Click while the list fills.
    const QSignalBlocker b(this);
    for (const QString& n : names)
        addItem(n);
    return true;
}

// ---- CheckBox and OptionButton -----------------------------------------------------

namespace {

// The name of the widget property that marks the graphical look: impostaStile writes it, and the
// shared style and ButtonStyle read it through grafico.
const char* const kGrafico = "ondarisGrafico";

bool grafico(const QWidget* w) { return w && w->property(kGrafico).toBool(); }

// The style of check boxes and option buttons: the application's, with the
// whole rectangle taking clicks, and the graphical style drawn as a push
// button with the caption centred on its face, sunken while held down or
// ticked; its BackColor is the face.
class StileCaselle : public QProxyStyle {
public:
    QRect subElementRect(SubElement e, const QStyleOption* o, const QWidget* w) const override
    {
        if ((e == SE_CheckBoxClickRect || e == SE_RadioButtonClickRect) && w)
            return w->rect();
        return QProxyStyle::subElementRect(e, o, w);
    }
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o);
        if ((e == CE_CheckBox || e == CE_RadioButton) && b && grafico(w)) {
            QStyleOptionButton faccia = *b;
            faccia.features = QStyleOptionButton::None;
            faccia.icon = QIcon();
            // BackColor and ForeColor of these controls live in the Window and WindowText roles,
            // while a push button is drawn from Button and ButtonText, so they are carried over.
            faccia.palette.setColor(QPalette::Button, w->palette().color(QPalette::Window));
            faccia.palette.setColor(QPalette::ButtonText, w->palette().color(QPalette::WindowText));
            // Held down and ticked both look sunken. The flags in conflict with that are cleared
            // first, so that only one of sunken and raised is set.
            const bool premuto = b->state & (QStyle::State_Sunken | QStyle::State_On);
            faccia.state &= ~(QStyle::State_NoChange | QStyle::State_Off | QStyle::State_Raised);
            faccia.state |= premuto ? QStyle::State_Sunken : QStyle::State_Raised;
            QProxyStyle::drawControl(CE_PushButton, &faccia, p, w);
            return;
        }
        QProxyStyle::drawControl(e, o, p, w);
    }
};

void usaStileCaselle(QAbstractButton* b)
{
    // One style object serves all the boxes, because setStyle does not take ownership. It belongs
    // to the application, and the guarded pointer turns null when the application goes, so the
    // next one gets a new style.
    static QPointer<StileCaselle> stile;
    if (!stile) {
        stile = new StileCaselle;
        stile->setParent(QCoreApplication::instance());
    }
    b->setStyle(stile);
}

void impostaStile(QAbstractButton* b, int style)
{
    // A negative style means the look says nothing about it, and the present one is kept.
    if (style < 0)
        return;
    b->setProperty(kGrafico, style == vbButtonGraphical);
    b->update();
}

}  // namespace

int ButtonStyle(const CheckBox& c) { return grafico(&c) ? vbButtonGraphical : vbButtonStandard; }
int ButtonStyle(const OptionButton& o) { return grafico(&o) ? vbButtonGraphical : vbButtonStandard; }

CheckBox::CheckBox(QWidget* parent) : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText)
{
    clickFromMouse_ = false;
    mouseUpAfterBase_ = true;
    usaStileCaselle(this);
    // Click follows any change of state, by the operator or by SetValue. value_ is updated first,
    // so that the handler reads the new value.
    QObject::connect(this, &QCheckBox::stateChanged, this, [this](int s) {
        value_ = s == Qt::Checked ? vbChecked : s == Qt::PartiallyChecked ? vbGrayed : vbUnchecked;
        fireClick();
    });
}

void CheckBox::SetValue(int v)
{
    if (v != vbChecked && v != vbGrayed)
        v = vbUnchecked;
    if (v == value_)
        return;
    // value_ is not written here: the signal does that, and if the state does not change no Click
    // is raised.
    setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::nextCheckState()
{
    // Once a box has been grayed, Qt would offer the grayed state at every third click. Here a
    // click turns checked into unchecked and anything else into checked, so only code can gray a
    // box.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

int CheckBox::Alignment() const { return layoutDirection() == Qt::RightToLeft ? vbRightJustify : vbLeftJustify; }

void CheckBox::SetAlignment(int a)
{
    // Right justified puts the box to the right of its caption, which is what a mirrored layout
    // draws.
    setLayoutDirection(a == vbRightJustify ? Qt::RightToLeft : Qt::LeftToRight);
    update();
}

void CheckBox::applyLook(const Look& l)
{
    Control::applyLook(l);
    impostaStile(this, l.style);
    if (l.align >= 0)
        SetAlignment(l.align);
}

void CheckBox::copyFrom(const Control& proto)
{
    Control::copyFrom(proto);
    if (auto* p = dynamic_cast<const CheckBox*>(&proto)) {
        // The caption and the look are copied but not the tick, so making a copy raises no Click
        // from here.
        setText(p->text());
        impostaStile(this, ButtonStyle(*p));
        SetAlignment(p->Alignment());
    }
}

// ---- OptionButton ------------------------------------------------------------------

OptionButton::OptionButton(QWidget* parent)
    : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText)
{
    clickFromMouse_ = false;
    mouseUpAfterBase_ = true;
    usaStileCaselle(this);
    // Choosing one button of a group turns another off; only the one turned on raises Click.
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            fireClick();
    });
}

void OptionButton::SetValue(bool v)
{
    if (v == isChecked())
        return;
    if (v) {
        setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the moment. This leaves the group with no choice and raises no Click.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void OptionButton::applyLook(const Look& l)
{
    Control::applyLook(l);
    impostaStile(this, l.style);
}

void OptionButton::copyFrom(const Control& proto)
{
    Control::copyFrom(proto);
    if (auto* p = dynamic_cast<const OptionButton*>(&proto)) {
        setText(p->text());
        impostaStile(this, ButtonStyle(*p));
    }
}

// ---- Frame -------------------------------------------------------------------------

// A frame is opaque: it fills itself with its colour (the button face unless
// given another), covering what lies under it.
Frame::Frame(QWidget* parent) : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText)
{
    setAutoFillBackground(true);
}

void Frame::SetBorderStyle(int b)
{
    border_ = b;
    applySheet();
}

void Frame::colorsApplied() { applySheet(); }

// A frame without border takes it off through a style sheet; a widget under
// a style sheet no longer fills itself from its palette, so the sheet carries
// the frame's own colour too (a frame laid over others covers them).
void Frame::applySheet()
{
    if (border_ != 0) {
        if (!styleSheet().isEmpty())
            setStyleSheet(QString());
        return;
    }
    // The sheet addresses the frame by its object name, so that group boxes inside it do not lose
    // their borders too. A frame without a name gets one made from its address, which is unique
    // while it lives.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("frame%1").arg(reinterpret_cast<quintptr>(this)));
    const QString fondo =
        QStringLiteral("background-color:%1;").arg((BackColorSet() ? vbColor(BackColor()) : palette().color(QPalette::Window)).name());
    const QString foglio = QStringLiteral("QGroupBox#%1{border:0px;margin:0px;padding:0px;%2}").arg(objectName(), fondo);
    // Setting a sheet makes Qt style the frame and its children again, so it is skipped when the
    // text has not changed.
    if (styleSheet() != foglio)
        setStyleSheet(foglio);
}

void Frame::applyLook(const Look& l)
{
    Control::applyLook(l);
    if (l.border >= 0)
        SetBorderStyle(l.border);
}

// ---- PictureBox / Image ------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent, bool image)
    : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText), border_(image ? 0 : 1)
{
    // The constructor serves two controls: as an image it starts without a border, as a picture
    // box with one.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBorderStyle(border_);
}

bool PictureBox::LoadPicture(const QString& file)
{
    // An empty name empties the picture and counts as success. A file that cannot be loaded is
    // noted and leaves the present picture in place.
    if (file.isEmpty()) {
        picture_ = QPixmap();
        show_();
        return true;
    }
    QPixmap p;
    if (!p.load(file)) {
        NoteMissingPicture(file);
        return false;
    }
    picture_ = p;
    show_();
    return true;
}

bool PictureBox::SavePicture(const QString& file) const
{
    if (picture_.isNull())
        return false;
    const QString suffix = QFileInfo(file).suffix().toUpper();
    // BMP is written when the name has no suffix or says so; with another suffix, as in
    // "plan.png", the null format lets Qt choose by the name.
    return picture_.save(file, suffix.isEmpty() || suffix == QLatin1String("BMP") ? "BMP" : nullptr);
}

void PictureBox::SetPicture(const QPixmap& p)
{
    picture_ = p;
    show_();
}

void PictureBox::SetStretch(bool v)
{
    stretch_ = v;
    show_();
}

void PictureBox::SetAutoSize(bool v)
{
    autoSize_ = v;
    show_();
}

void PictureBox::SetBorderStyle(int b)
{
    border_ = b;
    setFrameShape(b ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(b ? QFrame::Sunken : QFrame::Plain);
}

void PictureBox::show_()
{
    setScaledContents(stretch_);
    setPixmap(picture_);
    // Stretching wins over AutoSize, as the picture then follows the control. The frame is counted
    // on both sides: a picture of 100 by 50 with a frame of 1 gives 102 by 52.
    if (autoSize_ && !picture_.isNull() && !stretch_)
        resize(picture_.deviceIndependentSize().toSize() + QSize(2 * frameWidth(), 2 * frameWidth()));
}

void PictureBox::applyLook(const Look& l)
{
    Control::applyLook(l);
    if (l.border >= 0)
        SetBorderStyle(l.border);
    // The fields are set directly, because each setter would show the picture again; a successful
    // load or the show_ below applies them together.
    if (l.stretch)
        stretch_ = true;
    if (l.autoSize)
        autoSize_ = true;
    if (!l.picture.isEmpty())
        LoadPicture(l.picture);
    else
        show_();
}

void PictureBox::copyFrom(const Control& proto)
{
    Control::copyFrom(proto);
    if (auto* p = dynamic_cast<const PictureBox*>(&proto)) {
        SetBorderStyle(p->border_);
        stretch_ = p->stretch_;
        autoSize_ = p->autoSize_;
        picture_ = p->picture_;
        show_();
    }
}

// ---- Shape -------------------------------------------------------------------------

Shape::Shape(QWidget* parent) : ControlOf(parent, QPalette::Window, vbWindowBackground, vbWindowText)
{
    // The shape is only a drawing, so clicks go through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::SetKind(int s) { shape_ = s; update(); }
void Shape::SetFillStyle(int s) { fillStyle_ = s; update(); }
void Shape::SetFillColor(int c) { fillColor_ = c; update(); }
void Shape::SetBorderColor(int c) { borderColor_ = c; update(); }
void Shape::SetBorderWidth(int w) { borderWidth_ = std::max(1, w); update(); }
void Shape::SetBorderStyle(int s) { borderStyle_ = s; update(); }
void Shape::SetBackStyle(int s) { backStyle_ = s; update(); }

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, shape_ >= vbShapeOval);
    QRectF r = rect();
    // These kinds use the largest centred square: an area of 100 by 60 gives a side of 60 starting
    // at x 20.
    if (shape_ == vbShapeSquare || shape_ == vbShapeCircle || shape_ == vbShapeRoundedSquare) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // A pen is drawn centred on the outline, so half its width would fall outside the widget; a
    // border 4 wide moves the outline in by 2 on each side.
    const double half = borderStyle_ ? borderWidth_ / 2.0 : 0.0;
    r.adjust(half, half, -half, -half);
    const double radius = std::min(r.width(), r.height()) / 6.0;
    auto draw = [&](const QBrush& brush, const QPen& pen) {
        p.setBrush(brush);
        p.setPen(pen);
        switch (shape_) {
        case vbShapeOval:
        case vbShapeCircle: p.drawEllipse(r); break;
        case vbShapeRoundedRectangle:
        case vbShapeRoundedSquare: p.drawRoundedRect(r, radius, radius); break;
        default: p.drawRect(r); break;
        }
    };
    // The background is painted first and on its own, so that BackColor shows between the lines of
    // a hatched fill; with a transparent background, what lies beneath shows there.
    if (backStyle_ == vbOpaque)
        draw(vbColor(BackColor()), Qt::NoPen);
    QBrush fill = Qt::NoBrush;
    if (fillStyle_ == vbFSSolid)
        fill = QBrush(vbColor(fillColor_));
    else if (fillStyle_ >= 2) {
        // Fill styles from 2 up choose a hatch, 2 being horizontal lines and 7 or more the
        // diagonal cross. A value below 2 that is not vbFSSolid leaves the inside unfilled.
        static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        fill = QBrush(vbColor(fillColor_), styles[std::min(fillStyle_ - 2, 5)]);
    }
    QPen pen = Qt::NoPen;
    if (borderStyle_ != 0) {
        pen = QPen(vbColor(borderColor_), borderWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        static const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
        // Border style 0 has no pen at all, so 1 is the first entry, a solid line; 6 and above are
        // solid again.
        pen.setStyle(dashes[std::clamp(borderStyle_ - 1, 0, 5)]);
    }
    draw(fill, pen);
}

void Shape::applyLook(const Look& l)
{
    Control::applyLook(l);
    // In a shape's look the style is the kind of figure and the border is the kind of line, not a
    // frame on or off.
    if (l.style >= 0)
        shape_ = l.style;
    if (l.backStyle >= 0)
        backStyle_ = l.backStyle;
    if (l.border >= 0)
        borderStyle_ = l.border;
}

void Shape::copyFrom(const Control& proto)
{
    Control::copyFrom(proto);
    if (auto* p = dynamic_cast<const Shape*>(&proto)) {
        shape_ = p->shape_;
        fillStyle_ = p->fillStyle_;
        fillColor_ = p->fillColor_;
        borderColor_ = p->borderColor_;
        borderWidth_ = p->borderWidth_;
        borderStyle_ = p->borderStyle_;
        backStyle_ = p->backStyle_;
        update();
    }
}

// ---- Line --------------------------------------------------------------------------

Line::Line(QWidget* parent) : ControlOf(parent, QPalette::Window, vbWindowBackground, vbWindowText)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Line::SetPoints(double x1, double y1, double x2, double y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    place();
}

void Line::place()
{
    // The widget is the rectangle around both ends, widened by the line's width on every side so
    // that a thick line is not cut. Both edge pixels count: from x 10 to 50 with a width of 1 it
    // spans 9 to 51, which is 43 pixels.
    const QPoint o = originOf(this);
    const int pad = width_;
    const int l = std::min(px(x1_), px(x2_)) - pad, t = std::min(px(y1_), px(y2_)) - pad;
    const int r = std::max(px(x1_), px(x2_)) + pad, b = std::max(px(y1_), px(y2_)) + pad;
    setGeometry(l - o.x(), t - o.y(), r - l + 1, b - t + 1);
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPoint o = originOf(this);
    // The widget's corner in the program's coordinates, page origin included. Taking it off gives
    // positions inside the widget: an end at x 10 with the corner at 9 is drawn at 1.
    const QPoint shift = geometry().topLeft() + o;
    p.setPen(QPen(vbColor(color_), width_));
    p.drawLine(QPoint(px(x1_), px(y1_)) - shift, QPoint(px(x2_), px(y2_)) - shift);
}

// ---- Timer -------------------------------------------------------------------------

Timer::Timer(QObject* owner, const QString& name, int interval, bool enabled)
    : QObject(owner), interval_(interval), enabled_(enabled)
{
    setObjectName(name);
    // The waiting focus events go first here as well, so that a Tick does not run ahead of the
    // LostFocus of a field already left.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        FlushFocusEvents();
        if (Tick)
            Tick();
    });
    // Starting here is early enough even though Tick is not set yet, because the timeout can only
    // come from the event loop.
    sync();
}

void Timer::sync()
{
    // An interval of 0 means stopped, even when enabled. Starting again begins a full interval,
    // which is why the setters return when their value is unchanged: repeated settings would
    // otherwise keep putting the next Tick off.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void Timer::SetInterval(int ms)
{
    if (ms < 0)
        ms = 0;
    if (ms == interval_)
        return;
    interval_ = ms;
    sync();
}

void Timer::SetEnabled(bool v)
{
    if (v == enabled_)
        return;
    enabled_ = v;
    sync();
}

// ---- ProgressBar -------------------------------------------------------------------

ProgressBar::ProgressBar(QWidget* parent)
    : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText)
{
    setRange(0, 100);
    setTextVisible(false);
}

void ProgressBar::SetValue(int v)
{
    // QProgressBar ignores a value outside its range, so it is brought to the nearest end instead.
    // The repaint shows it at once, since a long job may not return to the event loop.
    setValue(std::clamp(v, minimum(), maximum()));
    repaint();
}

// ---- DatePicker --------------------------------------------------------------------

// A date typed as in a date text box. A figure typed after a click, or over
// a selection that is not one whole part (day, month, year) of the date,
// starts a new text the picker holds apart from the date editor; Enter,
// leaving the field, a click or the wheel read it, Esc gives it up. A text
// that is no date keeps the date shown and says so. Typing over one selected
// part (as Tab leaves it) edits that part, as the date editor does.
class DatePickerAccess : public QObject {
public:
    explicit DatePickerAccess(DatePicker* p) : QObject(p), p_(p)
    {
        // Both are watched because mouse presses on the text go to the line editor, while keys,
        // the focus and the wheel go to the picker.
        p->installEventFilter(this);
        p->lineEdit()->installEventFilter(this);
    }

    // Day, month and year parted by one kind of "/", "-" or "."; or six or
    // eight figures (ddMMyy, ddMMyyyy). A two-figure year 00-29 is 20xx,
    // 30-99 19xx. An invalid QDate when the text is no date.
    static QDate readTyped(const QString& text)
    {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        const auto isFigure = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        QStringList parts;
        if (std::all_of(t.begin(), t.end(), isFigure)) {
            if (t.size() != 6 && t.size() != 8)
                return {};
            // "050398" is cut into 05, 03 and 98, while with eight figures the last part has four.
            parts = {t.mid(0, 2), t.mid(2, 2), t.mid(4)};
        } else {
            const qsizetype at = t.indexOf(QRegularExpression(QStringLiteral("[/.-]")));
            if (at < 0)
                return {};
            // The text is split only at the kind of separator found first, so "1/2-24" gives two
            // parts and is refused.
            parts = t.split(t.at(at));
            if (parts.size() != 3)
                return {};
            for (const QString& part : parts)
                if (part.isEmpty() || !std::all_of(part.begin(), part.end(), isFigure))
                    return {};
        }
        // A year of three figures is refused, and so is one like "0024", whose four figures stay
        // below 100. "5.3.98" gets through and becomes 5 March 1998; QDate itself rejects a day
        // such as 31/02.
        if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() > 4 || parts[2].size() == 3)
            return {};
        int year = parts[2].toInt();
        if (parts[2].size() <= 2)
            year += year < 30 ? 2000 : 1900;
        else if (year < 100)
            return {};
        const QDate d(year, parts[1].toInt(), parts[0].toInt());
        return d.isValid() ? d : QDate();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == p_->lineEdit()) {
            if (e->type() == QEvent::MouseButtonPress) {
                end(true);  // a click in the text reads what was typed
                clicked_ = true;
            }
            return false;
        }
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (typing_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                // The date read goes back as the editor's own text: Enter then
                // does what it does in any date picker (and reaches the window).
                const QDate d = readTyped(typed_);
                // A date that cannot be read or lies outside the picker's range goes through end
                // instead, which puts the date shown back. Enter goes on to the picker in both
                // cases.
                if (d.isValid() && d >= p_->minimumDate() && d <= p_->maximumDate()) {
                    typing_ = false;
                    typed_.clear();
                    QSignalBlocker block(p_->lineEdit());
                    p_->lineEdit()->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
                } else {
                    end(true);
                }
                return false;
            }
            if (!wants(k)) {
                // Any key that does not start a text uses up the click: after an arrow, a figure
                // edits the selected part again.
                clicked_ = false;
                return false;
            }
            // The window's key events still see the key; the text is the picker's.
            p_->onKeyPress(k, [this](QKeyEvent* key) { type(key); });
            return true;
        }
        case QEvent::FocusIn:
            clicked_ = false;  // a click comes after it
            return false;
        case QEvent::FocusOut:
            clicked_ = false;
            end(true);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            end(true);  // the arrows and the drop-down start from the typed date
            return false;
        default:
            return false;
        }
    }

private:
    static bool plain(const QKeyEvent* k)
    {
        return !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }
    static QChar charOf(const QKeyEvent* k) { return k->text().size() == 1 ? k->text().at(0) : QChar(); }
    static bool isFigure(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    static bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'); }

    // Whether a figure typed now starts a new text.
    bool startsTyping() const
    {
        const QLineEdit* edit = p_->lineEdit();
        if (clicked_)
            return true;  // the first key after a click
        // With a bare caret, or with just the "05" of "05/03/2024" selected, the figure belongs to
        // the date editor; with "05/03" or the whole date selected, it starts a new text.
        if (!edit->hasSelectedText())
            return false;
        // One part selected (no separator in it) is edited by the date editor.
        const QString sel = edit->selectedText();
        return sel == edit->text() || std::any_of(sel.begin(), sel.end(), isSeparator);
    }

    // The keys the typing takes: a figure that starts it, and while typing
    // every key (those it does not use read the text and go on).
    bool wants(const QKeyEvent* k) const
    {
        if (typing_)
            return true;
        return plain(k) && isFigure(charOf(k)) && startsTyping();
    }

    void show()
    {
        // Not seen by the date editor until it is read.
        QLineEdit* edit = p_->lineEdit();
        QSignalBlocker block(edit);
        const QValidator* check = edit->validator();  // it would mend "31/02" into "28/02"
        edit->setValidator(nullptr);
        edit->setText(typed_);
        edit->setCursorPosition(int(typed_.size()));
        edit->setValidator(check);
    }

    void type(QKeyEvent* k)
    {
        const QChar c = charOf(k);
        // Tested again although wants has already looked, because this runs after the KeyPress
        // handlers, and they may have put another character in the event.
        if (plain(k) && (isFigure(c) || (typing_ && isSeparator(c)))) {
            typing_ = true;
            // Ten characters are the length of dd/MM/yyyy; figures beyond that are swallowed.
            if (typed_.size() < 10)
                typed_ += c;
            show();
            k->accept();
            return;
        }
        if (!typing_) {
            clicked_ = false;  // the date editor's own typing goes on
            p_->QDateEdit::keyPressEvent(k);
            return;
        }
        switch (k->key()) {
        case Qt::Key_Backspace:
            typed_.chop(1);
            show();
            k->accept();
            return;
        case Qt::Key_Escape:
            end(false);
            k->accept();
            return;
        default:
            // Any other key reads the text first, then does its own work.
            end(true);
            p_->QDateEdit::keyPressEvent(k);
            return;
        }
    }

    void end(bool read)
    {
        if (!typing_)
            return;
        // The typing is closed and its text taken away before setDate, because a Change handler
        // may move the focus and so call end again; that call then finds nothing to do.
        typing_ = false;
        const QString text = typed_;
        typed_.clear();
        const QDate d = read ? readTyped(text) : QDate();
        if (d.isValid() && d >= p_->minimumDate() && d <= p_->maximumDate())
            p_->setDate(d);  // the operator's: raises Change
        {
            // Written back in every case, since setDate changes nothing when the date is the same
            // and the typed text would otherwise stay in the field.
            QSignalBlocker block(p_->lineEdit());
            p_->lineEdit()->setText(p_->date().toString(QStringLiteral("dd/MM/yyyy")));
        }
        // The message waits for the event loop, so that it does not open in the middle of a key or
        // focus event; with the picker as its context, it is dropped if the picker goes first. A
        // readable date outside the range raises no message.
        if (read && !d.isValid())
            QTimer::singleShot(0, p_, [] { MsgBox(QStringLiteral("La data non è corretta"), vbExclamation); });
    }

    DatePicker* p_;
    bool typing_ = false;
    bool clicked_ = false;  // the caret was placed by a click, no key since
    QString typed_;
};

DatePicker::DatePicker(QWidget* parent)
    : ControlOf(parent, QPalette::Base, vbWindowBackground, vbWindowText)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // Set before the signal is connected, so a new picker raises no Change for its first date.
    setDate(Clock::Today());
    QObject::connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!inCode_)
            fireChange();
    });
    // The drop-down's window is watched, not the calendar in it, because its showing and hiding
    // become DropDown and CloseUp in eventFilter.
    if (QCalendarWidget* c = calendarWidget()) {
        c->window()->installEventFilter(this);
        watching_ = true;
    }
    access_ = new DatePickerAccess(this);
}

DatePicker::~DatePicker()
{
    // The events of the destruction (the focus leaving, the text and the
    // drop-down going) come when the picker is no longer whole: neither the
    // typing of dates nor the drop-down's watch may see them.
    delete access_;
    if (watching_)
        if (QCalendarWidget* c = calendarWidget())
            c->window()->removeEventFilter(this);
}

void DatePicker::SetValue(const QDate& d)
{
    // A date set by code raises no Change here, unlike a text set in a TextBox.
    inCode_ = true;
    setDate(d);
    inCode_ = false;
}

QString DatePicker::Text() const { return date().toString(QStringLiteral("dd/MM/yyyy")); }

bool DatePicker::eventFilter(QObject* o, QEvent* e)
{
    // CloseUp waits for the event loop, so that the picker has finished with the choice made
    // before the handler reads it. DropDown is called directly.
    if (e->type() == QEvent::Hide && CloseUp)
        QTimer::singleShot(0, this, [this] {
            if (CloseUp)
                CloseUp();
        });
    else if (e->type() == QEvent::Show && DropDown)
        DropDown();
    return QDateEdit::eventFilter(o, e);
}

// ---- TabStrip ----------------------------------------------------------------------

TabStrip::TabStrip(QWidget* parent) : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText)
{
    clickFromMouse_ = false;
    setDrawBase(true);
    setExpanding(false);
    QObject::connect(this, &QTabBar::currentChanged, this, [this](int) {
        if (!inCode_)
            fireClick();
    });
}

int TabStrip::AddTab(const QString& caption, int index)
{
    inCode_ = true;
    // Callers count tabs from 1 and QTabBar from 0. With 3 tabs, index 2 inserts at 1 and returns
    // 2, while 0 or anything above 4 appends at 3 and returns 4.
    const int at = index < 1 || index > count() + 1 ? count() : index - 1;
    insertTab(at, caption);
    // highlighted_ must keep one entry per tab in the same order, so every insertion and removal
    // changes both.
    highlighted_.insert(highlighted_.begin() + at, false);
    inCode_ = false;
    return at + 1;
}

void TabStrip::RemoveTab(int index)
{
    if (index < 1 || index > count())
        return;
    // Removing the current tab makes Qt choose another, which is not a click by the operator.
    inCode_ = true;
    removeTab(index - 1);
    highlighted_.erase(highlighted_.begin() + (index - 1));
    inCode_ = false;
}

void TabStrip::ClearTabs()
{
    inCode_ = true;
    while (count() > 0)
        removeTab(0);
    highlighted_.clear();
    inCode_ = false;
}

QString TabStrip::TabCaption(int index) const { return tabText(index - 1); }
void TabStrip::SetTabCaption(int index, const QString& c) { setTabText(index - 1, c); }

void TabStrip::SetSelected(int index)
{
    if (index < 1 || index > count())
        return;
    // The signal is silenced and Click raised by hand, so that selecting by code clicks exactly
    // once, even when the tab was already the current one.
    inCode_ = true;
    setCurrentIndex(index - 1);
    inCode_ = false;
    fireClick();
}

bool TabStrip::HighLighted(int index) const
{
    return index >= 1 && index <= static_cast<int>(highlighted_.size()) && highlighted_[index - 1];
}

void TabStrip::SetHighLighted(int index, bool v)
{
    if (index < 1 || index > count())
        return;
    highlighted_[index - 1] = v;
    // An invalid colour gives the tab back the ordinary text colour of the palette.
    setTabTextColor(index - 1, v ? vbColor(vbHighlight) : QColor());
}

// ---- SSTab -------------------------------------------------------------------------

namespace {

// The strip of a tabbed panel. Tabs take their natural widths while these
// fit the strip; when they do not (a caption a window lengthens), the
// margins beside the captions shrink to what the strip leaves over, so that
// every caption shows whole, neither cut nor scrolled away, as long as the
// captions themselves fit the strip.
class StriscaSchede : public QTabBar {
public:
    explicit StriscaSchede(QWidget* parent) : QTabBar(parent)
    {
        auto* stile = new Margini;
        // setStyle does not take ownership, so the style is made a child of the strip and goes
        // with it.
        stile->setParent(this);
        setStyle(stile);
    }

private:
    // The room beside the captions: the style's own margin, or less when the
    // captions with that margin would not fit.
    class Margini : public QProxyStyle {
    public:
        int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override
        {
            const int proprio = QProxyStyle::pixelMetric(m, o, w);
            auto* s = dynamic_cast<const StriscaSchede*>(w);
            if (m != PM_TabBarTabHSpace || !s || s->width() <= 0)
                return proprio;
            // tabSizeHint asks for this same margin, so while the natural widths are measured the
            // style's own value is returned; without the flag the measuring would call itself
            // without end.
            if (s->misurando_)
                return proprio;
            int naturale = 0, visibili = 0;
            s->misurando_ = true;
            for (int i = 0; i < s->count(); ++i)
                if (s->isTabVisible(i)) {
                    naturale += s->tabSizeHint(i).width();
                    ++visibili;
                }
            s->misurando_ = false;
            if (visibili == 0 || naturale <= s->width())
                return proprio;
            // The excess is shared among the visible tabs and rounded up, so that the sum surely
            // fits: 3 tabs needing 310 in a strip of 280 lose (30 + 2) / 3 = 10 each. A margin
            // cannot go below 0.
            const int meno = (naturale - s->width() + visibili - 1) / visibili;
            return std::max(0, proprio - meno);
        }
    };
    mutable bool misurando_ = false;  // the natural widths being taken
};

}  // namespace

SSTab::SSTab(QWidget* parent, int tabs)
    : ControlOf(parent, QPalette::Window, vbButtonFace, vbButtonText), bar_(new StriscaSchede(this))
{
    clickFromMouse_ = false;
    // A caption narrower than its tab's text room shows whole, centred, not cut short.
    bar_->setElideMode(Qt::ElideNone);
    bar_->setExpanding(true);
    bar_->setDrawBase(true);
    bar_->setFont(font());
    QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
        if (!inCode_)
            select(i, true);
    });
    SetTabs(tabs);
}

void SSTab::SetTabs(int n)
{
    // There is always at least one page. Tabs and pages are added and removed at the end in step,
    // so an index means the same in both, and a page that goes takes the controls on it along.
    n = std::max(1, n);
    inCode_ = true;
    while (static_cast<int>(pages_.size()) < n) {
        const int i = static_cast<int>(pages_.size());
        bar_->addTab(QStringLiteral("Tab %1").arg(i));
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("%1_page%2").arg(objectName()).arg(i));
        page->setVisible(i == current_);
        pages_.push_back(page);
    }
    while (static_cast<int>(pages_.size()) > n) {
        bar_->removeTab(static_cast<int>(pages_.size()) - 1);
        delete pages_.back();
        pages_.pop_back();
    }
    if (current_ >= n)
        current_ = 0;
    bar_->setCurrentIndex(current_);
    inCode_ = false;
    layoutPages();
}

void SSTab::select(int index, bool fromUser)
{
    if (index < 0 || index >= Tabs())
        return;
    if (index == current_) {
        // For a choice made by code the strip is brought to the current page again, silently; no
        // TabClick is raised, as nothing changed.
        if (!fromUser) {
            inCode_ = true;
            bar_->setCurrentIndex(index);
            inCode_ = false;
        }
        return;
    }
    // The index, the strip and the pages are all switched before TabClick runs, so the handler
    // finds the new page in place and learns from its argument which page was left. This holds for
    // SetTab as well as for the operator.
    const int previous = current_;
    current_ = index;
    inCode_ = true;
    bar_->setCurrentIndex(index);
    inCode_ = false;
    for (int i = 0; i < Tabs(); ++i)
        pages_[i]->setVisible(i == current_);
    FlushFocusEvents();
    if (TabClick)
        TabClick(previous);
}

void SSTab::SetTab(int index) { select(index, false); }
QString SSTab::TabCaption(int index) const { return bar_->tabText(index); }
void SSTab::SetTabCaption(int index, const QString& c) { bar_->setTabText(index, c); }
bool SSTab::TabEnabled(int index) const { return bar_->isTabEnabled(index); }
void SSTab::SetTabEnabled(int index, bool v) { bar_->setTabEnabled(index, v); }
bool SSTab::TabVisible(int index) const { return bar_->isTabVisible(index); }
void SSTab::SetTabVisible(int index, bool v) { bar_->setTabVisible(index, v); }
void SSTab::SetTabHeight(double t)
{
    tabHeight_ = t;
    layoutPages();
}
QWidget* SSTab::Page(int index) const
{
    return index >= 0 && index < Tabs() ? pages_[index] : nullptr;
}

void SSTab::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutPages();
}

void SSTab::layoutPages()
{
    const int h = px(tabHeight_);
    bar_->setGeometry(0, 0, width(), h);
    for (QWidget* p : pages_) {
        p->setGeometry(0, h, width(), std::max(0, height() - h));
        // Controls on a page keep coordinates measured from the whole panel: with a strip 24 high,
        // a control at y 10 within its page is read by originOf as 34. A new strip height
        // therefore has to pass through here.
        p->setProperty("ui_origin", QPoint(0, h));
    }
}

// ---- ControlArrayBase --------------------------------------------------------------

int ControlArrayBase::LBound() const
{
    // Relies on Indexes being in ascending order. An empty array gives 0 here and -1 from UBound,
    // so a loop from one to the other does not run.
    const std::vector<int> i = Indexes();
    return i.empty() ? 0 : i.front();
}
int ControlArrayBase::UBound() const
{
    const std::vector<int> i = Indexes();
    return i.empty() ? -1 : i.back();
}

void ControlArrayBase::wire(Control* c, int index)
{
    // Each member's events go to the array's callbacks with the member's index in front. The
    // callback is looked up when the event arrives, so it may be assigned after wiring, but the
    // array must outlive its members' events.
    c->Click = [this, index] { if (Click) Click(index); };
    c->DblClick = [this, index] { if (DblClick) DblClick(index); };
    c->Change = [this, index] { if (Change) Change(index); };
    c->GotFocus = [this, index] { if (GotFocus) GotFocus(index); };
    c->LostFocus = [this, index] { if (LostFocus) LostFocus(index); };
    // The key is passed on by reference, so a handler of the array can replace or cancel it just
    // as a single control's handler can.
    c->KeyPress = [this, index](int& k) { if (KeyPress) KeyPress(index, k); };
    c->KeyDown = [this, index](int& k, int s) { if (KeyDown) KeyDown(index, k, s); };
    c->KeyUp = [this, index](int& k, int s) { if (KeyUp) KeyUp(index, k, s); };
    c->MouseDown = [this, index](int b, int s, double x, double y) { if (MouseDown) MouseDown(index, b, s, x, y); };
    c->MouseMove = [this, index](int b, int s, double x, double y) { if (MouseMove) MouseMove(index, b, s, x, y); };
    c->MouseUp = [this, index](int b, int s, double x, double y) { if (MouseUp) MouseUp(index, b, s, x, y); };
}

}  // namespace ui
