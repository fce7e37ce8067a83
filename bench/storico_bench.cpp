// The booking history and the planning on a large archive: the history's
// query, totals and grid fill over 10,000 booked places (each view), and the
// planning grid of 200 places over 120 days built, painted with its 1,200
// booked places and drawn on screen.
#include "ArchivioBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "reports/history/F_Planning.h"
#include "reports/history/F_StoricoPrenotazioni.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace reports::history;

namespace {

constexpr int Prenotazioni = 5000;  // two booked places each
constexpr int PostiPlanning = 200;
constexpr int GiorniPlanning = 120;
constexpr int TurniPerPosto = 6;    // booked places per place in the planning period

QTemporaryDir* cartella = nullptr;

void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    QRandomGenerator caso(11);
    d.BeginTrans();
    d.Execute(QStringLiteral("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo)"
                             " VALUES ('OMB', 'Ombrellone', 'Prenotabile'), ('CAB', 'Cabina', 'Prenotabile')"));
    for (int n = 1; n <= PostiPlanning; ++n)
        d.Execute(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero) VALUES ('OMB', ?)"),
                  {QString::number(n)});
    const char* const nomi[] = {"Rossi", "Bianchi", "Verdi", "Neri", "Gialli", "Russo", "Ferrari", "Esposito"};
    for (int i = 1; i <= Prenotazioni; ++i) {
        const QDate data = QDate(2025, 1, 1).addDays(caso.bounded(200));
        d.Execute(QStringLiteral("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione,"
                                 " AnnoDiRiferimento, Stato, Saldato, Totale, TotaleAcconto,"
                                 " RagSocialeClienteIntestatario, CellulareClienteIntestatario)"
                                 " VALUES (?, ?, 2025, 'Aperto', ?, ?, ?, ?, '333 1234567')"),
                  {i, data, i % 3 == 0 ? 1 : 0, 100.0 + caso.bounded(900), i % 4 == 0 ? 50.0 : 0.0,
                   QStringLiteral("%1 %2").arg(QString::fromLatin1(nomi[i % 8])).arg(i % 500)});
        for (int k = 0; k < 2; ++k) {
            const QDate dal = QDate(2025, 6, 1).addDays(caso.bounded(100));
            d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo,"
                                     " CodiceArticolo, Descrizione, Numero, Dal, Al, Stato, Qta)"
                                     " VALUES (?, 'PrenotazioneArticolo', 'CAB', 'Cabina', ?, ?, ?, 'Aperto', 1)"),
                      {i, QString::number(1 + caso.bounded(300)), dal, dal.addDays(caso.bounded(20))});
        }
    }
    // The planning's places: each booked in turns over the period.
    for (int n = 1; n <= PostiPlanning; ++n) {
        QDate dal(2025, 6, 1);
        for (int t = 0; t < TurniPerPosto; ++t) {
            const QDate al = dal.addDays(caso.bounded(18));
            d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo,"
                                     " CodiceArticolo, Descrizione, Numero, Dal, Al, Stato, Qta)"
                                     " VALUES (?, 'PrenotazioneArticolo', 'OMB', 'Ombrellone', ?, ?, ?, 'Aperto', 1)"),
                      {Prenotazioni + n, QString::number(n), dal, al});
            dal = al.addDays(1 + caso.bounded(3));
        }
    }
    d.CommitTrans();
    d.Close();
}

// One refresh of the history: both queries of the totals, the view's query
// and the grid filled, shaded and grouped.
void BM_StoricoAggiorna(benchmark::State& state)
{
    auto& f = ui::Forms::get<F_StoricoPrenotazioni>();
    f.Show();
    if (state.range(0))
        f.VisualizzaArticoli->SetValue(true);
    else
        f.VisualizzaPrenotazioni->SetValue(true);
    for (auto _ : state)
        f.AggiornaGriglia_Click();
    state.counters["righe"] = f.GrigliaSpiaggia->Rows() - 1;
    ui::Forms::Unload<F_StoricoPrenotazioni>();
}
BENCHMARK(BM_StoricoAggiorna)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One refresh of the planning and its drawing on screen.
void BM_PlanningAggiornaEDipingi(benchmark::State& state)
{
    auto& f = ui::Forms::get<F_Planning>();
    f.Show();
    f.Articolo->SetListIndex(1);  // "Ombrellone"
    f.Dal->SetValue(QDate(2025, 6, 1));
    f.Al->SetValue(QDate(2025, 6, 1).addDays(GiorniPlanning - 1));
    for (auto _ : state) {
        f.Aggiorna_Click();
        f.Griglia->viewport()->repaint();
    }
    state.counters["righe"] = f.Griglia->Rows() - 3;
    state.counters["colonne"] = f.Griglia->Cols() - 1;
    ui::Forms::Unload<F_Planning>();
}
BENCHMARK(BM_PlanningAggiornaEDipingi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedDialogs silenzio([](const QString&) {});
    ui::FixedClock orologio(QDate(2025, 7, 2));  // the archive's season is this year's
    core::UtenteAmministratore = true;
    core::AccessoCompleto = true;
    PreparaArchivio();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ui::Forms::UnloadAll();
    benchmark::Shutdown();
    delete cartella;
    return 0;
}
