// Test main: one QApplication for the whole program, headless unless a display is asked for.
//
// Every temporary folder and file of the run goes into one folder of the
// temporary folder, and those meant for memory into one folder of
// /dev/shm, both removed at the end: also what a child process made (a
// child started by the tests, or forked, finds the variables set and uses
// the same folders), which a child killed on purpose, or ended with _exit,
// cannot remove itself.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

// The run's folder from the template, its path set in the variable (and in
// TMPDIR when perTmpdir); nothing when a parent process already did (its
// folder is used) or when it cannot be made.
std::unique_ptr<QTemporaryDir> CartellaDellaProva(const char* variabile, const QString& modello, bool perTmpdir)
{
    if (!qEnvironmentVariableIsEmpty(variabile))
        return {};
    auto cartella = std::make_unique<QTemporaryDir>(modello);
    if (!cartella->isValid())
        return {};
    const QByteArray percorso = QFile::encodeName(cartella->path());
    // Open to every user, as the temporary folder is: a child acting as
    // another user makes its files there too.
    ::chmod(percorso.constData(), 01777);
    if (perTmpdir)
        qputenv("TMPDIR", percorso);
    qputenv(variabile, percorso);
    return cartella;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QTemporaryDir> cartella = CartellaDellaProva(
        "ONDARIS_CARTELLA_PROVE", QDir::tempPath() + QStringLiteral("/ondaris-prove-XXXXXX"), true);
    std::unique_ptr<QTemporaryDir> memoria;
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        memoria = CartellaDellaProva("ONDARIS_CARTELLA_PROVE_MEMORIA", QStringLiteral("/dev/shm/ondaris-XXXXXX"),
                                     false);
    int esito = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        esito = RUN_ALL_TESTS();
    }
    return esito;
}
