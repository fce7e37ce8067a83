/*
 * Installs two functions in the report engine's shared hooks, one to choose the PDF file and one
 * to wait on a lock, so it has to run before the first print that needs them.
 */
#include "core/ServiziStampa.h"

#include "core/Attendere.h"
#include "core/Stampanti.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QThread>

namespace core {

void CollegaServiziStampa()
{
    report::Hooks& h = report::hooks();
    h.choosePdfFile = [](const QString& suggested) { return ScegliFilePdf(suggested); };
    h.retryLocked = [](const db::DbError&, int attempt) {
        // About a minute of waiting for the other computer's print.
        if (attempt > 2000)
            return false;
        RiavviaAttendere();
        // 2000 attempts of 30 ms make 60 seconds, plus the time of the attempts themselves.
        QThread::msleep(30);
        // Keeps the window painted while clicks and keys stay queued, so they cannot start other
        // work during the wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}

}  // namespace core
