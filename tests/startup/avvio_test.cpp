// The start-up window driven headless: path resolution, creation of a
// missing archive, the users list and the login's checks in their order.
#include "Ambiente.h"

#include "archive/CompletamentoIndici.h"
#include "beach/main/F_Spiaggia.h"
#include "entries/F_Ingressi.h"
#include "platform/db/Database.h"
#include "till/ScontriniInSospeso.h"
#include "platform/system/Ini.h"
#include "support/NoteSospese.h"
#include "support/indici_secondari.h"
#include "support/sblocco.h"
#include "support/ui_input.h"

#include <QElapsedTimer>
#include <QImage>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace prova;
using startup::F_AvvioSelezioneUtente;
using test::Sblocco;

namespace {

const QString Archivio = S("Archivio.mdb");

class Accesso : public Avvio {
protected:
    // Chooses the entry of the list as the user does, types the password and presses "Accedi »".
    void Accedi(F_AvvioSelezioneUtente& f, int voce, const QString& password)
    {
        f.Utente->SetListIndex(voce);
        f.Password->SetText(password);
        f.Accedi->fireClick();
    }
    bool Entrato() const
    {
        return ui::Forms::IsLoaded<beach::main::F_Spiaggia>() && !ui::Forms::IsLoaded<F_AvvioSelezioneUtente>();
    }
};

}  // namespace

