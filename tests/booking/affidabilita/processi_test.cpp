// The booking save between computers: real processes (this test program
// started again in a child mode) writing into one archive file at once.
#include "beach/ArchivioSpiaggia.h"

#include "booking/record/RegolePrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace prova {
namespace {

using namespace booking;

// Empty in an ordinary run of the test program, which is how Figlio tells that nobody started it
// as a child; otherwise one of the three modes that Salva compares against.
QString Modo() { return qEnvironmentVariable("ONDARIS_PRENOTAZIONI_FIGLIO"); }

// The child's side: the archive named by the parent, the real error routine
// with its pauses, and the save of a new booking retried as an operator
// would press "Registra" again after a busy archive.
class Figlio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so an ordinary run of the
        // whole program touches no archive here.
        if (Modo().isEmpty())
            GTEST_SKIP() << "runs only as a child process";
        core::AzzeraValoriGlobali();
        core::PercorsoDatabase = qEnvironmentVariable("ONDARIS_PRENOTAZIONI_ARCHIVIO");
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
        core::AmbienteErrori a = core::AmbienteErroriPredefinito();
        a.mostraAttendere = [] {};
        // Standard output is the child's only channel to the parent, so a refusal is printed there
        // and ends up in the text shown when the exit code is wrong.
        a.avvisaAnnullamento = [](const QString& t) { std::printf("ANNULLATA %s\n", qPrintable(t)); };
        core::ImpostaAmbienteErrori(a);
        // Start together: wait for the parent's signal file.
        const QString via = qEnvironmentVariable("ONDARIS_PRENOTAZIONI_VIA");
        QElapsedTimer t;
        t.start();
        // Polling every 2 ms lets the children leave the wait almost together. After 60 seconds a
        // child goes on without the signal rather than hanging.
        while (!QFile::exists(via) && t.elapsed() < 60000)
            QThread::msleep(2);
    }
    // Only Fallita is tried again, up to 50 times; Registrata and Sovrapposizione end the loop at
    // once, since an overlap would not go away by pressing again. Each failed attempt prints a
    // RIPROVA line, which the five-process test counts.
    static EsitoScrittura Salva(Prenotazione& p)
    {
        OpzioniScrittura o;
        o.oggi = QDate(2025, 7, 10);
        EsitoScrittura e = EsitoScrittura::Fallita;
        for (int tentativo = 0; tentativo < 50 && e == EsitoScrittura::Fallita; ++tentativo) {
            e = ScriviPrenotazione(p, o);
            if (e == EsitoScrittura::Fallita)
                std::printf("RIPROVA\n");
        }
        return e;
    }
    // One place and `righe` rows, so a stored booking has righe + 1 movements: 3 rows give the 4,
    // and 2 rows the 3, that the parent's tests expect.
    static Prenotazione Nuova(const QString& numero, int righe, const QString& segno)
    {
        Prenotazione p;
        p.Testata.DataPrenotazione = QDate(2025, 7, 10);
        p.Testata.NotePrenotazione = segno;
        p.Posti = {{S("1"), S("Ombrellone"), numero, S("01/07/2025"), S("10/07/2025")}};
        for (int r = 0; r < righe; ++r) {
            RigaArticolo x;
            x[colonna::Dal] = S("01/07/2025");
            x[colonna::Al] = S("10/07/2025");
            x[colonna::TipoAttrezzatura] = S("Attrezzatura");
            x[colonna::CodiceArticolo] = S("L");
            x[colonna::Descrizione] = segno;
            x[colonna::Qta] = S("1");
            // Ties the row to the booking's first and only place; the count starts at 1.
            x[colonna::IndiceTab] = S("1");
            p.Righe.push_back(x);
        }
        return p;
    }
};

TEST_F(Figlio, Salva)
{
    const QString modo = Modo();
    const QString nome = qEnvironmentVariable("ONDARIS_COMPUTERNAME");
    if (modo == S("stesso-posto")) {
        Prenotazione p = Nuova(S("1"), 3, nome);
        const EsitoScrittura e = Salva(p);
        std::printf("ESITO %s\n", e == EsitoScrittura::Registrata ? "REGISTRATA"
                                  : e == EsitoScrittura::Sovrapposizione ? "SOVRAPPOSIZIONE" : "FALLITA");
    } else if (modo == S("cinquanta")) {
        // The place names carry the computer's name, PC1-1 to PC5-50, so no two bookings overlap
        // and the processes compete only for the archive and the booking numbers.
        for (int i = 1; i <= 50; ++i) {
            Prenotazione p = Nuova(nome + S("-") + QString::number(i), 2, nome);
            ASSERT_EQ(Salva(p), EsitoScrittura::Registrata) << i;
        }
        std::printf("ESITO FATTO\n");
    } else if (modo == S("interrotto")) {
        // The same booking saved again and again, each time wholly marked by its round.
        Prenotazione p = Nuova(S("2"), 40, S("0"));
        ASSERT_EQ(Salva(p), EsitoScrittura::Registrata);
        // Has no end of its own: the parent kills the process. The same `p` is saved each time,
        // keeping the index from its first save, so every round rewrites one booking instead of
        // adding another.
        for (int giro = 1;; ++giro) {
            p.Testata.NotePrenotazione = QString::number(giro);
            for (RigaArticolo& r : p.Righe)
                r[colonna::Descrizione] = QString::number(giro);
            Salva(p);
            if (giro == 3) {
                std::printf("PRONTO\n");
                // Output to a pipe is held in a buffer until it fills or the process exits; this
                // one never exits normally, so without the flush the parent would not see PRONTO.
                std::fflush(stdout);
            }
        }
    }
}

