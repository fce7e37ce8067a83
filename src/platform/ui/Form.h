#pragma once
// Windows: ui::Form is the base of every window of the program, with the
// toolkit's events as virtual methods (Form_Load, Form_Activate,
// Form_QueryUnload, Form_Unload, Form_Resize ...), its properties in twips,
// and one call per control to build it from its control table:
//
//     class F_Calendario : public ui::Form {
//     public:
//         F_Calendario() : Form("F_Calendario") {
//             SetBorderStyle(vbFixedSingle); SetSize(3345, 3645);
//             oggi = AddButton("oggi", {360, 450, 375, 345}, "", {.font = "Arial", .size = 9, .bold = true, .back = 0xE0E0E0});
//             for (int i = 1; i <= 42; ++i) AddButton("giorno", {...}, "", {}, i);
//             giorno = &ArrayOf<ui::CommandButton>("giorno");
//             giorno->Click = [this](int Index) { giorno_Click(Index); };
//         }
//     protected:
//         void Form_Load() override { ... }
//     };
//
// Windows are loaded (created, then Form_Load) when first shown or touched
// through ui::Forms::get<F>(), once per kind, and destroyed when unloaded.

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace ui {

class Chart;

// A menu entry: top-level title, item or separator ("-").
class MenuItem {
public:
    MenuItem(QAction* action, const QString& name);
    QString Name() const { return name_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool Enabled() const { return action_->isEnabled(); }
    void SetEnabled(bool v) { action_->setEnabled(v); }
    bool Visible() const { return action_->isVisible(); }
    void SetVisible(bool v) { action_->setVisible(v); }
    bool Checked() const { return action_->isChecked(); }
    void SetChecked(bool v);
    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }
    QMenu* ensureMenu();
    std::function<void()> Click;
    void fireClick();

private:
    QAction* action_;
    QMenu* menu_ = nullptr;
    QString name_;
    QString caption_;
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name);
    ~Form() override;

    QString Name() const { return objectName(); }

    // The toolkit's statements.
    bool Load();                         // Form_Load once; true when loaded
    bool IsLoaded() const { return loaded_; }
    void Show(int modal = vbModeless);   // modal through the dialog service
    void Hide();
    bool Unload(int mode = vbFormCode);  // QueryUnload + Unload; false when cancelled

    // Properties. Width/Height/Left/Top are the outer window in twips, title
    // bar and borders included; ScaleWidth/ScaleHeight the inside, below the menu bar.
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void SetSize(double width, double height);
    void Move(double left, double top, double width = -1, double height = -1);
    double ScaleWidth() const;
    double ScaleHeight() const;
    void SetClientSize(double width, double height);
    // Left = (screen width - width) / 2, Top = (screen height - height) / 2 + offset.
    void CenterOnScreen(double offsetTwips = 0);
    int WindowState() const;
    void SetWindowState(int state);
    int BorderStyle() const { return border_; }
    void SetBorderStyle(int style);
    void SetMinButton(bool v);
    void SetMaxButton(bool v);
    void SetControlBox(bool v);
    void SetShowInTaskbar(bool v) { showInTaskbar_ = v; }
    int BackColor() const { return back_; }
    void SetBackColor(int color);
    bool SetPicture(const QString& file);  // background picture at the top left
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool v) { v ? Show() : Hide(); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v) { setEnabled(v); }
    int MousePointer() const { return pointer_; }
    void SetMousePointer(int p);
    void Refresh() { repaint(); }
    Control* ActiveControl() const;
    void FocusNext(bool forward = true) { focusNextPrevChild(forward); }  // as Tab / Shift+Tab
    QWidget* client() const { return client_; }
    bool IsActive() const;  // the program's active window

    // Controls, one line each. Twips in the container of look.in (default
    // the window). index >= 0 makes the control an element of the array named name.
    CommandButton* AddButton(const QString& name, const Twips& at, const QString& caption, const Look& look = {}, int index = -1);
    Label* AddLabel(const QString& name, const Twips& at, const QString& caption, const Look& look = {}, int index = -1);
    TextBox* AddTextBox(const QString& name, const Twips& at, const QString& text = {}, const Look& look = {}, int index = -1);
    TextArea* AddTextArea(const QString& name, const Twips& at, const QString& text = {}, const Look& look = {}, int index = -1);
    // look.style: vbComboDropdown (editable, default) or vbComboDropdownList.
    ComboBox* AddComboBox(const QString& name, const Twips& at, const QString& text = {}, const Look& look = {}, int index = -1);
    ListBox* AddListBox(const QString& name, const Twips& at, const Look& look = {}, int index = -1);
    FileListBox* AddFileListBox(const QString& name, const Twips& at, const Look& look = {});
    CheckBox* AddCheckBox(const QString& name, const Twips& at, const QString& caption, const Look& look = {}, int index = -1);
    OptionButton* AddOptionButton(const QString& name, const Twips& at, const QString& caption, const Look& look = {}, int index = -1);
    Frame* AddFrame(const QString& name, const Twips& at, const QString& caption = {}, const Look& look = {}, int index = -1);
    PictureBox* AddPictureBox(const QString& name, const Twips& at, const Look& look = {}, int index = -1);
    Image* AddImage(const QString& name, const Twips& at, const Look& look = {}, int index = -1);
    // look.style: the shape kind (vbShapeRectangle ...); fill colour and style via the setters.
    Shape* AddShape(const QString& name, const Twips& at, const Look& look = {}, int index = -1);
    Line* AddLine(const QString& name, double x1, double y1, double x2, double y2, const Look& look = {}, int index = -1);
    ProgressBar* AddProgressBar(const QString& name, const Twips& at, const Look& look = {});
    DatePicker* AddDatePicker(const QString& name, const Twips& at, const Look& look = {});
    TabStrip* AddTabStrip(const QString& name, const Twips& at, const QStringList& tabs = {}, const Look& look = {});
    SSTab* AddSSTab(const QString& name, const Twips& at, const QStringList& tabs, const Look& look = {});
    FlexGrid* AddFlexGrid(const QString& name, const Twips& at, int rows = 2, int cols = 2, const Look& look = {});
    Chart* AddChart(const QString& name, const Twips& at, const Look& look = {});
    Timer* AddTimer(const QString& name, int interval, bool enabled = true);

    // Menus: a top-level title when parent is empty, else an item under the
    // entry named parent. A caption "-" makes a separator.
    MenuItem* AddMenu(const QString& name, const QString& caption, const QString& parent = {});
    MenuItem* Menu(const QString& name) const;  // nullptr when there is none

    // Look-up by name (names ignore letter case, as the toolkit's).
    Control* Controls(const QString& name) const;
    template <class T>
    T* Ctl(const QString& name) const { return dynamic_cast<T*>(Controls(name)); }
    template <class T>
    ControlArray<T>& ArrayOf(const QString& name);
    ControlArrayBase* Array(const QString& name) const;
    Timer* TimerNamed(const QString& name) const;
    QStringList ControlNames() const;

    // Internal hooks used by controls and the registry.
    void previewKeyDown(int& code, int shift) { Form_KeyDown(code, shift); }
    void previewKeyPress(int& ascii) { Form_KeyPress(ascii); }
    void previewKeyUp(int& code, int shift) { Form_KeyUp(code, shift); }
    void unhandledKey(QKeyEvent* e);
    void setDefaultButton(CommandButton* b, CommandButton* who);
    void setCancelButton(CommandButton* b, CommandButton* who);
    void activate();       // becomes the program's active window (Activate once)
    void ownedByRegistry() { owned_ = true; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_Resize() {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) {}
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y) {}
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y) {}

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    template <class T>
    T* adopt(T* c, const QString& name, const Twips& at, const Look& look, int index);
    QWidget* containerOf(const Look& look) const;
    QSize frameExtra() const;
    KeptTwips left_, top_, width_, height_, scaleWidth_, scaleHeight_;
    void layoutClient();
    void updateFlags();
    void resizeTo(QSize size);

    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    QHash<QString, std::pair<Control*, QPointer<QWidget>>> controls_;
    QHash<QString, std::shared_ptr<ControlArrayBase>> arrays_;
    QHash<QString, std::shared_ptr<MenuItem>> menus_;
    QHash<QString, QPointer<Timer>> timers_;
    QPointer<CommandButton> defaultButton_;
    QPointer<CommandButton> cancelButton_;
    QPixmap picture_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool owned_ = false;
    bool gone_ = false;  // unloaded: a window of the registry is not loaded again
    bool keyPreview_ = false;
    bool showInTaskbar_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool controlBox_ = true;
    int border_ = vbSizable;
    int back_ = vbButtonFace;
    int pointer_ = vbDefault;
};

