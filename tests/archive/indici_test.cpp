// The indexes an archive of this version lacks, added at the program's start
// while other desks go on writing.
#include "Ambiente.h"

#include "archive/CompletamentoIndici.h"
#include "archive/F_AllineamentoInCorso.h"
#include "archive/ProceduraTabella.h"
#include "archive/VersioneArchivio.h"
#include "core/Errori.h"
#include "support/indici_secondari.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QProcess>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace prova {
namespace {

using namespace archive;

const QString kMovimenti = QStringLiteral("TabellaMovimentiSpiaggia");

// Waits up to ms for the background pass to end; true when it has.
bool FineDelPassaggio(int ms)
{
    QElapsedTimer t;
    t.start();
    while (CompletamentoIndiciInCorso() && t.elapsed() < ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !CompletamentoIndiciInCorso();
}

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
    // Saving from the start, or once via is set.
    explicit AltraPostazione(QString file, const std::atomic<bool>* via = nullptr)
        : file_(std::move(file)), via_(via), filo_([this] { Scrivi(); })
    {
    }
    ~AltraPostazione() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    std::vector<int> visti;  // the booking rows' indexes each save saw
    qint64 attesaMassimaMs = 0;  // the longest wait of a save for the archive
    int salvataggi = 0;
    QString errore;

private:
    void Scrivi()
    {
        try {
            while (via_ && !*via_ && !stop_)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
                attesaMassimaMs = std::max(attesaMassimaMs, attesa.elapsed());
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
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } catch (const std::exception& e) {
            errore = QString::fromLocal8Bit(e.what());
        }
    }
    QString file_;
    const std::atomic<bool>* via_;
    std::atomic<bool> stop_{false};
    std::thread filo_;
};

// Another desk doing one thing every periodoMs on a connection of its own:
// a try that meets the lock is tried again after the error routine's pause, and the longest time
// from the first try to the end is kept, of the times begun while conta is set.
class Ripetuta {
public:
    Ripetuta(QString file, int periodoMs, std::function<void(db::Database&)> azione,
             const std::atomic<bool>& conta)
        : file_(std::move(file)), periodoMs_(periodoMs), azione_(std::move(azione)), conta_(conta),
          filo_([this] { Esegui(); })
    {
    }
    ~Ripetuta() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    qint64 attesaMassimaMs = 0;
    int volte = 0;
    QString errore;

private:
    void Esegui()
    {
        try {
            db::Database d = db::Database::Open(file_);
            while (!stop_) {
                QElapsedTimer t;
                t.start();
                const bool conta = conta_;
                int tentativi = 0;
                for (;;) {
                    try {
                        azione_(d);
                        break;
                    } catch (const db::DbError& e) {
                        if (d.InTransaction())
                            d.Rollback();
                        if (e.number() != db::err::Locked)
                            throw;
                        // Stopped while waiting for another desk's commit: not a failure.
                        if (stop_)
                            return;
                        std::this_thread::sleep_for(
                            std::chrono::milliseconds(int(1000 * core::PausaOccupato(++tentativi))));
                    }
                }
                if (conta)
                    attesaMassimaMs = std::max(attesaMassimaMs, t.elapsed());
                ++volte;
                std::this_thread::sleep_for(std::chrono::milliseconds(periodoMs_));
            }
        } catch (const std::exception& e) {
            errore = QString::fromLocal8Bit(e.what());
        }
    }
    QString file_;
    int periodoMs_;
    std::function<void(db::Database&)> azione_;
    const std::atomic<bool>& conta_;
    std::atomic<bool> stop_{false};
    std::thread filo_;
};

// Runs f until it does not meet a lock.
template <typename F>
auto Riprovando(F&& f)
{
    for (;;) {
        try {
            return f();
        } catch (const db::DbError& e) {
            if (e.number() != db::err::Locked)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

// A long read of a third desk, as a backup's: one read transaction, held
// for durataMs (in corso set meanwhile); allaFine runs just before it ends.
void LetturaLunga(const QString& file, int durataMs, std::atomic<bool>& inCorso, const std::function<void()>& allaFine)
{
    db::Database d = Riprovando([&] { return db::Database::Open(file); });
    sqlite3* h = d.handle();
    while (sqlite3_exec(h, "BEGIN; SELECT count(*) FROM TabellaMovimentiSpiaggia", nullptr, nullptr, nullptr)
           != SQLITE_OK) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    inCorso = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(durataMs));
    allaFine();
    inCorso = false;
    ASSERT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
}

// The background pass beside another desk's backup: its commits never wait
// for the long read (which would keep every new reader out), so a desk
// reading every 100 ms during the long read never waits a quarter of a
// second; the pass ends once the long read does. (After it, a read may wait
// for one commit, which writes an index whole: how long depends on the disk.)
TEST_F(Indici, AnotherDesksLongReadKeepsNoReaderWaitingBehindThePass)
{
    QElapsedTimer t;
    qint64 indiceMassimoMs = 0;
    {
        // The longest single index of the pass, made alone on a copy.
        const QString copia = Cartella() + S("/copia.mdb");
        ASSERT_TRUE(QFile::copy(Percorso(), copia));
        for (const IndiceMancante& m : IndiciDaAggiungere(db::Database::Open(copia))) {
            t.start();
            EXPECT_TRUE(AggiungiIndici(copia, {m}).empty());
            indiceMassimoMs = std::max(indiceMassimoMs, t.elapsed());
        }
    }

    std::atomic<bool> backupInCorso{false}, dopoIlBackup{false}, nelBackup{true};
    Ripetuta lettore(
        Percorso(), 100,
        [](db::Database& d) {
            db::Recordset rs = d.OpenRecordset(S("select count(*) from TabellaMovimentiSpiaggia where Numero = 7"));
            (void)rs.Fields(0);
        },
        nelBackup);
    int n = 0;
    Ripetuta salvataggi(
        Percorso(), 200,
        [&n](db::Database& d) {
            d.BeginTrans();
            d.Execute(S("insert into Variabili (NomeVar, ValoreNumerico) values (?, ?)"),
                      {S("Salvataggio%1").arg(n), n});
            d.CommitTrans();
            ++n;
        },
        dopoIlBackup);
    int mancantiNelBackup = -1;
    std::jthread backup([&] {
        LetturaLunga(Percorso(), 1500, backupInCorso,
                     [&] {
                         // Read as the start reads it: a read that meets a commit is told, not taken as nothing lacking.
                         try {
                             mancantiNelBackup = int(LeggiIndiciDaAggiungere(Percorso(), 60000).size());
                         } catch (const std::exception&) {
                             mancantiNelBackup = -2;
                         }
                     });
    });
    while (!backupInCorso)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    t.restart();
    CompletaIndiciInSottofondo(Percorso(), LeggiIndiciDaAggiungere(Percorso(), 20000), RegoleIndiciAvvio());
    // The reads begun in the first second of the long read are measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    nelBackup = false;
    backup.join();
    dopoIlBackup = true;
    const qint64 backupMs = t.elapsed();
    EXPECT_EQ(mancantiNelBackup, totale_) << "the pass cannot commit while the long read goes on";
    while (CompletamentoIndiciInCorso() && t.elapsed() < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const qint64 passoMs = t.elapsed();
    // The desks go on a little after the pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    lettore.Ferma();
    salvataggi.Ferma();

    ASSERT_TRUE(lettore.errore.isEmpty()) << lettore.errore.toStdString();
    ASSERT_TRUE(salvataggi.errore.isEmpty()) << salvataggi.errore.toStdString();
    EXPECT_FALSE(CompletamentoIndiciInCorso());
    EXPECT_EQ(Mancanti(), 0);
    const QString figure = S("pass %1 ms (%2 ms beside the long read), longest index %3 ms, %4 reads, %5 saves")
                               .arg(passoMs)
                               .arg(backupMs)
                               .arg(indiceMassimoMs)
                               .arg(lettore.volte)
                               .arg(salvataggi.volte);
    EXPECT_GT(lettore.volte, 10) << figure.toStdString();
    EXPECT_LT(lettore.attesaMassimaMs, 250) << figure.toStdString();
    std::printf("longest wait: read during the long read %lld ms, save after it %lld ms; %s\n",
                lettore.attesaMassimaMs,
                salvataggi.attesaMassimaMs, qPrintable(figure));
}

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

// How long each index the pass added took, as the pass logs it (from the
// test that the archive is free to its commit), while alive.
class DurateIndici {
public:
    DurateIndici()
    {
        QLoggingCategory::setFilterRules(S("ondaris.archive.indici.debug=true"));
        attiva_ = this;
        precedente_ = qInstallMessageHandler(&DurateIndici::Messaggio);
    }
    ~DurateIndici()
    {
        qInstallMessageHandler(precedente_);
        attiva_ = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    qint64 Massima() const
    {
        std::lock_guard<std::mutex> l(m_);
        return durate_.empty() ? -1 : *std::max_element(durate_.begin(), durate_.end());
    }
    int Quante() const
    {
        std::lock_guard<std::mutex> l(m_);
        return int(durate_.size());
    }

private:
    static void Messaggio(QtMsgType tipo, const QMessageLogContext& c, const QString& testo)
    {
        // "<table>.<index> <outcome> <ms> ms", outcome 0 for an index added.
        static const QRegularExpression fatto(S("^\\S+ 0 (\\d+) ms$"));
        if (tipo == QtDebugMsg && c.category && qstrcmp(c.category, "ondaris.archive.indici") == 0) {
            const QRegularExpressionMatch m = fatto.match(testo);
            if (m.hasMatch()) {
                std::lock_guard<std::mutex> l(attiva_->m_);
                attiva_->durate_.push_back(m.captured(1).toLongLong());
            }
            return;
        }
        if (attiva_->precedente_)
            attiva_->precedente_(tipo, c, testo);
    }
    static inline DurateIndici* attiva_ = nullptr;
    QtMessageHandler precedente_ = nullptr;
    mutable std::mutex m_;
    std::vector<qint64> durate_;
};

// The notice is painted with its text before the first index, and another
// desk's saves land between the indexes of one table, none waiting for the
// archive longer than the longest single index (with the few tens of
// milliseconds between two of its tries, and a loaded machine's delays).
TEST_F(Indici, TheNoticeIsPaintedFirstAndAnotherDeskSavesBetweenTheIndexes)
{
    RegoleIndiciAvvio().lavoroMassimoMs = 10;
    RegoleIndiciAvvio().pausaMs = 100;
    // What the archive lacks at the first painting; the other desk begins
    // saving then, before the first index (the pass begins after the
    // painting), so that its saves, one after the other with hardly a pause,
    // meet the pass and not the start's reads, which a slow computer would
    // not get in between.
    std::atomic<bool> dipinto{false};
    PrimoDisegno disegno([this, &dipinto] {
        int n = -2;
        try {
            n = int(LeggiIndiciDaAggiungere(Percorso(), 60000).size());
        } catch (const std::exception&) {
        }
        dipinto = true;
        return n;
    });
    DurateIndici durate;
    AltraPostazione altra(Percorso(), &dipinto);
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
    EXPECT_EQ(durate.Quante(), totale_);
    const qint64 indiceMassimoMs = durate.Massima();
    EXPECT_LT(altra.attesaMassimaMs, indiceMassimoMs + 250)
        << "pass " << durata << " ms, longest index " << indiceMassimoMs << " ms";
    std::printf("longest wait of a save %lld ms, longest index %lld ms, pass %lld ms, %d saves\n",
                altra.attesaMassimaMs, indiceMassimoMs, durata, altra.salvataggi);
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

    EXPECT_TRUE(FineDelPassaggio(20000));
    EXPECT_EQ(Mancanti(), 0);
    EXPECT_EQ(Conta(S("select * from Variabili where NomeVar = 'Tenuta'")), 1);
}

// An archive another desk holds alone past the bound, so that the start
// cannot even read which indexes it lacks: they are read and made in the
// background once the archive is free, with no other start.
TEST_F(Indici, ThoseThatCouldNotBeReadAreFinishedInTheBackground)
{
    RegoleIndiciAvvio().attesaMassimaMs = 300;
    // The indexes in the file, read without a lock (the other desk holds it alone).
    const auto indiciNelFile = [&] {
        sqlite3* v = nullptr;
        int n = -1;
        const QByteArray uri = "file:" + QFile::encodeName(Percorso()) + "?immutable=1";
        if (sqlite3_open_v2(uri.constData(), &v, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(v, "SELECT count(*) FROM sqlite_schema WHERE type = 'index'", -1, &st, nullptr)
                    == SQLITE_OK
                && sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(v);
        return n;
    };
    const int indiciPrima = indiciNelFile();
    db::Database altra = Apri();
    ASSERT_EQ(sqlite3_exec(altra.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer t;
    t.start();
    CompletaIndiciArchivio(Percorso());
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(ui::Forms::find<F_AllineamentoInCorso>(), nullptr);
    EXPECT_TRUE(CompletamentoIndiciInCorso());
    // Nothing made yet (read once the pass may go on, the count would race it).
    EXPECT_EQ(indiciNelFile(), indiciPrima);
    ASSERT_EQ(sqlite3_exec(altra.handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_TRUE(FineDelPassaggio(20000));
    EXPECT_EQ(Mancanti(), 0);
}

// The archive at file opened on another computer, named nome.
db::Database ApriDaAltroComputer(const QString& file, const char* nome)
{
    const QByteArray prima = qgetenv("ONDARIS_COMPUTERNAME");
    qputenv("ONDARIS_COMPUTERNAME", nome);
    db::Database d = db::Database::Open(file);
    if (prima.isEmpty())
        qunsetenv("ONDARIS_COMPUTERNAME");
    else
        qputenv("ONDARIS_COMPUTERNAME", prima);
    return d;
}

// While another computer holds the archive (its desk keeps a connection open),
// the background pass makes the indexes it can write within the bound and
// leaves the larger ones, the booking rows', for when that computer has left:
// their commit would keep its reads waiting.
TEST_F(Indici, TheIndexesTooLargeToWriteQuicklyWaitForTheOtherComputersToLeave)
{
    db::Database altroComputer = ApriDaAltroComputer(Percorso(), "CASSA-2");
    ASSERT_TRUE(db::Database::ConnectedComputers(Percorso()).contains(S("CASSA-2")));

    const std::vector<IndiceMancante> daFare = IndiciDaAggiungere(Apri());
    const int grandi = int(std::count_if(daFare.begin(), daFare.end(), [](const IndiceMancante& m) {
        return QLatin1String(m.tabella->nome) == kMovimenti;
    }));
    ASSERT_GT(grandi, 0);
    RegoleIndici regole = RegoleIndiciAvvio();
    regole.scritturaMBs = 0.2;  // 50 KB in 250 ms: more than an empty table's index, less than the rows'
    CompletaIndiciInSottofondo(Percorso(), daFare, regole);

    // Read beside the pass: a lock met is waited out.
    const auto mancanti = [&] { return int(LeggiIndiciDaAggiungere(Percorso(), 20000).size()); };
    QElapsedTimer t;
    t.start();
    while (mancanti() > grandi && t.elapsed() < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(mancanti(), grandi);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(mancanti(), grandi);
    EXPECT_TRUE(CompletamentoIndiciInCorso());

    altroComputer.Close();
    EXPECT_TRUE(FineDelPassaggio(30000));
    EXPECT_EQ(Mancanti(), 0);
}

// The version check run again (the login window shown again) while the
// background pass has the indexes another computer's read kept from the
// start: they stay with the pass and its bound. Nothing is shown, the pass
// goes on, and once that read ends the indexes too large to write quickly
// still wait for the computer to leave the archive.
TEST_F(Indici, ACheckRunAgainLeavesTheIndexesToTheBackgroundAndItsBound)
{
    db::Database altroComputer = ApriDaAltroComputer(Percorso(), "CASSA-2");
    sqlite3* h = altroComputer.handle();
    ASSERT_EQ(sqlite3_exec(h, "BEGIN; SELECT count(*) FROM TabellaMovimentiSpiaggia", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::vector<IndiceMancante> daFare = IndiciDaAggiungere(Apri());
    const int grandi = int(std::count_if(daFare.begin(), daFare.end(), [](const IndiceMancante& m) {
        return QLatin1String(m.tabella->nome) == kMovimenti;
    }));
    ASSERT_GT(grandi, 0);
    RegoleIndiciAvvio().attesaMassimaMs = 300;
    RegoleIndiciAvvio().scritturaMBs = 0.2;  // 50 KB in 250 ms: more than an empty table's index, less than the rows'
    ControllaVersioneDatabase(S("6.3.6"));
    ASSERT_TRUE(CompletamentoIndiciInCorso());

    test::AvvisiAllineamento avvisi;
    // The read ends while the check runs again; the computer stays.
    RegoleIndiciAvvio().attesaMassimaMs = 5000;
    std::jthread fineLettura([h] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    });
    ControllaVersioneDatabase(S("6.3.6"));
    fineLettura.join();
    EXPECT_EQ(avvisi.volte, 0);
    EXPECT_TRUE(CompletamentoIndiciInCorso());

    const auto mancanti = [&] { return int(LeggiIndiciDaAggiungere(Percorso(), 20000).size()); };
    QElapsedTimer t;
    t.start();
    while (mancanti() > grandi && t.elapsed() < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(mancanti(), grandi) << "an index too large for the bound was written while the computer held the archive";
    EXPECT_TRUE(CompletamentoIndiciInCorso());

    altroComputer.Close();
    EXPECT_TRUE(FineDelPassaggio(30000));
    EXPECT_EQ(Mancanti(), 0);
}

// The stock sqlite3 shell on the archive at file: sql on its input, or, with
// uscita, its output written there. False when it cannot be run.
bool Shell(const QString& file, const QString& sql, const QString& uscita = {})
{
    QProcess p;
    if (!uscita.isEmpty())
        p.setStandardOutputFile(uscita);
    p.start(S("sqlite3"), {file});
    if (!p.waitForStarted(10000))
        return false;
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
}

// The indexes of the schema's definitions the archive's file does not hold:
// "Tabella.Indice" for each, whatever the catalogue says.
QStringList IndiciNonNelFile(db::Database d)
{
    QStringList mancanti;
    for (const DefinizioneTabella& t : TabelleArchivio()) {
        for (const DefinizioneIndice& i : t.indici) {
            db::Recordset rs = d.OpenRecordset(
                S("select count(*) from ondaris_sys_indexes c join sqlite_schema s on s.type = 'index' "
                  "and s.name = c.sqlname and s.tbl_name = c.tbl where c.tbl = ? and c.name = ?"),
                {QString::fromLatin1(t.nome), QString::fromLatin1(i.nome)});
            if (rs.Fields(0).toInt() != 1)
                mancanti << S("%1.%2").arg(QLatin1String(t.nome), QLatin1String(i.nome));
        }
    }
    return mancanti;
}

class IndiciDelFile : public ArchivioDiProva {
protected:
    void SetUp() override
    {
        ArchivioDiProva::SetUp();
        ArchivioNuovo();
        db::Database d = Apri();
        d.Execute(S("delete from TabellaVersione"));
        d.Execute(S("insert into TabellaVersione (Versione) values ('6.3.6')"));
    }
    void TearDown() override
    {
        FermaCompletamentoIndici();
        ArchivioDiProva::TearDown();
    }
};

// The program's record of its indexes follows the file: the shell's dump
// reloaded into a new file, then a secondary and a primary index dropped by
// the shell and one the catalogue no longer lists, and the program's next
// start makes every one of them again.
TEST_F(IndiciDelFile, ADumpReloadedAndIndexesDroppedByAToolAreAllBackAfterTheNextStart)
{
    ASSERT_TRUE(IndiciNonNelFile(Apri()).isEmpty());
    const QString dump = Cartella() + S("/archivio.sql");
    const QString ricaricato = Cartella() + S("/ricaricato.mdb");
    ASSERT_TRUE(Shell(Percorso(), S(".dump\n"), dump));
    {
        QFile f(dump);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(Shell(ricaricato, QString::fromUtf8(f.readAll())));
    }
    ASSERT_TRUE(Shell(ricaricato, S("DROP INDEX \"idx:TabellaMovimentiSpiaggia.DalTipo_ind\";\n"
                                    "DROP INDEX \"idx:TabellaIngressi.PrimaryKey\";\n"
                                    "DELETE FROM ondaris_sys_indexes WHERE tbl = 'TabellaAnagrafiche' "
                                    "AND name = 'CognomeInd';\n")));
    ASSERT_TRUE(QFile::remove(Percorso()));
    ASSERT_TRUE(QFile::rename(ricaricato, Percorso()));
    const QStringList prima = IndiciNonNelFile(Apri());
    EXPECT_TRUE(prima.contains(S("TabellaMovimentiSpiaggia.DalTipo_ind"))) << prima.join(S(", ")).toStdString();
    EXPECT_TRUE(prima.contains(S("TabellaIngressi.PrimaryKey"))) << prima.join(S(", ")).toStdString();
    EXPECT_TRUE(prima.contains(S("TabellaAnagrafiche.CognomeInd"))) << prima.join(S(", ")).toStdString();

    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_TRUE(FineDelPassaggio(20000));
    EXPECT_EQ(IndiciNonNelFile(Apri()), QStringList());
    EXPECT_EQ(Conta(S("select * from ondaris_sys_indexes group by tbl, name having count(*) > 1")), 0);
    EXPECT_TRUE(IndiciDaAggiungere(Apri()).empty());
}

}  // namespace
}  // namespace prova
