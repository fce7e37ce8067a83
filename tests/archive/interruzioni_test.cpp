// An upgrade killed at any moment and run again leaves the archive exactly
// as one uninterrupted upgrade does. The upgrade runs in a child process
// (this test program started again) that is killed after a growing delay.
#include "Ambiente.h"

#include "archive/VersioneArchivio.h"
#include "booking/record/Apertura.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "platform/ui/Clock.h"
#include "support/figlio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace prova {
namespace {

const QDate kOggi(2025, 7, 10);
constexpr int kPrenotazioni = 15;

void RegistraRisalvataggio()
{
    archive::RegistraRisalvaPrenotazione(
        [](int indice, const std::function<void()>& registrata) { booking::RisalvaPrenotazione(indice, registrata); });
}

// Every row of every table as text, sorted: equal only for the same content.
QStringList Contenuto(const QString& percorso)
{
    db::Database d = db::Database::Open(percorso, db::OpenMode::ReadOnly);
    QStringList righe;
    for (const QString& t : d.TableNames()) {
        db::Recordset rs = d.OpenRecordset(S("select * from ") + t);
        for (; !rs.Eof(); rs.MoveNext()) {
            QString r = t;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i);
                r += QLatin1Char('|') + rs.FieldName(i) + QLatin1Char('=')
                     + (db::isNull(v) ? S("<null>") : v.toString());
            }
            righe << r;
        }
    }
    righe.sort();
    return righe;
}

// The child: the upgrade of the archive it is given, as the start-up runs it.
TEST(AggiornamentoFiglio, Esegui)
{
    const QString archivio = qEnvironmentVariable("ONDARIS_AGGIORNAMENTO_ARCHIVIO");
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    core::AzzeraValoriGlobali();
    sys::SetHomeRoot(qEnvironmentVariable("ONDARIS_AGGIORNAMENTO_CASA"));
    core::PercorsoDatabase = archivio;
    ui::FixedClock orologio(kOggi);
    ui::ScriptedDialogs dialoghi([](const QString& m) { std::printf("DIALOGO %s\n", qPrintable(m)); });
    RegistraRisalvataggio();
    std::printf("VIA\n");
    std::fflush(stdout);
    archive::ControllaVersioneDatabase(S("6.3.6"));
    std::printf("FATTO\n");
    std::fflush(stdout);
}

