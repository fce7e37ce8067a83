/*
 * Keeps the toolkit's process-wide state in file-level variables and puts it in front of Qt's
 * event loop, pointer and clipboard. Focus handlers wait in one queue, which a zero-delay timer or
 * DoEvents drains through FlushFocusEvents. EndProgramCatcher and Hourglass each save the previous
 * state when built and restore it when destroyed, so nested ones must end in reverse order.
 */
#include "platform/ui/Runtime.h"

#include "platform/ui/Geometry.h"
#include "platform/ui/Vb.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace ui {

namespace {
int beeps = 0;
EndProgramCatcher* catcher = nullptr;
QString appTitle = QStringLiteral("Ondaris");

// The QPointer turns null when its object is destroyed, so a handler whose target is gone is
// dropped by the flush.
struct PendingFocus {
    QPointer<QObject> target;
    std::function<void()> handler;
};
std::deque<PendingFocus> pendingFocus;
bool flushScheduled = false;
bool flushing = false;
}  // namespace

void DoEvents()
{
    FlushFocusEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Runs the focus handlers queued by the events just processed.
    FlushFocusEvents();
}

void Beep()
{
    ++beeps;
    QApplication::beep();
}

int BeepCount() { return beeps; }

EndProgramCatcher::EndProgramCatcher() : previous_(catcher) { catcher = this; }
EndProgramCatcher::~EndProgramCatcher() { catcher = previous_; }

void EndProgram()
{
    if (catcher) {
        ++catcher->calls_;
        return;
    }
    // _Exit does not flush the stdio buffers, so pending output would be lost without these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

Hourglass::Hourglass() : previous_(Screen::MousePointer()) { Screen::SetMousePointer(vbHourglass); }
Hourglass::~Hourglass() { Screen::SetMousePointer(previous_); }

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }
void SetClipboardImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

QString AppTitle() { return appTitle; }
void SetAppTitle(const QString& title) { appTitle = title; }

void PostFocusEvent(QObject* target, std::function<void()> handler)
{
    pendingFocus.push_back({QPointer<QObject>(target), std::move(handler)});
    // One timer serves every handler queued before it fires.
    if (!flushScheduled && QCoreApplication::instance()) {
        flushScheduled = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            flushScheduled = false;
            FlushFocusEvents();
        });
    }
}

void FlushFocusEvents()
{
    // A handler that flushes again returns here; the outer loop runs whatever it queued.
    if (flushing)
        return;
    struct Guard {
        Guard() { flushing = true; }
        ~Guard() { flushing = false; }
    } guard;
    while (!pendingFocus.empty()) {
        PendingFocus p = std::move(pendingFocus.front());
        pendingFocus.pop_front();
        if (p.target && p.handler)
            p.handler();
    }
}

QString DisplayText(const QString& text)
{
    QString t = text;
    // The pair goes first: otherwise "\r\n" would become two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace ui
