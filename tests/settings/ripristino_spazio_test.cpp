// A restore that meets a full disk: the archive stays as it was, and the
// message says that it was not restored and why. The restore runs in a child
// process whose files may not grow past a limit.
#include "beach/ArchivioSpiaggia.h"

#include "settings/Backup.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace prova {
namespace {

TEST_F(ArchivioSpiaggia, UnRipristinoSenzaSpazioLasciaLArchivioEDiceIlPerche)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    const QString backup = Cartella() + S("/250725.mdb");
    {
        db::Database d = Apri();
        d.Execute(S("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, NotePrenotazione) VALUES (1, 'oggi')"));
    }
    db::Database::BackupDatabase(file, backup);
    {
        db::Database b = db::Database::Open(backup);
        b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'ieri' || hex(zeroblob(200000))"));
    }
    const qint64 dimensione = QFileInfo(backup).size();
    ASSERT_GT(dimensione, 400000);

    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(tubo[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        // Room for less than the backup's copy beside the archive.
        const rlimit r{rlim_t(dimensione - 100000), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &r);
        const settings::EsitoRipristino e = settings::RipristinaArchivio(backup, file);
        const QByteArray out = QByteArray::number(int(e.stato)) + '\n' + e.errore.toUtf8();
        const ssize_t n = ::write(tubo[1], out.constData(), size_t(out.size()));
        (void)n;
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray letto;
    char buf[4096];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;)
        letto.append(buf, int(n));
    ::close(tubo[0]);
    waitpid(pid, nullptr, 0);

    const int a = letto.indexOf('\n');
    ASSERT_GT(a, 0) << letto.toStdString();
    EXPECT_EQ(letto.left(a).toInt(), int(settings::StatoRipristino::Fallito));
    const QString errore = QString::fromUtf8(letto.mid(a + 1));
    EXPECT_TRUE(errore.startsWith(S("L'archivio non è stato ripristinato"))) << errore.toStdString();
    EXPECT_TRUE(errore.contains(S("disco pieno"))) << errore.toStdString();
    EXPECT_TRUE(errore.contains(QFileInfo(file).absolutePath())) << errore.toStdString();
    EXPECT_FALSE(errore.contains(S("nr:75")));
    EXPECT_EQ(Valore(S("SELECT NotePrenotazione FROM TabellaPrenotazioniSpiaggia")).toString(), S("oggi"));
    EXPECT_FALSE(QFile::exists(file + S(".ripristino")));
}

}  // namespace
}  // namespace prova
