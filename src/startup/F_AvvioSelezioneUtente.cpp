/*
 * Runs the start-up window: it finds the archive, opens or creates it, fills the user box, checks
 * the login and offers the archive's maintenance. Form_Load sets the program-wide values; an
 * activation then runs LetturaPath_Click, the version check when the archive is a new one, and the
 * loading of users and passwords, in that order. The chosen user's stored password sits in
 * TMPPassword, whose changes decide whether Password accepts typing. Accedi_Click gathers these
 * values for VerificaAccesso and, when admitted, shows F_Spiaggia. Choosing another archive path
 * saves it and reloads the window through Ricarica, so that the same sequence runs on the new
 * path.
 */
#include "startup/F_AvvioSelezioneUtente.h"

#include "archive/CompletamentoIndici.h"
#include "archive/CreazioneArchivio.h"
#include "archive/VersioneArchivio.h"
#include "beach/main/F_Spiaggia.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/LavoroInCorso.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "startup/Accesso.h"
#include "startup/Compattazione.h"
#include "startup/ControlloParametri.h"
#include "startup/PassiArchivio.h"
#include "till/ScontriniInSospeso.h"

#include <QDir>

namespace startup {

using namespace ui;

namespace {

constexpr double Larghezza = 7800;
// The login height leaves out the archive buttons, which start at 4590; the archive height takes
// in the lowest control, which ends at 5160 + 375 = 5535.
constexpr double AltezzaAccesso = 3900;
constexpr double AltezzaArchivio = 6200;
constexpr double AltezzaErrore = 6300;
// Item data that marks the administrator's entry in the user box; the other entries carry 0.
constexpr int VoceAmministratore = 1;

// For steps whose failure must not stop the start-up. Whatever the step did before it threw stays
// done.
void Ignora(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (...) {
    }
}

}  // namespace

// Builds the controls and ties their events to the methods. The state shown here is the one before
// any archive is read: Password is grey and disabled, and the error text, the update banner and
// the creation button are hidden.
F_AvvioSelezioneUtente::F_AvvioSelezioneUtente() : Form(QStringLiteral("F_AvvioSelezioneUtente"))
{
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetCaption(QStringLiteral(" Ondaris"));
    SetSize(Larghezza, AltezzaAccesso);

    EseguitoAggiornamento = AddLabel(QStringLiteral("EseguitoAggiornamento"), {0, 0, 7710, 285},
                                     QStringLiteral(" ESEGUITO AGGIORNAMENTO ALLA VERSIONE: "),
                                     {.bold = true, .back = 0x0080FF, .fore = vbWhite, .align = vbCenter, .visible = false});
    Logo = AddLabel(QStringLiteral("Logo"), {120, 300, 7470, 840}, QStringLiteral("Ondaris"),
                    {.font = QStringLiteral("Arial"), .size = 28, .bold = true, .fore = 0x804000, .align = vbCenter,
                     .backStyle = vbTransparent});
    ErroreAvvio = AddTextArea(QStringLiteral("ErroreAvvio"), {0, 335, 7710, 1700}, QString(),
                              {.bold = true, .back = vbYellow, .align = vbCenter, .locked = true, .visible = false});
    Label2 = AddLabel(QStringLiteral("Label2"), {120, 1260, 2400, 225}, QStringLiteral("Utente:"), {.backStyle = vbTransparent});
    Label3 = AddLabel(QStringLiteral("Label3"), {2640, 1260, 1700, 225}, QStringLiteral("Password:"), {.backStyle = vbTransparent});
    Utente = AddComboBox(QStringLiteral("Utente"), {120, 1500, 2400, 315}, NomeAmministratore);
    Password = AddTextBox(QStringLiteral("Password"), {2640, 1500, 1700, 315}, QString(), {.back = 0xC0C0C0, .enabled = false});
    TMPPassword = AddTextBox(QStringLiteral("TMPPassword"), {2640, 1860, 1700, 315}, QString(), {.visible = false});
    Accedi = AddButton(QStringLiteral("Accedi"), {4460, 1440, 1300, 435}, QStringLiteral("Accedi »"), {.bold = true});
    AggiornamentoOnLine = AddButton(QStringLiteral("AggiornamentoOnLine"), {5880, 1440, 555, 435}, QStringLiteral("Agg."),
                                    {.tip = QStringLiteral("SCARICA AGGIORNAMENTI ON LINE")});
    Impostazioni = AddButton(QStringLiteral("Impostazioni"), {6495, 1440, 555, 435}, QStringLiteral("Arch."),
                             {.tip = QStringLiteral("MANUTENZIONE ARCHIVIO")});
    Command1 = AddButton(QStringLiteral("Command1"), {7110, 1440, 480, 435}, QStringLiteral("Esci"));
    link = AddLabel(QStringLiteral("link"), {120, 2400, 7470, 285}, QString(),
                    {.fore = 0xC00000, .align = vbCenter, .backStyle = vbTransparent});
    // Shares the rectangle of link, with an opaque back, and is visible while an activation is at
    // work.
    AvvioInCorso = AddLabel(QStringLiteral("AvvioInCorso"), {120, 2400, 7470, 285},
                            QStringLiteral("ACCESSO AL DATABASE IN CORSO ... ATTENDERE"),
                            {.bold = true, .align = vbCenter, .backStyle = vbOpaque});

    Label1 = AddLabel(QStringLiteral("Label1"), {120, 3600, 2400, 255}, QStringLiteral("Percorso Archivio:"), {.bold = true});
    PercorsoDataBase = AddTextArea(QStringLiteral("PercorsoDataBase"), {120, 3870, 7470, 600}, QString(), {.locked = true});
    Command2 = AddButton(QStringLiteral("Command2"), {120, 4590, 2400, 435}, QStringLiteral("Seleziona Archivio ..."));
    Command3 = AddButton(QStringLiteral("Command3"), {2640, 4590, 2400, 435}, QStringLiteral("Imposta Archivio di Default ..."));
    Command4 = AddButton(QStringLiteral("Command4"), {5160, 4590, 2430, 435}, QStringLiteral("Ottimizzazione Archivio"));
    // Lies on the same rectangle as Command4; it appears when the archive cannot be used, since
    // there is then nothing to optimise.
    Command5 = AddButton(QStringLiteral("Command5"), {5160, 4590, 2430, 435}, QStringLiteral("Crea Archivio"), {.visible = false});
    LetturaPath = AddButton(QStringLiteral("LetturaPath"), {120, 5160, 1500, 375}, QStringLiteral("LETTURA PATH"), {.visible = false});

    Utente->Click = [this] { Utente_Click(); };
    Utente->Change = [this] { ControllaSeAmministratore(); };
    // The key is passed by reference, so a handler can swallow it by setting it to 0.
    Utente->KeyPress = [this](int& k) { Utente_KeyPress(k); };
    Password->Change = [this] { ControllaSeAmministratore(); };
    Password->KeyPress = [this](int& k) { Password_KeyPress(k); };
    TMPPassword->Change = [this] { TMPPassword_Change(); };
    ErroreAvvio->Change = [this] { ErroreAvvio_Change(); };
    Accedi->Click = [this] { Accedi_Click(); };
    auto esc = [](int& k) {
        if (k == vbKeyEscape)
            EndProgram();
    };
    Accedi->KeyPress = esc;
    Command1->KeyPress = esc;
    Impostazioni->KeyPress = esc;
    Command1->Click = [] { EndProgram(); };
    AggiornamentoOnLine->Click = [this] { AggiornamentoOnLine_Click(); };
    Impostazioni->Click = [this] { Impostazioni_Click(); };
    link->Click = [this] { link_Click(); };
    // The underline is put on here and taken off by Form_MouseMove once the pointer is over the
    // form itself.
    link->MouseMove = [this](int, int, double, double) { link->SetFontUnderline(true); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    LetturaPath->Click = [this] { LetturaPath_Click(); };
}

// ---- load and activation -------------------------------------------------------

void F_AvvioSelezioneUtente::Form_Load()
{
    // Each step has its own Ignora, so that one that fails does not take the following ones with
    // it.
    Ignora([&] {
        SetSize(Larghezza, AltezzaAccesso);
        CenterOnScreen(-1000);
    });
    Ignora([] { ControllaImpostazioniInternazionali(); });
    Ignora([] {
        sys::MakeDir(CartellaCondivisaProgramma);
        // Set after MakeDir in the same step: if that throws, the shared folder keeps its previous
        // value.
        core::CartellaCondivisa = CartellaCondivisaProgramma;
    });
    Ignora([] { QDir::setCurrent(sys::ProgramFolder()); });
    Ignora([&] { Password->SetPasswordChar(QStringLiteral("*")); });
    if (core::PercorsoDatabaseLog.isEmpty())
        core::PercorsoDatabaseLog = archive::PercorsoDatabaseLogPredefinito();
    // Must come before ScriviInfoProgramma and the caption, which use it; Form_Activate later
    // hands it to ControllaVersione.
    core::VersioneProgramma = QStringLiteral("6.3.6");
    core::SitoWeb = SitoWebProgramma;
    Ignora([] { core::ScriviInfoProgramma(core::VersioneProgramma); });
    SetCaption(QStringLiteral(" Ondaris") + QStringLiteral(" Ver.") + core::VersioneProgramma);
    link->SetCaption(core::SitoWeb);
}

void F_AvvioSelezioneUtente::Form_Activate()
{
    // The notices of the activation's own work let the window's messages
    // run, and the window is activated again when one of them goes: that
    // activation finds the work under way, and leaves it to finish.
    if (attivazioneInCorso_)
        return;
    attivazioneInCorso_ = true;
    // Clears the flag on every way out, early return and exception included; a flag left true
    // would turn all later activations into no-ops.
    struct Fine {
        bool& b;
        ~Fine() { b = false; }
    } fine{attivazioneInCorso_};
    try {
        AvvioInCorso->SetVisible(true);
        Refresh();
        LetturaPath_Click();
        // LetturaPath_Click returns nothing: the visible error text is its sign of failure, and
        // the users are then not loaded.
        if (ErroreAvvio->Visible()) {
            AvvioInCorso->SetVisible(false);
            return;
        }
        // The version check (with its upgrade and the completion of the
        // indexes) runs once for each archive this load of the window opens:
        // the window is activated again whenever a notice, a message or
        // another program's window in front of it goes away, and checking
        // again would take back from the background the indexes it was left.
        // A later activation keeps what the check left (its error text too).
        const QString archivio = core::FileArchivio(core::PercorsoDatabase);
        if (archivio != archivioControllato_) {
            // Recorded before the check runs, so an activation that comes after a check that threw
            // does not start it again for the same archive.
            archivioControllato_ = archivio;
            ControllaVersione(core::VersioneProgramma);
        }
        if (core::AggiornamentoEseguito) {
            EseguitoAggiornamento->SetCaption(QStringLiteral(" ESEGUITO AGGIORNAMENTO ALLA VERSIONE: ") +
                                              core::VersioneProgramma + QStringLiteral(" "));
            EseguitoAggiornamento->SetVisible(true);
            DoEvents();
            // The flag is used up here, so the banner stays until the next complete activation,
            // which hides it.
            core::AggiornamentoEseguito = false;
        } else {
            EseguitoAggiornamento->SetVisible(false);
        }
        if (!core::MessaggioErroreDatabase.isEmpty()) {
            MostraErroreAvvio(core::MessaggioErroreDatabase);
            Accedi->SetEnabled(false);
        } else {
            // The order matters: the last user's name goes into the box first, CaricaUtenti reads
            // it from there to select the entry, and the password is then read for the entry
            // selected.
            CaricaUtenteSelezionato();
            CaricaUtenti();
            LeggiPasswordUtente();
            ControllaSeAmministratore();
            Accedi->SetFocus();
        }
        // Comes after the user is chosen because it enables the password box again from the
        // privacy password, which counts only for the administrator.
        ControllaPasswordPrivacy();
        AvvioInCorso->SetVisible(false);
    } catch (const std::exception& e) {
        MostraErroreAvvio(QString::fromLocal8Bit(e.what()));
        AvvioInCorso->SetVisible(false);
    }
}

void F_AvvioSelezioneUtente::MostraErroreAvvio(const QString& testo)
{
    ErroreAvvio->SetText(testo);
    ErroreAvvio->SetVisible(true);
}

// Keeps the error text just under the update banner and as wide as it: 0 + 285 + 50 puts its top
// at 335. The height is not passed.
void F_AvvioSelezioneUtente::ErroreAvvio_Change()
{
    ErroreAvvio->Move(EseguitoAggiornamento->Left(), EseguitoAggiornamento->Top() + EseguitoAggiornamento->Height() + 50,
                      EseguitoAggiornamento->Width());
}

// Settles which archive is used: the default path first, then the one named in Percorso.txt if it
// differs, then the opening, or the creation of a missing file. On a reported problem it leaves
// ErroreAvvio visible and Accedi disabled.
void F_AvvioSelezioneUtente::LetturaPath_Click()
{
    // Hidden first, because Form_Activate takes a visible text as a failure of this run.
    ErroreAvvio->SetVisible(false);
    Ignora([&] {
        const QString documenti = core::PercorsoCartellaSpeciale(this, QStringLiteral("CartellaDocumenti"));
        if (!documenti.isEmpty())
            sys::MakeDir(documenti + QStringLiteral("/Archivi Ondaris"));
    });
    core::PercorsoDatabase = archive::PercorsoDatabasePredefinito();
    core::PercorsoArchivioCodici = sys::JoinPath(sys::ProgramFolder(), QStringLiteral("ArchivioCodici.mdb"));

    // An archive that cannot be used stops the start-up with the reason.
    auto problemaArchivio = [&](const QString& motivo) {
        MostraErroreAvvio(QStringLiteral("ATTENZIONE!!!    PROBLEMI DI ACCESSO AI DATI ") + QStringLiteral("\r\n") +
                          QStringLiteral("(Controllare il percorso dell'archivio e verificare che sia raggiungibile) ") +
                          QStringLiteral("\r\n\r\n") + QStringLiteral("ERRORE: ") + motivo);
        PercorsoDataBase->SetText(core::PercorsoDatabase);
        // The login stays closed, while the taller window and the creation button give the user a
        // way on.
        Accedi->SetEnabled(false);
        SetHeight(AltezzaErrore);
        Command5->SetVisible(true);
    };

    // The default archive named in Percorso.txt is the default archive: created when missing.
    // A Percorso.txt that is not a small text file (a FIFO, a link to a
    // device) is never waited on: it is a path that cannot be read.
    QString rifiuto;
    const std::optional<QString> daFile = LeggiPercorsoArchivio(&rifiuto);
    // A refused file stops here, whereas a missing path without a reason goes on with the default
    // archive.
    if (!rifiuto.isEmpty()) {
        problemaArchivio(QStringLiteral("Percorso/Archivio non raggiungibile/trovato\r\n(") + rifiuto + QLatin1Char(')'));
        return;
    }
    // Both sides go through FileArchivio, so what is compared is the file each path leads to and
    // not the way it is written.
    if (daFile && core::FileArchivio(*daFile) != core::FileArchivio(core::PercorsoDatabase)) {
        core::PercorsoDatabase = *daFile;
        const QString motivo = core::VerificaAperturaArchivio(core::PercorsoDatabase);
        if (!motivo.isEmpty()) {
            problemaArchivio(motivo);
            return;
        }
    }

    // Derived from the archive's folder, so it must follow the final choice of PercorsoDatabase.
    core::PercorsoImmaginiSpiaggia =
        sys::FolderOf(core::PercorsoDatabase) + QStringLiteral("/") + QStringLiteral("Immagini Spiaggia/");

    // The archive opens, or is created when it is missing; any other failure
    // (a file that is not an archive, a damaged one) is told and stops here.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        try {
            db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
            d.Close();
            break;
        } catch (const db::DbError& e) {
            // For a missing file, round 0 gets FileNotFound and creates the archive, and round 1
            // opens it. A second FileNotFound finds tentativo at 1 and is reported instead of
            // creating once more.
            if (e.number() != db::err::FileNotFound || tentativo > 0) {
                problemaArchivio(QStringLiteral("Errore apertura Archivio\r\n(") + e.description() + QLatin1Char(')'));
                return;
            }
            CreaArchivio();
        } catch (...) {
            return;
        }
    }
    PercorsoDataBase->SetText(core::PercorsoDatabase);
}

