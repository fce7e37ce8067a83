// An archive in a folder where no file can be made (its journal, its lock
// file): a save is refused at once with the reason, never waited for as a
// busy archive, and the in-use check of backup and restore still sees the
// handle that holds it. The program runs as an ordinary user in a child
// process, so that the folder's rights hold for it.
#include "beach/ArchivioSpiaggia.h"

#include "booking/record/ScritturaPrenotazione.h"
#include "settings/Backup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace prova {
namespace {

using namespace booking;

constexpr uid_t Nessuno = 65534;

class CartellaNonScrivibile : public ArchivioSpiaggia {
protected:
    void SetUp() override
    {
        ArchivioSpiaggia::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "needs to start as the administrator to act as another user";
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
        const QString file = core::FileArchivio(core::PercorsoDatabase);
        // Everyone may read and write the file; nobody but its owner may
        // make files in its folder.
        chmod(QFile::encodeName(Cartella()).constData(), 0755);
        chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0555);
        chmod(QFile::encodeName(file).constData(), 0666);
    }

    // Runs f in a child process as an ordinary user; returns its lines.
    // `dopoApertura` runs in this process while the child holds the archive.
    QStringList ComeUtente(const std::function<QStringList()>& f, const std::function<void()>& dopoApertura = {})
    {
        int daFiglio[2], aFiglio[2];
        if (pipe(daFiglio) != 0 || pipe(aFiglio) != 0)
            return {S("pipe")};
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(daFiglio[0]);
            ::close(aFiglio[1]);
            if (setgid(Nessuno) != 0 || setuid(Nessuno) != 0)
                ::_exit(3);
            fileDaFiglio = daFiglio[1];
            fileAFiglio = aFiglio[0];
            const QByteArray out = f().join(QLatin1Char('\n')).toUtf8() + '\n';
            const ssize_t n = ::write(daFiglio[1], out.constData(), size_t(out.size()));
            (void)n;
            ::_exit(0);
        }
        ::close(daFiglio[1]);
        ::close(aFiglio[0]);
        QByteArray letto;
        char buf[4096];
        for (ssize_t n; (n = ::read(daFiglio[0], buf, sizeof buf)) > 0;) {
            letto.append(buf, int(n));
            if (letto.endsWith("APERTO\n") && dopoApertura) {
                dopoApertura();
                const ssize_t w = ::write(aFiglio[1], "x", 1);
                (void)w;
            }
        }
        ::close(daFiglio[0]);
        ::close(aFiglio[1]);
        int stato = 0;
        waitpid(pid, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        return QString::fromUtf8(letto).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // In the child: tells the parent the archive is held, waits for its answer.
    static void Aperto()
    {
        const ssize_t w = ::write(fileDaFiglio, "APERTO\n", 7);
        (void)w;
        char c;
        const ssize_t r = ::read(fileAFiglio, &c, 1);
        (void)r;
    }
    static inline int fileDaFiglio = -1;
    static inline int fileAFiglio = -1;
};

TEST_F(CartellaNonScrivibile, IlSalvataggioERifiutatoSubitoConIlMotivo)
{
    const QStringList righe = ComeUtente([] {
        QStringList out;
        QString annullata;
        core::AmbienteErrori a = core::AmbienteErroriCorrente();
        a.attendi = [](double s) { core::Attendi(s); };  // a busy wait would show in the time
        int occupato = 0;
        a.mostraAttendere = [&] { ++occupato; };
        a.avvisaAnnullamento = [&](const QString& t) { annullata = t; };
        core::ImpostaAmbienteErrori(a);
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = QDate(2025, 7, 10);
        p.Posti = {{S("1"), S("Ombrellone"), S("1"), S("01/07/2025"), S("10/07/2025")}};
        OpzioniScrittura o;
        o.oggi = QDate(2025, 7, 10);
        QElapsedTimer t;
        t.start();
        const EsitoScrittura e = ScriviPrenotazione(p, o);
        out << S("ms %1").arg(t.elapsed()) << S("esito %1").arg(int(e)) << S("occupato %1").arg(occupato)
            << S("messaggio ") + annullata.simplified();
        return out;
    });
    ASSERT_EQ(righe.size(), 4) << righe.join(S("\n")).toStdString();
    EXPECT_LT(righe[0].section(QLatin1Char(' '), 1).toInt(), 1000) << righe[0].toStdString();
    EXPECT_EQ(righe[1], S("esito %1").arg(int(EsitoScrittura::Fallita)));
    EXPECT_EQ(righe[2], S("occupato 0"));
    EXPECT_TRUE(righe[3].contains(S("nessun dato è stato registrato"))) << righe[3].toStdString();
    EXPECT_TRUE(righe[3].contains(S("non è scrivibile"))) << righe[3].toStdString();
    EXPECT_TRUE(righe[3].contains(QFileInfo(core::FileArchivio(core::PercorsoDatabase)).absolutePath()));
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")).toInt(), 0);
}

TEST_F(CartellaNonScrivibile, LArchivioApertoRisultaInUsoPerBackupERipristino)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    const QString backup = Cartella() + S("/copia.mdb");
    db::Database::BackupDatabase(file, backup);
    bool inUso = false;
    settings::StatoRipristino ripristino = settings::StatoRipristino::Eseguito;
    const QStringList righe = ComeUtente(
        [&] {
            try {
                db::Database d = db::Database::Open(file);
                Aperto();
                d.Close();
            } catch (const db::DbError& e) {
                return QStringList{e.description()};
            }
            return QStringList{S("chiuso")};
        },
        [&] {
            inUso = db::Database::FileInUso(file);
            ripristino = settings::RipristinaArchivio(backup, file).stato;
        });
    EXPECT_EQ(righe.join(S(" ")), S("APERTO chiuso"));
    EXPECT_FALSE(QFile::exists(file + S(".lck")));  // none could be made beside it
    EXPECT_TRUE(inUso);
    EXPECT_EQ(ripristino, settings::StatoRipristino::ArchivioInUso);
    EXPECT_FALSE(db::Database::FileInUso(file));  // free again once closed
}

// A journal that cannot be made (its name leads into a folder that does not
// exist): refused at once, as the engine's "cannot open" in words, not
// waited for as busy.
TEST_F(ArchivioSpiaggia, UnGiornaleCheNonSiPuoAprireNonEAttesoComeOccupato)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    ASSERT_TRUE(QFile::link(Cartella() + S("/non-esiste/giornale"), file + S("-journal")));
    core::AmbienteErrori a = core::AmbienteErroriCorrente();
    a.attendi = [](double s) { core::Attendi(s); };
    int occupato = 0;
    a.mostraAttendere = [&] { ++occupato; };
    core::ImpostaAmbienteErrori(a);
    booking::Prenotazione p;
    p.Testata.DataPrenotazione = QDate(2025, 7, 10);
    p.Posti = {{S("1"), S("Ombrellone"), S("1"), S("01/07/2025"), S("10/07/2025")}};
    OpzioniScrittura o;
    o.oggi = QDate(2025, 7, 10);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ScriviPrenotazione(p, o), EsitoScrittura::Fallita);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(occupato, 0);
    ASSERT_FALSE(errori.annullamenti.isEmpty());
    EXPECT_TRUE(errori.annullamenti.last().contains(S("Impossibile aprire o creare i file dell'archivio")))
        << errori.annullamenti.last().toStdString();
    QFile::remove(file + S("-journal"));
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")).toInt(), 0);
}

}  // namespace
}  // namespace prova
