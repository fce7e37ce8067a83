// The indexes an archive of this version lacks, added at the program's start
// while other desks go on writing.
#include "Ambiente.h"

#include "archive/CompletamentoIndici.h"
#include "archive/F_AllineamentoInCorso.h"
#include "archive/ProceduraTabella.h"
#include "archive/VersioneArchivio.h"
#include "support/indici_secondari.h"

#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace prova {
namespace {

using namespace archive;

const QString kMovimenti = QStringLiteral("TabellaMovimentiSpiaggia");

class Indici : public ArchivioDiProva {
protected:
    void SetUp() override
    {
        ArchivioDiProva::SetUp();
        regole_ = RegoleIndiciAvvio();
        // Archive of this version whose secondary indexes were never made, with
        // enough booking rows that each of their indexes takes a while.
        ArchivioNuovo();
        db::Database d = Apri();
        d.Execute(S("delete from TabellaVersione"));
        d.Execute(S("insert into TabellaVersione (Versione) values ('6.3.6')"));
        test::TogliIndiciSecondari(d);
        d.Execute(S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80000) "
                    "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Numero, "
                    "Dal, Al) SELECT i / 3, 'PrenotazioneArticolo', 'A' || (i % 7), i % 1500, "
                    "printf('2025-%02d-%02d 00:00:00', 6 + i % 3, 1 + i % 28), "
                    "printf('2025-%02d-%02d 00:00:00', 6 + i % 3, 1 + (i + 5) % 28) FROM n"));
        totale_ = int(IndiciDaAggiungere(d).size());
        ASSERT_GT(totale_, 20);
    }
    void TearDown() override
    {
        FermaCompletamentoIndici();
        RegoleIndiciAvvio() = regole_;
        ArchivioDiProva::TearDown();
    }

    int Mancanti() const { return int(IndiciDaAggiungere(Apri()).size()); }
    int IndiciMovimenti(db::Database& d) const
    {
        db::Recordset rs =
            d.OpenRecordset(S("select count(*) from ondaris_sys_indexes where tbl = ? and is_primary = 0"), {kMovimenti});
        return rs.Fields(0).toInt();
    }

    int totale_ = 0;

private:
    RegoleIndici regole_;
};