// ---- the login ----------------------------------------------------------------

bool F_AvvioSelezioneUtente::SceltoAmministratore() const
{
    const int i = Utente->ListIndex();
    // With an entry selected, the mark decides and not the text. Without one, the name counts only
    // while the list is empty; a text that matches no entry of a filled list is not the
    // administrator.
    if (i >= 0)
        return Utente->ItemData(i) == VoceAmministratore;
    return Utente->ListCount() == 0 && Utente->Text() == NomeAmministratore;
}

// A name that cannot be read leaves the box empty, and CaricaUtenti then has no name to bring
// back.
void F_AvvioSelezioneUtente::CaricaUtenteSelezionato()
{
    QString nome;
    Ignora([&] { nome = LeggiUltimoUtente(); });
    Utente->SetText(nome);
}

void F_AvvioSelezioneUtente::CaricaUtenti()
{
    const ElencoUtenti e = LeggiElencoUtenti(Utente->Text());
    if (!e.archivioAperto) {
        CreaArchivio();
        return;
    }
    // Refilling the box can raise its Click; while this is set Utente_Click does nothing, so a
    // half-filled list neither reads a password nor overwrites the saved last user.
    riempimento_ = true;
    Utente->Clear();
    for (int i = 0; i < e.voci.size(); ++i) {
        Utente->AddItem(e.voci[i]);
        // LeggiElencoUtenti puts the administrator first, so index 0 gets the mark.
        Utente->SetItemData(i, i == 0 ? VoceAmministratore : 0);
    }
    Utente->SetEnabled(e.abilitato);
    // An empty list has no index to select, so the name is set as text. Otherwise a name not found
    // falls back to entry 0, the administrator.
    if (e.voci.isEmpty())
        Utente->SetText(e.scelto);
    else
        Utente->SetListIndex(e.trovato ? int(e.voci.indexOf(e.scelto)) : 0);
    riempimento_ = false;
}

