// The lists of a large establishment's archive: the cash book (opening the
// window, a season's list and totals, one day), the booking history by
// season in its two views, the situation print of 1,500 places over 30 days,
// the statistics, the document search by customer and the daily entries of
// a season. Each runs on an archive of one season and on one of ten, so that
// what one season costs can be compared with what ten cost.
//
// The archives are written once by SQL beside the benchmark program
// (elenchi-1.mdb, elenchi-10.mdb) and kept for the next runs. A season holds
// 300,000 cash-book movements, 80,000 entries, 15,000 bookings on 1,500
// places with their rows and customers, 10,000 documents; 40,000 cards.
//
// With --memoria the program only opens the ten-season archive, shows the
// entries, the cash book, the history and the statistics of a season one
// after another and prints its peak resident size.
#include "ArchivioBench.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "documents/window/RicercaDocumenti.h"
#include "entries/ElencoIngressi.h"
#include "entries/F_Ingressi.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Ui.h"
#include "reports/history/F_StoricoPrenotazioni.h"
#include "reports/history/Storico.h"
#include "reports/situation/Composizione.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/statistics/F_Statistiche.h"
#include "reports/statistics/StatisticheDocumenti.h"
#include "reports/statistics/StatistichePrenotazioni.h"
#include "till/F_Incassi.h"
#include "till/Incassi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// Both archives end with this season: the small one holds 2026 alone, the large one 2017 to 2026.
// Queries on this year therefore find the same quantity of data in both, and a difference in time
// comes from the other nine seasons.
constexpr int UltimoAnno = 2026;
// Scrivi has the split into 1,300 umbrellas and 200 cabins written into its SQL, and
// PrenotazioniStagione is ten times this number, one booking for each 15-day turn. Change them
// together.
constexpr int Posti = 1500;
// Includes the movement that goes with each entry: 80,000 of these and 220,000 others.
constexpr int MovimentiStagione = 300000;
constexpr int IngressiStagione = 80000;
constexpr int PrenotazioniStagione = 15000;
constexpr int DocumentiAnno = 10000;
constexpr int Clienti = 40000;
// Day 75 of the 150 that the season's data cover from 1 May. By the formulas in Scrivi it has 534
// entries and 1,467 other movements, so 2,001 cash-book movements. It is also the date given to
// the fixed clock.
const QDate GiornoScelto(UltimoAnno, 7, 15);

// Qt needs the application object before it can tell this directory, so call it only after main
// has built the QApplication.
QString Percorso(int stagioni)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("elenchi-%1.mdb").arg(stagioni));
}

// The numbers 0 .. n-1 as the table n(i).
QString Numeri(int n)
{
    // The recursion stops at n - 1: for n = 3 it yields 0, 1 and 2. The first row doesn't depend
    // on the condition, so n = 0 would still give one row. The trailing space lets the INSERT
    // follow directly.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n - 1);
}

