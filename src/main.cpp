// Ondaris: the program's entry point. The start-up window is the first window;
// it opens the main window after a login.
#include "archive/CompletamentoIndici.h"
#include "booking/record/Apertura.h"
#include "core/ServiziStampa.h"
#include "entries/F_Ingressi.h"
#include "platform/report/PdfFile.h"
#include "platform/system/Folders.h"
#include "platform/system/Memory.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Runtime.h"
#include "reports/history/Aperture.h"
#include "reports/situation/StampaSituazione.h"
#include "reports/statistics/StatisticheVendita.h"
#include "settings/SalvataggioAutomatico.h"
#include "startup/F_AvvioSelezioneUtente.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char** argv)
{
    sys::KeepLargeBlocksInHeap();
    // With TZ unset, glibc re-reads /etc/localtime for every local time conversion.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondaris"));
    QApplication::setApplicationVersion(QStringLiteral("6.3.6"));
    ui::SetAppTitle(QStringLiteral("Ondaris"));
    ui::LoadQtTranslations();
    // The program folder is the current directory: templates are named without a folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    core::CollegaServiziStampa();
    // What prints of this computer killed mid-work left in the documents folder.
    report::removeLeftWorkFiles(sys::DocumentsFolder());
    booking::RegistraAperturePrenotazione();
    reports::statistics::RegistraApertureStatistiche();
    settings::RegistraProcedureConfigurazione();
    reports::history::RegistraApertureStorico();
    reports::situation::RegistraApertureSituazione();
    entries::RegistraApertureIngressi();

    ui::Forms::get<startup::F_AvvioSelezioneUtente>().Show();

    // Used by the start-up test: leave after the given milliseconds.
    const int quitAfter = qEnvironmentVariableIntValue("ONDARIS_QUIT_AFTER_MS");
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    const int esito = app.exec();
    // An index still being added in the background is undone, not left half made.
    archive::FermaCompletamentoIndici();
    return esito;
}
