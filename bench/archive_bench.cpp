// Creation of a fresh archive with every table, its default rows, the
// migrations of a new archive and the user-log archive.
#include "archive/CreazioneArchivio.h"
#include "archive/ProceduraTabella.h"
#include "core/Globali.h"
#include "platform/system/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times the making of a new archive, once through the whole creation run and once through its
// tables alone. Each benchmark has a temporary folder of its own and deletes the files in it with
// the clock paused, so a round does not start on the archive of the round before. The whole run is
// given no path, so the core globals are set again before each round; the other benchmark passes
// its path directly.
void BM_CreaArchivioNuovo(benchmark::State& state)
{
    QTemporaryDir tmp;
    sys::SetHomeRoot(tmp.path());
    QDir(tmp.path()).mkpath(QStringLiteral("Documents/Archivi Ondaris"));
    const QString percorso = tmp.path() + QStringLiteral("/Archivio.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        // entryList gives bare names, so the folder is put in front of each one before the
        // removal.
        for (const QString& f : QDir(tmp.path()).entryList(QDir::Files))
            QFile::remove(tmp.path() + QLatin1Char('/') + f);
        QDir(tmp.path() + QStringLiteral("/Documents/Archivi Ondaris")).removeRecursively();
        // removeRecursively takes away the folder itself too, so it is made again for the coming
        // run.
        QDir(tmp.path()).mkpath(QStringLiteral("Documents/Archivi Ondaris"));
        core::PercorsoDatabase = percorso;
        core::PercorsoDatabaseLog.clear();
        core::VersioneDatabase.clear();
        state.ResumeTiming();

        archive::CreazioneArchivio run([](const QString&) {});
        if (!run.Esegui())
            state.SkipWithError("the run did not complete");
    }
}
BENCHMARK(BM_CreaArchivioNuovo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The archive file and its 29 tables alone, without data steps and user log.
void BM_TabelleArchivioNuovo(benchmark::State& state)
{
    QTemporaryDir tmp;
    const QString percorso = tmp.path() + QStringLiteral("/Archivio.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& f : QDir(tmp.path()).entryList(QDir::Files))
            QFile::remove(tmp.path() + QLatin1Char('/') + f);
        state.ResumeTiming();

        db::Database d = db::Database::Create(percorso);
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            if (!archive::CreaOCompletaTabella(d, t).ok())
                state.SkipWithError("a table was not completed");
        // Closing belongs to the measured time, and comes before the next round deletes the file.
        d.Close();
    }
}
BENCHMARK(BM_TabelleArchivioNuovo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