// Expects an archive with its tables just created and empty, because the links between tables are
// worked out from the order of insertion. Places and customers are written once, then each season
// adds its own rows, all in one transaction.
void Scrivi(db::Database& d, int stagioni)
{
    d.BeginTrans();
    d.Execute(QStringLiteral("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo) VALUES "
                             "('OMB', 'Ombrellone', 'Prenotabile'), ('CAB', 'Cabina', 'Prenotabile')"));
    // 1,300 umbrellas and 200 cabins.
    d.Execute(Numeri(Posti) + QStringLiteral(
        "INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero) "
        "SELECT CASE WHEN i < 1300 THEN 'OMB' ELSE 'CAB' END, CASE WHEN i < 1300 THEN i + 1 ELSE i - 1299 END FROM n"));
    // Customer i gets code i + 1, from 000001 to 040000, and the name 'Cliente i'. The bookings
    // rely on this step of one between name and index.
    d.Execute(Numeri(Clienti) + QStringLiteral(
        "INSERT INTO TabellaAnagrafiche (CodiceAnagrafica, RagSociale, Cognome, Nome, Cellulare) "
        "SELECT printf('%06d', i + 1), 'Cliente ' || i, 'Cognome ' || i, 'Nome', '333 ' || i FROM n"));
    for (int s = 0; s < stagioni; ++s) {
        // The oldest season comes first: with ten, s = 0 is 2017 and s = 9 is 2026.
        const int anno = UltimoAnno - stagioni + 1 + s;
        const QString inizio = QStringLiteral("'%1-05-01'").arg(anno);
        // The entries, each with its movement, then the other movements.
        const int primoIngresso = s * IngressiStagione + 1;
        // Entry i falls on day i * 150 / 80000, a whole-number division from 0 (1 May) to 149 (27
        // September). The modulo sign needs its space: QString::arg would take "%4" for a place
        // marker. The brackets around the arithmetic are needed too, since || binds tighter than *
        // and / in SQLite. Hours and minutes are padded by keeping the last two characters of '0'
        // and the number, so 8 becomes 08.
        d.Execute(Numeri(IngressiStagione) + QStringLiteral(
            "INSERT INTO TabellaIngressi (NumeroIngresso, IndiceCliente, Data, Ora, Descrizione, Prezzo, Quantita,"
            " Totale, RagSociale) "
            "SELECT i + 1, 0, date(%1, '+' || (i * 150 / %2) || ' days') || ' 00:00:00',"
            " '1899-12-30 ' || substr('0' || (8 + i % 10), -2) || ':' || substr('0' || (i % 60), -2) || ':00',"
            " CASE i % 4 WHEN 0 THEN 'Adulto' WHEN 1 THEN 'Bambino' WHEN 2 THEN 'Ridotto' ELSE 'Serale' END,"
            " 4 + i % 8, 1 + i % 4, (4 + i % 8) * (1 + i % 4), CASE WHEN i % 5 = 0 THEN 'Cliente ' || i END FROM n")
                      .arg(inizio).arg(IngressiStagione));
        // Copies only this season's entries, relying on Indice running from 1 in order of
        // insertion: the second season starts at 80,001. Without the condition the earlier
        // seasons' entries would get a second movement.
        d.Execute(QStringLiteral(
            "INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data,"
            " Descrizione, Ingressi, Uscite) "
            "SELECT Indice, 'Ingresso', 'Ingresso', Data, 'Ingresso del ' || substr(Data, 1, 10), Totale, 0"
            " FROM TabellaIngressi WHERE Indice >= ?"),
                  {primoIngresso});
        const int altri = MovimentiStagione - IngressiStagione;
        // The type and the amounts use the same remainder of i by 4: remainder 3 is 'Spese' with
        // 10 going out, the others bring in 25.5. The days are spread over the season as for the
        // entries.
        d.Execute(Numeri(altri) + QStringLiteral(
            "INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data,"
            " Descrizione, Ingressi, Uscite) "
            "SELECT i, CASE WHEN i % 7 = 0 THEN 'Manuale' ELSE 'Acconto' END,"
            " CASE i % 4 WHEN 0 THEN 'Contanti' WHEN 1 THEN 'Assegno' WHEN 2 THEN 'Bancomat' ELSE 'Spese' END,"
            " date(%1, '+' || (i * 150 / %2) || ' days') || ' 00:00:00', 'Movimento ' || i,"
            " CASE WHEN i % 4 = 3 THEN 0 ELSE 25.5 END, CASE WHEN i % 4 = 3 THEN 10 ELSE 0 END FROM n")
                      .arg(inizio).arg(altri));
        // Ten bookings of 15 days on every place; each with its place row,
        // a deck chair and its holder.
        d.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS primo(n INTEGER)"));
        // The temporary table outlives the turn of the loop, so the previous season's value has to
        // go before the new one is stored.
        d.Execute(QStringLiteral("DELETE FROM primo"));
        // Keeps the highest booking index before this season's bookings are added: 0 for the first
        // season, where max gives null on the empty table, and 15,000 for the second. The rows
        // below find booking i at this value + i + 1, so it must be read before the insert.
        d.Execute(QStringLiteral("INSERT INTO primo SELECT coalesce(max(Indice), 0) FROM TabellaPrenotazioniSpiaggia"));
        // The holder is customer i * 7 % 40000, with that number plus one as index: i = 6000 gives
        // 'Cliente 2000' and index 2001. As 7 and 40,000 share no factor, the 15,000 bookings of a
        // season have 15,000 different holders, the same ones in every season.
        d.Execute(Numeri(PrenotazioniStagione) + QStringLiteral(
            "INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione, TotaleAcconto, Totale, Stato,"
            " Saldato, IndiceClienteIntestatario, RagSocialeClienteIntestatario, CellulareClienteIntestatario,"
            " AnnoDiRiferimento, PrenotazioneDaConfermare) "
            "SELECT i + 1, date('%1-03-01', '+' || (i % 90) || ' days') || ' 00:00:00', 50, 300 + i % 200,"
            " CASE WHEN i % 3 = 0 THEN 'Chiuso' ELSE 'Aperto' END, i % 2, 1 + i * 7 % %2, 'Cliente ' || (i * 7 % %2),"
            " '333 ' || i, %1, 0 FROM n")
                      .arg(anno).arg(Clienti));
        // Every 1,500 bookings the stay moves on by 15 days. Bookings 0 to 1499 run from 1 to 15
        // May, 1500 to 2999 from 16 to 30 May, and the tenth turn ends on 27 September. Both ends
        // are days of the stay, so two turns on one place touch but don't overlap.
        const QString periodo = QStringLiteral(
            "date(%1, '+' || ((i / %2) * 15) || ' days') || ' 00:00:00', "
            "date(%1, '+' || ((i / %2) * 15 + 14) || ' days') || ' 00:00:00'").arg(inizio).arg(Posti);
        // Gives two columns, code and number, matching TabellaStrutturaSpiaggia: remainder 1299 is
        // OMB 1300, remainder 1300 is CAB 1. Its result goes through arg again inside other
        // statements, which works because "% 1500" keeps the space and is no marker.
        const QString posto = QStringLiteral(
            "CASE WHEN i % %1 < 1300 THEN 'OMB' ELSE 'CAB' END, "
            "CASE WHEN i % %1 < 1300 THEN i % %1 + 1 ELSE i % %1 - 1299 END").arg(Posti);
        // The state follows the same i % 3 rule as the booking, so the place row and its booking
        // agree on 'Chiuso' or 'Aperto'.
        d.Execute(Numeri(PrenotazioniStagione) + QStringLiteral(
            "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Numero, Descrizione,"
            " Dal, Al, Qta, Stato) "
            "SELECT (SELECT n FROM primo) + i + 1, 'PrenotazioneArticolo', %1,"
            " CASE WHEN i % %2 < 1300 THEN 'Ombrellone' ELSE 'Cabina' END, %3, 1,"
            " CASE WHEN i % 3 = 0 THEN 'Chiuso' ELSE 'Aperto' END FROM n")
                      .arg(posto).arg(Posti).arg(periodo));
        // A deck chair has no place of its own: the same two columns go into the reference fields,
        // tying it to the umbrella or cabin of booking i for the same days.
        d.Execute(Numeri(PrenotazioniStagione) + QStringLiteral(
            "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticoloRiferimento,"
            " NumeroArticoloRiferimento, Descrizione, Dal, Al, Qta, TipoAttrezzatura, ComponentePacchetto, Stato) "
            "SELECT (SELECT n FROM primo) + i + 1, 'Attrezzature', %1, 'Lettino', %2, 1, 'Attrezzatura', 0, 'Aperto'"
            " FROM n")
                      .arg(posto).arg(periodo));
        // Repeats the customer formula of the booking, so the person marked as holder here is the
        // one named there. Change the two together.
        d.Execute(Numeri(PrenotazioniStagione) + QStringLiteral(
            "INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, RagSociale,"
            " Telefono, Cellulare, IndiceCliente, ClienteIntestatario) "
            "SELECT (SELECT n FROM primo) + i + 1, 'Cliente ' || (i * 7 % %1), '0541 ' || i, '333 ' || i,"
            " 1 + i * 7 % %1, 1 FROM n")
                      .arg(Clienti));
        // The year's documents with two rows each.
        d.Execute(Numeri(DocumentiAnno) + QStringLiteral(
            "INSERT INTO Testate (DataDoc, NroDoc, TipoDoc, RagSociale, Indirizzo, Citta, Provincia, imponibile, totale,"
            " ScontoVal, ScontoMerceVal, Pagato) "
            "SELECT date('%1-01-01', '+' || (i * 365 / %2) || ' days') || ' 00:00:00', i + 1,"
            " CASE WHEN i % 3 = 0 THEN 'Fattura' ELSE 'Ricevuta Fiscale' END, 'Cliente ' || (i * 13 % %3),"
            " 'Via Roma ' || i, 'Rimini', 'RN', 100 + i % 50, 122 + i % 50, 0, 0, i % 2 FROM n")
                      .arg(anno).arg(DocumentiAnno).arg(Clienti));
        // The limits pick out this year's heads, as those of earlier seasons are already in
        // Testate and would get their rows twice. Dates are compared as text: '2026-01-01
        // 00:00:00' is longer than '2026-01-01' and so counts as greater, which keeps the first
        // day in and leaves the next year's first day out.
        d.Execute(QStringLiteral(
            "INSERT INTO Righe (DataDoc, NroDoc, TipoDoc, RigaDoc, Descrizione, Qta, Prezzo, Iva, Totale) "
            "SELECT t.DataDoc, t.NroDoc, t.TipoDoc, r.k, 'Articolo ' || r.k, 1, 50, 22, 61 FROM Testate t, "
            "(SELECT 1 AS k UNION ALL SELECT 2) r WHERE t.DataDoc >= ? AND t.DataDoc < ?"),
                  {QStringLiteral("%1-01-01").arg(anno), QStringLiteral("%1-01-01").arg(anno + 1)});
    }
    d.CommitTrans();
}

