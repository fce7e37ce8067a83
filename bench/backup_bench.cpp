// The manual backup and the restore of an archive of about 100 MB: the
// consistent copy, its compaction into the backup folder and the rename; the
// restore's copy beside the archive, its check, the safety copy and the rename.
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "platform/db/Database.h"
#include "platform/system/Folders.h"
#include "settings/Backup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Measures a manual backup and a restore on one archive filled with 100,000 customer cards. The
// archive is built once in a temporary folder, and Fixture hands the same one to both benchmarks.
// The backup writes a fixed file under copie; the restore puts that file back over the archive,
// and makes it first if it is not there. Both turn a failed result into an error of the run.
struct Archivio100 {
    QTemporaryDir dir;
    QString archivio;
    Archivio100()
    {
        sys::SetProgramFolder(dir.path());
        archivio = dir.filePath(QStringLiteral("Archivio.mdb"));
        db::Database d = db::Database::Create(archivio);
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            archive::CreaOCompletaTabella(d, t);
        // Customer cards with long notes, about 100 MB in all.
        d.BeginTrans();
        // 900 letters in each of 100,000 rows make 90 million; the other columns and the file's
        // own structure add the rest.
        const QString note(900, QLatin1Char('n'));
        for (int i = 1; i <= 100000; ++i)
            d.Execute(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica, RagSociale, Note) VALUES (?, ?, ?)"),
                      {QString::number(i), QStringLiteral("Cliente %1").arg(i), note});
        d.CommitTrans();
        d.Close();
    }
};

Archivio100& Fixture()
{
    // Built on the first call, which both benchmarks make ahead of their loop, so the filling
    // stays out of the measured time.
    static Archivio100 a;
    return a;
}

void BM_BackupManuale100MB(benchmark::State& state)
{
    Archivio100& a = Fixture();
    state.counters["MB"] = double(QFileInfo(a.archivio).size()) / 1e6;
    const QString destinazione = a.dir.filePath(QStringLiteral("copie/140718.mdb"));
    for (auto _ : state) {
        const settings::Esito e = settings::EseguiBackup(a.archivio, destinazione);
        if (!e.ok)
            state.SkipWithError(e.errore.toStdString().c_str());
    }
}
BENCHMARK(BM_BackupManuale100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Ripristino100MB(benchmark::State& state)
{
    Archivio100& a = Fixture();
    const QString backup = a.dir.filePath(QStringLiteral("copie/140718.mdb"));
    // With a filter the restore may run alone, and then no backup exists yet; it is made before
    // the clock starts.
    if (!QFileInfo::exists(backup))
        settings::EseguiBackup(a.archivio, backup);
    for (auto _ : state) {
        const settings::EsitoRipristino e = settings::RipristinaArchivio(backup, a.archivio);
        if (e.stato != settings::StatoRipristino::Eseguito)
            state.SkipWithError(e.errore.toStdString().c_str());
    }
}
BENCHMARK(BM_Ripristino100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform when constructed; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
