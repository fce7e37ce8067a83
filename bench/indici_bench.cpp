// The first start of the large establishment's archive without the indexes
// added since it was made, while another desk saves every 200 ms: how long the
// start takes and how long each of that desk's saves waited for the archive.
//
//     bench_indici_bench [--stagioni=10] [--per-tabella] [--sottofondo]
//
// --per-tabella also measures the earlier way, every table's indexes in one
// transaction, on a copy of its own. --sottofondo measures instead the
// background pass while a third desk makes backups (one every few seconds,
// each a read of the whole archive) and a second desk reads one entry every
// 100 ms and saves every 200 ms: the longest wait of its reads and saves. The other desk is a connection of its
// own on a thread, which retries a busy save with the error routine's pauses
// and gives up after its busy wait (core::AttesaOccupato()). Those desks are
// on another computer, whose connection stays open until they have been
// measured; then it closes, and the time the pass takes to make what it left
// for that moment is measured too.
#include "ArchivioBench.h"
#include "ArchivioGrande.h"

#include "archive/CompletamentoIndici.h"
#include "archive/ProceduraTabella.h"
#include "archive/VersioneArchivio.h"
#include "core/Errori.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class AltraPostazione {
public:
    explicit AltraPostazione(QString file, int periodoMs = 200, bool legge = false,
                             const std::atomic<bool>* backup = nullptr)
        : inBackup(backup), file_(std::move(file)), periodoMs_(periodoMs), legge_(legge), filo_([this] { Salva(); })
    {
    }
    ~AltraPostazione() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    std::vector<qint64> attese;
    std::vector<qint64> atteseBackup;  // of the tries made while a backup ran (see inBackup)
    int rinunce = 0;
    const std::atomic<bool>* inBackup = nullptr;

private:
    void Salva()
    {
        db::Database d;
        while (!d.IsOpen()) {
            try {
                d = db::Database::Open(file_);
            } catch (const db::DbError&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        // Numbered across every desk of the run: each save's row is new.
        static std::atomic<int> contatore{0};
        int n = 0;
        while (!stop_) {
            QElapsedTimer attesa;
            attesa.start();
            bool fatto = false;
            bool toccaBackup = false;
            for (int tentativo = 1; !stop_; ++tentativo) {
                toccaBackup = toccaBackup || (inBackup && *inBackup);
                try {
                    if (legge_) {
                        db::Recordset rs = d.OpenRecordset(S("select * from TabellaIngressi where Indice = ?"),
                                                           {1 + (n++ * 7919) % 800000});
                        (void)rs.Eof();
                    } else {
                        d.BeginTrans();
                        d.Execute(S("insert into Variabili (NomeVar, ValoreNumerico) values (?, ?)"),
                                  {S("AltraPostazione%1").arg(++contatore), n++});
                        d.CommitTrans();
                    }
                    toccaBackup = toccaBackup || (inBackup && *inBackup);
                    fatto = true;
                    break;
                } catch (const db::DbError& e) {
                    try {
                        if (d.InTransaction())
                            d.Rollback();
                    } catch (...) {
                    }
                    if (e.number() != db::err::Locked && e.number() != db::err::ExclusiveElsewhere)
                        throw;
                    if (attesa.elapsed() > core::AttesaOccupato() * 1000)
                        break;
                    std::this_thread::sleep_for(
                        std::chrono::microseconds(qint64(core::PausaOccupato(tentativo) * 1e6)));
                }
            }
            if (stop_)
                break;
            // A read that waited past a quarter of a second is told when it ended,
            // to be set beside the pass's log (QT_MESSAGE_PATTERN="%{time process} %{message}").
            if (legge_ && fatto && attesa.elapsed() > 250)
                qInfo("read waited %lld ms%s", static_cast<long long>(attesa.elapsed()),
                      toccaBackup ? " (a backup ran)" : "");
            if (fatto && toccaBackup)
                atteseBackup.push_back(attesa.elapsed());
            else if (fatto)
                attese.push_back(attesa.elapsed());
            else
                ++rinunce;
            std::this_thread::sleep_for(std::chrono::milliseconds(periodoMs_));
        }
    }
    QString file_;
    int periodoMs_;
    bool legge_;
    std::atomic<bool> stop_{false};
    std::thread filo_;
};

// A copy of the kept archive without the secondary indexes.
QString CopiaSenzaIndici(const QString& kept, const QString& nome)
{
    const QString file = QFileInfo(kept).absolutePath() + S("/") + nome;
    QFile::remove(file);
    QFile::remove(file + S(".lck"));
    if (!QFile::copy(kept, file)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(kept));
        std::exit(1);
    }
    db::Database d = db::Database::Open(file);
    QStringList vecchi;
    d.ForEachRow(S("SELECT sqlname FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"), {},
                 [&](const db::Row& r) { vecchi << r.Text(0); });
    for (const QString& i : vecchi)
        d.Execute(S("DROP INDEX \"%1\"").arg(i));
    d.Execute(S("DELETE FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"));
    std::fprintf(stderr, "%s: %lld indexes dropped\n", qPrintable(nome), static_cast<long long>(vecchi.size()));
    d.Close();
    return file;
}