// The archive of that many seasons, written the first time.
QString Archivio(int stagioni)
{
    // A file already there is used as it is, with no check of its contents. After changing the
    // constants, Scrivi or the schema, delete the archives so that they are written again.
    const QString percorso = Percorso(stagioni);
    if (QFileInfo::exists(percorso))
        return percorso;
    // The archive takes its final name only when it is complete. A run stopped halfway leaves just
    // the partial file, which the next run removes and starts over.
    const QString parziale = percorso + QStringLiteral(".parziale");
    QFile::remove(parziale);
    {
        // The block ends the connection's life before the file is renamed.
        db::Database d = db::Database::Create(parziale);
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            archive::CreaOCompletaTabella(d, t);
        Scrivi(d, stagioni);
        d.Close();
    }
    // The lock file is named after the partial archive and wouldn't follow the rename.
    QFile::remove(parziale + QStringLiteral(".lck"));
    QFile::rename(parziale, percorso);
    return percorso;
}

// The program's archive for the benchmark that runs now.
void Usa(int stagioni)
{
    // Remembers the season count between calls, 0 meaning that no archive has been opened yet. The
    // library may call a benchmark function several times, and those repeats return at once
    // without reopening anything.
    static int inUso = 0;
    if (inUso == stagioni)
        return;
    // Windows go first, then the connection, and only then does the path change, so no window
    // filled from the old archive is carried over to the new one.
    if (inUso != 0) {
        ui::Forms::UnloadAll();
        core::ChiudiConnessioneArchivio();
    }
    // The path must be set before the connection is opened, since ApriConnessioneArchivio takes no
    // argument.
    core::PercorsoDatabase = Archivio(stagioni);
    core::ApriConnessioneArchivio();
    inUso = stagioni;
}

