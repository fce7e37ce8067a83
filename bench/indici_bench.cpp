// The first start of the large establishment's archive without the indexes
// added since it was made, while another desk saves every 200 ms: how long the
// start takes and how long each of that desk's saves waited for the archive.
//
//     bench_indici_bench [--stagioni=10] [--per-tabella]
//
// --per-tabella also measures the earlier way, every table's indexes in one
// transaction, on a copy of its own. The other desk is a connection of its
// own on a thread, which retries a busy save with the error routine's pauses
// and gives up after its busy wait (core::AttesaOccupato()).
#include "ArchivioBench.h"
#include "ArchivioGrande.h"

#include "archive/CompletamentoIndici.h"
#include "archive/ProceduraTabella.h"
#include "archive/VersioneArchivio.h"
#include "core/Errori.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class AltraPostazione {
public:
    explicit AltraPostazione(QString file) : file_(std::move(file)), filo_([this] { Salva(); }) {}
    ~AltraPostazione() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    std::vector<qint64> attese;
    int rinunce = 0;

private:
    void Salva()
    {
        db::Database d = db::Database::Open(file_);
        int n = 0;
        while (!stop_) {
            QElapsedTimer attesa;
            attesa.start();
            bool fatto = false;
            for (int tentativo = 1; !stop_; ++tentativo) {
                try {
                    d.BeginTrans();
                    d.Execute(S("insert into Variabili (NomeVar, ValoreNumerico) values (?, ?)"),
                              {S("AltraPostazione%1").arg(++n), n});
                    d.CommitTrans();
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
            if (fatto)
                attese.push_back(attesa.elapsed());
            else
                ++rinunce;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    QString file_;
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
    bool perTabella = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--stagioni=", 11) == 0)
            stagioni = qBound(1, std::atoi(argv[i] + 11), 10);
        else if (std::strcmp(argv[i], "--per-tabella") == 0)
            perTabella = true;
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