void Attese(const char* cosa, std::vector<qint64> a, int rinunce)
{
    std::sort(a.begin(), a.end());
    auto q = [&](double p) { return a.empty() ? 0 : a[std::min(a.size() - 1, size_t(p * double(a.size())))]; };
    std::printf("  %s: %zu, wait median %lld ms, p95 %lld ms, p99 %lld ms, max %lld ms, gave up %d\n", cosa, a.size(),
                static_cast<long long>(q(0.5)), static_cast<long long>(q(0.95)), static_cast<long long>(q(0.99)),
                static_cast<long long>(a.empty() ? 0 : a.back()), rinunce);
}

// A third desk's backups: one after another with pausaMs between them, each
// one read of the whole archive, until stopped.
class Backup {
public:
    Backup(QString file, int pausaMs) : file_(std::move(file)), pausaMs_(pausaMs), filo_([this] { Esegui(); }) {}
    ~Backup() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    std::vector<qint64> durate;
    std::atomic<bool> inCorso{false};

private:
    void Esegui()
    {
        const QString dst = file_ + S(".backup");
        while (!stop_) {
            for (int i = 0; i < pausaMs_ / 50 && !stop_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (stop_)
                break;
            QFile::remove(dst);
            QElapsedTimer t;
            t.start();
            inCorso = true;
            try {
                db::Database::BackupDatabase(file_, dst, 60000);
                durate.push_back(t.elapsed());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "backup: %s\n", e.what());
            }
            inCorso = false;
            QFile::remove(dst);
        }
    }
    QString file_;
    int pausaMs_;
    std::atomic<bool> stop_{false};
    std::thread filo_;
};