// Created and deleted in main, it holds the date at 15 July 2026, noon, so the windows' idea of
// today doesn't depend on the day of the run.
ui::FixedClock* orologio = nullptr;

// ---- the cash book ------------------------------------------------------------

// The window opening on today's movements (a season's day), with its categories.
void BM_IncassiApertura(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Fetched anew in each pass because the window is unloaded at the end of the previous one.
        // Creating it is part of what is timed.
        till::F_Incassi& f = ui::Forms::get<till::F_Incassi>();
        f.Show();
        benchmark::DoNotOptimize(f.RigheArt->Rows());
        // The label and the unloading stay out of the measure, so only the opening counts. The
        // label takes one off the grid's rows for the heading.
        state.PauseTiming();
        state.SetLabel(std::to_string(f.RigheArt->Rows() - 1) + " righe");
        f.Unload();
        state.ResumeTiming();
    }
}

// The season's list and totals in the window, or one day's.
void BM_IncassiElenco(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    // The second argument chooses the period: 1 is the whole year, 0 the single day.
    const bool stagione = state.range(1) == 1;
    till::F_Incassi& f = ui::Forms::get<till::F_Incassi>();
    f.Show();
    f.Dal->SetText(stagione ? QStringLiteral("01/01/%1").arg(UltimoAnno) : core::TestoData(GiornoScelto));
    f.Al->SetText(stagione ? QStringLiteral("31/12/%1").arg(UltimoAnno) : core::TestoData(GiornoScelto));
    for (auto _ : state) {
        f.Aggiorna_Click();
        benchmark::DoNotOptimize(f.RigheArt->Rows());
    }
    state.SetLabel(std::to_string(f.RigheArt->Rows() - 1) + " righe");
    f.Unload();
}