// The registry of loaded windows: one per kind.
class Forms {
public:
    // The window of kind F, loaded (created and Form_Load run) when it is not.
    template <class F>
    static F& get()
    {
        if (F* f = find<F>())
            return *f;
        auto* f = new F();
        f->ownedByRegistry();
        byType()[std::type_index(typeid(F))] = f;
        f->Load();
        return *f;
    }
    template <class F>
    static F* find()
    {
        auto it = byType().find(std::type_index(typeid(F)));
        return it == byType().end() ? nullptr : static_cast<F*>(it->second.data());
    }
    template <class F>
    static bool IsLoaded() { return find<F>() != nullptr; }
    // Unloads the window of kind F when loaded; false when its QueryUnload or Unload cancelled.
    template <class F>
    static bool Unload()
    {
        F* f = find<F>();
        return f ? f->Unload() : true;
    }
    static Form* byName(const QString& name);    // any loaded window by name
    static std::vector<Form*> all();             // every window in being
    static Form* Active();                       // the program's active window
    static void UnloadAll();                     // every window, as at the end of a test

    // Internal.
    static void forget(Form* f);
    static void track(Form* f);
    static void untrack(Form* f);

private:
    static std::map<std::type_index, QPointer<Form>>& byType();
};

// The toolkit's Unload statement for any window.
bool Unload(Form* form);
bool Unload(Form& form);

// ---- template members ---------------------------------------------------------

template <class T>
ControlArray<T>& Form::ArrayOf(const QString& name)
{
    const QString key = name.toLower();
    auto it = arrays_.find(key);
    if (it == arrays_.end()) {
        auto a = std::make_shared<ControlArray<T>>();
        it = arrays_.insert(key, a);
    }
    auto* typed = dynamic_cast<ControlArray<T>*>(it->get());
    Q_ASSERT_X(typed, "Form::ArrayOf", "control array of another kind");
    return *typed;
}

}  // namespace ui
