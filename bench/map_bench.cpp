// The full refresh of the beach map on a beach of 600 places with 2,000
// bookings in the archive: the queries alone, the drawing alone, the main
// window's whole refresh, and that refresh followed by the painting of the map.
#include "archive/Schema.h"
#include "beach/main/F_Spiaggia.h"
#include "beach/map/DatiMappa.h"
#include "beach/map/MappaSpiaggia.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/system/Folders.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Must stay equal to the 20 rows by 30 columns written to Configurazioni and passed to
// CalcolaScala.
constexpr int Posti = 600;
constexpr int Prenotazioni = 2000;

QString S(const char* s) { return QString::fromUtf8(s); }

// One archive for the whole run: the layout (20 rows of 30 places, three
// types), 2,000 bookings of one or two places over the season, each with its
// names and an equipment row.
struct Spiaggia {
    QTemporaryDir dir;
    std::unique_ptr<ui::FixedClock> orologio;

    Spiaggia()
    {
        // The home root points into the temporary folder before any path is used. The globals are
        // reset next, and only then assigned, so the reset cannot undo the values set here.
        sys::SetHomeRoot(dir.path());
        QDir(dir.path()).mkpath(S("archivio/Immagini Spiaggia"));
        core::AzzeraValoriGlobali();
        core::PercorsoDatabase = dir.path() + S("/archivio/Archivio.mdb");
        core::PercorsoImmaginiSpiaggia = dir.path() + S("/archivio/Immagini Spiaggia/");
        core::UtenteCorrente = S("Amministratore");
        core::AccessoCompleto = true;
        // The clock is held on 10 July 2025, the same day as kGiorno, so the bookings in view do
        // not depend on the day the benchmark is run.
        orologio = std::make_unique<ui::FixedClock>(QDate(2025, 7, 10), QTime(10, 0));

        db::Database d = db::Database::Create(core::FileArchivio(core::PercorsoDatabase));
        d.BeginTrans();
        // Each table is created with its first field and then extended, so a definition needs at
        // least one field. Indexes come last because they may name any of the fields.
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio()) {
            const QString nome = QString::fromLatin1(t.nome);
            d.CreateTable(nome, archive::ComeFieldDef(t.campi[0]));
            for (size_t i = 1; i < t.campi.size(); ++i)
                d.AppendField(nome, archive::ComeFieldDef(t.campi[i]));
            for (const auto& x : t.indici)
                d.AppendIndex(nome, archive::ComeIndexDef(x));
        }
        d.Execute(S("INSERT INTO Configurazioni (RigheSpiaggia, ColonneSpiaggia, StagionaleDal, StagionaleAl, "
                    "GiorniPreavviso) VALUES (20, 30, '01/06', '15/09', 2)"));
        const char* tipi[][2] = {{"1", "Ombrellone"}, {"2", "Lettino"}, {"3", "Gazebo"}};
        for (const auto& t : tipi) {
            // One plain image for each type and state, green for free and red for taken. The file
            // names, such as 1_libero.png, must match those stored in the type's row below.
            for (const char* stato : {"libero", "occupato"}) {
                QImage img(32, 32, QImage::Format_RGB32);
                img.fill(QString::fromLatin1(stato) == QLatin1String("libero") ? QColor(40, 160, 60) : QColor(200, 40, 40));
                img.save(core::PercorsoImmaginiSpiaggia + QString::fromLatin1(t[0]) + S("_") + QString::fromLatin1(stato) +
                         S(".png"));
            }
            d.Execute(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, "
                        "PercorsoImmagineArticoloLibero, PercorsoImmagineArticoloOccupato, LarghezzaArticoloLibero, "
                        "AltezzaArticoloLibero, LarghezzaArticoloOccupato, AltezzaArticoloOccupato, Tipo) "
                        "VALUES (?, ?, ?, ?, 1, 1, 1, 1, 'Prenotabile')"),
                      {QString::fromLatin1(t[0]), QString::fromLatin1(t[1]), QString::fromLatin1(t[0]) + S("_libero.png"),
                       QString::fromLatin1(t[0]) + S("_occupato.png")});
        }
        // Places fill the grid row by row with coordinates from 1: i = 45 becomes place 46 of type
        // 1 at X 16, Y 2, and the last, i = 599, lands at X 30, Y 20.
        for (int i = 0; i < Posti; ++i)
            d.Execute(S("INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero, X, Y) VALUES (?, ?, ?, ?)"),
                      {QString::number(i % 3 + 1), QString::number(i + 1), i % 30 + 1, i / 30 + 1});
        const QDate inizio(2025, 6, 1);
        for (int p = 1; p <= Prenotazioni; ++p) {
            // The remainder of p by 3 gives three payment cases in equal shares: 0 is settled, 1
            // has a deposit of 20 out of 100, 2 has paid nothing.
            d.Execute(S("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione, Stato, "
                        "Saldato, TotaleAcconto, Totale) VALUES (?, ?, 'Aperto', ?, ?, 100)"),
                      {p, inizio, p % 3 == 0 ? 1 : 0, p % 3 == 1 ? 20.0 : 0.0});
            // 7 has no common factor with 600, so 600 bookings in a row start on 600 different
            // places before one repeats. The start day moves by 13 within 100 days, from 1 June to
            // 8 September at the latest. Booking 8, for example, gets posto 56 and runs from 5 to
            // 13 June.
            const int posto = (p * 7) % Posti;
            const QDate dal = inizio.addDays((p * 13) % 100);
            // A stay ends up to 20 days after it starts. Every fifth booking is forced to a single
            // day, so that the daily bookings the drawing can show are well represented.
            const QDate al = dal.addDays(p % 5 == 0 ? 0 : (p % 21));
            // Every fourth booking takes a second, neighbouring place. Type and number follow the
            // same formulas as the layout, so they always name an existing place: booking 8 gets
            // place 57 of type 3 and place 58 of type 1. After place 600 the number wraps to 1,
            // and the type wraps with it because 600 is a multiple of 3.
            for (int k = 0; k < (p % 4 == 0 ? 2 : 1); ++k)
                d.Execute(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, "
                            "Numero, Descrizione, Dal, Al, Stato, PrenotazioneDaConfermare) "
                            "VALUES (?, 'PrenotazioneArticolo', ?, ?, 'Posto', ?, ?, 'Aperto', ?)"),
                          {p, QString::number((posto + k) % 3 + 1), QString::number((posto + k) % Posti + 1), dal, al,
                           p % 9 == 0 ? 1 : 0});
            d.Execute(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, TipoAttrezzatura, "
                        "CodiceArticolo, Qta, Dal, Al, Stato) VALUES (?, 'Attrezzature', 'Attrezzatura', '10', 1, ?, ?, 'Aperto')"),
                      {p, dal, al});
            // Names repeat every 400 bookings, so each belongs to five of them; "Cliente 7", used
            // by the benchmarks below, belongs to 7, 407, 807, 1207 and 1607.
            d.Execute(S("INSERT INTO TabellaNominativiAggiuntivi (IndicePrenotazioneAssociata, Nominativo, Tipo) "
                        "VALUES (?, ?, 'INTESTATARIO')"),
                      {p, S("Cliente %1").arg(p % 400)});
        }
        d.CommitTrans();
    }
    // The destructor body runs before the members are destroyed, so the home root stops pointing
    // at the folder before the folder is removed.
    ~Spiaggia() { sys::SetHomeRoot(QString()); }
};