// The same readings without the window: a season's list and its totals, or a day's.
void BM_IncassiLettura(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    till::SelezioneIncassi sel;
    sel.Dal = state.range(1) == 1 ? QStringLiteral("01/01/%1").arg(UltimoAnno) : core::TestoData(GiornoScelto);
    sel.Al = state.range(1) == 1 ? QStringLiteral("31/12/%1").arg(UltimoAnno) : core::TestoData(GiornoScelto);
    // Opened before the loop, so the cost of connecting isn't counted. The periods are those of
    // BM_IncassiElenco, and the gap between the two times shows what the window adds.
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    size_t n = 0;
    for (auto _ : state) {
        n = till::LeggiMovimenti(d, sel).size();
        benchmark::DoNotOptimize(till::CalcolaTotaliIncassi(d, sel).TotaleIngressi);
    }
    state.SetLabel(std::to_string(n) + " righe");
}

// ---- the history, the situation, the statistics, the documents -----------------

// The history window's refresh of the season in each view.
void BM_StoricoStagione(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    auto& f = ui::Forms::get<reports::history::F_StoricoPrenotazioni>();
    f.Show();
    f.AnnoDiRiferimento->SetText(QString::number(UltimoAnno));
    // 1 times Aggiorna2_Click, 0 times AggiornaSpiaggia_Click, both on the year typed just above.
    const bool articoli = state.range(1) == 1;
    for (auto _ : state) {
        if (articoli)
            f.Aggiorna2_Click();
        else
            f.AggiornaSpiaggia_Click();
    }
    f.Unload();
}

// The situation print of every place over 30 days, every section ticked, to PDF.
void BM_StampaSituazione(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    const QString pdf = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("elenchi-situazione.pdf"));
    // Answers the request for a file name with a fixed path, so the run doesn't wait for a choice.
    // The path is captured by value because the hook stays installed after this function has
    // returned.
    report::hooks().choosePdfFile = [pdf](const QString&) { return pdf; };
    auto& f = ui::Forms::get<reports::situation::F_StampaSituazione>();
    f.Show();
    for (ui::CheckBox* c : {f.InApertura, f.InCorso, f.InChiusura, f.Liberi, f.DisponibilitaArticoli, f.ConAttrezzature,
                            f.ConAnagrafiche})
        c->SetValue(ui::vbChecked);
    f.StampaPdf->SetVisible(true);
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);
    // Both ends belong to the period: 1 to 30 July makes the 30 days.
    f.Dal->SetValue(QDate(UltimoAnno, 7, 1));
    f.Al->SetValue(QDate(UltimoAnno, 7, 30));
    for (auto _ : state) {
        // Removed before each print, so that finding the file afterwards proves this pass wrote
        // it. On a failure the benchmark reports the print's error text in place of a time.
        QFile::remove(pdf);
        f.Command1_Click();
        if (!f.StampaGen().lastResult().ok || !QFile::exists(pdf))
            state.SkipWithError(f.StampaGen().lastErrorText().toStdString().c_str());
    }
    state.counters["pagine"] = f.StampaGen().lastResult().pages;
    f.Unload();
}

// The composition alone of the same print.
void BM_ComposizioneSituazione(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    // The same seven choices and the same days that BM_StampaSituazione ticks in the window.
    // Comparing the two times separates composing the rows from laying them out and writing the
    // PDF.
    const reports::situation::OpzioniSituazione o{.disponibilita = true, .inApertura = true, .inCorso = true,
                                                  .inChiusura = true, .liberi = true, .conAnagrafiche = true,
                                                  .conAttrezzature = true};
    size_t righe = 0;
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    for (auto _ : state)
        righe = reports::situation::ComponiSituazione(d, QDate(UltimoAnno, 7, 1), QDate(UltimoAnno, 7, 30), o).size();
    state.counters["righe"] = static_cast<double>(righe);
}

