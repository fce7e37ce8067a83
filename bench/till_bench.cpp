// The fiscal register and the cash book: a 20-line receipt encoded and written
// to a simulated register on a pseudo-terminal (echo check off, so no pause of
// the protocol is in the figure), and the cash book's list, filter and totals
// over 50,000 movements.
#include "ArchivioBench.h"
#include "../tests/till/PeerSeriale.h"

#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"
#include "till/F_Incassi.h"
#include "till/Incassi.h"
#include "till/ProtocolloMisuratore.h"
#include "till/RigheScontrino.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Null until PreparaIncassi has run; main deletes it at the end.
QTemporaryDir* cartella = nullptr;

// Entries with the same index belong together: "21" goes with "1" and "10" with "2". The receipt
// lines below use just these two rates, so a new rate there needs a pair here.
till::ImpostazioniMF Impostazioni()
{
    till::ImpostazioniMF imp;
    imp.IvaRep[0] = QStringLiteral("21");
    imp.Rep[0] = QStringLiteral("1");
    imp.IvaRep[1] = QStringLiteral("10");
    imp.Rep[1] = QStringLiteral("2");
    return imp;
}

void BM_Scontrino20Righe(benchmark::State& state)
{
    // Lives outside the loop, so one simulated register serves all the passes and its start is not
    // timed. The transmission reaches it through the path put into opz.
    prova::PeerPty peer(prova::Registratore(prova::Eco::Corretta));
    const till::ImpostazioniMF imp = Impostazioni();
    till::OpzioniTrasmissione opz;
    opz.impostazioneDispositivo = peer.Percorso();
    for (auto _ : state) {
        // A new receipt at each pass; one kept outside the loop would grow to 40 lines, then 60.
        till::DatiInvio d;
        for (int i = 0; i < 20; ++i) {
            // Even lines take rate 21 and odd ones 10, ten each; the prices run from 12.5 to 31.5.
            till::VoceScontrino v{QStringLiteral("Ombrellone fila %1 posto %2").arg(i / 5).arg(i),
                                  QStringLiteral("1"), core::TestoNumero(12.5 + i), i % 2 ? QStringLiteral("10") : QStringLiteral("21"), {}};
            // AggiungiRiga is given the lines already on the receipt, and the line it returns is
            // appended here, so the lines have to be built in order.
            d.righe.push_back(till::AggiungiRiga(v, d.righe, imp).riga);
        }
        d.totaleContanti = QStringLiteral("500,00");
        d.totaleResto = QStringLiteral("10,00");
        // The result is a message: empty means the receipt went through, and other text becomes
        // the benchmark's error.
        const QString esito = till::TrasmettiScontrino(d, imp, opz);
        if (!esito.isEmpty())
            state.SkipWithError(esito.toStdString().c_str());
    }
}
BENCHMARK(BM_Scontrino20Righe)->Unit(benchmark::kMillisecond);

void PreparaIncassi()
{
    db::Database d = NuovoArchivioBench(cartella);
    d.BeginTrans();
    const QDate inizio(2026, 5, 1);
    // The order matters: the insert below takes i % 5 == 4, "Spese", as the outgoing type, with
    // 10.0 out. The other four get 25.5 in. Moving an entry means changing that test too.
    const char* tipi[] = {"Contanti", "Assegno", "Bancomat", "Ingresso", "Spese"};
    for (int i = 0; i < 50000; ++i)
        d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, "
                                 "Data, Descrizione, Uscite, Ingressi) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {i, i % 7 ? QStringLiteral("Acconto") : QStringLiteral("Manuale"), QString::fromLatin1(tipi[i % 5]),
                   inizio.addDays(i % 150).startOfDay(), QStringLiteral("Movimento %1").arg(i), i % 5 == 4 ? 10.0 : 0.0,
                   i % 5 == 4 ? 0.0 : 25.5});
    d.CommitTrans();
}

void BM_ElencoIncassi(benchmark::State& state)
{
    till::SelezioneIncassi sel;
    // Argument 0 leaves the selection as constructed. Argument 1 narrows it to the cash rows of
    // June. The dates repeat every 150 days and the types every 5 rows, so "Contanti" falls on six
    // June days, the 5th to the 30th, with 2,001 rows.
    if (state.range(0) == 1) {
        sel.Dal = QStringLiteral("01/06/2026");
        sel.Al = QStringLiteral("30/06/2026");
        sel.TipoRic = QStringLiteral("Contanti");
    }
    // Opened once before the loop, so the figure leaves out the opening.
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    for (auto _ : state) {
        const auto elenco = till::LeggiMovimenti(d, sel);
        const auto totali = till::CalcolaTotaliIncassi(d, sel);
        benchmark::DoNotOptimize(elenco.size());
        benchmark::DoNotOptimize(totali.TotaleIngressi);
    }
}
BENCHMARK(BM_ElencoIncassi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The window's refresh of the same two selections: list, grid, bold rows,
// totals and column layout, with the main window's read-only connection open
// as it is while the program runs.
void BM_AggiornaIncassi(benchmark::State& state)
{
    core::ApriConnessioneArchivio();
    till::F_Incassi& f = ui::Forms::get<till::F_Incassi>();
    f.Tutti->SetValue(true);
    // The same dates and type as in BM_ElencoIncassi, so the two figures can be compared: the
    // difference is the window's share.
    f.Dal->SetText(state.range(0) == 1 ? QStringLiteral("01/06/2026") : QString());
    f.Al->SetText(state.range(0) == 1 ? QStringLiteral("30/06/2026") : QString());
    f.TipoRic->SetText(state.range(0) == 1 ? QStringLiteral("Contanti") : QString());
    for (auto _ : state) {
        f.Aggiorna_Click();
        benchmark::DoNotOptimize(f.RigheArt->Rows());
    }
    // One row is taken off for the heading. The grid must be read before the windows are unloaded.
    state.SetLabel(std::to_string(f.RigheArt->Rows() - 1) + " righe");
    // The window goes first and the connection it worked beside is closed after it, the reverse of
    // the opening order.
    ui::Forms::UnloadAll();
    core::ChiudiConnessioneArchivio();
}
BENCHMARK(BM_AggiornaIncassi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses its platform plugin while it is being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreparaIncassi();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleting the QTemporaryDir removes the folder with the archive in it, so it comes after the
    // last benchmark.
    delete cartella;
    return 0;
}