// Percorso.txt and Utente.txt are read only when they are small regular
// files: a FIFO (which would hold the start-up until somebody wrote into it)
// or a link to an endless device is refused at once.
TEST_F(Accesso, PercorsoTxtOrUtenteTxtThatAreNotSmallTextFilesAreRefusedAtOnce)
{
    ArchivioNuovo(Predefinito());
    const QString inizio = S("ATTENZIONE!!!    PROBLEMI DI ACCESSO AI DATI \r\n"
                             "(Controllare il percorso dell'archivio e verificare che sia raggiungibile) \r\n\r\nERRORE: "
                             "Percorso/Archivio non raggiungibile/trovato\r\n(Impossibile leggere il file ");
    const QString percorso = Programma("Percorso.txt");
    const QByteArray nome = QFile::encodeName(percorso);
    ASSERT_EQ(::mkfifo(nome.constData(), 0600), 0);
    {
        Sblocco sblocco(percorso, 5000);
        QElapsedTimer t;
        t.start();
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_LT(t.elapsed(), 4000);
        EXPECT_TRUE(f.ErroreAvvio->Visible());
        EXPECT_EQ(f.ErroreAvvio->Text(), inizio + percorso + S(": non è un file di testo.)"));
        EXPECT_FALSE(f.Accedi->Enabled());
        EXPECT_EQ(f.Height(), 6300);
        ui::Forms::UnloadAll();
    }
    ASSERT_EQ(::unlink(nome.constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", nome.constData()), 0);
    {
        QElapsedTimer t;
        t.start();
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_LT(t.elapsed(), 4000);
        EXPECT_EQ(f.ErroreAvvio->Text(), inizio + percorso + S(": non è un file di testo.)"));
        EXPECT_FALSE(f.Accedi->Enabled());
        ui::Forms::UnloadAll();
    }
    ASSERT_EQ(::unlink(nome.constData()), 0);
    ASSERT_TRUE(sys::WriteTextLine(percorso, QString(70 * 1024, QLatin1Char('a'))));
    {
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_EQ(f.ErroreAvvio->Text(), inizio + percorso + S(": è più grande di 64 KB.)"));
        ui::Forms::UnloadAll();
    }
    // "Imposta Archivio di Default ..." puts a text file in its place.
    ASSERT_EQ(::unlink(nome.constData()), 0);
    ASSERT_EQ(::mkfifo(nome.constData(), 0600), 0);
    {
        Sblocco sblocco(percorso, 5000);
        Avvia().Command3->fireClick();
        F_AvvioSelezioneUtente& f = ui::Forms::get<F_AvvioSelezioneUtente>();
        EXPECT_FALSE(f.ErroreAvvio->Visible());
        EXPECT_TRUE(f.Accedi->Enabled());
        EXPECT_EQ(startup::LeggiPercorsoArchivio(), Predefinito());
        ui::Forms::UnloadAll();
    }

    // Utente.txt that is a FIFO: no last user, the login is offered.
    const QString utente = Programma("Utente.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(utente).constData(), 0600), 0);
    {
        Sblocco sblocco(utente, 5000);
        QElapsedTimer t;
        t.start();
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_LT(t.elapsed(), 4000);
        EXPECT_FALSE(f.ErroreAvvio->Visible());
        EXPECT_TRUE(f.Accedi->Enabled());
        EXPECT_EQ(f.Utente->Text(), startup::NomeAmministratore);
        ui::Forms::UnloadAll();
    }
}

// A path the program writes into Percorso.txt reads back the same, a double
// quote included; a folder named there is a path that cannot be opened, and
// no archive is made anywhere in its place.
TEST_F(Accesso, PercorsoTxtGivesBackWhatWasWrittenAndRefusesAFolder)
{
    const QString virgolette = tmp.filePath(S("Bagni \"Sole\", Rimini/Archivio.mdb"));
    ArchivioNuovo(virgolette);
    ASSERT_TRUE(startup::ScriviPercorsoArchivio(virgolette));
    EXPECT_EQ(startup::LeggiPercorsoArchivio(), virgolette);
    {
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_FALSE(f.ErroreAvvio->Visible()) << f.ErroreAvvio->Text().toStdString();
        EXPECT_EQ(f.PercorsoDataBase->Text(), virgolette);
        EXPECT_TRUE(f.Accedi->Enabled());
        ui::Forms::UnloadAll();
    }

    const QString cartella = tmp.filePath(S("rete"));
    QDir().mkpath(cartella);
    for (const QString& scritta : {cartella, cartella + S("/")}) {
        SCOPED_TRACE(scritta.toStdString());
        ASSERT_TRUE(startup::ScriviPercorsoArchivio(scritta));
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_TRUE(f.ErroreAvvio->Visible());
        EXPECT_TRUE(f.ErroreAvvio->Text().contains(S("ERRORE: Errore apertura Archivio")))
            << f.ErroreAvvio->Text().toStdString();
        EXPECT_FALSE(f.Accedi->Enabled());
        EXPECT_FALSE(QFile::exists(Predefinito()));
        EXPECT_EQ(QDir(cartella).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        ui::Forms::UnloadAll();
    }
}

TEST_F(Accesso, WithoutPercorsoTxtTheDefaultArchiveIsCreatedAndTheAdministratorLogsIn)
{
    F_AvvioSelezioneUtente& f = Avvia();
    EXPECT_TRUE(QFile::exists(Predefinito()));
    EXPECT_EQ(core::PercorsoDatabase, Predefinito());
    EXPECT_EQ(f.PercorsoDataBase->Text(), Predefinito());
    EXPECT_EQ(core::PercorsoImmaginiSpiaggia, tmp.filePath(S("home/Documents/Archivi Ondaris/Immagini Spiaggia/")));
    EXPECT_EQ(core::PercorsoArchivioCodici, Programma("ArchivioCodici.mdb"));
    EXPECT_EQ(f.Caption(), S(" Ondaris Ver.6.3.6"));
    EXPECT_EQ(f.Width(), 7800);
    EXPECT_EQ(f.Height(), 3900);
    EXPECT_EQ(f.link->Caption(), core::SitoWeb);
    // The updater's hand-off file in the shared folder.
    const QString inf = S("c:\\CVShared\\Programma.inf");
    EXPECT_EQ(sys::GetPrivateProfileString(S("Programma"), S("Versione"), QString(), inf), S("6.3.6"));
    EXPECT_EQ(sys::GetPrivateProfileString(S("Programma"), S("Percorso"), QString(), inf), sys::ProgramFolder());

    // A new, empty archive: the administrator alone, without a password.
    EXPECT_EQ(f.Utente->Text(), startup::NomeAmministratore);
    EXPECT_FALSE(f.Utente->Enabled());
    EXPECT_EQ(f.Utente->ListCount(), 0);
    EXPECT_FALSE(f.Password->Enabled());
    EXPECT_EQ(f.Password->BackColor(), 0xC0C0C0);
    EXPECT_TRUE(f.Impostazioni->Visible());
    EXPECT_TRUE(f.AggiornamentoOnLine->Visible());
    EXPECT_FALSE(f.ErroreAvvio->Visible());
    EXPECT_FALSE(f.AvvioInCorso->Visible());
    EXPECT_TRUE(f.Accedi->Enabled());

    f.Accedi->fireClick();
    EXPECT_TRUE(Entrato());
    EXPECT_EQ(core::UtenteCorrente, startup::NomeAmministratore);
    EXPECT_TRUE(core::UtenteAmministratore);
    EXPECT_TRUE(core::AccessoCompleto);
}

// "ACCESSO AL DATABASE IN CORSO ... ATTENDERE", up while the start reads the
// archive, is painted with its background: nothing under it (the site's
// link, in blue) shows through.
TEST_F(Accesso, TheStartsReadingNoticeIsPaintedWithItsBackground)
{
    F_AvvioSelezioneUtente& f = Avvia();
    ASSERT_FALSE(f.link->Caption().isEmpty());
    f.AvvioInCorso->SetVisible(true);
    const QRect r(f.AvvioInCorso->mapTo(&f, QPoint(0, 0)), f.AvvioInCorso->size());
    const QImage im = f.grab(r).toImage();
    int blu = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor c = im.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 90 && c.green() < 90)
                ++blu;
        }
    EXPECT_EQ(blu, 0);
    f.AvvioInCorso->SetVisible(false);
}

TEST_F(Accesso, PercorsoTxtBlankNamedUnreachableOrWithAComma)
{
    // A blank first line is the default archive.
    ArchivioNuovo(Predefinito());
    ASSERT_TRUE(sys::WriteTextLine(Programma("Percorso.txt"), S("   ")));
    {
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_EQ(f.PercorsoDataBase->Text(), Predefinito());
        EXPECT_TRUE(f.Accedi->Enabled());
        ui::Forms::UnloadAll();
    }
    // A path whose first field ends at the comma.
    const QString altro = tmp.filePath(S("rete/Archivio.mdb"));
    ArchivioNuovo(altro);
    ASSERT_TRUE(sys::WriteTextLine(Programma("Percorso.txt"), altro + S(",copia")));
    {
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_EQ(f.PercorsoDataBase->Text(), altro);
        EXPECT_EQ(core::PercorsoImmaginiSpiaggia, tmp.filePath(S("rete/Immagini Spiaggia/")));
        EXPECT_TRUE(f.Accedi->Enabled());
        ui::Forms::UnloadAll();
    }
    // A file an older version wrote unquoted, its path holding a comma: the
    // whole line names the archive, its first field nothing.
    const QString virgola = tmp.filePath(S("Stagione 2025, Rimini/Archivio.mdb"));
    ArchivioNuovo(virgola);
    ASSERT_TRUE(sys::WriteTextLine(Programma("Percorso.txt"), virgola));
    {
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_EQ(f.PercorsoDataBase->Text(), virgola);
        EXPECT_TRUE(f.Accedi->Enabled());
        ui::Forms::UnloadAll();
    }

    const QString inizio = S("ATTENZIONE!!!    PROBLEMI DI ACCESSO AI DATI \r\n"
                             "(Controllare il percorso dell'archivio e verificare che sia raggiungibile) \r\n\r\nERRORE: ");
    const QString rotto = tmp.filePath(S("rete/Rotto.mdb"));
    QFile r(rotto);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(QByteArray(4096, 'x'));
    r.close();
    struct Caso {
        QString percorso;
        QString motivo;
    } casi[] = {
        {tmp.filePath(S("rete/Manca.mdb")), S("Archivio non trovato")},
        {rotto, S("Errore apertura Archivio\r\n(") + db::errorDescription(db::err::UnrecognizedFormat) + S(")")},
    };
    for (const Caso& c : casi) {
        ASSERT_TRUE(sys::WriteTextLine(Programma("Percorso.txt"), c.percorso));
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_TRUE(f.ErroreAvvio->Visible());
        EXPECT_EQ(f.ErroreAvvio->Text(), inizio + c.motivo);
        EXPECT_EQ(f.PercorsoDataBase->Text(), c.percorso);
        EXPECT_FALSE(f.Accedi->Enabled());
        EXPECT_EQ(f.Height(), 6300);
        EXPECT_TRUE(f.Command5->Visible());
        // The login is not prepared: the archive tools stay at hand.
        EXPECT_EQ(f.Utente->ListCount(), 0);
        EXPECT_TRUE(f.Impostazioni->Visible());
        EXPECT_TRUE(f.AggiornamentoOnLine->Visible());
        EXPECT_FALSE(QFile::exists(tmp.filePath(S("rete/Manca.mdb"))));
        ui::Forms::UnloadAll();
    }

    // "Crea Archivio" on the missing one: created there, and the login is offered on it.
    ASSERT_TRUE(sys::WriteTextLine(Programma("Percorso.txt"), casi[0].percorso));
    Avvia().Command5->fireClick();
    F_AvvioSelezioneUtente& f = ui::Forms::get<F_AvvioSelezioneUtente>();
    EXPECT_TRUE(QFile::exists(casi[0].percorso));
    EXPECT_FALSE(f.ErroreAvvio->Visible());
    EXPECT_EQ(f.PercorsoDataBase->Text(), casi[0].percorso);
    EXPECT_TRUE(f.Accedi->Enabled());
    EXPECT_EQ(f.Height(), 3900);
}

TEST_F(Accesso, TheUsersListAdministratorFirstOthersDescendingLastUserBroughtBack)
{
    ArchivioNuovo(Predefinito());
    for (const char* n : {"Bruno", "Anna", "Carla", "amministratore", ""})
        Utente(Predefinito(), S(n), QString());
    struct Caso {
        const char* utenteTxt;
        const char* scelto;
    } casi[] = {{nullptr, "Amministratore"}, {"Carla", "Carla"}, {"Bruno,Rossi", "Bruno"}, {"Dario", "Amministratore"}};
    for (const Caso& c : casi) {
        QFile::remove(Programma("Utente.txt"));
        if (c.utenteTxt) {
            ASSERT_TRUE(sys::WriteTextLine(Programma("Utente.txt"), S(c.utenteTxt)));
        }
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_EQ(Voci(f.Utente), (QStringList{S("Amministratore"), S("Carla"), S("Bruno"), S("Anna"), QString(), QString(), QString()}));
        EXPECT_TRUE(f.Utente->Enabled());
        EXPECT_EQ(f.Utente->Text(), S(c.scelto)) << c.utenteTxt;
        ui::Forms::UnloadAll();
    }

    // Nine users: no empty entry. A choice is recorded in Utente.txt.
    for (const char* n : {"Elio", "Fabio", "Gino", "Ivo", "Luca", "Mara"})
        Utente(Predefinito(), S(n), QString());
    F_AvvioSelezioneUtente& f = Avvia();
    EXPECT_EQ(f.Utente->ListCount(), 10);
    EXPECT_FALSE(Voci(f.Utente).contains(QString()));
    f.Utente->SetListIndex(3);
    EXPECT_EQ(sys::ReadFirstField(Programma("Utente.txt")), S("Ivo"));
    {
        QFile u(Programma("Utente.txt"));
        ASSERT_TRUE(u.open(QIODevice::ReadOnly));
        EXPECT_EQ(u.readAll(), QByteArray("Ivo\r\n"));
    }
    // Typed characters are discarded: a user is chosen only from the list.
    f.Utente->setFocus();
    test::type(f.Utente, S("Zeno"));
    EXPECT_EQ(f.Utente->Text(), S("Ivo"));
}

TEST_F(Accesso, TheChecksRunInOrderEachWithItsMessage)
{
    ArchivioNuovo(Predefinito());
    Utente(Predefinito(), S("Bruno"), startup::CifraPassword(S("Bruno123")));
    Utente(Predefinito(), S("Carla"), startup::CifraPassword(S("Carla123")), {S("NonAttivo"), S("Anagrafiche")});
    F_AvvioSelezioneUtente& f = Avvia();
    ASSERT_EQ(Voci(f.Utente).mid(0, 3), (QStringList{S("Amministratore"), S("Carla"), S("Bruno")}));

    dialoghi->Answer(ui::vbOK, S("Selezionare un utente!"));
    Accedi(f, 4, QString());
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);

    // Inactive comes before the password is looked at.
    dialoghi->Answer(ui::vbOK, S("Attenzione, Utente non attivo"));
    Accedi(f, 1, S("sbagliata"));
    dialoghi->Answer(ui::vbOK, S("Attenzione, Utente non attivo"));
    Accedi(f, 1, S("Carla123"));
    EXPECT_FALSE(core::PermessoAnagrafiche);

    dialoghi->Answer(ui::vbOK, S("Password errata!"));
    Accedi(f, 2, S("bruno123"));
    EXPECT_EQ(f.Password->SelStart(), 0);
    EXPECT_EQ(f.Password->SelLength(), 8);
    EXPECT_TRUE(core::UtenteCorrente.isEmpty());

    // Five other computers hold the archive: refused; with four the login goes on.
    std::vector<db::Database> altri;
    for (const char* pc : {"PC-UNO", "PC-DUE", "PC-TRE", "PC-QUATTRO", "PC-CINQUE"}) {
        Computer c(pc);
        altri.push_back(db::Database::Open(Predefinito(), db::OpenMode::ReadOnly));
    }
    dialoghi->Answer(ui::vbOK, S("Attenzione non è possibile collegarsi con più di 5 utenti contemporaneamente!"));
    Accedi(f, 2, S("Bruno123"));
    EXPECT_FALSE(Entrato());
    altri.pop_back();
    Accedi(f, 2, S("Bruno123"));
    EXPECT_TRUE(Entrato());
    EXPECT_EQ(core::UtenteCorrente, S("Bruno"));
    EXPECT_FALSE(core::UtenteAmministratore);
}

TEST_F(Accesso, AnArchiveNewerThanTheProgramIsRefusedFirst)
{
    ArchivioNuovo(Predefinito());
    Sql(Predefinito(), S("update TabellaVersione set Versione = '7.0.0'"));
    const QString messaggio = S("Attenzione, la versione del database è più aggiornata rispetto a quella del programma!\r\n"
                                "Eseguire l'aggiornamento del programma");
    dialoghi->Answer(ui::vbOK, messaggio);  // the version check's own message
    F_AvvioSelezioneUtente& f = Avvia();
    EXPECT_EQ(f.Utente->Text(), startup::NomeAmministratore);
    dialoghi->Answer(ui::vbOK, messaggio);
    f.Utente->SetText(QString());
    f.Accedi->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    EXPECT_FALSE(ui::Forms::IsLoaded<beach::main::F_Spiaggia>());
}

TEST_F(Accesso, FullAccessWithAndWithoutThePrivacyPassword)
{
    ArchivioNuovo(Predefinito());
    Utente(Predefinito(), S("Bruno"), startup::CifraPassword(S("Bruno123")));
    Utente(Predefinito(), S("Anna"), startup::CifraPassword(S("Privacy1")));
    Utente(Predefinito(), S("Dora"), QString());
    PasswordConfigurazioni(Predefinito(), S("Password"), startup::CifraPassword(S("Admin123")));
    struct Caso {
        bool privacy;
        int voce;  // 0 Amministratore, 1 Dora, 2 Bruno, 3 Anna
        const char* password;
        bool entra;
        bool completo;
    } casi[] = {
        {false, 0, "Admin123", true, true},
        {false, 2, "Bruno123", true, true},
        {false, 1, "", true, true},
        {true, 0, "Admin123", true, false},
        {true, 0, "Privacy1", true, true},   // the privacy password stands for his own
        {true, 2, "Bruno123", true, false},
        {true, 2, "Privacy1", false, true},  // not his password: refused
        {true, 3, "Privacy1", true, true},   // his own password is the privacy one
        {true, 1, "", true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.voce << " " << c.password << " " << c.privacy);
        PasswordConfigurazioni(Predefinito(), S("PasswordPrivacy"), c.privacy ? startup::CifraPassword(S("Privacy1")) : QString());
        core::AccessoCompleto = !c.completo;
        // The privacy password is read at activation: the second activation sees the change.
        Avvia();
        ui::Forms::UnloadAll();
        F_AvvioSelezioneUtente& f = Avvia();
        if (!c.entra)
            dialoghi->Answer(ui::vbOK, S("Password errata!"));
        Accedi(f, c.voce, S(c.password));
        EXPECT_EQ(Entrato(), c.entra);
        EXPECT_EQ(core::AccessoCompleto, c.completo);
        ui::Forms::UnloadAll();
    }
}

TEST_F(Accesso, AdministratorsButtonsAppearWhenTheTypedPasswordMatches)
{
    ArchivioNuovo(Predefinito());
    Utente(Predefinito(), S("Bruno"), QString());
    PasswordConfigurazioni(Predefinito(), S("Password"), startup::CifraPassword(S("Admin123")));
    PasswordConfigurazioni(Predefinito(), S("PasswordPrivacy"), startup::CifraPassword(S("Privacy1")));
    startup::PasswordPrivacyCorrente = startup::CifraPassword(S("Privacy1"));
    F_AvvioSelezioneUtente& f = Avvia();
    EXPECT_EQ(f.Utente->Text(), startup::NomeAmministratore);
    EXPECT_TRUE(f.Password->Enabled());
    for (const auto& [testo, visibili] : {std::pair{"", false}, {"Admin12", false}, {"Admin123", true}, {"Privacy", false},
                                          {"Privacy1", true}, {"admin123", false}}) {
        f.Password->SetText(S(testo));
        EXPECT_EQ(f.Impostazioni->Visible(), visibili) << testo;
        EXPECT_EQ(f.AggiornamentoOnLine->Visible(), visibili) << testo;
    }
    // Another user without a password: Enter in the user box logs in at once.
    f.Utente->SetListIndex(1);
    EXPECT_FALSE(f.Impostazioni->Visible());
    EXPECT_FALSE(f.Password->Enabled());
    test::key(f.Utente, Qt::Key_Return, S("\r"));
    EXPECT_TRUE(Entrato());
    EXPECT_EQ(core::UtenteCorrente, S("Bruno"));
}

// An administrator with no password of his own: once a privacy password is
// set, his password box takes it (typed by keys, Enter logs in with full
// access), and left empty he logs in without full access. Another user
// without a password keeps a disabled box, and so does the administrator
// while no privacy password is set.
TEST_F(Accesso, AnAdministratorWithoutAPasswordTypesThePrivacyPassword)
{
    ArchivioNuovo(Predefinito());
    Utente(Predefinito(), S("Dora"), QString());
    PasswordConfigurazioni(Predefinito(), S("PasswordPrivacy"), startup::CifraPassword(S("Privacy1")));
    for (const bool digitata : {true, false}) {
        SCOPED_TRACE(digitata);
        core::AccessoCompleto = !digitata;
        F_AvvioSelezioneUtente& f = Avvia();
        ASSERT_EQ(f.Utente->Text(), startup::NomeAmministratore);
        EXPECT_TRUE(f.Password->Enabled());
        if (digitata) {
            f.Password->SetFocus();
            test::type(f.Password, S("Privacy1"));
            EXPECT_EQ(f.Password->Text(), S("Privacy1"));
            EXPECT_TRUE(f.Impostazioni->Visible());
        }
        test::key(f.Password, Qt::Key_Return, S("\r"));
        ASSERT_TRUE(Entrato());
        EXPECT_EQ(core::AccessoCompleto, digitata);
        ui::Forms::UnloadAll();
    }

    F_AvvioSelezioneUtente& f = Avvia();
    f.Utente->SetListIndex(1);
    EXPECT_FALSE(f.Password->Enabled());
    f.Utente->SetListIndex(0);
    EXPECT_TRUE(f.Password->Enabled());
    ui::Forms::UnloadAll();
    PasswordConfigurazioni(Predefinito(), S("PasswordPrivacy"), QString());
    EXPECT_FALSE(Avvia().Password->Enabled());
}

TEST_F(Accesso, TypedTextOfAnOlderArchiveStillLogsIn)
{
    ArchivioNuovo(Predefinito());
    Utente(Predefinito(), S("Bruno"), S("Sole1"));
    PasswordConfigurazioni(Predefinito(), S("Password"), S("Admin1"));
    const QString hash = startup::CifraPassword(S("Luna1"));
    Utente(Predefinito(), S("Carla"), hash);
    F_AvvioSelezioneUtente& f = Avvia();
    // A stored hash typed as it stands is no way in.
    dialoghi->Answer(ui::vbOK, S("Password errata!"));
    Accedi(f, 1, hash);
    Accedi(f, 2, S("Sole1"));
    ASSERT_TRUE(Entrato());
    ui::Forms::UnloadAll();
    Accedi(Avvia(), 0, S("Admin1"));
    EXPECT_TRUE(Entrato());
}

TEST_F(Accesso, RightsOfTheUserAreLoadedAndNothingIsLeftFromTheLastOne)
{
    ArchivioNuovo(Predefinito());
    Utente(Predefinito(), S("Bruno"), QString(),
           {S("Anagrafiche"), S("Planning"), S("DocumentiSoloLettura"), S("StampaSituazionePrenotazioni")});
    Utente(Predefinito(), S("Anna"), QString());
    Sql(Predefinito(), S("update TabellaUtenti set Listini = null, Documenti = 2 where Utente = 'Anna'"));
    Accedi(Avvia(), 1, QString());
    ASSERT_TRUE(Entrato());
    EXPECT_TRUE(core::PermessoAnagrafiche);
    EXPECT_TRUE(core::PermessoPlanning);
    EXPECT_TRUE(core::DocumentiSoloLettura);
    EXPECT_TRUE(core::PermessoStampaSituazionePrenotazioni);
    for (bool v : {core::PermessoListini, core::PermessoPrenotazioni, core::PermessoDocumenti,
                   core::PermessoStoricoPrenotazioni, core::PermessoStatistiche, core::AnagraficheSoloLettura,
                   core::ListiniSoloLettura, core::PrenotazioniSoloLettura})
        EXPECT_FALSE(v);

    // Back to the start-up window through the main window; the last user is shown.
    ui::Forms::get<beach::main::F_Spiaggia>().mDisconnetti->fireClick();
    F_AvvioSelezioneUtente& f = ui::Forms::get<F_AvvioSelezioneUtente>();
    EXPECT_FALSE(ui::Forms::IsLoaded<beach::main::F_Spiaggia>());
    EXPECT_EQ(f.Utente->Text(), S("Bruno"));
    Accedi(f, 2, QString());
    ASSERT_TRUE(Entrato());
    EXPECT_EQ(core::UtenteCorrente, S("Anna"));
    EXPECT_FALSE(core::PermessoAnagrafiche);
    EXPECT_FALSE(core::PermessoListini);
    EXPECT_FALSE(core::PermessoDocumenti);  // 2 is not granted
    EXPECT_FALSE(core::PermessoPlanning);

    ui::Forms::get<beach::main::F_Spiaggia>().Fine->fireClick();
    EXPECT_EQ(fine->Calls(), 1);
}

TEST_F(Accesso, AnArchiveUpgradedAtThisStartSaysSo)
{
    ArchivioNuovo(Predefinito());
    Sql(Predefinito(), S("update TabellaVersione set Versione = '6.3.5'"));
    F_AvvioSelezioneUtente& f = Avvia();
    EXPECT_TRUE(f.EseguitoAggiornamento->Visible());
    EXPECT_EQ(f.EseguitoAggiornamento->Caption(), S(" ESEGUITO AGGIORNAMENTO ALLA VERSIONE: 6.3.6 "));
    EXPECT_FALSE(core::AggiornamentoEseguito);
    EXPECT_EQ(Valore(Predefinito(), S("select Versione from TabellaVersione")), S("6.3.6"));
    EXPECT_TRUE(f.Accedi->Enabled());
    ui::Forms::UnloadAll();
    EXPECT_FALSE(Avvia().EseguitoAggiornamento->Visible());
}

TEST_F(Accesso, ADefaultArchiveThatIsNotAnArchiveStopsTheStartUpUntouched)
{
    const QString inizio = S("ATTENZIONE!!!    PROBLEMI DI ACCESSO AI DATI \r\n"
                             "(Controllare il percorso dell'archivio e verificare che sia raggiungibile) \r\n\r\nERRORE: ");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Predefinito()).absolutePath()));
    struct Caso {
        const char* nome;
        QByteArray contenuto;
    } casi[] = {{"vuoto", QByteArray()}, {"testo", QByteArray("Archivio di prova\r\n")}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        {
            QFile a(Predefinito());
            ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
            a.write(c.contenuto);
        }
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_TRUE(f.ErroreAvvio->Visible());
        EXPECT_EQ(f.ErroreAvvio->Text(), inizio + S("Errore apertura Archivio\r\n(") +
                                             db::errorDescription(db::err::UnrecognizedFormat) + S(")"));
        EXPECT_FALSE(f.Accedi->Enabled());
        EXPECT_TRUE(f.Command5->Visible());
        EXPECT_EQ(f.Utente->ListCount(), 0);
        QFile a(Predefinito());
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), c.contenuto);
        ui::Forms::UnloadAll();
    }
}

