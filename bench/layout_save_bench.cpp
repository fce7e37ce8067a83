// Saving a beach layout: 40,000 cells of TabellaStrutturaSpiaggia (the real
// definition) written with AddNew/SetField/Update in one transaction, as the
// layout editor saves them; and the password check of a protected archive
// (create, open).
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

struct Cella {
    QString numero, articolo, settore;
    double coloreArticolo, coloreSettore;
    int x, y;
};

// Cells run row by row, 200 to a row, so 40,000 cells make a 200 by 200 grid, and the sector
// changes every 2,000 cells, that is every 10 rows. Cell 4567, for example, is a place with number
// 1523 in sector S3 at x 167, y 22. The two places between empty cells share a number, since i / 3
// is the same for both.
std::vector<Cella> celle(int n)
{
    std::vector<Cella> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const bool posto = i % 3 != 0;  // a third of the grid is empty sand
        v.push_back({posto ? QString::number(i / 3 + 1) : QString(),
                     posto ? QStringLiteral("OMB") : QString(),
                     QStringLiteral("S%1").arg(i / 2000 + 1),
                     posto ? 16744448.0 : 0.0, 12632256.0, i % 200, i / 200});
    }
    return v;
}

// Members are destroyed in reverse order, so the database object goes before the temporary folder
// that holds its file. Keep dir declared first.
struct Archivio {
    QTemporaryDir dir;
    db::Database d;
    std::vector<Cella> input = celle(40000);

    Archivio()
    {
        d = db::Database::Create(dir.filePath(QStringLiteral("Archivio.mdb")));
        // Without the table there is nothing to measure, so a failed creation ends the process at
        // once.
        if (!archive::CreaOCompletaTabella(d, *archive::TrovaTabella(QStringLiteral("TabellaStrutturaSpiaggia"))).ok())
            std::abort();
    }
};

Archivio& archivio()
{
    // Built on the first call and shared by every later one, so the 40,000 input cells are
    // generated once and outside the timed loop.
    static Archivio a;
    return a;
}

void BM_SalvaStruttura40000(benchmark::State& state)
{
    Archivio& a = archivio();
    for (auto _ : state) {
        // Emptying the table is not timed; each round then starts from no rows, whatever the
        // previous round committed.
        state.PauseTiming();
        a.d.Execute(QStringLiteral("DELETE FROM TabellaStrutturaSpiaggia"));
        state.ResumeTiming();
        // The timed part runs from the opening of the transaction to its commit, so it includes
        // opening the recordset and writing everything out.
        db::Transaction t(a.d);
        db::Recordset rs = a.d.OpenRecordset(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia"));
        for (const Cella& c : a.input) {
            rs.AddNew();
            rs.SetField(QStringLiteral("Numero"), c.numero);
            rs.SetField(QStringLiteral("CodiceArticolo"), c.articolo);
            rs.SetField(QStringLiteral("ColoreArticolo"), c.coloreArticolo);
            rs.SetField(QStringLiteral("X"), c.x);
            rs.SetField(QStringLiteral("Y"), c.y);
            rs.SetField(QStringLiteral("CodiceSettore"), c.settore);
            rs.SetField(QStringLiteral("ColoreSettore"), c.coloreSettore);
            rs.Update();
        }
        // The recordset is closed before the commit, so it does not stay open past the transaction
        // it wrote in.
        rs.Close();
        t.Commit();
    }
}
// The count is fixed at five because a round is long, and its untimed delete would add to the wait
// if the library chose the number.
BENCHMARK(BM_SalvaStruttura40000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CreaConPassword(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Log.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        // Create needs the path free, so the file of the previous round goes first, untimed. In
        // the first round there is none and remove just returns false.
        QFile::remove(path);
        state.ResumeTiming();
        db::Database::Create(path, QStringLiteral("segreta")).Close();
    }
}
BENCHMARK(BM_CreaConPassword)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ApriConPassword(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Log.mdb"));
    // The protected file is made once before the loop, so a round times only the opening with the
    // password and the closing.
    db::Database::Create(path, QStringLiteral("segreta")).Close();
    for (auto _ : state)
        db::Database::Open(path, db::OpenMode::Shared, QStringLiteral("segreta")).Close();
}
BENCHMARK(BM_ApriConPassword)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The static archive is destroyed only after main returns, so its database is closed here
    // explicitly. If a filter left out the layout benchmark, this call is the one that builds the
    // archive.
    archivio().d.Close();
    benchmark::Shutdown();
    return 0;
}
