/*
 * Remembers which window was in use when a notice appears and puts it back in front afterwards. A
 * focus listener, installed at application start, keeps a shared list of recently active windows.
 * The constructor takes the active window, or else the latest usable one from that list, and
 * Riporta later compares the active window with those noted at construction.
 */
#include "core/FinestraDiPartenza.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace core {
namespace {

// The program's windows in the order they were last active, the latest last.
std::vector<QPointer<QWidget>>& Attivate()
{
    static std::vector<QPointer<QWidget>> v;
    return v;
}

void SeguiAttivazioni()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // A null window means focus left the program; it is skipped, so the last active window stays
    // at the end of the list.
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* finestra) {
        if (!finestra)
            return;
        QWidget* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->windowHandle() == finestra) {
                w = t;
                break;
            }
        if (!w)
            return;
        auto& v = Attivate();
        // Drops destroyed windows and the earlier entry of this one, so a window is listed once,
        // at its latest place.
        std::erase_if(v, [&](const QPointer<QWidget>& p) { return !p || p == w; });
        v.emplace_back(w);
        if (v.size() > 32)
            v.erase(v.begin());
    });
}
Q_COREAPP_STARTUP_FUNCTION(SeguiAttivazioni)

// A notice: kept above the others while it is up, never the window that started.
bool Avviso(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace

FinestraDiPartenza::FinestraDiPartenza(const QWidget* avviso)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Taken before either return below, since Riporta needs this list however the window was
    // found.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            mostrate_.emplace_back(w);
    if (QWidget* attiva = QApplication::activeWindow(); attiva && attiva != avviso && !Avviso(attiva)) {
        finestra_ = attiva;
        return;
    }
    const auto& v = Attivate();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (*it && *it != avviso && (*it)->isVisible() && !Avviso(*it)) {
            finestra_ = it->data();
            ricordata_ = true;
            return;
        }
}

void FinestraDiPartenza::Riporta() const
{
    if (!finestra_ || !finestra_->isVisible())
        return;
    const auto giaMostrata = [this](const QWidget* w) {
        return std::any_of(mostrate_.begin(), mostrate_.end(), [w](const QPointer<QWidget>& p) { return p == w; });
    };
    bool nuova = false;  // a window shown since, which the window system may be activating
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !Avviso(w) && !giaMostrata(w))
            nuova = true;
    QWidget* attiva = QApplication::activeWindow();
    // Nothing to do if it is active already, or if the active window was not shown at the start.
    // With none active, only a window that was active at the start, with no new one shown since,
    // is raised.
    if (attiva == finestra_ || (attiva && !giaMostrata(attiva)) || (!attiva && (ricordata_ || nuova)))
        return;
    finestra_->raise();
    finestra_->activateWindow();
}

}  // namespace core