Spiaggia& spiaggia()
{
    // Created by whichever benchmark asks first and kept until after main returns, so all of them,
    // including the open window, see the same archive.
    static Spiaggia s;
    return s;
}

const beach::map::Periodo kGiorno{QDate(2025, 7, 10), QDate(2025, 7, 10)};

void BM_Query(benchmark::State& st)
{
    // Called only to make sure the archive and the global paths exist; the result is not needed.
    spiaggia();
    beach::map::DatiMappa d;
    for (auto _ : st) {
        beach::map::CaricaDatiMappa(d, kGiorno, S("Cliente 7"));
        benchmark::DoNotOptimize(d.MovimentiPeriodo.size());
    }
    st.counters["righe"] = static_cast<double>(d.MovimentiPeriodo.size());
}
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond);

void BM_Disegno(benchmark::State& st)
{
    spiaggia();
    QWidget finestra;
    finestra.resize(1600, 1000);
    // The map is a child of finestra but also a local object. Being declared later, it is
    // destroyed first and detaches from its parent, so it is not deleted twice.
    beach::map::MappaSpiaggia m(&finestra);
    m.setGeometry(finestra.rect());
    beach::map::DatiMappa d;
    beach::map::CaricaDatiMappa(d, kGiorno, S("Cliente 7"));
    beach::map::Scala s;
    // 24000 and 15000 are the widget's 1600 and 1000 multiplied by 15; 20 and 30 are the rows and
    // columns of the layout.
    beach::map::CalcolaScala(s, 24000, 15000, 20, 30);
    beach::map::OpzioniDisegno o;
    o.periodo = kGiorno;
    o.Pagamenti = true;
    o.Giornalieri = true;
    o.PercorsoImmagini = core::PercorsoImmaginiSpiaggia;
    for (auto _ : st) {
        // Clearing is part of the timed round, since each drawing must start from an empty map;
        // otherwise items would pile up from round to round.
        m.PulisciSpiaggia();
        m.DisegnaStruttura(d, s, o);
    }
    st.counters["posti"] = m.NumeroArticoliDisegnati();
}
BENCHMARK(BM_Disegno)->Unit(benchmark::kMillisecond);

