// The situation print of a 600-place beach over 30 days, through its window:
// every section and detail ticked, composed day by day with the progress bar,
// written into Stampa2 and printed to a PDF file; the composition alone, and
// the writing of its lines alone.
#include "ArchivioBench.h"
#include "StampaSituazioneBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "reports/situation/Composizione.h"
#include "reports/situation/F_StampaSituazione.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace reports::situation;

namespace {

// Null at start; PreparaArchivio has it filled through NuovoArchivioBench. The benchmarks that
// write a PDF dereference it for the path, so the archive must be prepared before they run.
QTemporaryDir* cartella = nullptr;
// Both ends count: 1 to 30 July are 30 days.
const QDate Dal(2026, 7, 1);
const QDate Al(2026, 7, 30);

void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    // The fixed seed gives the same draws at each run, so two runs measure the same archive. An
    // added or moved draw changes all the dates after it.
    QRandomGenerator caso(11);
    d.BeginTrans();
    d.Execute(QStringLiteral("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo) VALUES "
                             "('OMB', 'Ombrellone', 'Prenotabile'), ('CAB', 'Cabina', 'Prenotabile'),"
                             " ('PAS', 'Passerella', 'Non Prenotabile')"));
    // Maps a running number to a place: 0 to 499 become OMB 1 to 500, 500 to 599 become CAB 1 to
    // 100. So n = 499 is OMB 500 and n = 500 is CAB 1. The structure rows and the bookings both go
    // through it, which keeps their codes and numbers in agreement.
    const auto posto = [](int n) { return n < 500 ? std::pair{QStringLiteral("OMB"), n + 1} : std::pair{QStringLiteral("CAB"), n - 499}; };
    for (int n = 0; n < 600; ++n)
        d.Execute(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero) VALUES (?, ?)"),
                  {posto(n).first, QString::number(posto(n).second)});
    int prenotazione = 0;
    // Writes one booking of place n with its place movement, two equipment rows and one or two
    // customers. The counter serves both as the booking's number and as the index that ties the
    // other rows to it, so it goes up before the first insert.
    const auto prenota = [&](int n, const QDate& dal, const QDate& al) {
        ++prenotazione;
        d.Execute(QStringLiteral("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione, Stato)"
                                 " VALUES (?, ?, 'Aperto')"),
                  {prenotazione, QDate(2026, 5, 1)});
        const auto [codice, numero] = posto(n);
        const QString num = QString::number(numero);
        // The place movement is closed for bookings 7, 14, 21 and so on, and open for the rest;
        // the booking itself and its equipment stay open.
        d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo,"
                                 " Numero, Dal, Al, Qta, Stato) VALUES (?, 'PrenotazioneArticolo', ?, ?, ?, ?, 1, ?)"),
                  {prenotazione, codice, num, dal, al, prenotazione % 7 ? QStringLiteral("Aperto") : QStringLiteral("Chiuso")});
        // The equipment rows name their place in the two Riferimento columns, not in
        // CodiceArticolo and Numero as the place movement does.
        for (const char* a : {"Lettino", "Sdraio"})
            d.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo,"
                                     " CodiceArticoloRiferimento, NumeroArticoloRiferimento, Descrizione, Dal, Al, Qta,"
                                     " TipoAttrezzatura, ComponentePacchetto, Stato)"
                                     " VALUES (?, 'Attrezzature', ?, ?, ?, ?, ?, 1, 'Attrezzatura', 0, 'Aperto')"),
                      {prenotazione, codice, num, QString::fromLatin1(a), dal, al});
        // Odd bookings get two customers, even ones one: booking 3 has "Cliente 3-0" and "Cliente
        // 3-1", booking 4 just "Cliente 4-0".
        for (int c = 0; c < 1 + prenotazione % 2; ++c)
            d.Execute(QStringLiteral("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia"
                                     " (IndicePrenotazioneAssociata, RagSociale, Telefono, Cellulare) VALUES (?, ?, ?, ?)"),
                      {prenotazione, QStringLiteral("Cliente %1-%2").arg(prenotazione).arg(c), QStringLiteral("0541 %1").arg(prenotazione),
                       QStringLiteral("333 %1").arg(prenotazione)});
    };
    // 420 places booked for long periods, the others by the day now and then.
    for (int n = 0; n < 600; ++n) {
        if (n % 10 < 7) {
            // The start falls from 1 June to 20 July and the end 10 to 69 days later. A stay may
            // therefore be over before Dal (1 June to 11 June) or run past Al, as far as 27
            // September.
            const QDate dal = QDate(2026, 6, 1).addDays(caso.bounded(50));
            prenota(n, dal, dal.addDays(10 + caso.bounded(60)));
        } else {
            // Eight one-day bookings for each of the other 180 places make 1,440, so the archive
            // holds 1,860 in all. The days are drawn independently, so a place may be booked twice
            // on one day.
            for (int k = 0; k < 8; ++k) {
                // The draw is 0 to 29, which keeps the day between Dal and Al; a longer offset
                // would leave the printed period.
                const QDate g = Dal.addDays(caso.bounded(30));
                prenota(n, g, g);
            }
        }
    }
    // The benchmarks read through connections of their own, which see committed rows only.
    d.CommitTrans();
    d.Close();
    SilenziaErroriBench();
}

