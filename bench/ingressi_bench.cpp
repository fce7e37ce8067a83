// Daily entries on an archive holding a season of 20,000 entries with their
// cash-book movements and receipts (every fourth entry receipted, as many
// booking receipts beside them): saving one entry with its movement, the list of the
// season (and of one day) with its totals, and the window's rebuild of the
// list from the period fields.
#include "ArchivioBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "entries/ElencoIngressi.h"
#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int NumeroIngressi = 20000;
const QDate InizioStagione(2025, 6, 1);
const QDate FineStagione(2025, 9, 30);

// The pointer goes to NuovoArchivioBench in PreparaArchivio and is deleted by hand at the end of
// main. QTemporaryDir removes its folder when destroyed, so the delete has to come after the last
// use of the archive.
QTemporaryDir* cartella = nullptr;

void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    // The fixed seed makes each run draw the same prices, quantities, hours and descriptions, so
    // timings of two runs compare the same data.
    QRandomGenerator caso(7);
    // The + 1 counts both end days: daysTo gives 121 from 1 June to 30 September, so giorni is
    // 122.
    const int giorni = static_cast<int>(InizioStagione.daysTo(FineStagione)) + 1;
    const char* const tipi[] = {"Adulto", "Bambino", "Ridotto", "Serale"};
    // One transaction covers about 60,000 inserts: 20,000 entries, 20,000 movements and 20,000
    // receipt rows.
    d.BeginTrans();
    for (int i = 1; i <= NumeroIngressi; ++i) {
        // Integer division spreads the entries evenly and in date order, about 164 a day. Entry 1
        // gets offset 0 (1 June); entry 20,000 gets 19999 * 122 / 20000 = 121, which is 30
        // September, so no date leaves the season.
        const QDate data = InizioStagione.addDays((i - 1) * giorni / NumeroIngressi);
        const double prezzo = 4 + caso.bounded(8);
        const int quantita = 1 + caso.bounded(4);
        // The hour falls between 8 and 17, and only every fifth entry carries a customer name; the
        // others pass a null string.
        d.Execute(QStringLiteral("INSERT INTO TabellaIngressi (NumeroIngresso, IndiceCliente, Data, Ora, Descrizione,"
                                 " Prezzo, Quantita, Totale, RagSociale) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                  {i, data, QTime(8 + caso.bounded(10), caso.bounded(60)),
                   QString::fromLatin1(tipi[caso.bounded(4)]), prezzo, quantita, prezzo * quantita,
                   i % 5 ? QString() : QStringLiteral("Cliente %1").arg(i)});
        // The movement is tied to its entry by the shared number i and takes in the same amount,
        // so list totals and cash book agree.
        d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato,"
                                 " Tipo, Data, Descrizione, Ingressi, Uscite) VALUES (?, 'Ingresso', 'Ingresso', ?,"
                                 " 'Ingresso', ?, 0)"),
                  {i, data, prezzo * quantita});
        // A receipted entry gets four rows: for each of the two types, riga 0 is the total and
        // riga 1 the detail line. Both types use the same number i; only the entry receipts carry
        // AnnoIngresso, while the booking receipts leave it null. A query that matched on the
        // number alone would pick up both.
        if (i % 4 == 0)
            for (const char* tipo : {"Ingresso", "PrenotazioneSpiaggia"})
                for (int riga = 0; riga < 2; ++riga)
                    d.Execute(QStringLiteral("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata,"
                                             " IndiceScontrinoAssociato, DataScontrino, Tipo, NumeroRiga, Descrizione,"
                                             " ImportoScontrino, TipoScontrino, AnnoIngresso)"
                                             " VALUES (?, 0, ?, ?, ?, 'Ingresso', ?, ?, ?)"),
                              {i, data, riga ? QStringLiteral("RIGA SCONTRINO") : QStringLiteral("TOTALE SCONTRINO"),
                               riga, prezzo * quantita, QString::fromLatin1(tipo),
                               QByteArray(tipo) == "Ingresso" ? QVariant(data.year()) : QVariant()});
    }
    d.CommitTrans();
    d.Close();
}

void BM_RegistraIngresso(benchmark::State& state)
{
    // Numbering starts just past the seeded entries, so the first save of a call uses 20001. The
    // saved entries stay in the archive with the last day of the season as their date, so the
    // season benchmarks that run afterwards read them too.
    int numero = NumeroIngressi;
    for (auto _ : state) {
        entries::DatiIngresso e;
        e.numeroIngresso = ++numero;
        e.data = FineStagione;
        e.ora = QTime(10, 5);
        e.descrizione = QStringLiteral("Adulto");
        e.prezzo = 8;
        e.quantita = 2;
        e.totale = 16;
        const entries::Registrazione r = entries::RegistraIngresso(e, QStringLiteral("30/09/2025"), false);
        benchmark::DoNotOptimize(r.ingresso.indice);
    }
}
BENCHMARK(BM_RegistraIngresso)->Unit(benchmark::kMillisecond);

// The number a new entry of the season is proposed: its entries and receipts of the year.
void BM_ProponiNumero(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(entries::ProponiNumeroIngresso(FineStagione));
}
BENCHMARK(BM_ProponiNumero)->Unit(benchmark::kMillisecond);

void BM_ElencoStagione(benchmark::State& state)
{
    for (auto _ : state) {
        const entries::ElencoIngressi e = entries::LeggiElencoIngressi(InizioStagione, FineStagione);
        benchmark::DoNotOptimize(e.Righe());
    }
}
BENCHMARK(BM_ElencoStagione)->Unit(benchmark::kMillisecond);

void BM_ElencoGiorno(benchmark::State& state)
{
    for (auto _ : state) {
        // Equal bounds ask for a single day. 15 August is offset 75 of the season and holds 164
        // seeded entries, numbers 12297 to 12460.
        const entries::ElencoIngressi e = entries::LeggiElencoIngressi(QDate(2025, 8, 15), QDate(2025, 8, 15));
        benchmark::DoNotOptimize(e.Righe());
    }
}
BENCHMARK(BM_ElencoGiorno)->Unit(benchmark::kMillisecond);

// The window's rebuild of the season's list: query, grid, deletion cells, summary.
void BM_AggiornaGrigliaStagione(benchmark::State& state)
{
    entries::F_Ingressi& f = ui::Forms::get<entries::F_Ingressi>();
    // The window takes its period from these text fields, so they repeat InizioStagione and
    // FineStagione by hand and must change with them. They are filled once, outside the timed
    // loop.
    f.DaData->SetText(QStringLiteral("01/06/2025"));
    f.AData->SetText(QStringLiteral("30/09/2025"));
    for (auto _ : state) {
        f.AggiornaGriglia_Click();
        benchmark::DoNotOptimize(f.Griglia->Rows());
    }
    state.SetLabel(std::to_string(f.Griglia->Rows() - 1) + " righe");
}
BENCHMARK(BM_AggiornaGrigliaStagione)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is built, so the variable must be set before
    // that. A value already in the environment wins, which lets the benchmark run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::UtenteAmministratore = true;
    // The archive has to be filled before the shared connection below is opened on it.
    PreparaArchivio();
    // The read-only connection the main window holds while the program runs.
    core::ApriConnessioneArchivio();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Teardown runs backwards: windows go while the connection and the QApplication still exist,
    // then the connection closes, and only then is the folder with the archive removed.
    ui::Forms::UnloadAll();
    core::ChiudiConnessioneArchivio();
    delete cartella;
    return 0;
}
