// The desk's main actions on the archive of a large establishment (see
// ArchivioGrande.h): 1,500 places, 15,000 bookings, 80,000 entries and
// 300,000 cash-book movements a season, 40,000 cards, 10,000 documents a year,
// ten seasons (or as many as --stagioni=N asks for). Each action runs through
// the function or the window the desk uses, on a working copy of the kept
// archive, and is reported as the median of five runs.
//
//   bench_grande_bench [--stagioni=N] [--benchmark_filter=...]
//
// The first run makes the archive (about a minute for ten seasons); later runs
// copy it (ONDARIS_GRANDE_RIUSA=1 keeps the working copy for the next run).
#include "ArchivioBench.h"
#include "ArchivioGrande.h"
#include "BancoCliente.h"
#include "StampaSituazioneBench.h"
#include "LavoroGrande.h"

#include "archive/VersioneArchivio.h"
#include "beach/main/F_Spiaggia.h"
#include "beach/map/DatiMappa.h"
#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Sovrapposizioni.h"
#include "customers/BloccoCliente.h"
#include "documents/model/Numerazione.h"
#include "documents/window/RicercaDocumenti.h"
#include "entries/ElencoIngressi.h"
#include "entries/F_Ingressi.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/system/Memory.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Ui.h"
#include "reports/history/F_Planning.h"
#include "reports/history/F_StoricoPrenotazioni.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/statistics/StatisticheDocumenti.h"
#include "reports/statistics/StatistichePrenotazioni.h"
#include "reports/statistics/StatisticheVendita.h"
#include "settings/Backup.h"
#include "till/F_Incassi.h"
#include "till/Incassi.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int stagioni = 10;
QString archivioLavoro;
QString cartellaLavoro;
int prenotazioneAperta = 0;  // a booking of the last season, with its document and its receipts

const int Anno = grande::UltimoAnno;
const QDate Oggi(Anno, 7, 10);