// Another desk saving in a loop, as the error routine retries a busy save:
// each try that meets the lock waits a little and tries again.
class AltraPostazione {
public:
    explicit AltraPostazione(QString file) : file_(std::move(file)), filo_([this] { Scrivi(); }) {}
    ~AltraPostazione() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    std::vector<int> visti;  // the booking rows' indexes each save saw
    qint64 attesaMassimaMs = 0;
    int salvataggi = 0;
    QString errore;

private:
    void Scrivi()
    {
        try {
            db::Database d = db::Database::Open(file_);
            while (!stop_) {
                QElapsedTimer attesa;
                attesa.start();
                for (;;) {
                    try {
                        d.BeginTrans();
                        break;
                    } catch (const db::DbError& e) {
                        if (e.number() != db::err::Locked || stop_)
                            throw;
                        std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    }
                }
                d.Execute(S("insert into Variabili (NomeVar, ValoreNumerico) values (?, ?)"),
                          {S("AltraPostazione%1").arg(salvataggi), salvataggi});
                db::Recordset rs = d.OpenRecordset(
                    S("select count(*) from ondaris_sys_indexes where tbl = ? and is_primary = 0"), {kMovimenti});
                const int n = rs.Fields(0).toInt();
                rs.Close();
                for (;;) {
                    try {
                        d.CommitTrans();
                        break;
                    } catch (const db::DbError& e) {
                        if (e.number() != db::err::Locked)
                            throw;
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                }
                visti.push_back(n);
                ++salvataggi;
                attesaMassimaMs = std::max(attesaMassimaMs, attesa.elapsed());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } catch (const std::exception& e) {
            errore = QString::fromLocal8Bit(e.what());
        }
    }
    QString file_;
    std::atomic<bool> stop_{false};
    std::thread filo_;
};

// The first painting of the notice, with what the archive held then.
class PrimoDisegno : public QObject {
public:
    explicit PrimoDisegno(std::function<int()> mancanti) : mancanti_(std::move(mancanti))
    {
        qApp->installEventFilter(this);
    }
    ~PrimoDisegno() override { qApp->removeEventFilter(this); }
    int mancantiAlPrimo = -1;
    QString testo;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* l = dynamic_cast<ui::Label*>(o);
        if (e->type() == QEvent::Paint && mancantiAlPrimo < 0 && l && l->Name() == QLatin1String("Label1")
            && l->window()->objectName() == QLatin1String("F_AllineamentoInCorso")) {
            mancantiAlPrimo = mancanti_();
            testo = l->Caption();
        }
        return false;
    }

private:
    std::function<int()> mancanti_;
};

// The notice is painted with its text before the first index, and another
// desk's saves land between the indexes of one table, none waiting long.
TEST_F(Indici, TheNoticeIsPaintedFirstAndAnotherDeskSavesBetweenTheIndexes)
{
    RegoleIndiciAvvio().lavoroMassimoMs = 10;
    RegoleIndiciAvvio().pausaMs = 100;
    PrimoDisegno disegno([this] { return int(LeggiIndiciDaAggiungere(Percorso(), 5000).size()); });
    AltraPostazione altra(Percorso());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QElapsedTimer t;
    t.start();
    ControllaVersioneDatabase(S("6.3.6"));
    const qint64 durata = t.elapsed();
    altra.Ferma();

    EXPECT_EQ(disegno.mancantiAlPrimo, totale_);
    EXPECT_EQ(disegno.testo, S("Attendere allineamento database in corso..."));
    EXPECT_EQ(Mancanti(), 0);
    EXPECT_FALSE(CompletamentoIndiciInCorso());
    EXPECT_EQ(ui::Forms::find<F_AllineamentoInCorso>(), nullptr);
    ASSERT_TRUE(altra.errore.isEmpty()) << altra.errore.toStdString();
    const bool traIndici = std::any_of(altra.visti.begin(), altra.visti.end(), [](int n) { return n > 0 && n < 4; });
    EXPECT_TRUE(traIndici) << "saves: " << altra.salvataggi << ", pass " << durata << " ms";
    EXPECT_LT(altra.attesaMassimaMs, 1500) << "pass " << durata << " ms";
}

// Two desks starting together share the work: each index is made once, and
// neither leaves one for a later start.
TEST_F(Indici, TwoDesksStartingTogetherLeaveNothingForLater)
{
    RegoleIndici regole;
    regole.lavoroMassimoMs = 20;
    regole.pausaMs = 60;
    const std::vector<IndiceMancante> daFare = IndiciDaAggiungere(Apri());
    std::vector<IndiceMancante> rimastiA, rimastiB;
    std::thread a([&] { rimastiA = AggiungiIndici(Percorso(), daFare, regole); });
    std::thread b([&] { rimastiB = AggiungiIndici(Percorso(), daFare, regole); });
    a.join();
    b.join();
    EXPECT_TRUE(rimastiA.empty());
    EXPECT_TRUE(rimastiB.empty());
    EXPECT_EQ(Mancanti(), 0);
    EXPECT_EQ(Conta(S("select name from ondaris_sys_indexes where is_primary = 0 group by tbl, name having count(*) > 1")),
              0);
    db::Database d = Apri();
    EXPECT_EQ(IndiciMovimenti(d), 6);
}

// An archive another desk holds past the bound at the start: the desk starts
// without the indexes, and they are made in the background as soon as the
// archive is free, with no other start.
TEST_F(Indici, ThoseTheArchiveDidNotAllowAreFinishedInTheBackground)
{
    RegoleIndiciAvvio().attesaMassimaMs = 300;
    db::Database altra = Apri();
    altra.BeginTrans();
    altra.Execute(S("insert into Variabili (NomeVar) values ('Tenuta')"));
    QElapsedTimer t;
    t.start();
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(ui::Forms::find<F_AllineamentoInCorso>(), nullptr);
    EXPECT_TRUE(CompletamentoIndiciInCorso());
    EXPECT_EQ(Mancanti(), totale_);
    altra.CommitTrans();

    t.restart();
    while (CompletamentoIndiciInCorso() && t.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(CompletamentoIndiciInCorso());
    EXPECT_EQ(Mancanti(), 0);
    EXPECT_EQ(Conta(S("select * from Variabili where NomeVar = 'Tenuta'")), 1);
}

}  // namespace
}  // namespace prova
