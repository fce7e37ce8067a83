#pragma once
// Program-wide services of the toolkit: pumping pending events, the hourglass,
// the beep, ending the program, the clipboard, and the deferred focus events.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace ui {

// Lets pending window events run once (also the deferred focus events).
void DoEvents();

// Beeps; BeepCount tells tests how many beeps were asked for.
void Beep();
int BeepCount();

// Ends the program at once, as the toolkit's End. Tests catch it with
// EndProgramCatcher; without one the process exits with code 0.
void EndProgram();
class EndProgramCatcher {
public:
    EndProgramCatcher();
    ~EndProgramCatcher();
    EndProgramCatcher(const EndProgramCatcher&) = delete;
    EndProgramCatcher& operator=(const EndProgramCatcher&) = delete;
    int Calls() const { return calls_; }

private:
    EndProgramCatcher* previous_;
    int calls_ = 0;
    friend void EndProgram();
};

// The hourglass pointer while alive (nests).
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    int previous_;
};

// Clipboard.
QString ClipboardText();
void SetClipboardText(const QString& text);
QImage ClipboardImage();
void SetClipboardImage(const QImage& image);

// The program's title: default message box and input box caption ("Ondaris").
QString AppTitle();
void SetAppTitle(const QString& title);

// Focus events run after the handler that moved the focus has finished:
// they are queued here and run at the next turn of the event loop, or before
// the next event handler of any control, whichever comes first.
void PostFocusEvent(QObject* target, std::function<void()> handler);
void FlushFocusEvents();

// Turns the line breaks of a text given by a window (CR, LF or CR LF) into
// the line breaks of the display.
QString DisplayText(const QString& text);

}  // namespace ui
