// The document window's costs that need no window: the article picker's search
// over a price list of 5,000 rows, and a three-page invoice printed to PDF.
#include "ArchivioBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/ArticoliListino.h"
#include "documents/window/LatoEditing.h"
#include "documents/window/Stampe.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace documents::window;

namespace {

// Times article searches, the printing of an invoice to PDF and keystrokes in a document grid, all
// in one process. main hands PreparaArchivio to the shared runner, and the searches and the print
// count on what it sets up. This pointer is the state they share: the archive is made with it, and
// BM_FatturaPdf dereferences it, so it must be set before that benchmark runs. The keystroke
// benchmark builds its own 100 rows in the window instead.
QTemporaryDir* cartella = nullptr;

void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    const char* tipi[] = {"Articolo", "Attrezzatura", "Pacchetto"};
    const char* nomi[] = {"Lettino", "Ombrellone", "Sdraio", "Cabina", "Telo", "Pedalò", "Canoa", "Regista"};
    // One transaction holds all 5,151 inserts: 5,000 articles, one header and 150 rows.
    d.BeginTrans();
    for (int i = 0; i < 5000; ++i) {
        const int anno = 2020 + i % 5;
        // Type, name and year cycle separately: i = 7 gives an "Attrezzatura" called "Regista 7",
        // priced 12 and valid from 1 May to 30 September 2022. The names are read as UTF-8 because
        // of "Pedalò".
        d.Execute(QStringLiteral("INSERT INTO TabellaListinoSpiaggia (Listino, Tipo, Descrizione, Prezzo, Iva, Dal, Al) "
                                 "VALUES ('1', ?, ?, ?, 22, ?, ?)"),
                  {QString::fromLatin1(tipi[i % 3]), QString::fromUtf8(nomi[i % 8]) + QStringLiteral(" %1").arg(i),
                   5.0 + i % 40, QDate(anno, 5, 1), QDate(anno, 9, 30)});
    }
    // A document of 150 rows: three pages.
    d.Execute(QStringLiteral("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, imponibile, totale) "
                             "VALUES ('Fattura', ?, 1, 'Rossi Mario', 1000, 1220)"),
              {QDate(2024, 6, 5)});
    // Type, date and number repeat the header's values, which tie these rows to it.
    for (int r = 1; r <= 150; ++r)
        d.Execute(QStringLiteral("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, Prezzo, Iva, "
                                 "Totale) VALUES ('Fattura', ?, 1, ?, ?, 1, 10, 22, 10)"),
                  {QDate(2024, 6, 5), r, QStringLiteral("Riga numero %1 del documento").arg(r)});
    d.CommitTrans();
    d.Close();
    SilenziaErroriBench();
}

void BM_RicercaArticolo(benchmark::State& state)
{
    const char* testi[] = {"", "L", "Le", "Lett", "Ombrellone 1"};
    // 1 July 2022 falls within the validity of the rows with i % 5 == 2 only, 1,000 of the 5,000.
    RicercaArticolo r{.testo = QString::fromLatin1(testi[state.range(0)]), .campo = QStringLiteral("Descrizione"),
                      .dataDoc = QDate(2022, 7, 1)};
    size_t righe = 0;
    for (auto _ : state)
        righe = CercaArticoli(r).size();
    state.counters["righe"] = double(righe);
}
// The arguments index testi, so the range must grow or shrink with that array; 5 would read past
// its end.
BENCHMARK(BM_RicercaArticolo)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_FatturaPdf(benchmark::State& state)
{
    RiepilogoAliquote riepilogo;
    // The rate's position selects its amounts: 22 stands at index 1, so imponibile[1] and iva[1]
    // belong to it, and 22% of 1.000,00 is 220,00.
    riepilogo.aliquote = {0, 22, 10, 4, 0, 0, 0, 0, 0};
    riepilogo.imponibile[1] = QStringLiteral("1.000,00");
    riepilogo.iva[1] = QStringLiteral("220,00");
    const QString pdf = cartella->filePath(QStringLiteral("fattura.pdf"));
    int pagine = 0;
    for (auto _ : state) {
        // A new control for each iteration puts the report's preparation inside the measured time.
        report::ReportControl rep;
        // Type, date and number must match the header stored by PreparaArchivio; 05/06/2024 is 5
        // June.
        PreparaModuloPreimpostato(rep, {QStringLiteral("Fattura"), QStringLiteral("05/06/2024"), QStringLiteral("1")},
                                  riepilogo, ModelloPreimpostato({}, true));
        rep.setDestination(report::Destination::File);
        rep.setPrintFileName(pdf);
        // A failure reaches the benchmark through run()'s result and lastErrorText().
        rep.setShowErrors(false);
        if (!rep.run())
            state.SkipWithError(rep.lastErrorText().toStdString().c_str());
        pagine = rep.lastResult().pages;
    }
    state.counters["pagine"] = pagine;
}
BENCHMARK(BM_FatturaPdf)->Unit(benchmark::kMillisecond);

// One keystroke in the quantity cell of a 100-row document: the key press,
// its release and the recomputation of every row and of the totals.
void BM_TastoInCella(benchmark::State& state)
{
    core::AliquoteIva = {0, 22, 10, 4, 0, 0, 0, 0, 0};
    auto& f = ui::Forms::get<documents::DocumentoNew_E>();
    f.Show();
    documents::window::LatoEditing& e = f.Editing();
    ui::FlexGrid* g = f.RigheFatt;
    for (int r = 0; r < 100; ++r) {
        e.AggiungiRiga_Click();
        // The cells go to the grid's current row, so this relies on AggiungiRiga_Click leaving the
        // new row current.
        g->SetTextMatrix(g->Row(), documents::col::Descrizione, QStringLiteral("Riga %1").arg(r));
        g->SetTextMatrix(g->Row(), documents::col::Qta, QStringLiteral("2"));
        g->SetTextMatrix(g->Row(), documents::col::PrezzoIvaInclusa, QStringLiteral("12,20"));
        g->SetTextMatrix(g->Row(), documents::col::Iva, QStringLiteral("22"));
    }
    e.RigheFatt_GotFocus();
    g->SetRow(50);
    g->SetCol(documents::col::Qta);
    for (auto _ : state) {
        int tasto = '3';
        e.RigheFatt_KeyPress(tasto);
        int codice = '3';
        e.RigheFatt_KeyUp(codice, 0);
        // The backspace follows the digit so that the cell isn't sent an ever longer run of digits
        // as iterations go on.
        int indietro = ui::vbKeyBack;
        e.RigheFatt_KeyPress(indietro);
        codice = ui::vbKeyBack;
        e.RigheFatt_KeyUp(codice, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2);  // two keystrokes per iteration
    // Cleared before Unload so that the window closes with its document marked as unchanged.
    f.DocumentoModificato = false;
    f.Unload();
}
BENCHMARK(BM_TastoInCella)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return EseguiBenchFinestre(argc, argv, PreparaArchivio, cartella); }
