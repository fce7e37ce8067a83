// Documents on an archive of 50,000 documents (five years, four types, two
// rows each): the totals of 200 rows, the next number of a type and year,
// and saving and loading a document of 100 rows, plain and through the
// document window (rows check, totals, write, reload).
#include "ArchivioBench.h"
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/Calcoli.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Split evenly over 5 years and 4 types, 50,000 documents give 2,500 for each of the 20 pairs,
// numbered 1 to 2,500. Keep it a multiple of 20 if the pairs must stay equal.
constexpr int NumeroDocumenti = 50000;
QTemporaryDir* cartella = nullptr;
const char* const kTipi[] = {"Fattura", "Ricevuta", "Ricevuta Fiscale", "Bolla"};

// Sets the global rates and user flag, then fills a new archive in a single transaction. That
// groups 150,000 inserts, 50,000 heads and 100,000 rows, under one commit, which must come before
// Close.
void PreparaArchivio()
{
    core::AliquoteIva = {0, 21, 10, 4, 22, 0, 0, 0, 0};
    core::UtenteAmministratore = true;
    db::Database d = NuovoArchivioBench(cartella);
    d.BeginTrans();
    int numeri[5][4] = {};
    for (int i = 0; i < NumeroDocumenti; ++i) {
        const int anno = i % 5;
        // Type changes every five documents, after all five years have had one: i = 7 gives year
        // 2016 and type 1, Ricevuta.
        const int tipo = (i / 5) % 4;
        const int numero = ++numeri[anno][tipo];
        // The offset stays between 0 and 364 days, so the date never leaves its year. Dates don't
        // rise with the numbers: number 52 falls on 31 December (364 days), number 53 on 7 January
        // (371 % 365 = 6).
        const QDate data = QDate(2014 + anno, 1, 1).addDays((numero * 7) % 365);
        const QString t = QString::fromUtf8(kTipi[tipo]);
        d.Execute(QStringLiteral("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, Totale) VALUES (?, ?, ?, ?, ?)"),
                  {t, data, numero, QStringLiteral("Cliente %1").arg(i % 700), 12.5});
        // The rows repeat the head's type, date and number as their key. Two rows at 6.25 add up
        // to the 12.5 written in the head, so change these values together.
        for (int r = 1; r <= 2; ++r)
            d.Execute(QStringLiteral("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva)"
                                     " VALUES (?, ?, ?, ?, ?, 1, 6.25, 21)"),
                      {t, data, numero, r, QStringLiteral("Riga %1").arg(r)});
    }
    d.CommitTrans();
    d.Close();
}

// Builds the cells as text, with a decimal comma in the prices, which run from 3,50 to 52,50 and
// repeat after 50 rows. The rate cycles through five values, the last with no text, and rows 0, 3,
// 6 and so on carry a discount of 10.
documents::RigheGriglia Righe(int n)
{
    documents::RigheGriglia righe(static_cast<size_t>(n));
    const char* iva[] = {"21", "10", "4", "0", ""};
    for (int i = 0; i < n; ++i) {
        documents::RigaGriglia& r = righe[static_cast<size_t>(i)];
        r[documents::col::Descrizione] = QStringLiteral("Articolo %1").arg(i);
        r[documents::col::Qta] = QString::number(1 + i % 4);
        r[documents::col::PrezzoIvaInclusa] = QStringLiteral("%1,50").arg(3 + i % 50);
        r[documents::col::Iva] = QString::fromUtf8(iva[i % 5]);
        r[documents::col::ScontoArt] = i % 3 ? QString() : QStringLiteral("10");
    }
    return righe;
}

void BM_CalcolaFatt200(benchmark::State& state)
{
    const documents::RigheGriglia modello = Righe(200);
    for (auto _ : state) {
        // A new copy for each pass, so nothing CalcolaFatt leaves in the rows reaches the next
        // one. The time of the copy is part of the measure.
        documents::RigheGriglia righe = modello;
        const documents::TotaliDocumento t =
            documents::CalcolaFatt(righe, {QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("1,00")}, core::AliquoteIva);
        benchmark::DoNotOptimize(t.totale);
    }
}
BENCHMARK(BM_CalcolaFatt200)->Unit(benchmark::kMillisecond);

// The grid is filled once, outside the timed loop, so later passes recalculate rows that an
// earlier pass has already been through.
void BM_CalcolaFattFinestra200(benchmark::State& state)
{
    documents::DocumentoNew_E& w = ui::Forms::get<documents::DocumentoNew_E>();
    w.ScriviRigheNellaGriglia(Righe(200));
    w.ScontoPerc->SetText(QStringLiteral("10"));
    for (auto _ : state)
        w.CalcolaFatt();
}
BENCHMARK(BM_CalcolaFattFinestra200)->Unit(benchmark::kMillisecond);