// The booking statistics of the season (takings, then place-days).
void BM_StatistichePrenotazioni(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    using namespace reports::statistics;
    CriteriStatistica c;
    c.accessoCompleto = true;
    // The second argument picks the statistic: 0 for takings, 1 for place-days.
    c.tipoStatistiche = state.range(1) == 0 ? StatisticaIncassi : StatisticaArticoliAffittati;
    c.articoli = true;
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    for (auto _ : state) {
        // First and last year are the same, so a single season is read. Adding up the twelve
        // months puts the look-ups by month into the measure along with the reading.
        const DatiStatistica dati = LeggiDatiStatistica(d, c, UltimoAnno, UltimoAnno);
        double v = 0;
        for (int m = 1; m <= 12; ++m)
            v += ValoreMese(dati, m, UltimoAnno);
        benchmark::DoNotOptimize(v);
    }
}

// The statistics window's recompute of the season's takings or place-days
// (its five year slots).
void BM_FinestraStatistiche(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    // Set before the window is requested. It is a global and is not put back, so it stays on for
    // the benchmarks that run later.
    core::AccessoCompleto = true;
    auto& f = ui::Forms::get<reports::statistics::F_Statistiche>();
    f.Show();
    f.TipoStatistiche->SetText(state.range(1) == 0 ? reports::statistics::StatisticaIncassi
                                                   : reports::statistics::StatisticaArticoliAffittati);
    f.Articoli->SetValue(true);
    for (auto _ : state)
        f.Aggiorna_Click();
    f.Unload();
}

// The document statistics of the year: totals and the list.
void BM_StatisticheDocumenti(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    using namespace reports::statistics;
    FiltroDocumenti f;
    f.daData = QDate(UltimoAnno, 1, 1);
    f.aData = QDate(UltimoAnno, 12, 31);
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    for (auto _ : state) {
        // Each pass reads twice with the same filter, first the totals and then the list, so the
        // time is the sum of both.
        benchmark::DoNotOptimize(LeggiTotaliDocumenti(d, f).totaleNetto);
        benchmark::DoNotOptimize(LeggiListaDocumenti(d, f, false, false).size());
    }
}

// The document search by the customer's name as typed.
void BM_CercaDocumentiCliente(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    documents::window::FiltroDocumenti f;
    // Typed in lower case, while the archive has 'Cliente 130' with a capital. The righe counter
    // shows how many documents the search found, so a search that finds nothing can be noticed.
    f.ragSociale = QStringLiteral("cliente 130");
    f.daData = QStringLiteral("01/01/%1").arg(UltimoAnno);
    f.aData = QStringLiteral("31/12/%1").arg(UltimoAnno);
    size_t n = 0;
    // CercaTestate receives no connection: it works on the program's archive, which is why Usa has
    // to come first.
    for (auto _ : state)
        n = documents::window::CercaTestate(f).size();
    state.counters["righe"] = static_cast<double>(n);
}

// ---- the entries ------------------------------------------------------------

void BM_IngressiStagione(benchmark::State& state)
{
    // Unlike the cash-book benchmarks, this one doesn't show the window: only the refresh of the
    // grid is timed, over the 80,000 entries of the year.
    Usa(static_cast<int>(state.range(0)));
    entries::F_Ingressi& f = ui::Forms::get<entries::F_Ingressi>();
    f.DaData->SetText(QStringLiteral("01/01/%1").arg(UltimoAnno));
    f.AData->SetText(QStringLiteral("31/12/%1").arg(UltimoAnno));
    for (auto _ : state)
        f.AggiornaGriglia_Click();
    state.SetLabel(std::to_string(f.Griglia->Rows() - 1) + " righe");
    f.Unload();
}

void BM_IngressiGiorno(benchmark::State& state)
{
    Usa(static_cast<int>(state.range(0)));
    // The reading alone, without a window, for one day: 534 entries in either archive.
    for (auto _ : state)
        benchmark::DoNotOptimize(entries::LeggiElencoIngressi(GiornoScelto, GiornoScelto).righe.size());
}

void Stagioni(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond); }
// Runs each benchmark as (1,0), (1,1), (10,0), (10,1). With the seasons in the outer loop, Usa
// changes archive once within a benchmark instead of at every step. What the second number means
// is decided by each function.
void StagioniEVista(benchmark::internal::Benchmark* b)
{
    for (int s : {1, 10})
        for (int v : {0, 1})
            b->Args({s, v});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_IncassiApertura)->Apply(Stagioni);