void F_AvvioSelezioneUtente::LeggiPasswordUtente()
{
    // Both boxes are emptied before reading, so the previous user's password does not remain if
    // the archive fails to open.
    TMPPassword->SetText(QString());
    Password->SetText(QString());
    bool aperto = true;
    const QString memorizzata = LeggiPasswordMemorizzata(Utente->Text(), SceltoAmministratore(), &aperto);
    if (!aperto) {
        CreaArchivio();
        return;
    }
    TMPPassword->SetText(memorizzata);
    // Called directly as well as from TMPPassword_Change, so the box is brought up to date even
    // when the stored password is "" and the text stays as it was.
    AbilitaPassword();
}

void F_AvvioSelezioneUtente::TMPPassword_Change()
{
    AbilitaPassword();
}

void F_AvvioSelezioneUtente::AbilitaPassword()
{
    // The administrator may type the privacy password even with no password
    // of his own: it is his password too, and the only road to full access.
    const bool usabile =
        !TMPPassword->Text().isEmpty() || (SceltoAmministratore() && !PasswordPrivacyCorrente.isEmpty());
    Password->SetBackColor(usabile ? vbWindowBackground : 0xC0C0C0);
    Password->SetEnabled(usabile);
}

// Runs at each change of the typed password or of the user box, so the two buttons come and go
// while the user types.
void F_AvvioSelezioneUtente::ControllaSeAmministratore()
{
    const bool visibili =
        StrumentiAmministratoreVisibili(SceltoAmministratore(), Password->Text(), TMPPassword->Text(), PasswordPrivacyCorrente);
    Impostazioni->SetVisible(visibili);
    AggiornamentoOnLine->SetVisible(visibili);
}