class AggiornamentoInterrotto : public ArchivioDiProva {
protected:
    void SetUp() override
    {
        ArchivioDiProva::SetUp();
        orologio_ = std::make_unique<ui::FixedClock>(kOggi);
        ArchivioNuovo();
        // Bookings with deposits paid in cash, then the archive made to look
        // as version 1.0.0 left it: no names table rows, no reference year.
        for (int n = 1; n <= kPrenotazioni; ++n) {
            booking::Prenotazione p;
            p.Testata.DataPrenotazione = QDate(2025, 6, 1);
            p.Testata.Stato = S("Aperto");
            p.Testata.RagSocialeClienteIntestatario = S("Cliente %1").arg(n);
            p.Posti = {{S("01"), S("Ombrellone"), QString::number(n), S("01/07/2025"), S("31/07/2025")}};
            p.Acconti = {{S("01/06/2025"), S(""), S("50,00"), S("Contanti")},
                         {S("15/06/2025"), S("Secondo"), S("30,00"), S("Contanti")}};
            booking::OpzioniScrittura o;
            o.oggi = kOggi;
            o.creaSchedaIntestatario = false;
            ASSERT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata) << n;
        }
        db::Database d = Apri();
        d.Execute(S("delete from TabellaVersione"));
        d.Execute(S("insert into TabellaVersione (Versione) values ('1.0.0')"));
        d.Execute(S("delete from TabellaNominativiAggiuntivi"));
        d.Execute(S("delete from Variabili"));
        d.Execute(S("update TabellaPrenotazioniSpiaggia set AnnoDiRiferimento = null"));
        d.Execute(S("update TabellaMovimentiSpiaggia set EseguitaFatturaRicevuta = 0 where Tipo = 'Acconto'"));
        d.Close();
        modello_ = Cartella() + S("/modello.mdb");
        ASSERT_TRUE(QFile::copy(Percorso(), modello_));
        RegistraRisalvataggio();
    }
    void TearDown() override
    {
        orologio_.reset();
        ArchivioDiProva::TearDown();
    }

    // The archive back to its 1.0.0 state, and the program as just started.
    void DaCapo()
    {
        for (const char* coda : {"", "-journal", ".lck"})
            QFile::remove(Percorso() + S(coda));
        ASSERT_TRUE(QFile::copy(modello_, Percorso()));
        QFile(Percorso()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ReimpostaProgramma();
    }
    void ReimpostaProgramma()
    {
        core::AzzeraValoriGlobali();
        core::PercorsoDatabase = Percorso();
        ui::Forms::UnloadAll();
    }

    // Starts the child upgrade; killed after ms milliseconds from its start
    // (never when ms < 0). Returns the milliseconds it took when it ended.
    qint64 Figlio(int ms)
    {
        const test::EsitoFiglio e = test::AvviaFiglio(
            S("AggiornamentoFiglio.Esegui"),
            {{S("ONDARIS_AGGIORNAMENTO_ARCHIVIO"), Percorso()}, {S("ONDARIS_AGGIORNAMENTO_CASA"), Cartella()}}, ms);
        EXPECT_FALSE(e.uscita.contains("DIALOGO")) << e.uscita.toStdString();
        if (ms < 0) {
            EXPECT_TRUE(e.uscita.contains("FATTO\n")) << e.uscita.toStdString() << e.errori.toStdString();
        }
        return e.durata;
    }

    std::unique_ptr<ui::FixedClock> orologio_;
    QString modello_;
};

TEST_F(AggiornamentoInterrotto, AKillAtAnyMomentThenAStartGivesWhatOneUpgradeGives)
{
    // One uninterrupted upgrade: every deposit's cash-book movement stays in cash.
    DaCapo();
    archive::ControllaVersioneDatabase(S("6.3.6"));
    const QStringList atteso = Contenuto(Percorso());
    EXPECT_EQ(Conta(S("select * from TabellaMovimentiSoldi where Tipo = 'Contanti'")), 2 * kPrenotazioni);
    EXPECT_EQ(Conta(S("select * from TabellaMovimentiSpiaggia where Tipo = 'Acconto' and TipoPagamento = 'Altro'")),
              2 * kPrenotazioni);
    EXPECT_EQ(Valore(S("select Versione from TabellaVersione order by Indice")).toString(), S("6.3.6"));

    // The same upgrade in the child, whole.
    DaCapo();
    const qint64 durata = Figlio(-1);
    ReimpostaProgramma();
    ASSERT_EQ(Contenuto(Percorso()), atteso);

    // Killed after a growing delay, then started again.
    const int passi = 24;
    for (int k = 0; k <= passi; ++k) {
        const int ms = int(durata * k / passi);
        SCOPED_TRACE(ms);
        DaCapo();
        Figlio(ms);
        ReimpostaProgramma();
        archive::ControllaVersioneDatabase(S("6.3.6"));
        const QStringList ottenuto = Contenuto(Percorso());
        if (ottenuto != atteso) {
            QStringList mancano, inPiu;
            for (const QString& r : atteso)
                if (!ottenuto.contains(r))
                    mancano << r;
            for (const QString& r : ottenuto)
                if (!atteso.contains(r))
                    inPiu << r;
            ADD_FAILURE() << "missing:\n" << mancano.mid(0, 8).join(QLatin1Char('\n')).toStdString()
                          << "\nextra:\n" << inPiu.mid(0, 8).join(QLatin1Char('\n')).toStdString();
        }
    }
}

}  // namespace
}  // namespace prova