// Argument 0: a connection of its own per look-up; 1: the read-only
// connection the main window holds while it is open.
void BM_ProssimoNumero(benchmark::State& state)
{
    if (state.range(0) == 1)
        core::ApriConnessioneArchivio();
    for (auto _ : state)
        benchmark::DoNotOptimize(documents::DammiUltimoNumeroDoc(QStringLiteral("Fattura"), QDate(2018, 6, 1)) + 1);
    // Runs for both arguments, so that a connection opened for argument 1 doesn't stay open for
    // the benchmarks that follow.
    core::ChiudiConnessioneArchivio();
}
BENCHMARK(BM_ProssimoNumero)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

documents::Salvataggio Salvataggio100()
{
    documents::Salvataggio s;
    // Preventivo is not among kTipi, so this key can't meet one of the 50,000 prepared documents.
    // The load benchmarks and the window ones use this same key.
    s.chiave = {QStringLiteral("Preventivo"), QDate(2018, 6, 1), 1};
    s.testata = {{QStringLiteral("RagSociale"), QStringLiteral("Rossi")}, {QStringLiteral("Totale"), 100.0}};
    for (int i = 0; i < 100; ++i)
        s.righe.push_back({{QStringLiteral("Descrizione"), QStringLiteral("Articolo %1").arg(i)},
                           {QStringLiteral("Qta"), 2.0},
                           {QStringLiteral("PrezzoIvaInclusa"), 12.1},
                           {QStringLiteral("Iva"), 21.0}});
    return s;
}

void BM_SalvaDocumento100(benchmark::State& state)
{
    documents::Salvataggio s = Salvataggio100();
    // Read from the archive, not assumed: the library may call this function more than once, and
    // after the first call the document is already there.
    s.atteso = documents::StatoDellaChiave(s.chiave);
    documents::ScriviDocumento(s);
    // The first save, outside the loop, makes sure the document exists. The expected state and the
    // imprint are then brought up to date, so the timed passes measure rewriting an existing
    // document.
    s.atteso.stato = documents::StatoChiave::Esistente;
    s.caricata = documents::ImprontaDocumento(s.chiave);  // checked as the window's save is
    for (auto _ : state)
        benchmark::DoNotOptimize(documents::ScriviDocumento(s).registrato);
}
BENCHMARK(BM_SalvaDocumento100)->Unit(benchmark::kMillisecond);

// Reads the document that BM_SalvaDocumento100 leaves in the archive. Benchmarks run in the order
// they are registered, so this one has to stay after it.
void BM_CaricaDocumento100(benchmark::State& state)
{
    const documents::ChiaveDocumento k{QStringLiteral("Preventivo"), QDate(2018, 6, 1), 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(documents::LeggiDocumento(k).righe.size());
}
BENCHMARK(BM_CaricaDocumento100)->Unit(benchmark::kMillisecond);

void BM_RegistraFinestra100(benchmark::State& state)
{
    documents::DocumentoNew_E& w = ui::Forms::get<documents::DocumentoNew_E>();
    w.TipoDoc->SetText(QStringLiteral("Preventivo"));
    w.DataDoc->SetText(QStringLiteral("01/06/2018"));
    w.NroDoc->SetText(QStringLiteral("1"));
    w.Aggiorna_Click();
    // Off only around the timed saves and put back on afterwards, because BM_CaricaFinestra100
    // asks ui::Forms for the same window type.
    w.Interattivo = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.EseguiRegistrazione());
    w.Interattivo = true;
}
BENCHMARK(BM_RegistraFinestra100)->Unit(benchmark::kMillisecond);

void BM_CaricaFinestra100(benchmark::State& state)
{
    documents::DocumentoNew_E& w = ui::Forms::get<documents::DocumentoNew_E>();
    w.TipoDoc->SetText(QStringLiteral("Preventivo"));
    w.DataDoc->SetText(QStringLiteral("01/06/2018"));
    w.NroDoc->SetText(QStringLiteral("1"));
    for (auto _ : state) {
        // Cleared before each load, so no pass starts with the document marked as modified.
        w.DocumentoModificato = false;
        w.Aggiorna_Click();
        benchmark::DoNotOptimize(w.RigheFatt->Rows());
    }
}
BENCHMARK(BM_CaricaFinestra100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return EseguiBenchFinestre(argc, argv, PreparaArchivio, cartella); }
