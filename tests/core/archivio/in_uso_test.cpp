// The archive's opening check, the held read-only connection and the in-use
// check, also against a second process.
#include "ArchivioProva.h"

#include "core/Archivio.h"
#include "platform/system/Folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

using namespace core;

using InUso = prova::Archivio;

// Run as a second process by the test below: holds the archive named in the
// environment open until its standard input closes.
TEST(InUsoAiutante, TieneApertoLArchivio)
{
    // Without the variable there is nothing to hold, so an ordinary run of the program skips this
    // test.
    const QString percorso = qEnvironmentVariable("ONDARIS_TIENI_APERTO");
    if (percorso.isEmpty())
        GTEST_SKIP();
    db::Database d = db::Database::Open(percorso, db::OpenMode::ReadOnly);
    std::fputs("aperto\n", stdout);
    // Output to a pipe is buffered, so without the flush the parent would not see the word while
    // this process waits below.
    std::fflush(stdout);
    char riga[16];
    // What arrives is ignored. fgets returns null when the parent closes the channel; the loop
    // then ends and the process with it.
    while (std::fgets(riga, sizeof riga, stdin)) {
    }
}

TEST_F(InUso, HeldConnectionAndASecondProcess)
{
    EXPECT_FALSE(FileInUso(dir.filePath(QStringLiteral("manca.mdb"))));
    // StatoFile tells three cases apart in this test: -999 for a missing file, 0 for a free one
    // and -1 for one held by another process.
    EXPECT_EQ(StatoFile(dir.filePath(QStringLiteral("manca.mdb"))), -999);
    ChiudiConnessioneArchivio();  // nothing held: no error
    EXPECT_EQ(StatoFile(PercorsoDatabase), 0);
    ApriConnessioneArchivio();
    EXPECT_TRUE(ConnessioneArchivio().IsOpen());
    // The connection held by this same process counts as use too.
    EXPECT_TRUE(FileInUso(PercorsoDatabase));
    ChiudiConnessioneArchivio();
    // A second close in a row must do no harm.
    ChiudiConnessioneArchivio();
    EXPECT_FALSE(FileInUso(PercorsoDatabase));

    QProcess altro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ONDARIS_TIENI_APERTO"), PercorsoDatabase);
    altro.setProcessEnvironment(env);
    altro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InUsoAiutante.*")});
    ASSERT_TRUE(altro.waitForStarted(10000));
    // A started process has not necessarily opened the archive yet, so the test waits for the word
    // it prints after opening.
    while (!altro.readAllStandardOutput().contains("aperto"))
        ASSERT_TRUE(altro.waitForReadyRead(10000));
    EXPECT_TRUE(FileInUso(PercorsoDatabase));
    EXPECT_EQ(StatoFile(PercorsoDatabase), -1);
    // Ends the reading loop of the other process. The check comes after that process has finished,
    // when its hold on the file is gone.
    altro.closeWriteChannel();
    ASSERT_TRUE(altro.waitForFinished(10000));
    EXPECT_FALSE(FileInUso(PercorsoDatabase));
}

TEST_F(InUso, OpeningCheckMessages)
{
    // An empty text means that the archive opens.
    EXPECT_EQ(VerificaAperturaArchivio(PercorsoDatabase), QString());
    EXPECT_EQ(VerificaAperturaArchivio(dir.filePath(QStringLiteral("manca.mdb"))), QStringLiteral("Archivio non trovato"));
    QFile testo(dir.filePath(QStringLiteral("testo.mdb")));
    ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
    // The file exists, so the answer is not "Archivio non trovato" but the opening error, with its
    // cause in parentheses on a second line.
    testo.write("questo non è un archivio, ma un file di testo qualsiasi\n");
    testo.close();
    const QString errore = VerificaAperturaArchivio(testo.fileName());
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Errore apertura Archivio\r\n("))) << errore.toStdString();
    EXPECT_TRUE(errore.endsWith(QLatin1Char(')')));
    // Closed at once, so that the refusal comes from the protection and not from a connection
    // still open.
    db::Database::Create(dir.filePath(QStringLiteral("protetto.mdb")), QStringLiteral("segreta")).Close();
    EXPECT_TRUE(VerificaAperturaArchivio(dir.filePath(QStringLiteral("protetto.mdb")))
                    .startsWith(QStringLiteral("Errore apertura Archivio")));
    // A network path on a host that does not answer gets a message of its own, different from that
    // of a missing local file.
    const QString rete = VerificaAperturaArchivio(QStringLiteral("\\\\server-spento\\Condivisa\\Archivio.mdb"));
    EXPECT_TRUE(rete.startsWith(QStringLiteral("Percorso/Archivio non raggiungibile/trovato\r\n("))) << rete.toStdString();
}

TEST(CartelleSpeciali, DocumentsWithoutTrailingSeparator)
{
    QTemporaryDir home;
    // Moves the home root to a temporary folder, so that the user's real folders play no part.
    sys::SetHomeRoot(home.path());
    const QString documenti = PercorsoCartellaSpeciale(nullptr, QStringLiteral("CartellaDocumenti"));
    EXPECT_EQ(documenti, sys::DocumentsFolder());
    EXPECT_FALSE(documenti.endsWith(QLatin1Char('/')) || documenti.endsWith(QLatin1Char('\\')));
    EXPECT_FALSE(PercorsoCartellaSpeciale(nullptr, QStringLiteral("Desktop")).isEmpty());
    // The folder name is matched with its capitals: the same word in lower case raises an error.
    EXPECT_THROW(PercorsoCartellaSpeciale(nullptr, QStringLiteral("cartelladocumenti")), db::DbError);
    // The root is a setting that outlives this test, so it is cleared before the temporary folder
    // goes away.
    sys::SetHomeRoot(QString());
}
