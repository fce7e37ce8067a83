// The booking rows: the price of one row of 120 days on a price list of
// 2,000 rows, the totals of a booking of 60 rows, and a keystroke in the
// holder's surname on 20,000 customer cards.
#include "ArchivioBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/rows/ParteRighe.h"
#include "booking/rows/PrezzoRiga.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "customers/BloccoCliente.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Handed to NuovoArchivioBench; main deletes it after the benchmarks, and the folder goes with it.
QTemporaryDir* cartella = nullptr;

const char* const kCognomi[] = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci",
                                "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "D'Angelo", "Caruso"};
const char* const kNomi[] = {"Mario", "Luca", "Giulia", "Anna", "Marco", "Sara", "Paolo", "Laura"};

// 2,000 price rows: 50 items x 2 lists x 2 sectors x 10 rows (five periods
// of the summer with 1- and 7-day prices); 20,000 cards.
void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    d.BeginTrans();
    // The five periods last 30 days each, both ends included, and follow one another without gap
    // or overlap: 1 to 30 May, 31 May to 29 June, and so on until 27 September.
    const QDate inizio(2026, 5, 1);
    // Giorni is written with two digits, "01" or "07". The price is 10 a day plus the period's
    // index, so it tells which row was used: in the third period (index 2) one day costs 12 and
    // seven days 72.
    for (int articolo = 0; articolo < 50; ++articolo)
        for (int listino = 1; listino <= 2; ++listino)
            for (const char* settore : {"Prima fila", "Seconda fila"})
                for (int periodo = 0; periodo < 5; ++periodo)
                    for (int giorni : {1, 7})
                        d.Execute(QStringLiteral("INSERT INTO TabellaListinoSpiaggia (Listino, Codice, Tipo, Settore, "
                                                 "Dal, Al, Giorni, Prezzo) VALUES (?, ?, 'Articolo', ?, ?, ?, ?, ?)"),
                                  {QString::number(listino), QStringLiteral("A%1").arg(articolo),
                                   QString::fromUtf8(settore), inizio.addDays(30 * periodo),
                                   inizio.addDays(30 * periodo + 29), QStringLiteral("%1").arg(giorni, 2, 10, QLatin1Char('0')),
                                   10.0 * giorni + periodo});
    // The same seed on each run gives the same draws, and so comparable timings.
    QRandomGenerator caso(42);
    for (int i = 1; i <= 20000; ++i) {
        const QString cognome = QString::fromUtf8(kCognomi[caso.bounded(int(std::size(kCognomi)))])
                                + (i % 3 ? QString() : QStringLiteral(" %1").arg(caso.bounded(500)));
        const QString nome = QString::fromUtf8(kNomi[caso.bounded(int(std::size(kNomi)))]);
        // RagSociale carries no number of its own here, so several cards can have the same name;
        // CodiceAnagrafica tells them apart.
        d.Execute(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica, RagSociale, Cognome, Nome)"
                                 " VALUES (?, ?, ?, ?)"),
                  {QString::number(i), cognome + QLatin1Char(' ') + nome, cognome, nome});
    }
    d.CommitTrans();
    d.Close();
}

// The request matches the price rows made above: A17 is one of A0 to A49, and list 2 with "Seconda
// fila" has ten rows for it, five periods by two lengths.
void BM_PrezzoRiga120Giorni(benchmark::State& state)
{
    booking::rows::RichiestaPrezzo r;
    r.tipo = QStringLiteral("Articolo");
    r.codice = QStringLiteral("A17");
    r.listino = QStringLiteral("2");
    r.settore = QStringLiteral("Seconda fila");
    r.dal = QDate(2026, 5, 20);
    // With both ends counted, 119 days after 20 May makes 120 days, up to 16 September: the stay
    // touches all five periods of the price list.
    r.al = r.dal.addDays(119);
    // A fixed day before the stay, so that the request does not change with the date of the run.
    r.oggi = QDate(2026, 5, 10);
    for (auto _ : state) {
        const booking::rows::EsitoPrezzo e = booking::rows::PrezzoArticolo(r);
        benchmark::DoNotOptimize(e.prezzoUnitario);
    }
}
BENCHMARK(BM_PrezzoRiga120Giorni)->Unit(benchmark::kMillisecond);

// The totals of a booking of 60 rows on three places, as the window recomputes them.
void BM_Totali60Righe(benchmark::State& state)
{
    booking::F_PrenotazioneSpiaggia& f = ui::Forms::get<booking::F_PrenotazioneSpiaggia>();
    f.Show();
    std::vector<booking::RigaArticolo> righe(60);
    // The amounts go from 12,50 to 750,00 and add up to 22.875,00. The index runs 1, 2, 3 and
    // starts again, which gives each of the three places twenty rows.
    for (int i = 0; i < 60; ++i) {
        righe[i][booking::colonna::Avere] = core::FormattaImporto(12.5 * (i + 1));
        righe[i][booking::colonna::IndiceTab] = QString::number(1 + i % 3);
    }
    // The rows, the discount and the deposit are set once before the loop, so that each timed pass
    // does the same sum on the same data.
    f.Righe->ImpostaRigheGriglia(righe);
    f.Righe->DimensionaGriglia_Click();
    f.Abbuono->SetText(QStringLiteral("20,00"));
    f.TotaleAcconto->SetText(QStringLiteral("100,00"));
    for (auto _ : state) {
        f.Righe->CalcolaTotale_Click();
        benchmark::DoNotOptimize(f.Totale->Text().size());
    }
    // BM_TastoCognomeTitolare asks ui::Forms for the same window class, so this one is unloaded
    // with its 60 rows; f must not be used after this.
    ui::Forms::UnloadAll();
}
BENCHMARK(BM_Totali60Righe)->Unit(benchmark::kMicrosecond);

void BM_TastoCognomeTitolare(benchmark::State& state)
{
    // The booking window of a new booking, its holder's surname box.
    booking::F_PrenotazioneSpiaggia& f = ui::Forms::get<booking::F_PrenotazioneSpiaggia>();
    f.Show();
    ui::ComboBox* cognome = f.Righe->Blocco->Cognome();
    const QString testi[] = {QStringLiteral("R"), QStringLiteral("Ro"), QStringLiteral("Ros"), QStringLiteral("Ross"),
                             QStringLiteral("Rossi")};
    // i % 5 goes from "R" to "Rossi" and back to "R", so each text differs from the one before it.
    int i = 0;
    for (auto _ : state) {
        cognome->SetText(testi[i++ % 5]);
        benchmark::DoNotOptimize(cognome->ListCount());
    }
    ui::Forms::UnloadAll();
}
BENCHMARK(BM_TastoCognomeTitolare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this when QApplication is built, so it must be set first; a platform already chosen
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The benchmarks only read what is stored here, so the archive must be filled before they run,
    // and its making stays out of their times.
    PreparaArchivio();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete cartella;
    return 0;
}