void F_AvvioSelezioneUtente::ControllaPasswordPrivacy()
{
    PasswordPrivacyCorrente = LeggiPasswordPrivacy();
    AbilitaPassword();
}

void F_AvvioSelezioneUtente::SalvaUtenteSelezionato()
{
    // Remembering the name is a convenience: a failed write does not disturb the choice just made.
    Ignora([&] { SalvaUltimoUtente(Utente->Text()); });
}

void F_AvvioSelezioneUtente::Utente_Click()
{
    if (riempimento_)
        return;
    // Before ControllaSeAmministratore, which compares the typed text with the stored password
    // loaded here.
    LeggiPasswordUtente();
    SalvaUtenteSelezionato();
    ControllaSeAmministratore();
}

void F_AvvioSelezioneUtente::Utente_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        EndProgram();
    } else if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        // Return moves on to the password when one can be typed, and otherwise logs in at once.
        if (Password->Enabled())
            Password->SetFocus();
        else
            Accedi_Click();
    }
    // Swallows every key, so the box can be used for choosing but not for typing a name.
    KeyAscii = 0;
}

// Other keys are left untouched, unlike in the user box, or nothing could be typed.
void F_AvvioSelezioneUtente::Password_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        Accedi_Click();
    } else if (KeyAscii == vbKeyEscape) {
        EndProgram();
    }
}

