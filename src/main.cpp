// Ondaris: the program's entry point.
#include "core/ServiziStampa.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    // With TZ unset, glibc re-reads /etc/localtime for every local time conversion.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondaris"));
    QApplication::setApplicationVersion(QStringLiteral("6.3.6"));
    // The program folder is the current directory: templates are named without a folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    core::CollegaServiziStampa();

    QMainWindow w;
    w.setObjectName(QStringLiteral("F_Spiaggia"));
    w.setWindowTitle(QStringLiteral("Ondaris 6.3.6"));
    w.show();
    // Used by the start-up test: leave after the given milliseconds.
    const int quitAfter = qEnvironmentVariableIntValue("ONDARIS_QUIT_AFTER_MS");
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    return app.exec();
}
