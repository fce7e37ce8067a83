// The layout editor on a 200 x 200 grid: painting a rectangle, numbering a
// row cell by cell, and saving all 40,000 cells in one transaction.

#include "archive/Schema.h"
#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/StrutturaSpiaggia.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace beach::config;

namespace {

// Times three kinds of work on a 200 x 200 grid: painting it whole, numbering one row, and saving
// it. Painting and numbering stay in memory. For the saves, SalvaGriglia builds a model archive
// once and copies it for each pass, so that a pass does not meet the cells stored by the one
// before. The path of the copy travels through the global core::PercorsoDatabase, which must be
// set before the catalogue or the structure is read.
constexpr Colore Rosso = 0x0000FF;

void Dipingi(benchmark::State& state)
{
    GrigliaSpiaggia g(200, 200);
    for (auto _ : state) {
        // Both corners belong to the rectangle: 0 to 199 each way covers the 200 rows and columns.
        DipingiRettangolo(g, {0, 0}, {199, 199}, Rosso);
        benchmark::DoNotOptimize(g(199, 199));
    }
}
BENCHMARK(Dipingi)->Unit(benchmark::kMillisecond);

void NumeraRiga(benchmark::State& state)
{
    GrigliaSpiaggia g(200, 200);
    const Pennello p{QStringLiteral("Ombrellone"), QStringLiteral("01"), Rosso};
    for (auto _ : state) {
        state.PauseTiming();
        // The grid is set up again with the clock stopped, so only the numbering is measured.
        g.Dimensiona(200, 200);
        state.ResumeTiming();
        for (int c = 0; c < 200; ++c) {
            // Start and end are the same cell, a release without a drag; the cell is then numbered
            // with the same brush.
            RilascioSuGriglia(g, Modo::Articoli, p, {100, c}, {100, c});
            NumeraCella(g, {100, c}, p);
        }
    }
}
BENCHMARK(NumeraRiga)->Unit(benchmark::kMillisecond);

// Saves a fully numbered 200 x 200 grid; `ancora` saves it once more over the
// 40,000 stored cells with one cell changed.
void SalvaGriglia(benchmark::State& state, bool ancora)
{
    QTemporaryDir dir;
    const QString modello = dir.filePath(QStringLiteral("modello.mdb"));
    {
        // The inner block ends the life of d, so the model is no longer open here when it is
        // copied below.
        db::Database d = db::Database::Create(modello);
        for (const char* nome : {"Configurazioni", "TabellaStrutturaSpiaggia", "TabellaTipologieArticoliSpiaggia",
                                 "TabellaSettoriSpiaggia"}) {
            const db::TableDef def = archive::ComeTableDef(*archive::TrovaTabella(QString::fromLatin1(nome)));
            // CreateTable wants one field to begin with, so the first goes here and the loop adds
            // the others from index 1.
            d.CreateTable(def.name, def.fields.front());
            for (size_t i = 1; i < def.fields.size(); ++i)
                d.AppendField(def.name, def.fields[i]);
            // Indexes come after the fields, since they refer to them by name.
            for (const auto& x : def.indexes)
                d.AppendIndex(def.name, x);
        }
        // 255 is 0x0000FF, the same value as Rosso, so the catalogue colour agrees with the cells
        // of the grid.
        d.Execute(QStringLiteral("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Colore) "
                                 "VALUES ('01', 'Ombrellone', 255)"));
    }
    GrigliaSpiaggia g(200, 200);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 200; ++c)
            g(r, c) = {QString::number(r * 200 + c + 1), Rosso};
    // Counts the passes to give each its own file: a1.mdb, a2.mdb and so on.
    int giro = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core::PercorsoDatabase = dir.filePath(QStringLiteral("a%1.mdb").arg(++giro));
        QFile::copy(modello, core::PercorsoDatabase);
        if (ancora) {
            // This first save starts from an empty imprint and no stored cells, and runs while the
            // clock is stopped.
            ImprontaStruttura nessuna;
            SalvaStruttura(PreparaSalvataggio(g, Modo::Articoli, {}, LeggiColoriCatalogo()), Modo::Articoli, QString(),
                           nessuna);
        }
        GrigliaSpiaggia h = g;
        // Changes the first cell from 1 to x in a copy, so g keeps its numbers for the next pass.
        h(0, 0).numero = QStringLiteral("x");
        state.ResumeTiming();
        ImprontaStruttura impronta;
        // The measured save includes reading what is stored and working out the plan.
        // LeggiStruttura is handed the cells of the imprint here, before SalvaStruttura receives
        // the whole imprint.
        const PianoSalvataggio piano =
            PreparaSalvataggio(h, Modo::Articoli, LeggiStruttura(Modo::Articoli, impronta.celle), LeggiColoriCatalogo());
        if (!SalvaStruttura(piano, Modo::Articoli, QString(), impronta).registrato)
            state.SkipWithError("save refused");
    }
}
void Salva(benchmark::State& state) { SalvaGriglia(state, false); }
void SalvaDiNuovo(benchmark::State& state) { SalvaGriglia(state, true); }
BENCHMARK(Salva)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SalvaDiNuovo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