BENCHMARK(BM_IncassiElenco)->Apply(StagioniEVista);
BENCHMARK(BM_IncassiLettura)->Apply(StagioniEVista);
BENCHMARK(BM_StoricoStagione)->Apply(StagioniEVista);
BENCHMARK(BM_StampaSituazione)->Apply(Stagioni);
BENCHMARK(BM_ComposizioneSituazione)->Apply(Stagioni);
BENCHMARK(BM_StatistichePrenotazioni)->Apply(StagioniEVista);
BENCHMARK(BM_FinestraStatistiche)->Apply(StagioniEVista);
BENCHMARK(BM_StatisticheDocumenti)->Apply(Stagioni);
BENCHMARK(BM_CercaDocumentiCliente)->Apply(Stagioni);
BENCHMARK(BM_IngressiStagione)->Apply(Stagioni);
BENCHMARK(BM_IngressiGiorno)->Apply(Stagioni);

// The resident peak in MB, as the kernel counts it.
long PiccoResidenteMb()
{
    // This file exists only on Linux; where it can't be opened the result is -1, which is also
    // returned when the line is not found.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char riga[256];
    long kb = -1;
    while (std::fgets(riga, sizeof riga, f))
        if (std::strncmp(riga, "VmHWM:", 6) == 0)
            kb = std::atol(riga + 6);
    std::fclose(f);
    return kb < 0 ? -1 : kb / 1024;
}

// The peak never goes down, so each figure includes all the steps before it, and a step adds to it
// only if it needs more than was reached earlier. The windows are not unloaded in between, which
// makes the order of the blocks part of the result.
int Memoria()
{
    Usa(10);
    std::printf("archivio aperto: %ld MB\n", PiccoResidenteMb());
    {
        entries::F_Ingressi& f = ui::Forms::get<entries::F_Ingressi>();
        f.Show();
        f.Stagione_Click();
        f.DaData->SetText(QStringLiteral("01/01/%1").arg(UltimoAnno));
        f.AData->SetText(QStringLiteral("31/12/%1").arg(UltimoAnno));
        f.AggiornaGriglia_Click();
        std::printf("ingressi della stagione (%d righe): %ld MB\n", f.Griglia->Rows() - 1, PiccoResidenteMb());
    }
    {
        till::F_Incassi& f = ui::Forms::get<till::F_Incassi>();
        f.Show();
        f.Dal->SetText(QStringLiteral("01/01/%1").arg(UltimoAnno));
        f.Al->SetText(QStringLiteral("31/12/%1").arg(UltimoAnno));
        f.Aggiorna_Click();
        std::printf("incassi della stagione (%d righe): %ld MB\n", f.RigheArt->Rows() - 1, PiccoResidenteMb());
    }
    {
        auto& f = ui::Forms::get<reports::history::F_StoricoPrenotazioni>();
        f.Show();
        f.AnnoDiRiferimento->SetText(QString::number(UltimoAnno));
        f.AggiornaSpiaggia_Click();
        f.Aggiorna2_Click();
        std::printf("storico della stagione: %ld MB\n", PiccoResidenteMb());
    }
    {
        core::AccessoCompleto = true;
        auto& f = ui::Forms::get<reports::statistics::F_Statistiche>();
        f.Show();
        f.TipoStatistiche->SetText(reports::statistics::StatisticaArticoliAffittati);
        f.Articoli->SetValue(true);
        f.Aggiorna_Click();
        std::printf("statistiche: %ld MB\n", PiccoResidenteMb());
    }
    std::printf("picco residente: %ld MB\n", PiccoResidenteMb());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform when it is built. A value set by
    // the user is left alone, so the windows can still be watched on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::UtenteAmministratore = true;
    SilenziaErroriBench();
    orologio = new ui::FixedClock(GiornoScelto, QTime(12, 0));
    int esito = 0;
    // Looked at before the benchmark library is started, since this mode runs without it.
    if (argc > 1 && std::strcmp(argv[1], "--memoria") == 0) {
        // Measured on an archive written by an earlier run, not in the process that writes it.
        if (!QFileInfo::exists(Percorso(10))) {
            std::printf("manca %s: eseguire prima il benchmark\n", qPrintable(Percorso(10)));
            return 1;
        }
        esito = Memoria();
    } else {
        // Both archives exist before anything is timed.
        Archivio(1);
        Archivio(10);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // Windows are unloaded first, while the connection, the clock and the application object still
    // exist; the clock goes last of the three.
    ui::Forms::UnloadAll();
    core::ChiudiConnessioneArchivio();
    delete orologio;
    return esito;
}
