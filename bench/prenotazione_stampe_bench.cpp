// The booking's prints: the booking sheet of a booking with 10 places, 30 rows,
// 10 deposits and 5 expenses, its lines composed, written in the print's unit
// and laid out into a PDF; and the receipt-printer text of the same booking.
#include "ArchivioBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "booking/payments/StampePrenotazione.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace booking::payments;

namespace {

// Passed to NuovoArchivioBench during preparation and read by the PDF benchmark for its output
// path, so the preparation must run before the benchmarks.
QTemporaryDir* cartella = nullptr;

DatiPrenotazione Prenotazione()
{
    DatiPrenotazione d;
    d.indice = QStringLiteral("1");
    d.numeroPrenotazione = QStringLiteral("15");
    d.dataPrenotazione = QStringLiteral("20/06/2025");
    d.intestatario.ragSociale = QStringLiteral("Rossi Mario");
    d.intestatario.cellulare = QStringLiteral("3331234567");
    // Places are stored from position 1, and position 0 is left as it is, so that the position
    // equals the tab number the rows refer to.
    for (int i = 1; i <= 10; ++i)
        d.posti[static_cast<size_t>(i)] = {QStringLiteral("OMB"), QStringLiteral("Ombrellone"), QString::number(i),
                                           QStringLiteral("01/07/2025"), QStringLiteral("31/07/2025")};
    // Each of the 10 places gets three rows, through the tab number in the last value: row 29 goes
    // to place 10. The amount is 2 pieces at 5,00 for the 31 days of July, 310,00.
    for (int r = 0; r < 30; ++r)
        d.righe.push_back({QStringLiteral("01/07/2025"), QStringLiteral("31/07/2025"), QStringLiteral("LET"),
                           QStringLiteral("Lettino %1").arg(r), QStringLiteral("2"), QStringLiteral("5,00"),
                           QStringLiteral("310,00"), QString::number(r % 10 + 1)});
    // Ten deposits of 50,00 on consecutive days, from 10 to 19 June; starting at 10 keeps the day
    // at two digits without padding.
    for (int a = 0; a < 10; ++a)
        d.acconti.push_back({QStringLiteral("%1/06/2025").arg(10 + a), QStringLiteral("Acconto"),
                             QStringLiteral("50,00"), QStringLiteral("Scontrino")});
    for (int s = 0; s < 5; ++s)
        d.spese.push_back({QStringLiteral("02/07/2025"), QStringLiteral("Pulizia %1").arg(s), QStringLiteral("12,50"), {}});
    return d;
}

void PreparaArchivio()
{
    db::Database d = NuovoArchivioBench(cartella);
    d.Execute(QStringLiteral("INSERT INTO Configurazioni (RagSociale) VALUES ('Bagni Ondaris')"));
    // Number and date repeat those given by Prenotazione(), and must change together with them.
    d.Execute(QStringLiteral("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione, Totale) "
                             "VALUES (15, '2025-06-20 00:00:00', 3200)"));
}

void BM_SchedaPrenotazionePdf(benchmark::State& state)
{
    const DatiPrenotazione d = Prenotazione();
    ContestoStampa c;
    c.tipoStampa = TipoStampaPrenotazione;
    c.indice = 1;
    c.percorsoDatabase = core::PercorsoDatabase;
    // The request is prepared once. A round then covers composing the lines, writing them and
    // producing the PDF.
    report::ReportRequest r = RichiestaStampaPrenotazione(c);
    r.destination = report::Destination::File;
    // The name is the same in every round, so the output goes to a single file in the temporary
    // folder.
    r.printFileName = cartella->filePath(QStringLiteral("scheda.pdf"));
    for (auto _ : state) {
        const auto righe = RigheStampaPrenotazione(d, c.tipoStampa);
        // runReport hands its database to the callback, which writes the lines composed just
        // above. They are captured by reference, which holds because righe lives until the end of
        // the round.
        const report::ReportResult esito =
            report::runReport(r, [&](db::Database& db) { ScriviStampa2(db, 1, righe); }, false);
        if (!esito.ok)
            state.SkipWithError(esito.message.toStdString().c_str());
    }
}
BENCHMARK(BM_SchedaPrenotazionePdf)->Unit(benchmark::kMillisecond);

void BM_TestoPos(benchmark::State& state)
{
    // The booking is built outside the loop, so only the composing of the text is timed. It works
    // on this data alone, with no database passed, hence the unit of microseconds.
    const DatiPrenotazione d = Prenotazione();
    for (auto _ : state)
        benchmark::DoNotOptimize(RigheStampaPos(d, QStringLiteral("80 mm")));
}
BENCHMARK(BM_TestoPos)->Unit(benchmark::kMicrosecond);

}  // namespace

// The preparation is passed as a function, so the shared runner decides when to call it.
int main(int argc, char** argv) { return EseguiBenchFinestre(argc, argv, PreparaArchivio, cartella); }