// Resident memory of the process, in MB: now (VmRSS) or at its peak (VmHWM).
double MemoriaResidente(const char* voce = "VmRSS:")
{
    QFile f(S("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith(voce))
            return riga.mid(qsizetype(std::strlen(voce))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

#define AZIONE(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)

// ---- the map -----------------------------------------------------------------------

beach::main::F_Spiaggia& Mappa(const QDate& dal, const QDate& al)
{
    static bool aperta = false;
    auto& f = ui::Forms::get<beach::main::F_Spiaggia>();
    if (!aperta) {
        f.Show();
        f.mVisualizzaPagamenti->SetChecked(true);
        f.mVisualizzaGiornalieri->SetChecked(true);
        QCoreApplication::processEvents();
        aperta = true;
    }
    f.Dal->SetValue(dal);
    f.Al->SetValue(al);
    return f;
}

void BM_MappaGiorno(benchmark::State& st)
{
    auto& f = Mappa(Oggi, Oggi);
    for (auto _ : st) {
        f.Aggiorna_Click();
        f.Mappa->viewport()->repaint();
    }
    st.counters["posti"] = f.Mappa->NumeroArticoliDisegnati();
}
AZIONE(BM_MappaGiorno);

void BM_MappaStagione(benchmark::State& st)
{
    auto& f = Mappa(grande::InizioStagione(Anno), grande::FineStagione(Anno));
    for (auto _ : st) {
        f.Aggiorna_Click();
        f.Mappa->viewport()->repaint();
    }
}
AZIONE(BM_MappaStagione);

// The map's queries alone, one day.
void BM_MappaQuery(benchmark::State& st)
{
    beach::map::DatiMappa d;
    for (auto _ : st)
        beach::map::CaricaDatiMappa(d, {Oggi, Oggi}, S("Rossi Marco 12"));
    st.counters["righe"] = static_cast<double>(d.MovimentiPeriodo.size());
}
AZIONE(BM_MappaQuery);

// ---- one booking -------------------------------------------------------------------

void BM_AperturaPrenotazione(benchmark::State& st)
{
    for (auto _ : st) {
        booking::ApriPrenotazione(prenotazioneAperta);
        st.PauseTiming();
        ui::Forms::Unload<booking::F_PrenotazioneSpiaggia>();
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
}
AZIONE(BM_AperturaPrenotazione);

booking::RigaArticolo Riga(int tab, int giorno)
{
    booking::RigaArticolo r;
    using namespace booking::colonna;
    r[Dal] = QDate(Anno, 7, giorno).toString(S("dd/MM/yyyy"));
    r[Al] = r[Dal];
    r[TipoAttrezzatura] = S("Attrezzatura");
    r[Listino] = S("1");
    r[CodiceArticolo] = S("L");
    r[Descrizione] = S("Lettino");
    r[Qta] = S("1");
    r[PrezzoUnitario] = S("5,00");
    r[Avere] = S("5,00");
    r[IndiceTab] = QString::number(tab);
    return r;
}

// Places above the last booked one are free in every season.
booking::Prenotazione NuovaPrenotazione(int primo, int posti, int righe, const QDate& dal, const QDate& al)
{
    booking::Prenotazione p;
    p.Testata.DataPrenotazione = Oggi;
    p.Testata.AnnoDiRiferimento = Anno;
    for (int i = 0; i < posti; ++i)
        p.Posti.push_back({grande::CodicePosto(primo + i), grande::DescrizionePosto(primo + i), QString::number(primo + i),
                           dal.toString(S("dd/MM/yyyy")), al.toString(S("dd/MM/yyyy"))});
    for (int r = 0; r < righe; ++r)
        p.Righe.push_back(Riga(r % posti + 1, r % 28 + 1));
    p.Nominativi = {{S("Ospite"), S("333")}};
    p.Acconti = {{Oggi.toString(S("dd/MM/yyyy")), S("Caparra"), S("50,00"), S("Contanti")}};
    return p;
}

void BM_SalvataggioPrenotazione(benchmark::State& st)
{
    booking::OpzioniScrittura o;
    o.oggi = Oggi;
    static booking::Prenotazione p = [&] {
        booking::Prenotazione x =
            NuovaPrenotazione(grande::UltimoPostoPrenotato + 1, 10, 30, QDate(Anno, 7, 1), QDate(Anno, 7, 31));
        x.Intestatario.RagSociale = grande::RagSocialeCliente(12);
        x.Intestatario.CodiceAnagrafica = S("12");
        x.Intestatario.IndiceCliente = 12;
        booking::ScriviPrenotazione(x, o);
        x.Impronta = booking::ImprontaPrenotazione(x.Testata.Indice);
        return x;
    }();
    for (auto _ : st) {
        const auto e = booking::ScriviPrenotazione(p, o);
        if (e != booking::EsitoScrittura::Registrata) {
            st.SkipWithError("save refused");
            break;
        }
        st.PauseTiming();
        p.Impronta = booking::ImprontaPrenotazione(p.Testata.Indice);
        st.ResumeTiming();
    }
}
AZIONE(BM_SalvataggioPrenotazione);

// A new booking of one place for one day, whose holder gets a new card.
void BM_NuovaPrenotazioneNuovaScheda(benchmark::State& st)
{
    booking::OpzioniScrittura o;
    o.oggi = Oggi;
    o.creaSchedaIntestatario = true;
    static int giorno = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const QDate g = QDate(Anno, 8, 1).addDays(giorno++ % 40);
        booking::Prenotazione p = NuovaPrenotazione(grande::Posti, 1, 2, g, g);
        p.Intestatario.RagSociale = S("Nuovo Cliente %1").arg(giorno);
        p.Intestatario.Cognome = S("Nuovo");
        p.Intestatario.Nome = S("Cliente");
        st.ResumeTiming();
        const auto e = booking::ScriviPrenotazione(p, o);
        if (e != booking::EsitoScrittura::Registrata) {
            st.SkipWithError("save refused");
            break;
        }
    }
}
AZIONE(BM_NuovaPrenotazioneNuovaScheda);

// ---- customer search ---------------------------------------------------------------


void BM_TastoCognome(benchmark::State& st)
{
    static F_Banco f(S("F_BancoGrande"));
    f.Show();
    ui::ComboBox* cognome = f.blocco->Cognome();
    const QString testi[] = {S("R"), S("Ro"), S("Ros"), S("Ross"), S("Rossi")};
    static int i = 0;
    for (auto _ : st) {
        cognome->SetText(testi[i++ % 5]);
        benchmark::DoNotOptimize(cognome->ListCount());
    }
}
BENCHMARK(BM_TastoCognome)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- entries -----------------------------------------------------------------------

void BM_ElencoIngressiStagione(benchmark::State& st)
{
    size_t righe = 0;
    for (auto _ : st)
        righe = entries::LeggiElencoIngressi(grande::InizioStagione(Anno), grande::FineStagione(Anno)).Righe();
    st.counters["righe"] = static_cast<double>(righe);
}
AZIONE(BM_ElencoIngressiStagione);

void BM_GrigliaIngressiStagione(benchmark::State& st)
{
    entries::F_Ingressi& f = ui::Forms::get<entries::F_Ingressi>();
    f.DaData->SetText(grande::InizioStagione(Anno).toString(S("dd/MM/yyyy")));
    f.AData->SetText(grande::FineStagione(Anno).toString(S("dd/MM/yyyy")));
    for (auto _ : st)
        f.AggiornaGriglia_Click();
    st.counters["righe"] = f.Griglia->Rows() - 1;
}
AZIONE(BM_GrigliaIngressiStagione);

// ---- the cash book -----------------------------------------------------------------

void BM_AperturaCassa(benchmark::State& st)
{
    for (auto _ : st) {
        ui::Forms::get<till::F_Incassi>().Show();
        st.PauseTiming();
        ui::Forms::Unload<till::F_Incassi>();
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
}
AZIONE(BM_AperturaCassa);

till::SelezioneIncassi Selezione(const QDate& dal, const QDate& al)
{
    till::SelezioneIncassi sel;
    sel.Dal = dal.toString(S("dd/MM/yyyy"));
    sel.Al = al.toString(S("dd/MM/yyyy"));
    return sel;
}

void BM_CassaStagioneElenco(benchmark::State& st)
{
    const auto sel = Selezione(grande::InizioStagione(Anno), grande::FineStagione(Anno));
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    size_t n = 0;
    for (auto _ : st)
        n = till::LeggiMovimenti(d, sel).size();
    st.counters["righe"] = static_cast<double>(n);
}
AZIONE(BM_CassaStagioneElenco);

void BM_CassaStagioneTotali(benchmark::State& st)
{
    const auto sel = Selezione(grande::InizioStagione(Anno), grande::FineStagione(Anno));
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    for (auto _ : st)
        benchmark::DoNotOptimize(till::CalcolaTotaliIncassi(d, sel).TotaleIngressi);
}
AZIONE(BM_CassaStagioneTotali);

// The window's refresh of the season as the desk sees it: totals, list, grid,
// bold rows, columns, and the grid painted on the shown window.
void BM_GrigliaCassaStagione(benchmark::State& st)
{
    auto& f = ui::Forms::get<till::F_Incassi>();
    f.Show();
    f.Dal->SetText(grande::InizioStagione(Anno).toString(S("dd/MM/yyyy")));
    f.Al->SetText(grande::FineStagione(Anno).toString(S("dd/MM/yyyy")));
    QCoreApplication::processEvents();
    for (auto _ : st) {
        f.Aggiorna_Click();
        QCoreApplication::processEvents();
        f.RigheArt->viewport()->repaint();
    }
    st.counters["righe"] = f.RigheArt->Rows() - 1;
    ui::Forms::Unload<till::F_Incassi>();
}
AZIONE(BM_GrigliaCassaStagione);

void BM_CassaGiorno(benchmark::State& st)
{
    const auto sel = Selezione(Oggi, Oggi);
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    size_t n = 0;
    for (auto _ : st) {
        n = till::LeggiMovimenti(d, sel).size();
        benchmark::DoNotOptimize(till::CalcolaTotaliIncassi(d, sel).TotaleIngressi);
    }
    st.counters["righe"] = static_cast<double>(n);
}
AZIONE(BM_CassaGiorno);

// ---- history, planning, statistics, situation ---------------------------------------

void BM_Storico(benchmark::State& st)
{
    using reports::history::F_StoricoPrenotazioni;
    auto& f = ui::Forms::get<F_StoricoPrenotazioni>();
    f.Show();
    f.AnnoDiRiferimento->SetText(QString::number(Anno));
    for (auto _ : st) {
        f.VisualizzaPrenotazioni->SetValue(true);
        f.AggiornaGriglia_Click();
        f.VisualizzaArticoli->SetValue(true);
        f.AggiornaGriglia_Click();
    }
    st.counters["righe"] = f.GrigliaSpiaggia->Rows() - 1;
    ui::Forms::Unload<F_StoricoPrenotazioni>();
}
AZIONE(BM_Storico);

void BM_Planning(benchmark::State& st)
{
    using reports::history::F_Planning;
    auto& f = ui::Forms::get<F_Planning>();
    f.Show();
    f.Articolo->SetListIndex(1);
    f.Dal->SetValue(QDate(Anno, 7, 1));
    f.Al->SetValue(QDate(Anno, 7, 31));
    for (auto _ : st) {
        f.Aggiorna_Click();
        f.Griglia->viewport()->repaint();
    }
    st.counters["righe"] = f.Griglia->Rows() - 3;
    ui::Forms::Unload<F_Planning>();
}
AZIONE(BM_Planning);

void BM_StatistichePrenotazioni(benchmark::State& st)
{
    using namespace reports::statistics;
    CriteriStatistica c;
    c.tipoStatistiche = StatisticaIncassi;
    c.incassiInBaseA = InBaseADataPrenotazione;
    c.articoli = true;
    for (auto _ : st) {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        const DatiStatistica dati = LeggiDatiStatistica(d, c, Anno - 1, Anno);
        double somma = 0;
        for (int mese = 1; mese <= 12; ++mese)
            for (int a = Anno - 1; a <= Anno; ++a)
                somma += ValoreMese(dati, mese, a);
        benchmark::DoNotOptimize(somma);
    }
}
AZIONE(BM_StatistichePrenotazioni);

void BM_StatisticheDocumenti(benchmark::State& st)
{
    using namespace reports::statistics;
    FiltroDocumenti f;
    f.daData = QDate(Anno, 1, 1);
    f.aData = QDate(Anno, 12, 31);
    for (auto _ : st) {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        benchmark::DoNotOptimize(LeggiTotaliDocumenti(d, f).totaleNetto);
        benchmark::DoNotOptimize(LeggiListaDocumenti(d, f, false, false).size());
    }
}
AZIONE(BM_StatisticheDocumenti);

// The document statistics window's refresh over the whole archive (no customer,
// no dates, every type marked), by document or by article, the grid painted.
void StatisticheDocumentiFinestra(benchmark::State& st, ui::OptionButton* reports::statistics::StatisticheVendita::*vista)
{
    using reports::statistics::StatisticheVendita;
    core::AccessoCompleto = true;
    auto& w = ui::Forms::get<StatisticheVendita>();
    w.Show();
    w.RagSociale->SetText(QString());
    w.daDataDoc->SetText(QString());
    w.aDataDoc->SetText(QString());
    for (ui::CheckBox* c : {w.VisTotali, w.TotPerCliente, w.PrezzoZero})
        c->SetValue(ui::vbUnchecked);
    (w.*vista)->SetValue(true);
    w.TuttiDoc->Click();
    QCoreApplication::processEvents();
    for (auto _ : st) {
        w.Aggiorna_Click();
        w.TestateFatt->viewport()->repaint();
    }
    st.counters["righe"] = w.TestateFatt->Rows() - 1;
    grande::Chiudi(w);
}

void BM_StatisticheDocumentiFinestra(benchmark::State& st)
{
    StatisticheDocumentiFinestra(st, &reports::statistics::StatisticheVendita::RaggruppaFatture);
}
AZIONE(BM_StatisticheDocumentiFinestra);

void BM_StatisticheArticoliFinestra(benchmark::State& st)
{
    StatisticheDocumentiFinestra(st, &reports::statistics::StatisticheVendita::RaggruppaArticoli);
}
AZIONE(BM_StatisticheArticoliFinestra);

void BM_StampaSituazione(benchmark::State& st)
{
    const QString pdf = cartellaLavoro + S("/situazione.pdf");
    auto& f = FinestraStampaSituazione(pdf, QDate(Anno, 7, 1), QDate(Anno, 7, 30));
    for (auto _ : st) {
        QFile::remove(pdf);
        f.Command1_Click();
        if (!f.StampaGen().lastResult().ok || !QFile::exists(pdf))
            st.SkipWithError(f.StampaGen().lastErrorText().toStdString().c_str());
    }
    st.counters["pagine"] = f.StampaGen().lastResult().pages;
    grande::Chiudi(f);
}
BENCHMARK(BM_StampaSituazione)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The output of that print alone, and what no output of it can go under.
// Its pages are laid out once, through the window; then each round writes
// them as the print does (painted in parts at once, joined, into the file
// beside its name), or paints them only: the same pages, in the same parts,
// each by Qt's PDF writer into memory, nothing joined or written. Each gives
// its time by the clock and by the processor time of the process.
const report::Document& PagineSituazione()
{
    static const report::Document pagine = [] {
        auto& f = FinestraStampaSituazione(cartellaLavoro + S("/situazione.pdf"), QDate(Anno, 7, 1), QDate(Anno, 7, 30));
        f.Command1_Click();
        report::Document d = f.StampaGen().lastResult().document;
        grande::Chiudi(f);
        QFile::remove(cartellaLavoro + S("/situazione.pdf"));
        return d;
    }();
    return pagine;
}

double CpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void BM_PdfSituazione(benchmark::State& st)
{
    const report::Document& pagine = PagineSituazione();
    const QString pdf = cartellaLavoro + S("/pagine.pdf");
    double cpu = 0;
    for (auto _ : st) {
        const double c0 = CpuMs();
        if (!report::writePdf(pagine, pdf))
            st.SkipWithError("PDF non scritto");
        cpu = CpuMs() - c0;
    }
    st.counters["pagine"] = pagine.pageCount();
    st.counters["parti"] = double(report::pdfParts(pagine.pages.size()).size() - 1);
    st.counters["cpu_ms"] = cpu;
    st.counters["MB"] = QFileInfo(pdf).size() / 1e6;
    QFile::remove(pdf);
}
AZIONE(BM_PdfSituazione);

// Argument 1: the pages painted by one writer.
void BM_PdfSituazioneSoloPittura(benchmark::State& st)
{
    const report::Document& pagine = PagineSituazione();
    const std::vector<size_t> da = st.range(0) == 1 ? std::vector<size_t>{0, pagine.pages.size()}
                                                    : report::pdfParts(pagine.pages.size());
    const size_t k = da.size() - 1;
    std::vector<report::Document> parti(k);
    for (size_t i = 0; i < k; ++i)
        parti[i].pages.assign(pagine.pages.begin() + ptrdiff_t(da[i]), pagine.pages.begin() + ptrdiff_t(da[i + 1]));
    double cpu = 0, byte = 0;
    for (auto _ : st) {
        std::vector<QByteArray> pdf(k);
        const double c0 = CpuMs();
        std::vector<std::thread> pittori;
        for (size_t i = 0; i < k; ++i)
            pittori.emplace_back([&, i] {
                QBuffer b(&pdf[i]);
                b.open(QIODevice::WriteOnly);
                QPdfWriter w(&b);
                w.setResolution(1200);
                report::paintDocument(parti[i], w);
            });
        for (std::thread& t : pittori)
            t.join();
        cpu = CpuMs() - c0;
        byte = 0;
        for (const QByteArray& b : pdf)
            byte += double(b.size());
    }
    st.counters["parti"] = double(k);
    st.counters["cpu_ms"] = cpu;
    st.counters["MB"] = byte / 1e6;
}
AZIONE(BM_PdfSituazioneSoloPittura)->Arg(0)->Arg(1);

// ---- documents and backup ----------------------------------------------------------

// The document search by the beginning of a customer's name, this year's documents.
void BM_CercaDocumentiCliente(benchmark::State& st)
{
    documents::window::FiltroDocumenti f;
    f.ragSociale = S("ros");
    f.daData = QDate(Anno, 1, 1).toString(S("dd/MM/yyyy"));
    f.aData = QDate(Anno, 12, 31).toString(S("dd/MM/yyyy"));
    size_t n = 0;
    for (auto _ : st)
        n = documents::window::CercaTestate(f).size();
    st.counters["righe"] = static_cast<double>(n);
}
AZIONE(BM_CercaDocumentiCliente);

void BM_ProssimoNumeroDocumento(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(documents::DammiUltimoNumeroDoc(S("Fattura"), Oggi) + 1);
}
BENCHMARK(BM_ProssimoNumeroDocumento)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Backup(benchmark::State& st)
{
    const QString destinazione = cartellaLavoro + S("/backup.mdb");
    for (auto _ : st) {
        QFile::remove(destinazione);
        benchmark::DoNotOptimize(settings::EseguiBackup(core::PercorsoDatabase, destinazione));
    }
    QFile::remove(destinazione);
    st.counters["MB"] = QFileInfo(core::PercorsoDatabase).size() / 1e6;
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// ---- actions of one year: the same work whatever the seasons before it ---------------

// The document search window's list of types.
void BM_TipiDocumentoRicerca(benchmark::State& st)
{
    QStringList tipi;
    for (auto _ : st)
        tipi = documents::window::TipiDocumento();
    st.counters["tipi"] = static_cast<double>(tipi.size());
}
BENCHMARK(BM_TipiDocumentoRicerca)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// The document statistics window's list of types.
void BM_TipiDocumentoStatistiche(benchmark::State& st)
{
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    QStringList tipi;
    for (auto _ : st)
        tipi = reports::statistics::TipiDocumento(d);
    st.counters["tipi"] = static_cast<double>(tipi.size());
}
BENCHMARK(BM_TipiDocumentoStatistiche)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// The overlap check of a booking's place, as its save makes it (inside the
// save's operation, on its connection): a hundred places of daily bookings
// over three days of this season.
void BM_ControlloSovrapposizione(benchmark::State& st)
{
    int occupati = 0;
    for (auto _ : st) {
        occupati = 0;
        core::Operazione::Esegui([&](core::Operazione&) {
            for (int n = grande::PostiStagionali + 1; n <= grande::PostiStagionali + 100; ++n)
                occupati += core::DisponibilitaPostoNelPeriodo(0, grande::CodicePosto(n), QString::number(n),
                                                               QDate(Anno, 7, 10), QDate(Anno, 7, 12)) ==
                            core::DisponibilitaPosto::Occupato;
        });
    }
    st.counters["occupati"] = occupati;
}
BENCHMARK(BM_ControlloSovrapposizione)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- memory ------------------------------------------------------------------------

// The map, the season's entries, the cash book, the history and the statistics
// shown one after the other, in a process of its own started on the working
// copy (so that nothing the other benchmarks held counts): its resident memory
// afterwards and at its peak, in MB.
void AzioniMemoria()
{
    Mappa(grande::InizioStagione(Anno), grande::FineStagione(Anno)).Aggiorna_Click();
    auto& ing = ui::Forms::get<entries::F_Ingressi>();
    ing.Show();
    ing.DaData->SetText(grande::InizioStagione(Anno).toString(S("dd/MM/yyyy")));
    ing.AData->SetText(grande::FineStagione(Anno).toString(S("dd/MM/yyyy")));
    ing.AggiornaGriglia_Click();
    auto& cassa = ui::Forms::get<till::F_Incassi>();
    cassa.Show();
    cassa.Dal->SetText(grande::InizioStagione(Anno).toString(S("dd/MM/yyyy")));
    cassa.Al->SetText(grande::FineStagione(Anno).toString(S("dd/MM/yyyy")));
    cassa.Aggiorna_Click();
    auto& storico = ui::Forms::get<reports::history::F_StoricoPrenotazioni>();
    storico.Show();
    storico.AggiornaGriglia_Click();
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    reports::statistics::CriteriStatistica c;
    c.tipoStatistiche = reports::statistics::StatisticaIncassi;
    c.incassiInBaseA = reports::statistics::InBaseADataPrenotazione;
    benchmark::DoNotOptimize(reports::statistics::LeggiDatiStatistica(d, c, grande::PrimoAnno(stagioni), Anno).incassi.size());
    QCoreApplication::processEvents();
}

// Names the working copy to the process that measures the memory.
constexpr const char* kMemoriaSola = "ONDARIS_GRANDE_MEMORIA";

void BM_Memoria(benchmark::State& st)
{
    double residenti = 0, picco = 0;
    for (auto _ : st) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S(kMemoriaSola), archivioLavoro);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {S("--stagioni=%1").arg(stagioni)});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            st.SkipWithError("the measuring process failed");
            break;
        }
        // Its last line: "<resident MB> <peak MB>".
        const QList<QByteArray> cifre = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        residenti = cifre.value(0).toDouble();
        picco = cifre.value(1).toDouble();
    }
    st.counters["MB_residenti"] = residenti;
    st.counters["MB_picco"] = picco;
}
BENCHMARK(BM_Memoria)->Unit(benchmark::kMillisecond)->Iterations(1);

// The process BM_Memoria starts: the program on the working copy, the
// actions, the figures on standard output.
int MisuraMemoria(const QString& archivio)
{
    grande::Apri(archivio);
    archivioLavoro = archivio;
    cartellaLavoro = QFileInfo(archivio).absolutePath();
    core::PercorsoDatabaseLog = cartellaLavoro + S("/ArchivioLogUtenti.mdb");
    SilenziaErroriBench();
    archive::ControllaVersioneDatabase(core::VersioneProgramma);
    AzioniMemoria();
    std::printf("%.1f %.1f\n", MemoriaResidente(), MemoriaResidente("VmHWM:"));
    std::fflush(stdout);
    beach::main::UscitaConsentita = true;
    ui::Forms::UnloadAll();
    return 0;
}

// The working copy of the kept archive, and a booking of the last season to open.
void Prepara()
{
    const grande::Lavoro l = grande::PreparaLavoro(stagioni);
    cartellaLavoro = l.cartella;
    archivioLavoro = l.archivio;
    db::Database d = db::Database::Open(archivioLavoro);
    db::Recordset rs = d.OpenRecordset(
        S("SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE AnnoDiRiferimento = ? AND EseguitaFatturaRicevuta = 1 "
          "AND EseguitoScontrino = 1 ORDER BY Indice LIMIT 1 OFFSET 100"),
        {Anno});
    prenotazioneAperta = rs.Eof() ? 1 : db::toLong(rs.Fields(0));
    std::fprintf(stderr, "Archive: %s, %d season(s), %.0f MB; booking opened: %d\n", qPrintable(grande::Archivio(stagioni)),
                 stagioni, QFileInfo(archivioLavoro).size() / 1e6, prenotazioneAperta);
}

}  // namespace

int main(int argc, char** argv)
{
    sys::KeepLargeBlocksInHeap();  // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --stagioni=N is ours; the rest goes to the benchmark library.
    std::vector<char*> argomenti = grande::Argomenti(argc, argv, stagioni);
    int n = static_cast<int>(argomenti.size());
    QApplication app(n, argomenti.data());
    ui::ScriptedDialogs silenzio([](const QString&) {});
    if (const QString archivio = qEnvironmentVariable(kMemoriaSola); !archivio.isEmpty())
        return MisuraMemoria(archivio);
    Prepara();
    benchmark::Initialize(&n, argomenti.data());
    benchmark::RunSpecifiedBenchmarks();
    beach::main::UscitaConsentita = true;
    ui::Forms::UnloadAll();
    benchmark::Shutdown();
    grande::RimuoviLavoro({cartellaLavoro, archivioLavoro});
    return 0;
}