void F_AvvioSelezioneUtente::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape)
        EndProgram();
}

void F_AvvioSelezioneUtente::Accedi_Click()
{
    DatiAccesso d;
    d.utente = Utente->Text();
    d.amministratore = SceltoAmministratore();
    d.digitata = Password->Text();
    d.memorizzata = TMPPassword->Text();
    d.privacy = PasswordPrivacyCorrente;
    // The path shown in the window is the one whose connected computers are counted.
    d.percorso = core::FileArchivio(PercorsoDataBase->Text());
    const EsitoAccesso esito = VerificaAccesso(d);
    // VerificaAccesso may have put the privacy password in place of the administrator's; the box
    // must follow, since the buttons and the next attempt are judged from it.
    if (d.memorizzata != TMPPassword->Text())
        TMPPassword->SetText(d.memorizzata);
    if (esito != EsitoAccesso::Ammesso) {
        MsgBox(MessaggioAccesso(esito), vbCritical);
        // The wrong text is selected whole, so the next key typed replaces it. After the other
        // refusals the focus is not moved.
        if (esito == EsitoAccesso::PasswordErrata) {
            Password->SetFocus();
            Password->SetSelStart(0);
            Password->SetSelLength(int(Password->Text().size()));
        }
        return;
    }
    Forms::get<beach::main::F_Spiaggia>().Show();
    // F_Spiaggia is shown before this, and nothing below uses this window's members.
    Unload();
    // The receipts this desk was issuing when it last stopped.
    till::ChiediScontriniInSospeso();
}

