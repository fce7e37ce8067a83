// The booking record on an archive of 2,000 bookings: the save of a booking
// with 10 places and 30 rows, the opening of the booking window on a stored
// booking, and the silent re-save of every booking (archive upgrade "1.2.4").
#include "archive/Migrazioni.h"
#include "archive/Schema.h"
#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/ScritturaPrenotazione.h"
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
#include <QTemporaryDir>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A one-day row in the text form of the booking grid: dates as dd/MM/yyyy, amounts with a decimal
// comma. The day is padded to two digits, so giorno 5 gives 05/07/2025. With quantity 1, the
// amount equals the unit price.
booking::RigaArticolo Riga(int tab, int giorno)
{
    booking::RigaArticolo r;
    using namespace booking::colonna;
    r[Dal] = S("%1/07/2025").arg(giorno, 2, 10, QLatin1Char('0'));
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

// A booking of `posti` places (numbers from `primo`) in July with `righe` rows.
booking::Prenotazione Prenotazione(int primo, int posti, int righe)
{
    booking::Prenotazione p;
    p.Testata.DataPrenotazione = QDate(2025, 5, 1);
    // The places take consecutive numbers from primo, all for the whole of July, so two bookings
    // stay apart only if their number ranges do not overlap.
    for (int i = 0; i < posti; ++i)
        p.Posti.push_back({S("1"), S("Ombrellone"), QString::number(primo + i), S("01/07/2025"), S("31/07/2025")});
    // Rows are dealt to the places in turn, with tabs counted from 1 and days kept within 1 to 28.
    // With 10 places, row 29 goes to tab 10 on 2 July. posti must be at least 1 when there are
    // rows, as it is the divisor.
    for (int r = 0; r < righe; ++r)
        p.Righe.push_back(Riga(r % posti + 1, r % 28 + 1));
    p.Intestatario.RagSociale = S("Cliente %1").arg(primo);
    p.Intestatario.CodiceAnagrafica = QString::number(primo);
    p.Nominativi = {{S("Ospite"), S("333")}};
    p.Acconti = {{S("01/06/2025"), S("Caparra"), S("50,00"), S("Contanti")}};
    return p;
}

struct Archivio {
    QTemporaryDir dir;
    std::unique_ptr<ui::FixedClock> orologio;
    // Index of the last booking stored by the constructor; the window benchmark opens this one.
    int ultima = 0;

    Archivio()
    {
        sys::SetHomeRoot(dir.path());
        QDir(dir.path()).mkpath(S("archivio"));
        core::AzzeraValoriGlobali();
        core::PercorsoDatabase = dir.path() + S("/archivio/Archivio.mdb");
        core::UtenteCorrente = S("Amministratore");
        core::UtenteAmministratore = true;
        core::AccessoCompleto = true;
        // The seasonal dates are set straight into the globals, since this archive is given no row
        // in Configurazioni to read them from.
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
        // The same day as the oggi of the write options, so the clock and the saves agree on the
        // date.
        orologio = std::make_unique<ui::FixedClock>(QDate(2025, 7, 10), QTime(10, 0));
        db::Database d = db::Database::Create(core::FileArchivio(core::PercorsoDatabase));
        d.BeginTrans();
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            d.CreateTable(QString::fromLatin1(t.nome), [&] {
                // All fields are gathered first, so that each table is created complete in one
                // call; the indexes follow in a second pass.
                std::vector<db::FieldDef> campi;
                for (const auto& c : t.campi)
                    campi.push_back(archive::ComeFieldDef(c));
                return campi;
            }());
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            for (const auto& x : t.indici)
                d.AppendIndex(QString::fromLatin1(t.nome), archive::ComeIndexDef(x));
        d.CommitTrans();
        // The building connection is closed before the bookings are written, because
        // ScriviPrenotazione is not handed one and works on the archive set in the globals.
        d.Close();
        // 2,000 bookings of one or two places each, with their rows.
        booking::OpzioniScrittura o;
        o.oggi = QDate(2025, 7, 10);
        o.creaSchedaIntestatario = false;
        for (int i = 0; i < 2000; ++i) {
            // Starting numbers go up by 2 and a booking has at most 2 places, so no place is
            // shared although all dates are the same: i = 1 takes 1002 and 1003, i = 1999 takes
            // 4998 and 4999. Places 1 to 10 stay free for the save benchmark.
            booking::Prenotazione p = Prenotazione(1000 + i * 2, 1 + i % 2, 3);
            booking::ScriviPrenotazione(p, o);
            // The index is read back from the booking after the write, so the value left at the
            // end is that of the last one.
            ultima = p.Testata.Indice;
        }
        booking::RegistraAperturePrenotazione();
    }
};

Archivio& archivio()
{
    // Filling the archive takes 2,000 full saves, so it is done once, on first use, and before any
    // timed loop.
    static Archivio a;
    return a;
}

void BM_SalvataggioDieciPostiTrentaRighe(benchmark::State& state)
{
    archivio();
    booking::OpzioniScrittura o;
    o.oggi = QDate(2025, 7, 10);
    // Stored once (the benchmark runs this function more than once): every round rewrites it.
    static booking::Prenotazione p = [&] {
        // This first save only gives the booking its index and is not timed. Its places 1 to 10
        // are used by no booking of the archive.
        booking::Prenotazione x = Prenotazione(1, 10, 30);
        booking::ScriviPrenotazione(x, o);
        // Saved as the window saves it: checked against the booking it loaded.
        db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
        // The fingerprint is taken from the stored booking, so it needs the index given by the
        // save above. It goes into the static copy, which later rounds write again.
        x.Impronta = booking::ImprontaPrenotazione(d, x.Testata.Indice);
        return x;
    }();
    for (auto _ : state) {
        const auto e = booking::ScriviPrenotazione(p, o);
        // A refused save would be quick and give a misleading time, so any other outcome marks the
        // run as failed with the reason. The break is needed because SkipWithError does not leave
        // the loop by itself.
        if (e != booking::EsitoScrittura::Registrata) {
            state.SkipWithError(qPrintable(S("save refused (%1): ").arg(int(e)) + core::UltimoErroreSaltato().descrizione));
            break;
        }
    }
}
BENCHMARK(BM_SalvataggioDieciPostiTrentaRighe)->Unit(benchmark::kMillisecond);

void BM_AperturaFinestraSuPrenotazione(benchmark::State& state)
{
    Archivio& a = archivio();
    for (auto _ : state) {
        booking::ApriPrenotazione(a.ultima);
        // Only the opening is timed. The window is unloaded and its pending events handled off the
        // clock, so the next round opens it anew instead of finding it already there.
        state.PauseTiming();
        ui::Forms::Unload<booking::F_PrenotazioneSpiaggia>();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AperturaFinestraSuPrenotazione)->Unit(benchmark::kMillisecond);

void BM_RisalvataggioDuemilaPrenotazioni(benchmark::State& state)
{
    archivio();
    for (auto _ : state)
        archive::RiallineaPrenotazioni();
}
// A single round, as it already goes through the whole archive: the 2,000 bookings, and the
// ten-place one too if its benchmark ran before.
BENCHMARK(BM_RisalvataggioDuemilaPrenotazioni)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Dialog texts go to an empty handler, so a message raised by a save or by the window does not
    // need an operator.
    ui::ScriptedDialogs silenzio([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The windows must go before main returns and app is destroyed.
    ui::Forms::UnloadAll();
    benchmark::Shutdown();
    return 0;
}
