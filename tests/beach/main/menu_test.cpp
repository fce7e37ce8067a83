// What the main window does on its own behalf: the service view's code, the
// simplified prints, the update launcher, the background picture, the
// rebuild after a missing archive table and the load under a lasting lock.
#include "Finestra.h"

#include "core/Attendere.h"
#include "core/Errori.h"
#include "platform/system/Ini.h"
#include "startup/Password.h"

#include <sqlite3.h>

using namespace prova;

namespace {

class Menu : public Finestra {};

}  // namespace

TEST_F(Menu, F8OnTheDayCaptionAsksTheServiceCode)
{
    int aperto = 0;
    beach::main::ImpostaApertura(S("MF_MisuratoreFiscale"), [&] { ++aperto; });
    F_Spiaggia& f = ApriFinestra();
    int tasto = ui::vbKeyF7;
    f.Text4->KeyDown(tasto, 0);  // another key asks nothing
    dialoghi->Type(S("12"), S("M.F.")).CancelInput(S("M.F.")).Type(S("37"), S("M.F."));
    for (int i = 0; i < 3; ++i) {
        tasto = ui::vbKeyF8;
        f.Text4->KeyDown(tasto, 0);
    }
    EXPECT_EQ(dialoghi->Last().title, S("PWD"));
    EXPECT_EQ(aperto, 1);
    EXPECT_EQ(core::ModoMisuratoreFiscale, S("VISIBILE"));

    // The code is a setting, kept hashed; a code typed into the file is read too.
    const QString file = archive::FileImpostazioni();
    sys::WritePrivateProfileString(S("MisuratoreFiscale"), S("CodiceAccessoServizio"), startup::CifraPassword(S("58")),
                                   file);
    dialoghi->Type(S("37"), S("M.F.")).Type(S("58"), S("M.F."));
    for (int i = 0; i < 2; ++i) {
        tasto = ui::vbKeyF8;
        f.Text4->KeyDown(tasto, 0);
    }
    EXPECT_EQ(aperto, 2);
    sys::WritePrivateProfileString(S("MisuratoreFiscale"), S("CodiceAccessoServizio"), S("64"), file);
    dialoghi->Type(S("64"), S("M.F."));
    tasto = ui::vbKeyF8;
    f.Text4->KeyDown(tasto, 0);
    EXPECT_EQ(aperto, 3);
}

TEST_F(Menu, SimplifiedPrintsAskBeforeAPeriodOfSeveralDays)
{
    QList<beach::map::Periodo> stampe;
    beach::main::ImpostaStampaSemplificata(S("mStampaSemplificataGiornalieri"), [&](const QDate& dal, const QDate& al) {
        stampe << beach::map::Periodo{dal, al};
    });
    F_Spiaggia& f = ApriFinestra();
    ASSERT_TRUE(f.mStampaSemplificataGiornalieri->Enabled());
    f.mStampaSemplificataGiornalieri->fireClick();  // one day: no question
    f.PiuPartenza->fireClick();
    const QString domanda = S("Attenzione! è stato selezionato un periodo maggiore di un giorno.\rContinuare?");
    dialoghi->Answer(ui::vbNo, domanda).Answer(ui::vbYes, domanda);
    f.mStampaSemplificataGiornalieri->fireClick();
    f.mStampaSemplificataGiornalieri->fireClick();
    EXPECT_EQ(stampe, (QList<beach::map::Periodo>{{D(10, 7), D(10, 7)}, {D(10, 7), D(11, 7)}}));
    EXPECT_EQ(dialoghi->Last().icon, ui::vbQuestion);
    EXPECT_TRUE(f.mStampaSemplificataGiornalieri->Enabled());
    EXPECT_FALSE(f.MStampaSemplificataAttrezzatureLibere->Enabled());  // its window is not there
}

