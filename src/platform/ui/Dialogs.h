#pragma once
// Every message box, input box, file, folder and colour dialog and every modal
// window goes through one dialog service. The program uses the real one on
// Qt; tests install ScriptedDialogs, which answers from a script in order and
// records every request.

#include "platform/ui/Vb.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QInputDialog;
class QMessageBox;

namespace ui {

enum class DialogKind { MsgBox, InputBox, OpenFile, SaveFile, Folder, Color, Modal };
QString dialogKindName(DialogKind kind);

// What an open or save dialog is asked with.
struct FileRequest {
    QString title;
    QString filter;       // "Descr|*.a;*.b|Other|*.c"
    int filterIndex = 1;  // 1-based
    QString fileName;     // proposed name (or full path)
    QString initDir;
    int flags = 0;        // cdlOFN...
    QString defaultExt;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // style = buttons + icon + default button; title already resolved.
    virtual int MsgBox(const QString& text, int style, const QString& title) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // An input box whose typing is not shown (codes, passwords); answered as
    // an InputBox where the screen is not involved.
    virtual std::optional<QString> SecretBox(const QString& prompt, const QString& title)
    {
        return InputBox(prompt, title, QString());
    }
    virtual std::optional<QString> OpenFile(const FileRequest& r) = 0;
    virtual std::optional<QString> SaveFile(const FileRequest& r) = 0;
    virtual std::optional<QString> Folder(const QString& title, const QString& initial) = 0;
    // The chosen colour, 0 when cancelled.
    virtual int Color(const QString& title, int initial, int flags) = 0;
    // Shows the window modal: returns when it is hidden or destroyed.
    virtual void ShowModal(QWidget* window) = 0;
};

// The service in use: the scripted one while installed, else the real one.
DialogService& Dialogs();
// The real implementation on Qt widgets. On a display nobody can answer
// (the offscreen platform) it never blocks: it reports the request on the
// error output and answers as if the default button, Cancel or Esc were pressed.
DialogService& QtDialogs();

// The message box and the input box the real service shows, built and not
// yet shown: a style of buttons, icon and default button as MsgBox takes it;
// each button of the message box carries its answer (vbYes ...) as the
// property "risposta".
std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, int style, const QString& title);
std::unique_ptr<QInputDialog> BuildInputDialog(const QString& prompt, const QString& title,
                                               const QString& defaultText = QString(), bool secret = false);

// "Descr|*.a;*.b|Other|*.c" as a Qt name filter list.
QStringList QtFileFilters(const QString& filter);

// The toolkit's functions.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());  // "" when cancelled
// The same without showing what is typed.
QString SecretBox(const QString& prompt, const QString& title = QString());
// Folder browser: the chosen folder, "" when cancelled.
QString BrowseForFolder(const QString& title, const QString& initial = QString());
void ShowModal(QWidget* window);

// The common dialog control, with its properties as public members.
struct CommonDialog {
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;   // in: proposed; out: the chosen full path
    QString FileTitle;  // out: the chosen name without its folder
    QString InitDir;
    QString DefaultExt;
    int Flags = 0;
    int Color = 0;      // in: initial (with cdlCCRGBInit); out: chosen, 0 when cancelled

    bool ShowOpen();    // false when cancelled: FileName stays as it was
    bool ShowSave();
    bool ShowColor();   // title "Colore" unless DialogTitle is given
};


// ---- test seam -------------------------------------------------------------

struct DialogRecord {
    DialogKind kind = DialogKind::MsgBox;
    QString text;          // message, prompt, folder title, modal window's name
    QString title;         // caption (resolved: the program's title when none was given)
    int style = 0;         // message box: the whole style value
    int buttons = 0;       // style & 7
    int icon = 0;          // style & 0x70: 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    int defaultButton = 1; // 1, 2 or 3
    QString defaultText;   // input box default, file name proposed, initial folder
    QString filter;
    int filterIndex = 1;
    QString initDir;
    int flags = 0;
    int color = 0;
    QString answer;        // what was answered, as text
};

class ScriptedDialogs : public DialogService {
public:
    using FailureHandler = std::function<void(const QString& message)>;
    // onFailure is told of every unscripted or mismatched dialog and, at the
    // end, of scripted answers nobody asked for. Without one the failures go
    // to the error output and the program stops when the script is dropped.
    explicit ScriptedDialogs(FailureHandler onFailure = {});
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The script. expect (when not empty) must equal the dialog's text exactly.
    ScriptedDialogs& Answer(int button, const QString& expect = QString());       // message box
    // Esc or the close box on a message box: its escape answer (Cancel, the
    // only button), or, on a Yes/No box, nothing: it stays up for the next
    // answer scripted.
    ScriptedDialogs& Escape(const QString& expect = QString());
    ScriptedDialogs& Type(const QString& text, const QString& expect = QString()); // input box, OK
    ScriptedDialogs& CancelInput(const QString& expect = QString());
    ScriptedDialogs& ChooseFile(const QString& path);                             // open or save
    ScriptedDialogs& CancelFile();
    ScriptedDialogs& ChooseFolder(const QString& path);
    ScriptedDialogs& CancelFolder();
    ScriptedDialogs& PickColor(int color);  // 0 = cancelled
    // A modal window: shown modeless, handed to the callback, which drives it
    // (presses its buttons, answers what it asks) and closes it. A window still
    // shown when the callback returns is hidden.
    ScriptedDialogs& Drive(std::function<void(QWidget*)> callback, const QString& expectName = QString());

    const std::vector<DialogRecord>& Requests() const { return records_; }
    const DialogRecord& Last() const;
    QStringList Texts() const;  // the texts of every request, in order
    int Pending() const { return static_cast<int>(script_.size()); }
    const QStringList& Failures() const { return failures_; }
    void ClearRecords() { records_.clear(); }

    // DialogService
    int MsgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QString> OpenFile(const FileRequest& r) override;
    std::optional<QString> SaveFile(const FileRequest& r) override;
    std::optional<QString> Folder(const QString& title, const QString& initial) override;
    int Color(const QString& title, int initial, int flags) override;
    void ShowModal(QWidget* window) override;

private:
    struct Step {
        DialogKind kind;
        int button = 0;
        std::optional<QString> text;  // nullopt: cancelled
        int color = 0;
        std::function<void(QWidget*)> drive;
        QString expect;
    };
    std::optional<Step> next(DialogRecord& rec);  // nullopt when the script has no fitting answer
    void fail(const QString& message);
    std::optional<QString> file(DialogKind kind, const FileRequest& r);

    std::deque<Step> script_;
    std::vector<DialogRecord> records_;
    QStringList failures_;
    FailureHandler onFailure_;
    ScriptedDialogs* previous_;
};

}  // namespace ui