// ---- archive section and updater ------------------------------------------------

void F_AvvioSelezioneUtente::Impostazioni_Click()
{
    // Switches between two heights: 3900 becomes 6200, and any other height becomes 3900, so from
    // the error height of 6300 the first click folds the window.
    SetHeight(Height() == AltezzaAccesso ? AltezzaArchivio : AltezzaAccesso);
}

void F_AvvioSelezioneUtente::link_Click()
{
    Ignora([] { sys::OpenWebAddress(QStringLiteral("http://") + core::SitoWeb + QStringLiteral("/")); });
}

void F_AvvioSelezioneUtente::Form_MouseMove(int, int, double, double)
{
    link->SetFontUnderline(false);
}

// Callers make this their last step, after the new path or archive is in place.
void F_AvvioSelezioneUtente::Ricarica()
{
    Unload();
    Forms::get<F_AvvioSelezioneUtente>().Show();
}

// True only when the updater exists and was started; a missing file or an exception gives false.
// The version is written out first, before the updater can run.
bool AvviaAggiornatore()
{
    Ignora([] { core::ScriviInfoProgramma(core::VersioneProgramma); });
    const QString aggiornatore = sys::JoinPath(sys::ProgramFolder(), NomeAggiornatore);
    bool avviato = false;
    if (sys::FileExists(aggiornatore))
        Ignora([&] { avviato = sys::StartProgram(aggiornatore, {}, sys::MapWindowsPath(core::CartellaCondivisa)); });
    return avviato;
}