// The parent's side. Avvia starts the children, which wait; Via releases them; Uscita collects
// what they printed. Avvia must come first because it sets the signal path.
class Processi : public ArchivioSpiaggia {
protected:
    // The processes have no Qt parent: the caller deletes each one after it has finished.
    QList<QProcess*> Avvia(const QString& modo, int quanti)
    {
        via_ = Cartella() + S("/via");
        QList<QProcess*> out;
        for (int i = 0; i < quanti; ++i) {
            auto* p = new QProcess;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(S("ONDARIS_PRENOTAZIONI_FIGLIO"), modo);
            env.insert(S("ONDARIS_PRENOTAZIONI_ARCHIVIO"), core::PercorsoDatabase);
            env.insert(S("ONDARIS_PRENOTAZIONI_VIA"), via_);
            env.insert(S("ONDARIS_COMPUTERNAME"), S("PC%1").arg(i + 1));
            p->setProcessEnvironment(env);
            // The filter keeps the child to its own test; without it the child would run the
            // Processi tests too and start children in turn.
            p->start(QCoreApplication::applicationFilePath(), {S("--gtest_filter=Figlio.Salva")});
            out << p;
        }
        return out;
    }
    // The children look only for the file's existence, so it stays empty.
    void Via()
    {
        QFile f(via_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static QString Uscita(QProcess* p)
    {
        // The exit code is not 0 when an assertion failed in the child, so failures there surface
        // here with the child's output.
        EXPECT_TRUE(p->waitForFinished(240000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString() << p->readAllStandardError().toStdString();
        return out;
    }
    QString via_;
};

TEST_F(Processi, DuePrenotazioniDelloStessoPostoNelloStessoMomentoNeRegistranoUna)
{
    auto figli = Avvia(S("stesso-posto"), 2);
    // Time for both children to start and reach the wait, so that their saves really collide.
    QThread::msleep(300);
    Via();
    QStringList esiti;
    for (QProcess* p : figli) {
        const QString out = Uscita(p);
        // Takes the rest of the line after "ESITO ", leaving out the test framework's own output
        // around it.
        esiti << out.section(S("ESITO "), 1).section(QLatin1Char('\n'), 0, 0);
        delete p;
    }
    // Either process may win.
    esiti.sort();
    EXPECT_EQ(esiti, (QStringList{S("REGISTRATA"), S("SOVRAPPOSIZIONE")}));
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")).toInt(), 1);
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaMovimentiSpiaggia")).toInt(), 4);
}

TEST_F(Processi, CinqueProcessiCinquantaPrenotazioniCiascunoNumeriUnici)
{
    auto figli = Avvia(S("cinquanta"), 5);
    QThread::msleep(300);
    Via();
    int riprove = 0;
    for (QProcess* p : figli) {
        const QString out = Uscita(p);
        EXPECT_TRUE(out.contains(S("ESITO FATTO"))) << out.toStdString();
        riprove += static_cast<int>(out.count(S("RIPROVA")));
        delete p;
    }
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")).toInt(), 250);
    EXPECT_EQ(Valore(S("SELECT count(DISTINCT NumeroPrenotazione) FROM TabellaPrenotazioniSpiaggia")).toInt(), 250);
    // With 250 distinct numbers, a highest of 250 also shows that retried saves left no gaps.
    EXPECT_EQ(Valore(S("SELECT max(NumeroPrenotazione) FROM TabellaPrenotazioniSpiaggia")).toInt(), 250);
    // Every booking has its place and its two rows.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia p WHERE (SELECT count(*) FROM "
                       "TabellaMovimentiSpiaggia m WHERE m.IndicePrenotazioneAssociata = p.Indice) <> 3")).toInt(), 0);
    std::printf("[ figure   ] five processes, 250 bookings: %d saves pressed again after a busy archive\n", riprove);
}

TEST_F(Processi, UnProcessoUccisoDuranteIlSalvataggioLasciaLaVecchiaOLaNuova)
{
    for (int prova = 0; prova < 3; ++prova) {
        SCOPED_TRACE(prova);
        {
            db::Database d = Apri();
            d.Execute(S("DELETE FROM TabellaMovimentiSpiaggia"));
            d.Execute(S("DELETE FROM TabellaPrenotazioniSpiaggia"));
        }
        // A signal left from the previous round would release the new child before Via.
        QFile::remove(Cartella() + S("/via"));
        auto figli = Avvia(S("interrotto"), 1);
        QProcess* p = figli.first();
        Via();
        QElapsedTimer t;
        t.start();
        QString out;
        // Output arrives in pieces, so it is accumulated until the word is whole.
        while (!out.contains(S("PRONTO")) && t.elapsed() < 60000) {
            p->waitForReadyRead(100);
            out += QString::fromUtf8(p->readAllStandardOutput());
        }
        ASSERT_TRUE(out.contains(S("PRONTO")));
        // 7, 20 and 33 ms after the third round, to strike at different points of a save.
        QThread::msleep(7 + 13 * prova);
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        // Uscita would not do here, as it expects exit code 0.
        p->waitForFinished(10000);
        delete p;
        const QString giro = Valore(S("SELECT NotePrenotazione FROM TabellaPrenotazioniSpiaggia")).toString();
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")).toInt(), 1);
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Attrezzature'")).toInt(), 40);
        // Together with the total of 40 above, this rules out a mixture: if the note says 5, all
        // forty rows must say 5, with none left from round 4.
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Attrezzature' AND Descrizione = ?"),
                         {giro}).toInt(), 40);
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo'")).toInt(), 1);
    }
}

}  // namespace
}  // namespace prova
