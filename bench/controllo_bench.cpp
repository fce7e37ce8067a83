// The check of a large archive (the compaction's full check, the backup's
// quick one) and its count: how far the count is at each quarter of the
// check's time, the longest time it stood still, and the steps the count
// reckoned against those the engine took.
//
//     ONDARIS_BENCH_DATA=/work/bench-data bench_controllo_bench --stagioni=10
//
// The archive (ArchivioGrande-N.mdb in that folder, as the large benchmarks
// make it) is only read.
#include "platform/db/Controllo.h"
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

int stagioni = 1;

struct Punto {
    qint64 ms, fatto, totale;
};

void Controllo(benchmark::State& state, db::CheckKind tipo)
{
    const QString file = qEnvironmentVariable("ONDARIS_BENCH_DATA") + QStringLiteral("/ArchivioGrande-%1.mdb").arg(stagioni);
    if (!QFileInfo::exists(file)) {
        state.SkipWithError("no archive in ONDARIS_BENCH_DATA");
        return;
    }
    for (auto _ : state) {
        db::Database d = db::Database::Open(file, db::OpenMode::ReadOnly);
        std::mutex m;
        std::vector<Punto> punti;
        QElapsedTimer t;
        t.start();
        const QString esito = db::checkArchive(d, tipo, [&](qint64 fatto, qint64 totale) {
            std::lock_guard<std::mutex> l(m);
            punti.push_back({t.elapsed(), fatto, totale});
        });
        const qint64 durata = t.elapsed();
        if (qEnvironmentVariableIsSet("ONDARIS_CONTROLLO_PUNTI"))
            for (const Punto& x : punti)
                std::fprintf(stderr, "%6lld ms %5.1f%%\n", x.ms, 100.0 * double(x.fatto) / double(x.totale));
        if (esito != QLatin1String("ok"))
            state.SkipWithError("the archive does not pass its check");
        // The count at each quarter of the time, the longest stand-still.
        for (int q = 1; q <= 3; ++q) {
            double p = 0;
            for (const Punto& x : punti)
                if (x.ms <= durata * q / 4)
                    p = 100.0 * double(x.fatto) / double(x.totale);
            state.counters[("pct_at_" + std::to_string(q * 25)).c_str()] = p;
        }
        qint64 fermo = 0;
        for (size_t i = 1; i < punti.size(); ++i)
            fermo = std::max(fermo, punti[i].ms - punti[i - 1].ms);
        state.counters["longest_still_ms"] = double(fermo);
        state.counters["told"] = double(punti.size());
        d.Close();
        // The steps reckoned and those the engine took.
        db::Database e = db::Database::Open(file, db::OpenMode::ReadOnly);
        const db::CheckWork w = db::checkWork(e, tipo);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(e.handle(), tipo == db::CheckKind::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check", -1,
                           &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        state.counters["steps_reckoned"] = double(w.rowSteps);
        state.counters["steps_taken"] = double(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0));
        sqlite3_finalize(s);
        e.Close();
    }
}

void BM_ControlloCompleto(benchmark::State& state) { Controllo(state, db::CheckKind::Full); }
void BM_ControlloRapido(benchmark::State& state) { Controllo(state, db::CheckKind::Quick); }
BENCHMARK(BM_ControlloCompleto)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ControlloRapido)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // --stagioni=N chooses the archive; the rest goes to the benchmark library.
    std::vector<char*> argomenti(argv, argv + argc);
    std::erase_if(argomenti, [](const char* a) {
        const std::string_view v(a);
        if (!v.starts_with("--stagioni="))
            return false;
        stagioni = qBound(1, std::atoi(a + 11), 10);
        return true;
    });
    int n = static_cast<int>(argomenti.size());
    QCoreApplication app(n, argomenti.data());
    benchmark::Initialize(&n, argomenti.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