// What stands at the lock file's name beside the archive and is no regular
// file of its own (a link, here to the archive itself; a folder; a FIFO)
// stops the start with the file named, at once: the archive is not written,
// and the start goes on once the entry is gone.
TEST_F(Accesso, ALockFileThatIsNotARegularFileStopsTheStartNamingIt)
{
    const QString inizio = S("ATTENZIONE!!!    PROBLEMI DI ACCESSO AI DATI \r\n"
                             "(Controllare il percorso dell'archivio e verificare che sia raggiungibile) \r\n\r\nERRORE: ");
    const QString lck = Predefinito() + S(".lck");
    const QByteArray a = QFile::encodeName(Predefinito()), l = QFile::encodeName(lck);
    auto contenuto = [&] {
        QFile f(Predefinito());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const char* caso : {"link", "folder", "FIFO"}) {
        SCOPED_TRACE(caso);
        ArchivioNuovo(Predefinito());
        const QByteArray prima = contenuto();
        const QByteArray c(caso);
        ASSERT_EQ(c == "link" ? ::symlink(a.constData(), l.constData())
                  : c == "folder" ? ::mkdir(l.constData(), 0777)
                                  : ::mkfifo(l.constData(), 0666),
                  0);
        std::optional<Sblocco> sblocco;
        if (c == "FIFO")
            sblocco.emplace(lck, 5000);
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_TRUE(f.ErroreAvvio->Visible());
        EXPECT_EQ(f.ErroreAvvio->Text(),
                  inizio + S("Errore apertura Archivio\r\n(Impossibile usare il file di blocco dell'archivio \"") + lck +
                      S("\": non è un file normale (è un collegamento, una cartella o un file speciale); "
                        "eliminarlo e ritentare.)"));
        EXPECT_FALSE(f.Accedi->Enabled());
        EXPECT_EQ(f.Utente->ListCount(), 0);
        EXPECT_TRUE(contenuto() == prima) << "the archive was written";
        ui::Forms::UnloadAll();
        if (sblocco)
            EXPECT_FALSE(sblocco->Liberato()) << "the start waited on the FIFO";
        sblocco.reset();
        EXPECT_EQ(c == "folder" ? ::rmdir(l.constData()) : ::unlink(l.constData()), 0) << "entry removed";
    }
    EXPECT_TRUE(Avvia().Accedi->Enabled());
}

