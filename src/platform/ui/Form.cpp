/*
 * Implements a top-level window with classic form behaviour, together with its menu entries and
 * the registry of windows. Controls sit on an inner client widget below the menu bar; paint and
 * mouse events on that widget reach the form through an event filter, and its handlers get
 * positions in twips. Load runs Form_Load before Show displays the window, and Unload asks the
 * handlers for consent before it hides the window and, if the form is owned, schedules its
 * deletion. The flags loaded_, loading_, unloading_ and gone_ keep these steps from running twice
 * or inside one another. One shared pointer to the active form decides when Form_Activate and
 * Form_Deactivate run, whichever of Show, a show event or a window activation comes first.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Chart.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {
// Guarded, so it turns null if the form is destroyed. It is set in activate() and cleared when
// that form hides, unloads or is destroyed.
QPointer<Form> activeForm;
// Constructed forms in order of creation, loaded or not; readers filter with IsLoaded. The vector
// is made on first use, so it exists whenever the first form is built.
std::vector<Form*>& living()
{
    static std::vector<Form*> v;
    return v;
}
}  // namespace

// ---- MenuItem ------------------------------------------------------------------

MenuItem::MenuItem(QAction* action, const QString& name) : action_(action), name_(name)
{
    action_->setObjectName(name);
    QObject::connect(action_, &QAction::triggered, action_, [this](bool checked) {
        // The tick is the program's: the handler sets it (Checked = Not
        // Checked), so the toggle Qt made on the choice is taken back first.
        if (action_->isCheckable())
            action_->setChecked(!checked);
        fireClick();
    });
}

void MenuItem::SetCaption(const QString& c)
{
    caption_ = c;
    action_->setText(c);
    if (menu_)
        menu_->setTitle(c);
}

// The first call makes the action checkable for good, even with v false. From then on Qt toggles
// it at each choice, which the triggered handler undoes before Click.
void MenuItem::SetChecked(bool v)
{
    action_->setCheckable(true);
    action_->setChecked(v);
}

// Made only when a first child entry or submenu needs it, so a plain entry stays without one.
// SetCaption before this point reaches the menu through caption_, afterwards through setTitle.
QMenu* MenuItem::ensureMenu()
{
    if (!menu_) {
        menu_ = new QMenu(caption_, qobject_cast<QWidget*>(action_->parent()));
        menu_->setObjectName(name_ + QStringLiteral("_menu"));
        action_->setMenu(menu_);
        // A title's Click comes as its menu opens, so its entries can be set first.
        QObject::connect(menu_, &QMenu::aboutToShow, action_, [this] { fireClick(); });
    }
    return menu_;
}

void MenuItem::fireClick()
{
    FlushFocusEvents();
    if (Click)
        Click();
}

// ---- Form ----------------------------------------------------------------------

Form::Form(const QString& name) : QWidget(nullptr, Qt::Window), client_(new QWidget(this))
{
    setObjectName(name);
    setWindowTitle(name);
    setFont(defaultFont());
    // Closing must not delete the form: lifetime is decided in Unload, through owned_, or by
    // whoever holds the form.
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_->setObjectName(name + QStringLiteral("_client"));
    client_->setAutoFillBackground(false);
    client_->installEventFilter(this);
    client_->setMouseTracking(true);
    SetSize(4800, 3600);
    Forms::track(this);
}

Form::~Form()
{
    if (activeForm == this)
        activeForm = nullptr;
    // forget drops the entry by type and untrack the one in the list of living forms; both must go
    // before the pointer dangles.
    Forms::forget(this);
    Forms::untrack(this);
    // The controls go with the client widget, before the members they use.
    delete client_;
    client_ = nullptr;
}

// Returns whether the form is loaded afterwards. A nested call from inside Form_Load returns true
// at once, and a form already scheduled for deletion refuses with false.
bool Form::Load()
{
    if (loaded_ || loading_)
        return true;
    if (gone_)
        return false;
    loading_ = true;
    // Set before Form_Load so that the handler may call Unload on its own form: Unload then clears
    // the flag and Load returns false.
    loaded_ = true;
    Form_Load();
    loading_ = false;
    return loaded_;
}

void Form::Show(int modal)
{
    Load();
    // Form_Load may have unloaded the form; then nothing is shown.
    if (!loaded_)
        return;
    if (modal == vbModal) {
        // The caller may be destroyed while the modal window is open, hence the guarded pointer.
        // It is activated again only if it is still visible.
        QPointer<Form> caller = activeForm;
        ShowModal(this);
        if (caller && caller != this && caller->isVisible())
            caller->activate();
        return;
    }
    if (windowState() & Qt::WindowMinimized)
        showMinimized();
    else
        show();
    raise();
    activateWindow();
    // showEvent has usually activated the form by now and this call does nothing; it matters for a
    // form already visible, for which show() brings no event.
    activate();
}

void Form::Hide() { hide(); }

// Returns false only when a handler sets cancel to a non-zero value; the form then stays loaded
// and shown. Form_Unload is not asked once Form_QueryUnload has refused. A form not loaded, or
// already in the middle of unloading, counts as done.
bool Form::Unload(int mode)
{
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel == 0)
        Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0)
        return false;
    // Cleared before hide(), so the events that hiding brings find a form no longer loaded and
    // raise no handlers. An unowned form keeps its controls and can be loaded again, which runs
    // Form_Load anew.
    loaded_ = false;
    for (auto& t : timers_)
        if (t)
            t->SetEnabled(false);
    hide();
    if (activeForm == this)
        activeForm = nullptr;
    Forms::forget(this);
    if (owned_) {
        // Deletion waits for the event loop because callers further up the stack may still be
        // using the form; gone_ bars a new Load in the meantime.
        gone_ = true;
        deleteLater();
    }
    return true;
}

QSize Form::frameExtra() const
{
    // A window's Width and Height are its outer size: the title bar and the
    // borders the window manager draws around it take their part of it, and
    // the controls have what is left. The frame is the classic one the
    // windows were drawn for, whatever the window manager draws.
    constexpr int caption = 23, toolCaption = 17;
    switch (border_) {
    case vbBSNone:
        return QSize(0, 0);
    case vbSizable:
        // For example, a sizable window of 320 x 240 pixels outside has 320 - 8 = 312 by 240 - 31
        // = 209 inside, menu bar included.
        return QSize(2 * 4, caption + 2 * 4);
    case vbFixedToolWindow:
        return QSize(2 * 3, toolCaption + 2 * 3);
    case vbSizableToolWindow:
        return QSize(2 * 4, toolCaption + 2 * 4);
    default:  // fixed single, fixed dialog
        return QSize(2 * 3, caption + 2 * 3);
    }
}

// Left and Top are the outer position, title bar included: a window's pos()
// is where its frame begins.
double Form::Left() const { return left_.read(pos().x()); }
double Form::Top() const { return top_.read(pos().y()); }
double Form::Width() const { return width_.read(width() + frameExtra().width()); }
double Form::Height() const { return height_.read(height() + frameExtra().height()); }
// The requested value is stored along with the pixel position read back after the move, and the
// getter passes the current pixels to the same member. The other position and size setters follow
// this pattern.
void Form::SetLeft(double v)
{
    move(px(v), pos().y());
    left_.set(v, pos().x());
}
void Form::SetTop(double v)
{
    move(pos().x(), px(v));
    top_.set(v, pos().y());
}
void Form::SetWidth(double v)
{
    // width() and height() are inside sizes, so only the changed side has the frame taken off. At
    // least one pixel is left, even for a width smaller than the frame.
    resizeTo({std::max(1, px(v) - frameExtra().width()), height()});
    // Qt holds back the resize event of a hidden window until it is shown, so the client is laid
    // out here at once.
    layoutClient();
    width_.set(v, width() + frameExtra().width());
}
void Form::SetHeight(double v)
{
    resizeTo({width(), std::max(1, px(v) - frameExtra().height())});
    layoutClient();
    height_.set(v, height() + frameExtra().height());
}
void Form::SetSize(double w, double h)
{
    resizeTo({std::max(1, px(w) - frameExtra().width()), std::max(1, px(h) - frameExtra().height())});
    layoutClient();
    width_.set(w, width() + frameExtra().width());
    height_.set(h, height() + frameExtra().height());
}
// A negative w or h keeps that side as it is; the current sizes are read first so that SetSize can
// be given both.
void Form::Move(double left, double top, double w, double h)
{
    const double keepW = Width(), keepH = Height();
    move(px(left), px(top));
    left_.set(left, pos().x());
    top_.set(top, pos().y());
    if (w >= 0 || h >= 0)
        SetSize(w >= 0 ? w : keepW, h >= 0 ? h : keepH);
    layoutClient();
}
double Form::ScaleWidth() const { return scaleWidth_.read(client_->width()); }
double Form::ScaleHeight() const { return scaleHeight_.read(client_->height()); }
// Sizes the area for controls, not the window: the frame is left out and the menu bar's height
// added. With a 20 pixel menu bar and 200 pixels asked, the inside becomes 220 and the client 200.
void Form::SetClientSize(double w, double h)
{
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    resizeTo({std::max(1, px(w)), std::max(1, px(h) + menu)});
    layoutClient();
    scaleWidth_.set(w, client_->width());
    scaleHeight_.set(h, client_->height());
}

void Form::CenterOnScreen(double offsetTwips)
{
    // The offset moves the window up or down from the middle, but never so
    // far that its title bar leaves the screen: a window taller than what is
    // left begins at the top.
    const double sw = Screen::Width(), sh = Screen::Height();
    SetLeft(std::max(0.0, (sw - Width()) / 2));
    // With a screen height of 11520 and a window of 9000 the middle is 1260: an offset of -2000
    // gives -740, held at 0, and +2000 gives 3260, held at 2520. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    SetTop(std::clamp((sh - Height()) / 2 + offsetTwips, 0.0, std::max(0.0, sh - Height())));
}

int Form::WindowState() const
{
    // Minimised is tested first because Qt can keep the maximised flag on a window that is
    // minimised.
    if (windowState() & Qt::WindowMinimized)
        return vbMinimized;
    if (windowState() & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state)
{
    // Only these two bits are replaced; other state flags, such as full screen, stay. A value that
    // is neither minimised nor maximised gives the normal state.
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    setWindowState(s);
}

// A window of fixed border keeps the size the program gives it: the window
// manager is told so (it then offers no resizing and no maximise button).
void Form::resizeTo(QSize size)
{
    const bool fisso = border_ != vbSizable && border_ != vbSizableToolWindow && border_ != vbBSNone;
    // The limits of an earlier setFixedSize would hold the window at its old size, so they are
    // lifted before resizing. A borderless window is not fixed here.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    if (fisso)
        setFixedSize(size);
}

void Form::updateFlags()
{
    Qt::WindowFlags f = Qt::Window;
    if (border_ == vbBSNone)
        f |= Qt::FramelessWindowHint;
    else {
        // CustomizeWindowHint turns off Qt's default decorations, so just the buttons added below
        // are asked for. Without a control box there is no close, minimise or maximise button,
        // whatever minButton_ and maxButton_ say.
        f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (border_ == vbFixedToolWindow || border_ == vbSizableToolWindow)
            f |= Qt::Tool;
        if (controlBox_) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (minButton_ && border_ != vbFixedDialog)
                f |= Qt::WindowMinimizeButtonHint;
            if (maxButton_ && border_ != vbFixedDialog)
                f |= Qt::WindowMaximizeButtonHint;
        }
        if (border_ != vbSizable && border_ != vbSizableToolWindow)
            f |= Qt::MSWindowsFixedSizeDialogHint;
    }
    // setWindowFlags hides a visible window, so its visibility is noted here and restored at the
    // end.
    const bool wasVisible = isVisible();
    // The outer position is kept: setGeometry would place the inside there
    // and push the title bar above it.
    const QPoint at = pos();
    const QSize size = this->size();
    setWindowFlags(f);
    resizeTo(size);
    move(at);
    if (wasVisible)
        show();
}

void Form::SetBorderStyle(int style)
{
    // The border is drawn around the inside, which keeps its size.
    const QSize inside = size();
    border_ = style;
    // A fixed border switches the maximise button off, and the minimise button too unless it is
    // fixed single. Going back to a sizable border does not restore them: they must be set again,
    // after the style.
    if (style == vbFixedSingle || style == vbFixedDialog || style == vbFixedToolWindow) {
        minButton_ = style == vbFixedSingle ? minButton_ : false;
        maxButton_ = false;
    }
    updateFlags();
    resizeTo(inside);
    layoutClient();
}
void Form::SetMinButton(bool v) { minButton_ = v; updateFlags(); }
void Form::SetMaxButton(bool v) { maxButton_ = v; updateFlags(); }
void Form::SetControlBox(bool v) { controlBox_ = v; updateFlags(); }

void Form::SetBackColor(int color)
{
    back_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, vbColor(color));
    setPalette(p);
    setAutoFillBackground(true);
}

// An empty name removes the picture and succeeds. A file that fails to load leaves the previous
// picture in place and returns false.
bool Form::SetPicture(const QString& file)
{
    if (file.isEmpty()) {
        picture_ = QPixmap();
        update();
        return true;
    }
    QPixmap p;
    if (!p.load(file)) {
        NoteMissingPicture(file);
        return false;
    }
    picture_ = p;
    update();
    return true;
}

// Only the hourglass changes the cursor; other values are kept in pointer_ but shown as the
// default cursor.
void Form::SetMousePointer(int p)
{
    pointer_ = p;
    if (p == vbHourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

Control* Form::ActiveControl() const
{
    QWidget* w = QApplication::focusWidget();
    // The focus may lie on a widget inside a composite control, so the walk goes up through the
    // parents to the nearest one that is a Control.
    while (w && w != this) {
        if (auto* c = dynamic_cast<Control*>(w))
            return c;
        w = w->parentWidget();
    }
    return nullptr;
}

bool Form::IsActive() const { return activeForm == this; }

// Several paths lead here for one and the same showing; the first test makes Form_Activate run
// once for them. A form that is not loaded never becomes active.
void Form::activate()
{
    if (activeForm == this || !loaded_)
        return;
    QPointer<Form> previous = activeForm;
    // Switched before the handlers run, so IsActive and Forms::Active already give the new form
    // inside Form_Deactivate. The previous form gets that call only if it still exists and is
    // loaded.
    activeForm = this;
    if (previous && previous->loaded_)
        previous->Form_Deactivate();
    FlushFocusEvents();
    Form_Activate();
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded_ && isVisible())
        activate();
    // Minimising, maximising and restoring raise Form_Resize here, apart from any resize event
    // that comes with them.
    if (e->type() == QEvent::WindowStateChange && loaded_)
        Form_Resize();
    return QWidget::event(e);
}

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; only a show made by the program activates here. hideEvent makes the same
    // distinction.
    if (!e->spontaneous())
        activate();
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous() && activeForm == this)
        activeForm = nullptr;
}

// Puts the menu bar across the top and gives the client the rest: inside 209 pixels high with a 22
// pixel bar, the client starts at 22 and is 187 high.
void Form::layoutClient()
{
    int top = 0;
    if (menuBar_) {
        top = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), top);
    }
    client_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void Form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutClient();
    // Size changes made while Form_Load runs raise no Form_Resize.
    if (loaded_ && !loading_)
        Form_Resize();
}

void Form::closeEvent(QCloseEvent* e)
{
    // Qt is kept from closing the window itself: Unload hides it if the handlers agree, and if
    // they refuse it simply stays open.
    e->ignore();
    Unload(vbFormControlMenu);
}

void Form::keyPressEvent(QKeyEvent* e) { unhandledKey(e); }

// Handles Enter and Escape for the form's default and cancel buttons. A button that is disabled or
// hidden does not count, and the key is then ignored so that it can pass on.
void Form::unhandledKey(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && defaultButton_ &&
        defaultButton_->isEnabled() && defaultButton_->isVisible()) {
        e->accept();
        // The focus moves before the click, so the field being edited loses it before the button's
        // handler runs. Escape below leaves the focus where it is.
        defaultButton_->setFocus(Qt::OtherFocusReason);
        defaultButton_->fireClick();
        return;
    }
    if (e->key() == Qt::Key_Escape && cancelButton_ && cancelButton_->isEnabled() &&
        cancelButton_->isVisible()) {
        e->accept();
        cancelButton_->fireClick();
        return;
    }
    e->ignore();
}

// With b null, who gives up the role, and it is cleared only if who still holds it: when B has
// taken over from A, A's later withdrawal leaves B in place.
void Form::setDefaultButton(CommandButton* b, CommandButton* who)
{
    if (b)
        defaultButton_ = b;
    else if (defaultButton_ == who)
        defaultButton_ = nullptr;
}

void Form::setCancelButton(CommandButton* b, CommandButton* who)
{
    if (b)
        cancelButton_ = b;
    else if (cancelButton_ == who)
        cancelButton_ = nullptr;
}

bool Form::eventFilter(QObject* o, QEvent* e)
{
    if (o == client_) {
        switch (e->type()) {
        case QEvent::Paint:
            // The picture is drawn at the client's top left, unscaled. The event then goes on to
            // the client, unlike the mouse events below, which end here.
            if (!picture_.isNull()) {
                QPainter p(client_);
                p.drawPixmap(0, 0, picture_);
            }
            break;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            FlushFocusEvents();
            Form_MouseDown(vbButton(m->button()), vbShift(m->modifiers()), m->position().x() * TwipsPerPixel,
                           m->position().y() * TwipsPerPixel);
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            Form_MouseMove(vbButtons(m->buttons()), vbShift(m->modifiers()), m->position().x() * TwipsPerPixel,
                           m->position().y() * TwipsPerPixel);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            FlushFocusEvents();
            // Form_MouseUp may destroy the form, so the guard is checked before Form_Click. Click
            // comes after MouseUp, and for the left button only.
            QPointer<Form> alive(this);
            Form_MouseUp(vbButton(m->button()), vbShift(m->modifiers()), m->position().x() * TwipsPerPixel,
                         m->position().y() * TwipsPerPixel);
            if (alive && m->button() == Qt::LeftButton)
                Form_Click();
            return true;
        }
        // Qt sends this in place of the second press, so that press raises no Form_MouseDown; the
        // release after it still raises Form_MouseUp and Form_Click.
        case QEvent::MouseButtonDblClick:
            FlushFocusEvents();
            Form_DblClick();
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

QWidget* Form::containerOf(const Look& look) const { return look.in ? look.in : client_; }

// Common path of the Add functions: names the control, attaches it to the form, places it and
// applies its look. An index of 0 or more puts it in the control array of that name; a negative
// one files it under its lower-case name for Controls(). Negative sizes become 0.
template <class T>
T* Form::adopt(T* c, const QString& name, const Twips& at, const Look& look, int index)
{
    c->setObjectName(name);
    c->attach(this, index);
    c->Move(at.left, at.top, std::max(0.0, at.width), std::max(0.0, at.height));
    c->applyLook(look);
    c->setVisible(look.visible);  // also when added to a window already shown
    if (index >= 0) {
        auto& arr = ArrayOf<T>(name);
        arr.add(index, c);
        QWidget* parent = c->parentWidget();
        // The first element added sets how later ones are made: in the same parent, with the same
        // name and their own index. The new control is not added to the array or placed here; that
        // is left to the caller.
        if (!arr.make)
            arr.make = [this, parent, name, &arr](int i) {
                T* n = new T(parent);
                n->setObjectName(name);
                n->attach(this, i);
                return n;
            };
    } else {
        // The guarded widget pointer stands beside the control pointer to tell whether the control
        // still exists.
        controls_.insert(name.toLower(), {c, QPointer<QWidget>(c)});
    }
    return c;
}

CommandButton* Form::AddButton(const QString& name, const Twips& at, const QString& caption, const Look& look, int index)
{
    auto* c = adopt(new CommandButton(containerOf(look)), name, at, look, index);
    c->SetCaption(caption);
    return c;
}

Label* Form::AddLabel(const QString& name, const Twips& at, const QString& caption, const Look& look, int index)
{
    auto* c = adopt(new Label(containerOf(look)), name, at, look, index);
    c->SetCaption(caption);
    return c;
}

TextBox* Form::AddTextBox(const QString& name, const Twips& at, const QString& text, const Look& look, int index)
{
    auto* c = adopt(new TextBox(containerOf(look)), name, at, look, index);
    // The initial text must not raise change signals, as no user or handler has changed anything
    // yet.
    const QSignalBlocker b(c);
    c->SetText(text);
    return c;
}

TextArea* Form::AddTextArea(const QString& name, const Twips& at, const QString& text, const Look& look, int index)
{
    auto* c = adopt(new TextArea(containerOf(look)), name, at, look, index);
    c->SetText(text);
    return c;
}

ComboBox* Form::AddComboBox(const QString& name, const Twips& at, const QString& text, const Look& look, int index)
{
    // The style is fixed at construction; a negative one means none was given. The text is used
    // only if the box is editable.
    auto* c = adopt(new ComboBox(containerOf(look), look.style < 0 ? vbComboDropdown : look.style), name, at, look,
                    index);
    if (!text.isEmpty() && c->isEditable()) {
        const QSignalBlocker b(c);
        c->setEditText(text);
    }
    return c;
}

ListBox* Form::AddListBox(const QString& name, const Twips& at, const Look& look, int index)
{
    return adopt(new ListBox(containerOf(look)), name, at, look, index);
}

FileListBox* Form::AddFileListBox(const QString& name, const Twips& at, const Look& look)
{
    return adopt(new FileListBox(containerOf(look)), name, at, look, -1);
}

CheckBox* Form::AddCheckBox(const QString& name, const Twips& at, const QString& caption, const Look& look, int index)
{
    auto* c = adopt(new CheckBox(containerOf(look)), name, at, look, index);
    c->SetCaption(caption);
    return c;
}

OptionButton* Form::AddOptionButton(const QString& name, const Twips& at, const QString& caption, const Look& look,
                                    int index)
{
    auto* c = adopt(new OptionButton(containerOf(look)), name, at, look, index);
    c->SetCaption(caption);
    return c;
}

Frame* Form::AddFrame(const QString& name, const Twips& at, const QString& caption, const Look& look, int index)
{
    auto* c = adopt(new Frame(containerOf(look)), name, at, look, index);
    c->SetCaption(caption);
    return c;
}

PictureBox* Form::AddPictureBox(const QString& name, const Twips& at, const Look& look, int index)
{
    return adopt(new PictureBox(containerOf(look)), name, at, look, index);
}

Image* Form::AddImage(const QString& name, const Twips& at, const Look& look, int index)
{
    return adopt(new Image(containerOf(look)), name, at, look, index);
}

Shape* Form::AddShape(const QString& name, const Twips& at, const Look& look, int index)
{
    return adopt(new Shape(containerOf(look)), name, at, look, index);
}

Line* Form::AddLine(const QString& name, double x1, double y1, double x2, double y2, const Look& look, int index)
{
    // A line has no rectangle of its own, so it is adopted with an empty one and takes its place
    // from the end points.
    auto* c = adopt(new Line(containerOf(look)), name, {}, look, index);
    c->SetPoints(x1, y1, x2, y2);
    return c;
}

ProgressBar* Form::AddProgressBar(const QString& name, const Twips& at, const Look& look)
{
    return adopt(new ProgressBar(containerOf(look)), name, at, look, -1);
}

DatePicker* Form::AddDatePicker(const QString& name, const Twips& at, const Look& look)
{
    return adopt(new DatePicker(containerOf(look)), name, at, look, -1);
}

TabStrip* Form::AddTabStrip(const QString& name, const Twips& at, const QStringList& tabs, const Look& look)
{
    auto* c = adopt(new TabStrip(containerOf(look)), name, at, look, -1);
    for (const QString& t : tabs)
        c->AddTab(t);
    return c;
}

SSTab* Form::AddSSTab(const QString& name, const Twips& at, const QStringList& tabs, const Look& look)
{
    // At least one page is made, even for an empty list of tabs. Pages are named after the
    // control, for example name_page0 for the first.
    auto* c = adopt(new SSTab(containerOf(look), std::max<int>(1, static_cast<int>(tabs.size()))), name, at, look, -1);
    for (int i = 0; i < tabs.size(); ++i) {
        c->SetTabCaption(i, tabs[i]);
        c->Page(i)->setObjectName(QStringLiteral("%1_page%2").arg(name).arg(i));
    }
    return c;
}

FlexGrid* Form::AddFlexGrid(const QString& name, const Twips& at, int rows, int cols, const Look& look)
{
    auto* c = adopt(new FlexGrid(containerOf(look), rows, cols), name, at, look, -1);
    return c;
}

Chart* Form::AddChart(const QString& name, const Twips& at, const Look& look)
{
    return adopt(new Chart(containerOf(look)), name, at, look, -1);
}

// The form is the timer's parent. Being listed in timers_ lets Unload stop it; timers do not
// appear in Controls() or ControlNames().
Timer* Form::AddTimer(const QString& name, int interval, bool enabled)
{
    auto* t = new Timer(this, name, interval, enabled);
    timers_.insert(name.toLower(), t);
    return t;
}

// A parent entry must be added before its children, and gets its menu with the first of them. A
// caption of "-" under a parent makes a separator. The returned item belongs to menus_.
MenuItem* Form::AddMenu(const QString& name, const QString& caption, const QString& parent)
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        // The bar must stay inside the window, since layoutClient reserves its height there.
        menuBar_->setNativeMenuBar(false);
        menuBar_->setObjectName(objectName() + QStringLiteral("_menubar"));
        menuBar_->show();
        layoutClient();
    }
    QAction* a = nullptr;
    if (parent.isEmpty()) {
        a = menuBar_->addAction(caption);
    } else {
        MenuItem* p = Menu(parent);
        Q_ASSERT_X(p, "Form::AddMenu", "unknown parent menu");
        // In builds without assertions an unknown parent ends here with null instead of stopping
        // the program.
        if (!p)
            return nullptr;
        QMenu* m = p->ensureMenu();
        a = caption == QLatin1String("-") ? m->addSeparator() : m->addAction(caption);
    }
    auto item = std::make_shared<MenuItem>(a, name);
    if (caption != QLatin1String("-"))
        item->SetCaption(caption);
    menus_.insert(name.toLower(), item);
    layoutClient();
    return item.get();
}

MenuItem* Form::Menu(const QString& name) const
{
    auto it = menus_.find(name.toLower());
    return it == menus_.end() ? nullptr : it->get();
}

Control* Form::Controls(const QString& name) const
{
    auto it = controls_.find(name.toLower());
    // An entry outlives a control that has been destroyed; the empty guard makes it read as not
    // found.
    if (it == controls_.end() || !it->second)
        return nullptr;
    return it->first;
}

ControlArrayBase* Form::Array(const QString& name) const
{
    auto it = arrays_.find(name.toLower());
    return it == arrays_.end() ? nullptr : it->get();
}

Timer* Form::TimerNamed(const QString& name) const
{
    auto it = timers_.find(name.toLower());
    return it == timers_.end() ? nullptr : it->data();
}

// Lists controls that still exist, with their names as given rather than the lower-case keys.
// Elements of control arrays are left out.
QStringList Form::ControlNames() const
{
    QStringList out;
    for (auto it = controls_.begin(); it != controls_.end(); ++it)
        if (it->second)
            out << it->first->Name();
    out.sort(Qt::CaseInsensitive);
    return out;
}

// ---- Forms -----------------------------------------------------------------------

std::map<std::type_index, QPointer<Form>>& Forms::byType()
{
    static std::map<std::type_index, QPointer<Form>> m;
    return m;
}

void Forms::track(Form* f) { living().push_back(f); }

// Also sweeps out entries whose form has already been destroyed. The form stays in living(), so an
// unloaded one can still be loaded again.
void Forms::forget(Form* f)
{
    for (auto it = byType().begin(); it != byType().end();) {
        if (it->second == f || !it->second)
            it = byType().erase(it);
        else
            ++it;
    }
}

void Forms::untrack(Form* f)
{
    auto& v = living();
    v.erase(std::remove(v.begin(), v.end(), f), v.end());
}

// Case does not matter. If several loaded forms share a name, the one created first is returned.
Form* Forms::byName(const QString& name)
{
    for (Form* f : living())
        if (f->IsLoaded() && QString::compare(f->objectName(), name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

std::vector<Form*> Forms::all()
{
    std::vector<Form*> out;
    for (Form* f : living())
        if (f->IsLoaded())
            out.push_back(f);
    return out;
}

Form* Forms::Active() { return activeForm; }

void Forms::UnloadAll()
{
    // Unloading one window may unload and delete another of the list (a box
    // it owns, deleted by an event loop run while it unloads).
    std::vector<QPointer<Form>> forms;
    for (Form* f : all())
        forms.emplace_back(f);
    for (const QPointer<Form>& f : forms)
        if (f && f->IsLoaded())
            f->Unload(vbAppWindows);
    // Carries out the deletions Unload has scheduled now, without waiting for an event loop that
    // may not run again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A null form counts as already unloaded.
bool Unload(Form* form) { return form ? form->Unload(vbFormCode) : true; }
bool Unload(Form& form) { return form.Unload(vbFormCode); }

}  // namespace ui