void Riporta(const char* come, qint64 ms, AltraPostazione& altra, const QString& file)
{
    std::vector<qint64> a = altra.attese;
    std::sort(a.begin(), a.end());
    auto q = [&](double p) { return a.empty() ? 0 : a[std::min(a.size() - 1, size_t(p * double(a.size())))]; };
    db::Database d = db::Database::Open(file);
    const int mancanti = int(archive::IndiciDaAggiungere(d).size());
    std::printf("%-28s start %6.1f s | other desk: %zu saves, wait median %lld ms, p95 %lld ms, max %lld ms, "
                "gave up %d | indexes left %d\n",
                come, double(ms) / 1000.0, a.size(), static_cast<long long>(q(0.5)), static_cast<long long>(q(0.95)),
                static_cast<long long>(a.empty() ? 0 : a.back()), altra.rinunce, mancanti);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int stagioni = 10;
    bool perTabella = false, sottofondo = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--stagioni=", 11) == 0)
            stagioni = qBound(1, std::atoi(argv[i] + 11), 10);
        else if (std::strcmp(argv[i], "--per-tabella") == 0)
            perTabella = true;
        else if (std::strcmp(argv[i], "--sottofondo") == 0)
            sottofondo = true;
    }
    QApplication app(argc, argv);
    ui::ScriptedDialogs silenzio([](const QString&) {});
    const QString kept = grande::Archivio(stagioni);
    std::fprintf(stderr, "Archive: %s, %.0f MB\n", qPrintable(kept), QFileInfo(kept).size() / 1e6);

    if (perTabella) {
        const QString file = CopiaSenzaIndici(kept, S("senza-indici-tabella.mdb"));
        AltraPostazione altra(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        QElapsedTimer t;
        t.start();
        {
            db::Database d = db::Database::Open(file);
            for (const archive::DefinizioneTabella& tab : archive::TabelleArchivio())
                archive::AggiungiIndiciMancanti(d, tab);
        }
        const qint64 ms = t.elapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        altra.Ferma();
        Riporta("one transaction per table", ms, altra, file);
        QFile::remove(file);
    }

    if (sottofondo) {
        const QString file = CopiaSenzaIndici(kept, S("senza-indici-sottofondo.mdb"));
        grande::Apri(file);
        SilenziaErroriBench();
        // The other desks run on other computers, each keeping its connection
        // to the archive open as a running program does.
        const QByteArray nome = qgetenv("ONDARIS_COMPUTERNAME");
        qputenv("ONDARIS_COMPUTERNAME", "POSTAZIONE-2");
        db::Database altriComputer = db::Database::Open(file);
        if (nome.isEmpty())
            qunsetenv("ONDARIS_COMPUTERNAME");
        else
            qputenv("ONDARIS_COMPUTERNAME", nome);
        const auto mancanti = [&] { return archive::LeggiIndiciDaAggiungere(file, 60000); };
        const std::vector<archive::IndiceMancante> daFare = mancanti();
        // The same desks first without the pass, for as long as a few backups.
        {
            Backup backup(file, 4000);
            AltraPostazione lettore(file, 100, true, &backup.inCorso);
            AltraPostazione altra(file, 200, false, &backup.inCorso);
            std::this_thread::sleep_for(std::chrono::milliseconds(30000));
            backup.Ferma();
            lettore.Ferma();
            altra.Ferma();
            Attese("without the pass: reads every 100 ms, beside no backup", lettore.attese, 0);
            Attese("without the pass: reads every 100 ms, during a backup", lettore.atteseBackup, lettore.rinunce);
            Attese("without the pass: saves every 200 ms, beside no backup", altra.attese, 0);
        }
        auto backup = std::make_unique<Backup>(file, 4000);
        auto lettore = std::make_unique<AltraPostazione>(file, 100, true, &backup->inCorso);
        auto altra = std::make_unique<AltraPostazione>(file, 200, false, &backup->inCorso);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        QElapsedTimer t;
        t.start();
        archive::CompletaIndiciInSottofondo(file, daFare);
        // While the other computers are there: until the pass has done all it
        // may (nothing more made for 30 s) or everything.
        int rimasti = int(daFare.size());
        QElapsedTimer fermo;
        fermo.start();
        while (archive::CompletamentoIndiciInCorso() && fermo.elapsed() < 30000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            const int ora = int(mancanti().size());
            if (ora != rimasti) {
                rimasti = ora;
                fermo.restart();
            }
        }
        const qint64 ms = t.elapsed() - (archive::CompletamentoIndiciInCorso() ? fermo.elapsed() : 0);
        backup->Ferma();
        lettore->Ferma();
        altra->Ferma();
        rimasti = int(mancanti().size());
        std::printf("background pass of %zu indexes beside another computer's desks and backups: %.1f s, indexes left for when "
                    "they leave %d, %zu backups (",
                    daFare.size(), double(ms) / 1000.0, rimasti, backup->durate.size());
        for (qint64 b : backup->durate)
            std::printf(" %.1f s", double(b) / 1000.0);
        std::printf(" )\n");
        Attese("reads every 100 ms, beside no backup", lettore->attese, 0);
        Attese("reads every 100 ms, during a backup", lettore->atteseBackup, lettore->rinunce);
        Attese("saves every 200 ms, beside no backup", altra->attese, 0);
        Attese("saves every 200 ms, during a backup (they wait for its end)", altra->atteseBackup, altra->rinunce);
        backup.reset();
        lettore.reset();
        altra.reset();
        // The other computers leave: the pass makes what it left.
        altriComputer.Close();
        t.restart();
        while (archive::CompletamentoIndiciInCorso())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::printf("the other computers gone: the %d indexes left made in %.1f s, indexes left %d\n", rimasti,
                    double(t.elapsed()) / 1000.0, int(mancanti().size()));
        QFile::remove(file);
        return 0;
    }

    const QString file = CopiaSenzaIndici(kept, S("senza-indici.mdb"));
    grande::Apri(file);
    SilenziaErroriBench();
    AltraPostazione altra(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QElapsedTimer t;
    t.start();
    archive::ControllaVersioneDatabase(core::VersioneProgramma);
    const qint64 ms = t.elapsed();
    while (archive::CompletamentoIndiciInCorso())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    altra.Ferma();
    Riporta("one index per transaction", ms, altra, file);
    ui::Forms::UnloadAll();
    QFile::remove(file);
    return 0;
}
