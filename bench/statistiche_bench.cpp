// The statistics on a large archive: the booking statistics over five seasons
// of 3,000 bookings each (five year slots, takings and place-days, the rows
// read once for the recompute), and the document statistics over 50,000
// documents in each of the three groupings, as the reading functions and as
// the window's refresh with its grid.
#include "ArchivioBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Controls.h"
#include "reports/statistics/StatisticheDocumenti.h"
#include "reports/statistics/StatistichePrenotazioni.h"
#include "reports/statistics/StatisticheVendita.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace reports::statistics;

namespace {

constexpr int PrimoAnno = 2021;
constexpr int Stagioni = 5;
constexpr int PrenotazioniPerStagione = 3000;
constexpr int Documenti = 50000;

QTemporaryDir* cartella = nullptr;

void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    QRandomGenerator caso(7);
    d.BeginTrans();
    int indice = 0;
    for (int anno = PrimoAnno; anno < PrimoAnno + Stagioni; ++anno) {
        for (int i = 0; i < PrenotazioniPerStagione; ++i) {
            ++indice;
            const QDate dal = QDate(anno, 5, 15).addDays(caso.bounded(120));
            const QDate al = dal.addDays(caso.bounded(40));
            d.Execute(QStringLiteral("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione,"
                                     " SaldatoInData, Totale) VALUES (?, ?, ?, ?)"),
                      {i + 1, dal.addDays(-10), al, 50.0 + caso.bounded(500)});
            d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo,"
                                     " CodiceArticolo, Dal, Al, Qta) VALUES (?, 'PrenotazioneArticolo', 'OMB', ?, ?, 1)"),
                      {indice, dal, al});
            d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo,"
                                     " TipoAttrezzatura, CodiceArticolo, Dal, Al, Qta)"
                                     " VALUES (?, 'Attrezzature', 'Attrezzatura', 'LET', ?, ?, 2)"),
                      {indice, dal, al});
        }
    }
    const char* const tipi[] = {"Fattura", "Ricevuta", "Ricevuta Fiscale", "Bolla"};
    const char* const descrizioni[] = {"Ombrellone", "Lettino", "Sdraio", "Cabina", "Bar", "Parcheggio"};
    for (int n = 1; n <= Documenti; ++n) {
        const QString tipo = QString::fromLatin1(tipi[n % 4]);
        const QDate data = QDate(2021, 1, 1).addDays(caso.bounded(1800));
        // Amounts differ from one document to the next; one in ten has a discount.
        const double imponibile = 20 + caso.bounded(50000) / 100.0;
        d.Execute(QStringLiteral("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, imponibile, totale,"
                                 " ScontoVal, ScontoMerceVal) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                  {tipo, data, n, QStringLiteral("Cliente %1").arg(n % 700), imponibile,
                   std::round(imponibile * 122) / 100, n % 10 ? 0.0 : 5.0});
        for (int r = 0; r < 2; ++r)
            d.Execute(QStringLiteral("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, Descrizione, Qta, Prezzo, Iva, Totale)"
                                     " VALUES (?, ?, ?, ?, 1, 50, ?, 50)"),
                      {tipo, data, n, QString::fromLatin1(descrizioni[(n + r) % 6]), r ? 10.0 : 22.0});
    }
    d.CommitTrans();
    d.Close();
    SilenziaErroriBench();
}

// One recompute: the rows read once, then 12 months by 5 slots.
void BM_StatistichePrenotazioni(benchmark::State& state)
{
    CriteriStatistica c;
    c.tipoStatistiche = state.range(0) ? StatisticaArticoliAffittati : StatisticaIncassi;
    c.incassiInBaseA = InBaseADataPrenotazione;
    c.articoli = true;
    for (auto _ : state) {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        const DatiStatistica dati = LeggiDatiStatistica(d, c, PrimoAnno, PrimoAnno + Stagioni - 1);
        double somma = 0;
        for (int mese = 1; mese <= 12; ++mese)
            for (int anno = PrimoAnno; anno < PrimoAnno + Stagioni; ++anno)
                somma += ValoreMese(dati, mese, anno);
        benchmark::DoNotOptimize(somma);
    }
    state.SetLabel(state.range(0) ? "giorni posto" : "incassi");
}
BENCHMARK(BM_StatistichePrenotazioni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One refresh of a grouping: what the window reads for it (the totals, then
// the list, the sums, both row groupings in one pass, or the VAT grouping).
void BM_StatisticheDocumenti(benchmark::State& state)
{
    FiltroDocumenti f;
    for (auto _ : state) {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        const TotaliDocumenti t = LeggiTotaliDocumenti(d, f);
        benchmark::DoNotOptimize(t.totaleNetto);
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(LeggiListaDocumenti(d, f, false, false).size());
            break;
        case 1:
            benchmark::DoNotOptimize(LeggiListaDocumenti(d, f, true, true).size());
            break;
        case 2:
            benchmark::DoNotOptimize(LeggiRigheRaggruppate(d, f).perArticolo.size());
            break;
        default:
            benchmark::DoNotOptimize(LeggiPerIva(d, f).celle.size());
            break;
        }
    }
    static const char* const nomi[] = {"lista", "totali per cliente", "per articolo", "per iva"};
    state.SetLabel(nomi[state.range(0)]);
}
BENCHMARK(BM_StatisticheDocumenti)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The window's refresh in each grouping, every type marked: the queries its
// grouping runs, the grid filled and the totals boxes written.
void BM_FinestraStatisticheDocumenti(benchmark::State& state)
{
    core::AccessoCompleto = true;
    core::ApriConnessioneArchivio();  // held while the main window is open
    auto& w = ui::Forms::get<StatisticheVendita>();
    w.Show();
    w.TuttiDoc->Click();
    ui::OptionButton* scelta[] = {w.RaggruppaFatture, w.RaggruppaArticoli, w.RaggruppaPerIva};
    scelta[state.range(0)]->SetValue(true);
    for (auto _ : state)
        w.Aggiorna_Click();
    state.counters["righe"] = w.TestateFatt->Rows() - 1;
    state.SetLabel(w.TotaleTotNetto->Text().toStdString());
    w.Unload();
    core::ChiudiConnessioneArchivio();
}
BENCHMARK(BM_FinestraStatisticheDocumenti)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return EseguiBenchFinestre(argc, argv, PreparaArchivio, cartella); }