// The print button of the window: composition with the progress bar, Stampa2, PDF.
void BM_StampaSituazioneSeicentoPostiTrentaGiorni(benchmark::State& state)
{
    const QString pdf = cartella->filePath(QStringLiteral("situazione.pdf"));
    auto& f = FinestraStampaSituazione(pdf, Dal, Al);
    for (auto _ : state) {
        // Without this the file left by the previous pass would satisfy the exists check below
        // even if the click had written nothing.
        QFile::remove(pdf);
        f.Command1_Click();
        // The click hands back no outcome here, so success is judged from the last result of
        // StampaGen() and from the file being on disk.
        if (!f.StampaGen().lastResult().ok || !QFile::exists(pdf))
            state.SkipWithError(f.StampaGen().lastErrorText().toStdString().c_str());
    }
    // Pages and bar are those of the last print. They are read before Unload, while the window
    // still holds them.
    state.counters["pagine"] = f.StampaGen().lastResult().pages;
    state.counters["barra"] = f.ProgressBar->Value();
    f.Unload();
}
BENCHMARK(BM_StampaSituazioneSeicentoPostiTrentaGiorni)->Unit(benchmark::kMillisecond);

// The composition alone, every option ticked.
void BM_ComposizioneSituazione(benchmark::State& state)
{
    OpzioniSituazione o{.disponibilita = true, .inApertura = true, .inCorso = true, .inChiusura = true, .liberi = true,
                        .conAnagrafiche = true, .recapiti = true, .conAttrezzature = true};
    size_t righe = 0;
    for (auto _ : state) {
        // Opened inside the loop, so the figure includes opening the database as well as
        // composing.
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        righe = ComponiSituazione(d, Dal, Al, o).size();
    }
    state.counters["righe"] = static_cast<double>(righe);
}
BENCHMARK(BM_ComposizioneSituazione)->Unit(benchmark::kMillisecond);

// The composed lines, made ready before the transaction as the print makes
// them, written into Stampa2 inside the print's transaction, rolled back as
// the print leaves it.
void BM_RigheInStampa2(benchmark::State& state)
{
    OpzioniSituazione o{.disponibilita = true, .inApertura = true, .inCorso = true, .inChiusura = true, .liberi = true,
                        .conAnagrafiche = true, .recapiti = true, .conAttrezzature = true};
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    // Composed once, outside the loop, so that the time measured is the writing alone.
    const RigheStampa2 righe(ComponiSituazione(d, Dal, Al, o));
    for (auto _ : state) {
        d.BeginTrans();
        ScriviStampa2(d, righe);
        // Each pass starts from the same table contents because the previous one was undone. The
        // figure holds the cost of a rollback, not of a commit.
        d.Rollback();
    }
    state.counters["righe"] = static_cast<double>(righe.size());
}
BENCHMARK(BM_RigheInStampa2)->Unit(benchmark::kMillisecond);

// The same print without the window, in its two halves: the pages built
// (composition, Stampa2, rows read back, layout) and the PDF written.
void BM_PagineEPdf(benchmark::State& state)
{
    OpzioniSituazione o{.disponibilita = true, .inApertura = true, .inCorso = true, .inChiusura = true, .liberi = true,
                        .conAnagrafiche = true, .recapiti = true, .conAttrezzature = true};
    report::ReportRequest q;
    q.reportFileName = QStringLiteral("StampaSituazioneSpiaggia.rpt");
    q.dataFiles = {core::PercorsoDatabase};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The callback fills Stampa2 on the connection buildReport passes to it; the composition
        // is thus counted in the first half, between t0 and t1.
        const report::ReportResult r =
            report::buildReport(q, [&](db::Database& d) { ScriviStampa2(d, ComponiSituazione(d, Dal, Al, o)); });
        const auto t1 = std::chrono::steady_clock::now();
        // A failed report skips writePdf, as there is no good document to write. SkipWithError
        // does not leave the loop body: the lines below still run for this pass.
        if (!r.ok || !report::writePdf(r.document, cartella->filePath(QStringLiteral("pagine.pdf"))))
            state.SkipWithError("stampa non riuscita");
        const auto t2 = std::chrono::steady_clock::now();
        // Both counters are overwritten at each pass, so they show the last one, while the
        // benchmark's own time covers both halves over all passes.
        state.counters["pagine_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.counters["pdf_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
}
BENCHMARK(BM_PagineEPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return EseguiBenchFinestre(argc, argv, PreparaArchivio, cartella); }