void F_AvvioSelezioneUtente::AggiornamentoOnLine_Click()
{
    if (!AvviaAggiornatore())
        MsgBox(QStringLiteral("Funzione non disponibile"), vbExclamation);
}

void F_AvvioSelezioneUtente::Command2_Click()
{
    try {
        dlgDB.DialogTitle = QStringLiteral("Find Source File");
        dlgDB.Filter = QStringLiteral("dBase Files (*.mdb)|*.mdb");
        dlgDB.FilterIndex = 1;
        dlgDB.FileName = QStringLiteral("Archivio.mdb");
        dlgDB.Flags = cdlOFNPathMustExist | cdlOFNHideReadOnly;
        dlgDB.ShowOpen();
        // An unchanged proposed name counts as no choice: the method ends without saving or
        // reloading.
        if (dlgDB.FileName == QLatin1String("Archivio.mdb"))
            return;
        if (!dlgDB.FileName.isEmpty())
            PercorsoDataBase->SetText(dlgDB.FileName);
        QDir::setCurrent(sys::ProgramFolder());
        // Saved before Ricarica, because LetturaPath_Click starts again from the default path and
        // learns of another archive through this file.
        ScriviPercorsoArchivio(PercorsoDataBase->Text());
        core::PercorsoDatabase = PercorsoDataBase->Text();
    } catch (...) {
    }
    Ricarica();
}

// The default path is written to Percorso.txt too; otherwise the archive named there would win
// again at the reload.
void F_AvvioSelezioneUtente::Command3_Click()
{
    Ignora([&] {
        PercorsoDataBase->SetText(archive::PercorsoDatabasePredefinito());
        ScriviPercorsoArchivio(PercorsoDataBase->Text());
        core::PercorsoDatabase = PercorsoDataBase->Text();
    });
    Ricarica();
}

void F_AvvioSelezioneUtente::Command4_Click()
{
    // The word must match exactly, lower case included; an empty answer ends the operation as
    // well.
    if (InputBox(QStringLiteral("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo")) != QLatin1String("confermo"))
        return;
    if (MsgBox(QStringLiteral("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE"), vbYesNo) != vbYes)
        return;
    // Lives until the method returns, so it covers both the in-use test and the whole compaction.
    archive::PausaCompletamentoIndici pausa;
    if (core::FileInUso(core::PercorsoDatabase)) {
        MsgBox(QStringLiteral("Attenzione, il DataBase risulta occupato!") + QStringLiteral("\r\n") +
                   QStringLiteral("Chiudere la finestra delle configurazioni e ritentare l'operazione."),
               vbCritical);
        return;
    }
    // Declared outside the block so that the result outlives lavoro, which is gone before a
    // message is shown.
    EsitoCompattazione esito;
    {
        core::LavoroInCorso lavoro(QStringLiteral("Ottimizzazione del database in corso..."));
        const QString file = core::FileArchivio(core::PercorsoDatabase);
        lavoro.InDisparte([&] { esito = CompattaArchivio(file, &lavoro); });
    }
    // CompattaArchivio turns the various in-use errors into this one number, which gets its own
    // text; other failures show the engine's description.
    if (esito.numero == db::err::CompactInUse)
        MsgBox(QStringLiteral("ATTENZIONE!   Ottimizzazione Impossibile.     La base-dati è occupata da un'altra applicazione."));
    else if (!esito.riuscita())
        MsgBox(esito.descrizione, vbCritical);
    else
        MsgBox(QStringLiteral("Ottimizzazione conclusa"));
}

// Creates the archive and compacts it at once. The window reloads only if the compaction succeeds;
// after a failure it stays as it is, with the error shown.
void F_AvvioSelezioneUtente::Command5_Click()
{
    CreaArchivio();
    EsitoCompattazione esito;
    {
        core::LavoroInCorso lavoro(QStringLiteral("Ottimizzazione del database in corso..."));
        const QString file = core::FileArchivio(core::PercorsoDatabase);
        lavoro.InDisparte([&] { esito = CompattaArchivio(file, &lavoro); });
    }
    if (!esito.riuscita()) {
        MsgBox(esito.descrizione, vbCritical);
        return;
    }
    Ricarica();
}

}  // namespace startup