TEST_F(Menu, TheUpdateLauncherOffersABackupOnlyForALocalArchive)
{
    int backup = 0;
    beach::main::ImpostaProceduraBackup({}, [&] { ++backup; });
    F_Spiaggia& f = ApriFinestra();
    dialoghi->Answer(ui::vbYes, S("Effettuare un backup dei dati prima di eseguire l'aggiornamento?"))
        .Answer(ui::vbOK, S("Backup Effettuato"))
        .Answer(ui::vbOK, S("Funzione non disponibile"));  // no updater beside the program
    f.mAggiornamentoOnLine->fireClick();
    EXPECT_EQ(backup, 1);
    EXPECT_EQ(dialoghi->Last().icon, ui::vbExclamation);

    // The day's backup file is not there: the launcher says so.
    beach::main::ImpostaVerificaBackup([] { return false; });
    dialoghi->Answer(ui::vbYes)
        .Answer(ui::vbOK, S("Attenzione, backup non effettuato."))
        .Answer(ui::vbOK, S("Funzione non disponibile"));
    f.mAggiornamentoOnLine->fireClick();
    EXPECT_EQ(backup, 2);

    core::PercorsoDatabase = S("\\\\server\\archivi\\Archivio.mdb");
    dialoghi->Answer(ui::vbOK, S("Funzione non disponibile"));
    f.mAggiornamentoOnLine->fireClick();
    EXPECT_EQ(backup, 2);
}

TEST_F(Menu, TheBackgroundPictureOfTheSettings)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString file = Cartella() + S("/sfondo.png");
    ASSERT_TRUE(img.save(file));
    db::Database d = Apri();
    d.Execute(S("UPDATE Configurazioni SET PercorsoImmagineSfondo = ?"), {file});
    d.Close();
    F_Spiaggia& f = ApriFinestra();
    EXPECT_EQ(f.Mappa->Sfondo().size(), QSize(64, 48));

    // A path naming no file gives the built-in picture at the next request.
    core::PercorsoImmagineSfondo = Cartella() + S("/manca.png");
    core::AggiornaImmagineSfondo = true;
    ui::Forms::get<core::Attendere>().Show();
    f.Show();
    Attendi(20);
    EXPECT_EQ(f.Mappa->Sfondo().size(), f.ImmagineSpiaggia->Picture().size());
    EXPECT_FALSE(core::AggiornaImmagineSfondo);

    // A redraw asked for by another window is honoured at the next activation.
    const int prima = f.NumeroRefresh();
    core::RidisegnaSpiaggia = true;
    ui::Forms::get<core::Attendere>().Show();
    f.Show();
    Attendi(20);
    EXPECT_EQ(f.NumeroRefresh(), prima + 1);
    EXPECT_FALSE(core::RidisegnaSpiaggia);
}

TEST_F(Menu, AMissingTableIsCreatedAndTheWindowBuiltAgainOnce)
{
    db::Database d = Apri();
    d.Execute(S("DROP TABLE Configurazioni"));
    d.Close();
    F_Spiaggia* primo = &ui::Forms::get<F_Spiaggia>();
    for (int i = 0; i < 200 && ui::Forms::find<F_Spiaggia>() == primo; ++i)
        Attendi(20);
    F_Spiaggia* secondo = ui::Forms::find<F_Spiaggia>();
    ASSERT_NE(secondo, nullptr);
    EXPECT_NE(secondo, primo);
    EXPECT_TRUE(secondo->IsLoaded());
    EXPECT_TRUE(db::Database::Open(core::FileArchivio(core::PercorsoDatabase)).TableExists(S("Configurazioni")));
    EXPECT_EQ(secondo->Mappa->NumeroArticoliDisegnati(), 7);
}

TEST_F(Menu, ALastingLockEndsTheLoadWithAMessage)
{
    core::ImpostaAttesaOccupato(3.0);  // the whole wait is not needed to see its end
    db::Database altro = Apri();
    ASSERT_EQ(sqlite3_exec(altro.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    dialoghi->Answer(ui::vbOK, S("Attenzione, l'archivio è occupato: le aliquote IVA non sono state caricate."));
    QElapsedTimer t;
    t.start();
    F_Spiaggia& f = ui::Forms::get<F_Spiaggia>();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_LT(t.elapsed(), 60000);
    sqlite3_exec(altro.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    core::ImpostaAttesaOccupato(core::AttesaOccupatoPredefinita);
}