TEST_F(Accesso, EnterOnTheLoginButtonLogsIn)
{
    F_AvvioSelezioneUtente& f = Avvia();
    ASSERT_TRUE(f.Accedi->Enabled());
    f.Accedi->SetFocus();
    test::key(f.Accedi, Qt::Key_Return, S("\r"));
    EXPECT_TRUE(Entrato());
}

// The desk stopped while a receipt was being issued: once logged in, the
// operator is asked about it, and "No" removes it from the archive.
TEST_F(Accesso, TheLoginAsksAboutAReceiptWhoseIssueDidNotFinish)
{
    entries::RegistraApertureIngressi();
    F_AvvioSelezioneUtente& f = Avvia();
    {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        d.Execute(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, TipoScontrino, Tipo, "
                    "NumeroRiga, ImportoScontrino) VALUES (4, '2025-07-03', 'Ingresso', 'TOTALE SCONTRINO', 0, 5.75)"));
        d.Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice"));
        till::NotaScontrino n;
        n.tipo = S("Ingresso");
        n.indiceScontrino = db::toLong(d.OpenRecordset(S("SELECT max(Indice) FROM TabellaScontriniEmessi")).Fields(0));
        n.associato = n.numero = 4;
        n.importo = 5.75;
        n.data = QDate(2025, 7, 3);
        n.ora = QDateTime(n.data, QTime(10, 7));
        d.Close();
        ASSERT_TRUE(test::LasciaNotaSospesa(n));
    }
    EXPECT_TRUE(till::ScontriniInSospeso::Cartella().startsWith(tmp.filePath(S("home"))));
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbOK, S("Lo scontrino di 5,75 euro per l'ingresso N° 4 del 03/07/2025 non stampato è stato "
                                 "rimosso dall'archivio."));
    f.Accedi->fireClick();
    EXPECT_TRUE(Entrato());
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_FALSE(dialoghi->Requests().empty());
    EXPECT_TRUE(dialoghi->Requests().front().text.contains(
        S("lo scontrino di 5,75 euro per l'ingresso N° 4 del 03/07/2025, inviato al misuratore fiscale il 03/07/2025 "
          "alle 10:07")));
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    EXPECT_TRUE(d.OpenRecordset(S("SELECT Indice FROM TabellaScontriniEmessi")).Eof());
    d.Close();
    EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty());
}