beach::main::F_Spiaggia& finestra()
{
    // The archive must exist before the window is fetched and shown. The static flag then makes
    // the showing and the two view options happen once, however often the library calls the
    // benchmarks.
    spiaggia();
    static bool aperta = false;
    auto& f = ui::Forms::get<beach::main::F_Spiaggia>();
    if (!aperta) {
        f.Show();
        f.mVisualizzaPagamenti->SetChecked(true);
        f.mVisualizzaGiornalieri->SetChecked(true);
        // Events left by showing the window are handled here, so they do not fall into the first
        // timed round.
        QCoreApplication::processEvents();
        aperta = true;
    }
    return f;
}

// What the operator waits for: the queries, the drawing, the lists and the bar.
void BM_AggiornaFinestra(benchmark::State& st)
{
    auto& f = finestra();
    for (auto _ : st)
        f.Aggiorna_Click();
    st.counters["posti"] = f.Mappa->NumeroArticoliDisegnati();
}
BENCHMARK(BM_AggiornaFinestra)->Unit(benchmark::kMillisecond);

// The same, with the map painted on screen at once.
void BM_AggiornaEDipingi(benchmark::State& st)
{
    auto& f = finestra();
    for (auto _ : st) {
        f.Aggiorna_Click();
        // repaint paints before it returns, while update would only queue the work and leave it
        // outside the measure. The viewport is the widget on which a scroll area draws its
        // contents.
        f.Mappa->viewport()->repaint();
    }
}
BENCHMARK(BM_AggiornaEDipingi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The handler does nothing with the text it receives. The object is declared in main so that
    // it lasts through the benchmarks and the unloading of the windows.
    ui::ScriptedDialogs silenzio([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    beach::main::UscitaConsentita = true;
    // The windows are unloaded while app is still alive, because widgets must not outlive the
    // QApplication.
    ui::Forms::UnloadAll();
    benchmark::Shutdown();
    return 0;
}
