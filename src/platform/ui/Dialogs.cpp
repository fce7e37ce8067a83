/*
 * Asks the user questions through message boxes, input boxes, file, folder and colour pickers and
 * modal windows, and hands the answers back as button codes, strings and numbers. The free
 * functions and CommonDialog go through Dialogs(), which picks the Qt service or, while one is
 * installed, a ScriptedDialogs object. The Qt service opens real windows, except on the offscreen
 * platform, where it reports to stderr and returns at once. The scripted service takes prepared
 * answers from a queue in order, keeps a record of what was asked and reports differences. Both
 * decode message box styles with the same helpers, so they agree on buttons and Esc answers.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Geometry.h"
#include "platform/ui/Runtime.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

// The innermost live ScriptedDialogs, or null when the Qt service is in charge. It does not own
// the object: the constructor sets it and the destructor puts the previous one back.
ScriptedDialogs* scripted = nullptr;

// A style packs three fields: bits 0-2 choose the button set, bits 4-6 the icon, bits 8-9 the
// default button. For example 0x224 gives set 4, icon 0x20 and default button 3.
int buttonSet(int style) { return style & 7; }
int iconOf(int style) { return style & 0x70; }
// Counts from 1 and can reach 4, more than the buttons of any set, so callers must clamp it before
// indexing.
int defaultIndex(int style) { return ((style >> 8) & 3) + 1; }

// The buttons of a set, in the order they appear.
std::vector<int> buttonsOf(int set)
{
    switch (set) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // Values without a set of their own, such as 6 and 7, also end here, so the result is never
    // empty and clamping an index to its size always leaves a valid one.
    default: return {vbOK};
    }
}

// Also the text a scripted message box stores as its recorded answer, so changing a label changes
// the records too.
QString buttonText(int b)
{
    switch (b) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Annulla");
    case vbAbort: return QStringLiteral("Interrompi");
    case vbRetry: return QStringLiteral("Riprova");
    case vbIgnore: return QStringLiteral("Ignora");
    case vbYes: return QStringLiteral("Sì");
    case vbNo: return QStringLiteral("No");
    }
    return QString();
}

// The answer of a box closed with Esc (or nobody to answer): Cancel, else No,
// else the only button. A Yes/No box has no close box and ignores Esc (only
// a clear answer closes it): this is what answers it when nobody can.
int escapeAnswer(int set)
{
    switch (set) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}

// A Yes/No box keeps Esc and any request to close it from closing it.
class SoloRisposta final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Swallowed before the box sees it, since QMessageBox would otherwise treat Esc as a
        // request to close.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            return true;
        auto* box = qobject_cast<QMessageBox*>(o);
        // A close is refused only while no button has been clicked; after a click it has to go
        // through, or the box could not finish.
        if (e->type() == QEvent::Close && box && !box->clickedButton()) {
            e->ignore();
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

QString resolvedTitle(const QString& title) { return title.isEmpty() ? AppTitle() : title; }

// Only the platform plugin named offscreen counts; under any other one the dialogs are really
// opened and waited for.
bool headless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

void reportHeadless(const QString& what)
{
    std::fprintf(stderr, "ondaris: dialog on a display nobody can answer: %s\n",
                 qPrintable(what));
}

// The basic colours of the platform's colour dialog, as #RRGGBB.
const char* const basicColors[48] = {
    "#ff8080", "#ffff80", "#80ff80", "#00ff80", "#80ffff", "#0080ff", "#ff80c0", "#ff80ff",
    "#ff0000", "#ffff00", "#80ff00", "#00ff40", "#00ffff", "#0080c0", "#8080c0", "#ff00ff",
    "#804040", "#ff8040", "#00ff00", "#008080", "#004080", "#8080ff", "#800040", "#ff0080",
    "#800000", "#ff8000", "#008000", "#008040", "#0000ff", "#0000a0", "#800080", "#8000ff",
    "#400000", "#804000", "#004000", "#004040", "#000080", "#000040", "#400040", "#400080",
    "#000000", "#808000", "#808040", "#808080", "#408080", "#c0c0c0", "#400040", "#ffffff"};

}  // namespace

// Builds the box without showing it; the caller owns it, runs it and reads the answer from the
// "risposta" property of the clicked button. The title is used as given, with no fallback for an
// empty one.
std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, int style, const QString& title)
{
    const std::vector<int> set = buttonsOf(buttonSet(style));
    // Turns the 1-based default into an index and keeps it inside the set. Style 0x204 asks for
    // button 3 of a two-button box: min(3, 2) - 1 = 1, the second button.
    const int def = std::min<int>(defaultIndex(style), static_cast<int>(set.size())) - 1;
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(title);
    box->setText(DisplayText(text));
    // Forces the text to be shown literally; by default Qt guesses, and a message that looks like
    // HTML would be rendered as markup.
    box->setTextFormat(Qt::PlainText);
    switch (iconOf(style)) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    // Kept in the same order as set, so one index serves both the button code and its widget.
    std::vector<QPushButton*> buttons;
    for (int b : set) {
        const QMessageBox::ButtonRole role =
            b == vbCancel || b == vbNo || b == vbAbort ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.push_back(box->addButton(buttonText(b), role));
        buttons.back()->setProperty("risposta", b);  // the answer the button gives
    }
    box->setDefaultButton(buttons[def]);
    if (buttonSet(style) == vbYesNo) {
        // Only Sì or No closes it: no close box, Esc ignored.
        box->setWindowFlags((box->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                            & ~Qt::WindowCloseButtonHint);
        // The box is the parent of the filter, so the filter is deleted together with it.
        box->installEventFilter(new SoloRisposta(box.get()));
        return box;
    }
    // Only sets other than Yes/No get here. Each has exactly one button equal to the Esc answer;
    // with a lone OK, that is OK itself.
    const int esc = escapeAnswer(buttonSet(style));
    for (size_t i = 0; i < set.size(); ++i)
        if (set[i] == esc)
            box->setEscapeButton(buttons[i]);
    return box;
}

// Builds the dialog without running it. With secret set the typed characters are masked, but
// textValue() still returns them in clear.
std::unique_ptr<QInputDialog> BuildInputDialog(const QString& prompt, const QString& title, const QString& defaultText,
                                               bool secret)
{
    auto d = std::make_unique<QInputDialog>();
    d->setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    d->setWindowTitle(title);
    d->setLabelText(DisplayText(prompt));
    d->setTextValue(defaultText);
    d->setOkButtonText(QStringLiteral("OK"));
    d->setCancelButtonText(QStringLiteral("Annulla"));
    return d;
}

namespace {

// Each question first checks for a headless display, because exec() there would wait for an answer
// that cannot come. Apart from message boxes, which give their default button, a headless question
// ends like a cancelled one.
class RealDialogs final : public DialogService {
public:
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        const std::vector<int> set = buttonsOf(buttonSet(style));
        const int def = std::min<int>(defaultIndex(style), static_cast<int>(set.size())) - 1;
        if (headless()) {
            reportHeadless(title + QStringLiteral(": ") + text);
            // A headless box is answered with its default button, not with the Esc answer: a
            // Yes/No box with style 0x004 gives Yes, with 0x104 gives No.
            return set[def];
        }
        const std::unique_ptr<QMessageBox> box = BuildMessageBox(text, style, title);
        // A Yes/No box closed anyway (by the window manager) is shown again.
        for (int volte = 0;; ++volte) {
            box->exec();
            // The property is read instead of the result of exec(), because for custom buttons
            // that result is not one of the answer codes.
            if (QAbstractButton* clicked = box->clickedButton(); clicked && clicked->property("risposta").isValid())
                return clicked->property("risposta").toInt();
            // Other sets take the first close as Esc. A Yes/No box is run at most 101 times (volte
            // 0 to 100) and then answers No, so a window manager that keeps closing it cannot trap
            // the program here.
            if (buttonSet(style) != vbYesNo || volte >= 100)
                return escapeAnswer(buttonSet(style));
        }
    }

    // An empty optional means cancelled, while an empty string means OK on an empty field. The
    // free InputBox() function drops that difference.
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override
    {
        return input(prompt, title, defaultText, QLineEdit::Normal);
    }

    std::optional<QString> SecretBox(const QString& prompt, const QString& title) override
    {
        return input(prompt, title, QString(), QLineEdit::Password);
    }

    // Shared by InputBox and SecretBox, which differ only in the echo mode and in the default text
    // that SecretBox leaves empty.
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                                 QLineEdit::EchoMode eco)
    {
        if (headless()) {
            reportHeadless(title + QStringLiteral(": ") + prompt);
            return std::nullopt;
        }
        const std::unique_ptr<QInputDialog> b = BuildInputDialog(prompt, title, defaultText, eco == QLineEdit::Password);
        QInputDialog& d = *b;
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return d.textValue();
    }

    // Shared by OpenFile and SaveFile. Returns the first selected path with native separators, or
    // nothing on cancel, on an empty selection or on a headless display.
    std::optional<QString> file(const FileRequest& r, bool save)
    {
        if (headless()) {
            reportHeadless(r.title);
            return std::nullopt;
        }
        QFileDialog d;
        d.setWindowTitle(r.title);
        d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        const QStringList filters = QtFileFilters(r.filter);
        if (!filters.isEmpty()) {
            d.setNameFilters(filters);
            // The filter index counts from 1 and is clamped to the list: with three filters, 0
            // selects the first and 9 the third. The clamp needs a non-empty list, hence the check
            // above.
            const int i = std::clamp(r.filterIndex, 1, static_cast<int>(filters.size())) - 1;
            d.selectNameFilter(filters[i]);
        }
        QString dir = r.initDir;
        QString name = r.fileName;
        const QFileInfo fi(name);
        // An absolute file name overrides the initial directory: "/data/a.txt" opens in /data with
        // a.txt proposed. A relative name leaves the directory as requested.
        if (!name.isEmpty() && fi.isAbsolute()) {
            dir = fi.absolutePath();
            name = fi.fileName();
        }
        if (dir.isEmpty())
            dir = QDir::currentPath();
        d.setDirectory(dir);
        if (!name.isEmpty())
            d.selectFile(name);
        if (!r.defaultExt.isEmpty())
            d.setDefaultSuffix(r.defaultExt);
        if (save) {
            // The windows ask about overwriting themselves unless told otherwise.
            if (!(r.flags & cdlOFNOverwritePrompt))
                d.setOption(QFileDialog::DontConfirmOverwrite);
        } else {
            d.setFileMode((r.flags & cdlOFNFileMustExist) || (r.flags & cdlOFNPathMustExist)
                              ? QFileDialog::ExistingFile
                              : QFileDialog::AnyFile);
        }
        if (r.flags & cdlOFNHideReadOnly)
            d.setOption(QFileDialog::ReadOnly, false);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(d.selectedFiles().constFirst());
    }
    std::optional<QString> OpenFile(const FileRequest& r) override { return file(r, false); }
    std::optional<QString> SaveFile(const FileRequest& r) override { return file(r, true); }

    std::optional<QString> Folder(const QString& title, const QString& initial) override
    {
        if (headless()) {
            reportHeadless(title);
            return std::nullopt;
        }
        const QString dir = QFileDialog::getExistingDirectory(nullptr, title, initial);
        if (dir.isEmpty())
            return std::nullopt;
        return dir;
    }

    // Shows a fixed 8 by 6 grid of swatches and returns the colour value of the one chosen.
    // Cancelling returns 0, which CommonDialog::ShowColor reads as no choice.
    int Color(const QString& title, int initial, int flags) override
    {
        if (headless()) {
            reportHeadless(title);
            return 0;
        }
        QDialog d;
        d.setWindowTitle(title);
        auto* grid = new QGridLayout;
        grid->setSpacing(4);
        // The initial colour counts only when the flag asks for it; otherwise OK without a click
        // returns 0. The click handlers write to this local by reference, which holds because
        // exec() below finishes before it goes out of scope.
        int chosen = (flags & cdlCCRGBInit) ? initial : 0;
        std::vector<QToolButton*> swatches;
        for (int i = 0; i < 48; ++i) {
            // Created without a parent: adding the grid to the dialog's layout further down gives
            // the swatches to d, which deletes them when it goes out of scope.
            auto* b = new QToolButton;
            const QColor c(QString::fromLatin1(basicColors[i]));
            b->setFixedSize(22, 18);
            b->setCheckable(true);
            b->setAutoExclusive(true);
            b->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid #808080;}"
                                            "QToolButton:checked{border:2px solid black;}")
                                 .arg(c.name()));
            const int value = vbColorOf(c);
            // A chosen value of 0 marks nothing, since 0 also stands for no initial colour.
            b->setChecked(value == chosen && chosen != 0);
            QObject::connect(b, &QToolButton::clicked, &d, [&chosen, value] { chosen = value; });
            QObject::connect(b, &QToolButton::clicked, b, [b] { b->setChecked(true); });
            // Eight swatches to a row: number 13 goes to row 1, column 5, both counted from 0.
            grid->addWidget(b, i / 8, i % 8);
            swatches.push_back(b);
        }
        auto* box = new QDialogButtonBox;
        box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        box->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
        QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        auto* v = new QVBoxLayout(&d);
        v->addWidget(new QLabel(QStringLiteral("Colori di base:")));
        v->addLayout(grid);
        v->addWidget(box);
        if (d.exec() != QDialog::Accepted)
            return 0;
        return chosen;
    }

    // Shows the window as application modal and returns only once it is hidden or destroyed.
    // Events keep running meanwhile in a nested loop, so other code can be re-entered during the
    // call.
    void ShowModal(QWidget* w) override
    {
        if (!w)
            return;
        // The window may be deleted while the loop runs; the guard then turns null and the
        // clean-up is skipped.
        QPointer<QWidget> guard(w);
        if (headless()) {
            // Nobody can close it: show it and go on, as after an immediate close.
            reportHeadless(w->objectName());
            w->show();
            w->hide();
            return;
        }
        const Qt::WindowModality before = w->windowModality();
        // Set before show(), because Qt does not apply a change of modality to a window that is
        // already visible.
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        QEventLoop loop;
        // Ends the loop at the first Hide event, so hiding the window is enough and it need not be
        // closed. Returning false lets the window still handle the event itself.
        struct Watch : QObject {
            QEventLoop* loop;
            explicit Watch(QEventLoop* l) : loop(l) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Hide)
                    loop->quit();
                return false;
            }
        } watch(&loop);
        w->installEventFilter(&watch);
        // Covers a window that is destroyed without the filter seeing it hide.
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        // A window that hid itself while being shown has already sent its Hide event, before the
        // filter was installed; entering the loop then would wait for one that may never come.
        if (w->isVisible())
            loop.exec(QEventLoop::DialogExec);
        if (guard) {
            // Undoes both changes, so a later plain show() of the same window is not modal because
            // of this call.
            guard->removeEventFilter(&watch);
            guard->setWindowModality(before);
        }
    }
};

}  // namespace

QString dialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::MsgBox: return QStringLiteral("message box");
    case DialogKind::InputBox: return QStringLiteral("input box");
    case DialogKind::OpenFile: return QStringLiteral("open-file dialog");
    case DialogKind::SaveFile: return QStringLiteral("save-file dialog");
    case DialogKind::Folder: return QStringLiteral("folder browser");
    case DialogKind::Color: return QStringLiteral("colour dialog");
    case DialogKind::Modal: return QStringLiteral("modal window");
    }
    return QString();
}

// Created on first use and kept until the program ends. It bypasses any installed script;
// Dialogs() is the one that honours it.
DialogService& QtDialogs()
{
    static RealDialogs real;
    return real;
}

DialogService& Dialogs()
{
    if (scripted)
        return *scripted;
    return QtDialogs();
}

// Turns "label|patterns" pairs into Qt name filters: "Text|*.txt;*.log|All|*.*" becomes "Text
// (*.txt *.log)" and "All (*.*)". A last part without a partner is dropped, so an empty string
// gives an empty list.
QStringList QtFileFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return Dialogs().MsgBox(prompt, buttons, resolvedTitle(title));
}

// Cancel and OK on an empty field both come back as an empty string; callers that must tell them
// apart have to ask the service directly.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return Dialogs().InputBox(prompt, resolvedTitle(title), defaultText).value_or(QString());
}

QString SecretBox(const QString& prompt, const QString& title)
{
    return Dialogs().SecretBox(prompt, resolvedTitle(title)).value_or(QString());
}

QString BrowseForFolder(const QString& title, const QString& initial)
{
    return Dialogs().Folder(title, initial).value_or(QString());
}

void ShowModal(QWidget* window) { Dialogs().ShowModal(window); }

namespace {
// Copies a chosen path into the dialog's fields. On cancel it returns false and leaves FileName
// and FileTitle as they were.
bool takeFile(CommonDialog& d, const std::optional<QString>& chosen)
{
    if (!chosen)
        return false;
    d.FileName = *chosen;
    // The path can carry native separators, which QFileInfo may not split on, so they are
    // converted first. The title is the last part of the path, extension included.
    d.FileTitle = QFileInfo(QDir::fromNativeSeparators(*chosen)).fileName();
    return true;
}
FileRequest requestOf(const CommonDialog& d)
{
    // Filled by position, so the order here must follow the order of the fields in FileRequest.
    return FileRequest{d.DialogTitle, d.Filter, d.FilterIndex, d.FileName, d.InitDir, d.Flags,
                       d.DefaultExt};
}
}  // namespace

bool CommonDialog::ShowOpen() { return takeFile(*this, Dialogs().OpenFile(requestOf(*this))); }
bool CommonDialog::ShowSave() { return takeFile(*this, Dialogs().SaveFile(requestOf(*this))); }
bool CommonDialog::ShowColor()
{
    const QString title = DialogTitle.isEmpty() ? QStringLiteral("Colore") : DialogTitle;
    Color = Dialogs().Color(title, Color, Flags);
    return Color != 0;
}

// ---- ScriptedDialogs ----------------------------------------------------------

ScriptedDialogs::ScriptedDialogs(FailureHandler onFailure)
    : onFailure_(std::move(onFailure)), previous_(scripted)
{
    scripted = this;
}

// Reinstates the service that was active before, so nested scripts must be destroyed in reverse
// order of creation. Answers left in the queue count as a failure; without a handler, any failure
// collected during the object's life aborts the program here.
ScriptedDialogs::~ScriptedDialogs()
{
    scripted = previous_;
    if (!script_.empty()) {
        QStringList left;
        for (const Step& s : script_)
            left << dialogKindName(s.kind) + (s.expect.isEmpty() ? QString() : QStringLiteral(" \"") + s.expect + QLatin1Char('"'));
        fail(QStringLiteral("%1 scripted answer(s) never asked for: %2")
                 .arg(script_.size())
                 .arg(left.join(QStringLiteral(", "))));
    }
    if (!onFailure_ && !failures_.isEmpty()) {
        std::fprintf(stderr, "ondaris: scripted dialogs failed:\n%s\n",
                     qPrintable(failures_.join(QLatin1Char('\n'))));
        std::abort();
    }
}

// Keeps the message in failures_ in either case. Without a handler it is only printed for now, and
// the run continues until the destructor aborts.
void ScriptedDialogs::fail(const QString& message)
{
    failures_ << message;
    if (onFailure_)
        onFailure_(message);
    else
        std::fprintf(stderr, "ondaris: %s\n", qPrintable(message));
}

// The scripting calls append one step each and return the object, so they can be chained in the
// order the dialogs will appear. An empty expect accepts any text.
ScriptedDialogs& ScriptedDialogs::Answer(int button, const QString& expect)
{
    script_.push_back({DialogKind::MsgBox, button, std::nullopt, 0, {}, expect});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::Escape(const QString& expect)
{
    // Button 0 is the mark for Esc or the close box; MsgBox tests for it before looking for a real
    // button.
    script_.push_back({DialogKind::MsgBox, 0, std::nullopt, 0, {}, expect});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::Type(const QString& text, const QString& expect)
{
    script_.push_back({DialogKind::InputBox, vbOK, text, 0, {}, expect});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::CancelInput(const QString& expect)
{
    // The missing text is what makes this a cancel: InputBox looks at the text and not at the
    // button code. The file and folder steps work the same way.
    script_.push_back({DialogKind::InputBox, vbCancel, std::nullopt, 0, {}, expect});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::ChooseFile(const QString& path)
{
    // Scripted as an open-file step, but next() accepts it for a save-file dialog as well.
    script_.push_back({DialogKind::OpenFile, vbOK, path, 0, {}, {}});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::CancelFile()
{
    script_.push_back({DialogKind::OpenFile, vbCancel, std::nullopt, 0, {}, {}});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::ChooseFolder(const QString& path)
{
    script_.push_back({DialogKind::Folder, vbOK, path, 0, {}, {}});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::CancelFolder()
{
    script_.push_back({DialogKind::Folder, vbCancel, std::nullopt, 0, {}, {}});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::PickColor(int color)
{
    script_.push_back({DialogKind::Color, vbOK, std::nullopt, color, {}, {}});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::Drive(std::function<void(QWidget*)> callback,
                                        const QString& expectName)
{
    // The callback runs while the window is shown, and expectName is compared with the window's
    // object name, not its title.
    script_.push_back({DialogKind::Modal, vbOK, std::nullopt, 0, std::move(callback), expectName});
    return *this;
}

const DialogRecord& ScriptedDialogs::Last() const
{
    // Gives the returned reference something to point to before any dialog has been recorded.
    static const DialogRecord none;
    return records_.empty() ? none : records_.back();
}

QStringList ScriptedDialogs::Texts() const
{
    QStringList out;
    for (const DialogRecord& r : records_)
        out << r.text;
    return out;
}

// Takes the next step and checks it against the dialog in rec. On failure it records the dialog,
// reports it and returns nothing, so the caller must not record it again; on success the caller
// fills in the answer and pushes the record itself.
std::optional<ScriptedDialogs::Step> ScriptedDialogs::next(DialogRecord& rec)
{
    const bool fileKind = rec.kind == DialogKind::OpenFile || rec.kind == DialogKind::SaveFile;
    QString what = dialogKindName(rec.kind) + QStringLiteral(" \"") + rec.text + QLatin1Char('"');
    if (!rec.title.isEmpty())
        what += QStringLiteral(" (title \"") + rec.title + QStringLiteral("\")");
    if (script_.empty()) {
        rec.answer = QStringLiteral("<unscripted>");
        // Recorded before fail() is called, so a handler that looks at the records already finds
        // this dialog there.
        records_.push_back(rec);
        fail(QStringLiteral("unscripted %1").arg(what));
        return std::nullopt;
    }
    Step s = std::move(script_.front());
    // Removed before the checks: a step that does not match is used up, and the next dialog is
    // compared with the one after it.
    script_.pop_front();
    const bool kindMatches =
        s.kind == rec.kind || (fileKind && s.kind == DialogKind::OpenFile);
    if (!kindMatches) {
        rec.answer = QStringLiteral("<mismatch>");
        records_.push_back(rec);
        fail(QStringLiteral("a %1 answer was scripted, but came the %2")
                 .arg(dialogKindName(s.kind), what));
        return std::nullopt;
    }
    // The whole text must be equal, case included; part of it is not enough.
    if (!s.expect.isEmpty() && s.expect != rec.text) {
        rec.answer = QStringLiteral("<mismatch>");
        records_.push_back(rec);
        fail(QStringLiteral("expected the %1 \"%2\", but came the %3")
                 .arg(dialogKindName(rec.kind), s.expect, what));
        return std::nullopt;
    }
    return s;
}

int ScriptedDialogs::MsgBox(const QString& text, int style, const QString& title)
{
    DialogRecord rec;
    rec.kind = DialogKind::MsgBox;
    rec.text = text;
    rec.title = title;
    rec.style = style;
    rec.buttons = buttonSet(style);
    rec.icon = iconOf(style);
    // Stored as decoded, from 1 and not clamped to the number of buttons, unlike the index the
    // real box uses.
    rec.defaultButton = defaultIndex(style);
    std::optional<Step> s = next(rec);
    // Esc or the close box: a Yes/No box stays up for the next answer.
    while (s && s->button == 0 && rec.buttons == vbYesNo) {
        DialogRecord ignorato = rec;
        ignorato.answer = QStringLiteral("<Esc>");
        records_.push_back(ignorato);
        s = next(rec);
    }
    if (!s)
        return escapeAnswer(rec.buttons);
    if (s->button == 0) {
        rec.answer = QStringLiteral("<Esc>");
        records_.push_back(rec);
        return escapeAnswer(rec.buttons);
    }
    const std::vector<int> set = buttonsOf(rec.buttons);
    // Catches a script that presses a button the user would not see, such as Retry on a Yes/No
    // box; it is reported and the Esc answer is given instead.
    if (std::find(set.begin(), set.end(), s->button) == set.end()) {
        rec.answer = QStringLiteral("<no such button>");
        records_.push_back(rec);
        fail(QStringLiteral("the scripted button %1 is not on the message box \"%2\"")
                 .arg(s->button)
                 .arg(text));
        return escapeAnswer(rec.buttons);
    }
    rec.answer = buttonText(s->button);
    records_.push_back(rec);
    return s->button;
}

std::optional<QString> ScriptedDialogs::InputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText)
{
    DialogRecord rec;
    rec.kind = DialogKind::InputBox;
    rec.text = prompt;
    rec.title = title;
    rec.defaultText = defaultText;
    const std::optional<Step> s = next(rec);
    if (!s)
        return std::nullopt;
    // A typed empty string is recorded as empty and only a cancel as "<Annulla>", so the records
    // keep the two apart.
    rec.answer = s->text ? *s->text : QStringLiteral("<Annulla>");
    records_.push_back(rec);
    return s->text;
}

std::optional<QString> ScriptedDialogs::file(DialogKind kind, const FileRequest& r)
{
    DialogRecord rec;
    rec.kind = kind;
    // The title doubles as the text, since a file request has no prompt; it is what failure
    // messages and Texts() show.
    rec.text = r.title;
    rec.title = r.title;
    rec.defaultText = r.fileName;
    rec.filter = r.filter;
    rec.filterIndex = r.filterIndex;
    rec.initDir = r.initDir;
    rec.flags = r.flags;
    const std::optional<Step> s = next(rec);
    if (!s)
        return std::nullopt;
    rec.answer = s->text ? *s->text : QStringLiteral("<Annulla>");
    records_.push_back(rec);
    // The path goes back exactly as scripted, with no check against the disk or the filter.
    return s->text;
}

std::optional<QString> ScriptedDialogs::OpenFile(const FileRequest& r)
{
    return file(DialogKind::OpenFile, r);
}
std::optional<QString> ScriptedDialogs::SaveFile(const FileRequest& r)
{
    return file(DialogKind::SaveFile, r);
}

std::optional<QString> ScriptedDialogs::Folder(const QString& title, const QString& initial)
{
    DialogRecord rec;
    rec.kind = DialogKind::Folder;
    rec.text = title;
    rec.title = title;
    rec.defaultText = initial;
    const std::optional<Step> s = next(rec);
    if (!s)
        return std::nullopt;
    rec.answer = s->text ? *s->text : QStringLiteral("<Annulla>");
    records_.push_back(rec);
    return s->text;
}

int ScriptedDialogs::Color(const QString& title, int initial, int flags)
{
    DialogRecord rec;
    rec.kind = DialogKind::Color;
    rec.text = title;
    rec.title = title;
    rec.color = initial;
    rec.flags = flags;
    const std::optional<Step> s = next(rec);
    // A failed step gives 0, the same result as cancelling the real dialog.
    if (!s)
        return 0;
    rec.answer = QString::number(s->color);
    records_.push_back(rec);
    return s->color;
}

// Stands in for the blocking call: it shows the window, runs the callback once and hides the
// window, without waiting for anyone to close it.
void ScriptedDialogs::ShowModal(QWidget* w)
{
    if (!w)
        return;
    DialogRecord rec;
    rec.kind = DialogKind::Modal;
    rec.text = w->objectName();
    rec.title = w->windowTitle();
    QPointer<QWidget> guard(w);
    const std::optional<Step> s = next(rec);
    if (!s) {
        w->show();
        w->hide();
        return;
    }
    rec.answer = QStringLiteral("<driven>");
    // The step is taken and recorded before the callback runs, so dialogs opened by the callback
    // use the steps that follow and are recorded after this one.
    records_.push_back(rec);
    w->show();
    DoEvents();
    // Showing the window or handling events may have deleted it, so the guard is tested before the
    // callback and again after it, as the callback may delete it too.
    if (s->drive && guard)
        s->drive(guard.data());
    if (guard && guard->isVisible())
        guard->hide();
}

}  // namespace ui