// The start beside another desk that keeps its indexes from being made: the
// notice gives them to the background pass and the login is ready. The
// login window activated again (as it is whenever a window in front of it
// goes away) neither checks the version nor takes the indexes back from the
// background (the notice would come back over it); the pass ends once the
// other desk lets it.
TEST_F(Accesso, TheLoginWindowActivatedAgainLeavesTheIndexesToTheBackground)
{
    ArchivioNuovo(Predefinito());
    {
        db::Database d = db::Database::Open(Predefinito());
        test::TogliIndiciSecondari(d);
    }
    const int totale = int(archive::IndiciDaAggiungere(db::Database::Open(Predefinito())).size());
    ASSERT_GT(totale, 20);
    const archive::RegoleIndici regole = archive::RegoleIndiciAvvio();
    archive::RegoleIndiciAvvio().attesaMassimaMs = 300;
    // The window's load makes the program folder the current one: the
    // test's folder, which goes with it.
    struct Ripristino {
        archive::RegoleIndici r;
        QString cartella;
        ~Ripristino()
        {
            archive::FermaCompletamentoIndici();
            archive::RegoleIndiciAvvio() = r;
            QDir::setCurrent(cartella);
        }
    } ripristino{regole, QDir::currentPath()};

    test::AvvisiAllineamento avvisi;
    // The other desk's save under way, until let go (or for 10 s at most,
    // so that a start that keeps taking the indexes back ends too).
    std::atomic<bool> tenuta{false}, lascia{false};
    std::jthread altra([&] {
        db::Database d = db::Database::Open(Predefinito());
        d.BeginTrans();
        d.Execute(S("insert into Variabili (NomeVar) values ('Tenuta')"));
        tenuta = true;
        QElapsedTimer t;
        t.start();
        while (!lascia && t.elapsed() < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        d.CommitTrans();
    });
    while (!tenuta)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    F_AvvioSelezioneUtente& f = Avvia();
    EXPECT_EQ(avvisi.volte, 1);
    EXPECT_TRUE(archive::CompletamentoIndiciInCorso());
    EXPECT_TRUE(f.Accedi->Enabled());
    EXPECT_FALSE(f.AvvioInCorso->Visible());

    for (int i = 0; i < 2; ++i) {
        QEvent attivazione(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &attivazione);
        QApplication::processEvents();
    }
    EXPECT_EQ(avvisi.volte, 1) << "the notice came back over the login window";
    EXPECT_TRUE(archive::CompletamentoIndiciInCorso());
    EXPECT_TRUE(f.Accedi->Enabled());
    EXPECT_FALSE(f.ErroreAvvio->Visible());
    EXPECT_EQ(f.Utente->Text(), startup::NomeAmministratore);

    lascia = true;
    altra.join();
    QElapsedTimer t;
    t.start();
    while (archive::CompletamentoIndiciInCorso() && t.elapsed() < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(archive::CompletamentoIndiciInCorso());
    EXPECT_TRUE(archive::IndiciDaAggiungere(db::Database::Open(Predefinito())).empty());
}
