// Search as you type on an archive of 20,000 customers: the query alone, and
// a whole keystroke in the surname box of the quick-entry block (query, the
// list and the index list refilled).
#include "ArchivioBench.h"
#include "BancoCliente.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "customers/BloccoCliente.h"
#include "customers/ProposteClienti.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int NumeroClienti = 20000;

const char* const kCognomi[] = {"Rossi",   "Russo",   "Ferrari", "Esposito", "Bianchi", "Romano",  "Colombo",
                                "Ricci",   "Marino",  "Greco",   "Bruno",    "Gallo",   "Conti",   "De Luca",
                                "Mancini", "Costa",   "Giordano", "Rizzo",   "Lombardi", "Moretti", "D'Angelo",
                                "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso",  "Ferrara"};
const char* const kNomi[] = {"Mario", "Luca", "Giulia", "Anna", "Marco", "Sara", "Paolo", "Laura", "Andrea", "Chiara"};

// Handed to NuovoArchivioBench and deleted at the end of main, once the last benchmark has read
// the archive.
QTemporaryDir* cartella = nullptr;

void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    // The fixed seed repeats the same draws on each run, so that two runs are timed on the same
    // customers.
    QRandomGenerator caso(42);
    // One transaction holds all the inserts; without it each of the 20,000 would be committed on
    // its own, and the preparation would take far longer.
    d.BeginTrans();
    for (int i = 1; i <= NumeroClienti; ++i) {
        // When i is a multiple of 3 a number from 0 to 499 follows the surname, as in "Rossi 417";
        // the other cards keep it bare, so many share the same one.
        const QString cognome = QString::fromUtf8(kCognomi[caso.bounded(int(std::size(kCognomi)))])
                                + (i % 3 ? QString() : QStringLiteral(" %1").arg(caso.bounded(500)));
        const QString nome = QString::fromUtf8(kNomi[caso.bounded(int(std::size(kNomi)))]);
        d.Execute(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica, RagSociale, Cognome, Nome)"
                                 " VALUES (?, ?, ?, ?)"),
                  {QString::number(i), cognome + QLatin1Char(' ') + nome + QStringLiteral(" %1").arg(i), cognome, nome});
    }
    d.CommitTrans();
    d.Close();
}

// BM_ProposteCognome takes these by index from 0 to 7, BM_TastoCognome only from 1 to 5: a change
// here must keep "R" to "Rossi" in those places and the end of DenseRange on the last index. No
// surname above begins with "Zz".
const QString kTesti[] = {QString(), QStringLiteral("R"), QStringLiteral("Ro"), QStringLiteral("Ros"),
                          QStringLiteral("Ross"), QStringLiteral("Rossi"), QStringLiteral("D'A"), QStringLiteral("Zz")};

void BM_ProposteCognome(benchmark::State& state)
{
    const QString testo = kTesti[state.range(0)];
    for (auto _ : state) {
        const customers::Proposte p =
            customers::CercaProposte(customers::CampoRicerca::Cognome, customers::VoceNome::NomeCognome, testo);
        benchmark::DoNotOptimize(p.voci.size());
    }
    state.SetLabel(testo.isEmpty() ? std::string("(vuoto)") : testo.toStdString());
}
BENCHMARK(BM_ProposteCognome)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);


void BM_TastoCognome(benchmark::State& state)
{
    // The window is built and shown once, outside the timed loop, so that only the change of text
    // is measured.
    F_Banco f;
    f.Show();
    ui::ComboBox* cognome = f.blocco->Cognome();
    int i = 0;
    for (auto _ : state) {
        // One keystroke: the text grows by a letter (or starts again).
        const QString testo = kTesti[1 + (i++ % 5)];
        cognome->SetText(testo);
        benchmark::DoNotOptimize(cognome->ListCount());
    }
}
BENCHMARK(BM_TastoCognome)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, since that is when Qt picks its platform; a value given
    // from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreparaArchivio();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleting the QTemporaryDir removes the folder from disk, so it comes after the benchmarks.
    delete cartella;
    return 0;
}
