/*
 * Lists the user accounts in a grid beside an editor for name, password and rights, and saves or
 * deletes the chosen one. Reloading the list also takes a fingerprint of each account; choosing a
 * row copies it into the editor with its fingerprint, and saving or deleting compares that with
 * the archive inside one operation before writing. The hidden Indice box tells the cases apart: a
 * number is the account being edited, empty means a new one. While invariata_ is true the password
 * boxes stand for the stored password, and inCodice_ marks text written by the code rather than
 * typed.
 */
#include "startup/GestioneUtenti.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/Appearance.h"
#include "startup/Accesso.h"
#include "startup/Password.h"

#include <vector>

namespace startup {

using namespace ui;

namespace {

// What the password boxes show for an account that has a password: never
// the stored value itself.
const QString SegnapostoPassword = QStringLiteral("********");

constexpr int ColonneElenco = 16;
// Positions matter: columns 0 to 2 are key, name and password, and RigheArt_Click reads the 13
// flags from column 3 on by position. A field added here needs its box at the same place there and
// a new ColonneElenco.
const char* const CampiElenco[ColonneElenco] = {
    "Indice", "Utente", "Password", "Anagrafiche", "Prenotazioni", "Documenti", "Listini", "Statistiche",
    "StoricoPrenotazioni", "AnagraficheSoloLettura", "PrenotazioniSoloLettura", "DocumentiSoloLettura",
    "ListiniSoloLettura", "NonAttivo", "StampaSituazionePrenotazioni", "Planning"};

constexpr int ColoreSelezione = 0xFFC0C0;

// The flags the editor writes, by column, with their boxes.
const char* const CampiDiritti[] = {"NonAttivo",
                                    "Anagrafiche",
                                    "Prenotazioni",
                                    "Documenti",
                                    "Listini",
                                    "StoricoPrenotazioni",
                                    "Statistiche",
                                    "StampaSituazionePrenotazioni",
                                    "Planning",
                                    "AnagraficheSoloLettura",
                                    "PrenotazioniSoloLettura",
                                    "DocumentiSoloLettura",
                                    "ListiniSoloLettura"};

void Errore(const QString& testo)
{
    MsgBox(testo, vbCritical);
}

// Reads a null field as empty text, so an account with a null password counts as one without a
// password.
QString Testo(const db::Value& v)
{
    return db::isNull(v) ? QString() : v.toString();
}

}  // namespace

// The read behind an account's fingerprint: name, password and the 13 rights, found by Indice.
// List, save and delete must share this read, or an untouched account would compare as changed.
// The rights come from CampiDiritti, so a right added there is covered as well.
std::vector<core::LetturaImpronta> LettureUtente(int indice)
{
    QString colonne = QStringLiteral("Utente, Password");
    for (const char* c : CampiDiritti)
        colonne += QStringLiteral(", ") + QString::fromLatin1(c);
    return {{QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM TabellaUtenti WHERE Indice = ?"), {indice}}};
}

QString MessaggioUtenteCambiato(core::StatoRecord stato)
{
    return core::MessaggioRecordCambiato(stato, QStringLiteral("l'utente"), false);
}

// Runs the checks in turn and stops at the first failure, having shown its message, so the caller
// just leaves. Two empty boxes pass at once and mean no password, which is why the length test
// comes later. "abcd" typed twice passes with 4 characters, "abc" fails with 3, and "abcd" with
// "abcD" fails because the comparison is exact about case.
bool CorrettezzaPassword(const QString& password, const QString& conferma)
{
    if (password.isEmpty() && conferma.isEmpty())
        return true;
    if (password.isEmpty()) {
        Errore(QStringLiteral("Attenzione, valorizzare il campo: PASSWORD"));
        return false;
    }
    if (conferma.isEmpty()) {
        Errore(QStringLiteral("Attenzione, valorizzare il campo: CONFERMA PASSWORD"));
        return false;
    }
    if (password != conferma) {
        Errore(QStringLiteral("Attenzione, campo: PASSWORD diverso da: CONFERMA PASSWORD"));
        return false;
    }
    if (password.size() < 4 || password.size() > 12) {
        Errore(QStringLiteral("Attenzione, la PASSWORD deve avere un numero di caratteri compreso tra 4 e 12"));
        return false;
    }
    return true;
}

// The account's own Indice is left out of the search, so saving account 7 under its present name
// finds no duplicate. For a new account indice is 0, which leaves out none of the listed accounts.
bool ControllaEsistenzaUtente(const QString& utente, int indice)
{
    bool esiste = true;  // an archive that cannot be read stops the save
    core::Archivio a = core::Archivio::Apri();
    if (a->IsOpen()) {
        const bool letto = core::Esegui([&] {
            db::Recordset rs =
                a->OpenRecordset(QStringLiteral("select Indice from TabellaUtenti where Utente = ? COLLATE ONDARIS_NOCASE and Indice <> ?"),
                                 {utente, indice});
            esiste = !rs.Eof();
        });
        // The step may have set esiste to false before it failed, so the refusal is put back.
        if (!letto)
            esiste = true;
    }
    a.Chiudi();
    if (esiste)
        Errore(QStringLiteral("Attenzione, utente già esistente"));
    return esiste;
}

// Places the list and the editor on a page of the given form and connects their events. Nothing is
// read here; the grid has no accounts until AggiornaUtenti_Click runs.
GestioneUtenti::GestioneUtenti(ui::Form& f, QWidget* pagina) : finestra_(f)
{
    FrameUtenti = f.AddFrame(QStringLiteral("FrameUtenti"), {120, 480, 3600, 5700}, QStringLiteral("LISTA UTENTI"),
                             {.in = pagina, .bold = true});
    RigheArt = f.AddFlexGrid(QStringLiteral("RigheArt"), {120, 300, 3360, 5280}, 1, ColonneElenco, {.in = FrameUtenti});
    RigheArt->SetFixedRows(1);
    RigheArt->SetFixedCols(0);
    RigheArt->SetSelectionMode(flexSelectionByRow);
    AggiornaUtenti = f.AddButton(QStringLiteral("AggiornaUtenti"), {120, 5160, 1200, 375}, QStringLiteral("Aggiorna"),
                                 {.in = FrameUtenti, .visible = false});
    DimensionaGrigliaUtenti = f.AddButton(QStringLiteral("DimensionaGrigliaUtenti"), {1440, 5160, 1200, 375},
                                          QStringLiteral("Dimensiona"), {.in = FrameUtenti, .visible = false});

    FrameParametri = f.AddFrame(QStringLiteral("FrameParametri"), {3840, 480, 7500, 5700},
                                QStringLiteral("PARAMETRI UTENTE"), {.in = pagina, .bold = true});
    const Look campo{.in = FrameParametri};
    LabelUtente = f.AddLabel(QStringLiteral("LabelUtente"), {240, 360, 2950, 225}, QStringLiteral("NOME UTENTE:"), campo);
    Utente = f.AddTextBox(QStringLiteral("Utente"), {240, 600, 2950, 315}, QString(), {.in = FrameParametri, .maxLength = 250});
    LabelPassword = f.AddLabel(QStringLiteral("LabelPassword"), {3360, 360, 3900, 225},
                               QStringLiteral("PASSWORD                    CONFERMA PASSWORD"), campo);
    PasswordUtente = f.AddTextBox(QStringLiteral("PasswordUtente"), {3360, 600, 1620, 315}, QString(),
                                  {.in = FrameParametri, .password = QStringLiteral("*")});
    ConfermaPasswordUtente = f.AddTextBox(QStringLiteral("ConfermaPasswordUtente"), {5160, 600, 1620, 315}, QString(),
                                          {.in = FrameParametri, .password = QStringLiteral("*")});
    // Filled by RigheArt_Click and emptied by PulisciCampiUtente. Empty text converts to 0, which
    // Ins_Click takes as a new account and Command16_Click as nothing selected.
    Indice = f.AddTextBox(QStringLiteral("Indice"), {240, 5040, 800, 315}, QString(), {.in = FrameParametri, .visible = false});

    auto diritto = [&](const char* nome, const char* titolo, double top, double left = 240, double width = 2880) {
        return f.AddCheckBox(QString::fromLatin1(nome), {left, top, width, 255}, QString::fromUtf8(titolo), campo);
    };
    Anagrafiche = diritto("Anagrafiche", "Schede Clienti", 1140);
    AnagraficheSoloLettura = diritto("AnagraficheSoloLettura", "Solo Lettura", 1140, 3240, 1500);
    Prenotazioni = diritto("Prenotazioni", "Prenotazioni", 1500);
    PrenotazioniSoloLettura = diritto("PrenotazioniSoloLettura", "Solo Lettura", 1500, 3240, 1500);
    Documenti = diritto("Documenti", "Documenti", 1860);
    DocumentiSoloLettura = diritto("DocumentiSoloLettura", "Solo Lettura", 1860, 3240, 1500);
    Listini = diritto("Listini", "Listini", 2220);
    ListiniSoloLettura = diritto("ListiniSoloLettura", "Solo Lettura", 2220, 3240, 1500);
    Statistiche = diritto("Statistiche", "Statistiche Prenotazioni", 2580);
    StoricoPrenotazioni = diritto("StoricoPrenotazioni", "Storico Prenotazioni", 2940);
    StampaSituazionePrenotazioni = diritto("StampaSituazionePrenotazioni", "Stampa Situazione Prenotazioni", 3300);
    Planning = diritto("Planning", "Planning", 3660);
    NonAttivo = f.AddCheckBox(QStringLiteral("NonAttivo"), {240, 4140, 2880, 255}, QStringLiteral("UTENTE NON ATTIVO"),
                              {.in = FrameParametri, .bold = true});
    // Disabled until the matching right is ticked, see Diritto_Click: read-only has no meaning
    // without the right itself.
    for (CheckBox* c : {AnagraficheSoloLettura, PrenotazioniSoloLettura, DocumentiSoloLettura, ListiniSoloLettura})
        c->SetEnabled(false);

    Command14 = f.AddButton(QStringLiteral("Command14"), {4920, 1140, 2340, 375}, QStringLiteral("SELEZIONA TUTTI"), campo);
    Command15 = f.AddButton(QStringLiteral("Command15"), {4920, 1620, 2340, 375}, QStringLiteral("DESELEZIONA TUTTI"), campo);
    Command17 = f.AddButton(QStringLiteral("Command17"), {4920, 4560, 780, 700}, QString(),
                            {.in = FrameParametri, .tip = QStringLiteral("NUOVO UTENTE")});
    Ins = f.AddButton(QStringLiteral("Ins"), {5700, 4560, 780, 700}, QString(),
                      {.in = FrameParametri, .tip = QStringLiteral("REGISTRA")});
    Command16 = f.AddButton(QStringLiteral("Command16"), {6480, 4560, 780, 700}, QString(),
                            {.in = FrameParametri, .tip = QStringLiteral("ELIMINA UTENTE SELEZIONATO")});
    // Picture buttons; without the pictures in the theme, their names in words.
    SetThemePicture(*Command17, QStringLiteral("document-new"), 32, QStringLiteral("Nuovo"));
    SetThemePicture(*Ins, QStringLiteral("document-save"), 32, QStringLiteral("Registra"));
    SetThemePicture(*Command16, QStringLiteral("edit-delete"), 32, QStringLiteral("Elimina"));

    AggiornaUtenti->Click = [this] { AggiornaUtenti_Click(); };
    DimensionaGrigliaUtenti->Click = [this] { DimensionaGrigliaUtenti_Click(); };
    RigheArt->Click = [this] { RigheArt_Click(); };
    RigheArt->KeyPress = [this](int& k) {
        if (k == vbKeyEscape)
            PulisciCampiUtente();
    };
    Utente->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) {
            k = 0;
            Ins_Click();
        } else if (k == vbKeyEscape) {
            k = 0;
            PulisciCampiUtente();
        }
    };
    Ins->Click = [this] { Ins_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    Command17->Click = [this] { Command17_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Anagrafiche->Click = [this] { Diritto_Click(Anagrafiche, AnagraficheSoloLettura); };
    Prenotazioni->Click = [this] { Diritto_Click(Prenotazioni, PrenotazioniSoloLettura); };
    Documenti->Click = [this] { Diritto_Click(Documenti, DocumentiSoloLettura); };
    Listini->Click = [this] { Diritto_Click(Listini, ListiniSoloLettura); };
    for (auto [box, altra] : {std::pair{PasswordUtente, ConfermaPasswordUtente}, std::pair{ConfermaPasswordUtente, PasswordUtente}}) {
        box->Change = [this, box, altra] { Password_Change(box, altra); };
        // The first key that edits a box standing for the stored password empties both.
        box->KeyDown = [this](int& code, int) {
            // Tab, Return, Escape, the modifier keys and the range from Page Up to Down, which
            // holds Home, End and the arrows, move or confirm without editing. Backspace and
            // Delete lie outside it and count as edits.
            const bool edita = code != vbKeyTab && code != vbKeyReturn && code != vbKeyEscape && code != vbKeyShift &&
                               code != vbKeyControl && code != vbKeyMenu && (code < vbKeyPageUp || code > vbKeyDown);
            // An account without a password shows empty boxes, so there is nothing to clear here
            // and invariata_ falls at the first change instead.
            if (edita && invariata_ && PasswordUtente->Text() == SegnapostoPassword) {
                ScriviPassword(QString());
                invariata_ = false;
            }
        };
        box->GotFocus = [box] { box->SetSelStart(0); box->SetSelLength(int(box->Text().size())); };
    }
}

// Writes both boxes with inCodice_ raised, so Password_Change does not take the text for typing.
// It leaves invariata_ alone; the callers set that themselves to suit the text they wrote.
void GestioneUtenti::ScriviPassword(const QString& testo)
{
    inCodice_ = true;
    PasswordUtente->SetText(testo);
    ConfermaPasswordUtente->SetText(testo);
    inCodice_ = false;
}

// Catches edits that did not pass through the key handler, such as a paste. The first one ends the
// unchanged state, empties the partner if it still shows the placeholder and strips the
// placeholder from the front of this box: "********abc" becomes "abc". When the key handler has
// already emptied the boxes, invariata_ is false and the method returns at once.
void GestioneUtenti::Password_Change(TextBox* box, TextBox* altra)
{
    if (inCodice_ || !invariata_)
        return;
    invariata_ = false;
    inCodice_ = true;
    if (altra->Text() == SegnapostoPassword)
        altra->SetText(QString());
    if (box->Text().startsWith(SegnapostoPassword))
        box->SetText(box->Text().mid(SegnapostoPassword.size()));
    inCodice_ = false;
}

// Unticking a right also clears its read-only box, so that flag is not left set for a right the
// user lacks.
void GestioneUtenti::Diritto_Click(CheckBox* diritto, CheckBox* soloLettura)
{
    if (diritto->Value() == vbChecked) {
        soloLettura->SetEnabled(true);
    } else {
        soloLettura->SetValue(vbUnchecked);
        soloLettura->SetEnabled(false);
    }
}

// Rebuilds the list in two reads, fingerprints first and rows second. If another computer changes
// an account between them, the grid shows the new data with the old fingerprint, and a later save
// is refused as changed. In the other order the grid could show old data with a new fingerprint,
// and a save would overwrite the change unnoticed.
void GestioneUtenti::AggiornaUtenti_Click()
{
    RigheArt->SetVisible(false);
    RigheArt->SetRows(1);
    QStringList colonne;
    for (const char* c : CampiElenco)
        colonne << QString::fromLatin1(c);
    std::vector<QVariantList> righe;
    impronte_.clear();
    core::Archivio a = core::Archivio::Apri();
    if (a->IsOpen()) {
        // Each account's fingerprint just before the list is read.
        core::Esegui([&] {
            impronte_.clear();
            a->ForEachRow(QStringLiteral("select Indice from TabellaUtenti where Indice > 0"), {}, [&](const db::Row& r) {
                const int indice = int(r.Number(0));
                impronte_.insert(indice, {});
            });
            for (auto i = impronte_.begin(); i != impronte_.end(); ++i)
                i.value() = core::Impronta::Prendi(*a, LettureUtente(i.key()));
        });
        core::Esegui([&] {
            righe.clear();
            db::Recordset rs = a->OpenRecordset(QStringLiteral("select ") + colonne.join(QStringLiteral(", ")) +
                                                QStringLiteral(" from TabellaUtenti where Indice > 0"));
            for (; !rs.Eof(); rs.MoveNext()) {
                // An account with a reserved name is kept out of the grid, so it cannot be picked
                // here for editing or deletion.
                if (NomeRiservato(Testo(rs.Fields(1))))
                    continue;
                QVariantList r;
                for (int i = 0; i < ColonneElenco; ++i)
                    r << rs.Fields(i);
                // Only whether a password is set reaches the grid.
                r[2] = Testo(r[2]).isEmpty() ? QVariant(QString()) : QVariant(QStringLiteral("1"));
                righe.push_back(r);
            }
        });
    }
    a.Chiudi();
    RigheArt->Bind(colonne, righe);
    RigheArt->SetVisible(true);
    DimensionaGrigliaUtenti_Click();
}

// Closes the columns and then opens the name column alone. The hidden ones still hold the key, the
// flags and the password mark that RigheArt_Click reads. With the grid 3360 wide the name gets
// 3060.
void GestioneUtenti::DimensionaGrigliaUtenti_Click()
{
    RigheArt->SetVisible(false);
    for (int c = 0; c < RigheArt->Cols(); ++c)
        RigheArt->SetColWidth(c, 0);
    RigheArt->SetColWidth(1, RigheArt->Width() - 300);
    RigheArt->SetTextMatrix(0, 1, QStringLiteral("Utente"));
    RigheArt->SetVisible(true);
}

void GestioneUtenti::RigheArt_Click()
{
    const int riga = RigheArt->Row();
    if (riga <= 0)
        return;
    core::RigaSelezionata = riga;
    // The remembered row may come from a longer list: once the grid has 4 rows, numbered 0 to 3, a
    // remembered row 5 no longer exists and must not be painted.
    if (core::RigaPrecedente > 0 && core::RigaPrecedente < RigheArt->Rows())
        for (int c = 0; c < RigheArt->Cols(); ++c)
            RigheArt->SetCellBackColorAt(core::RigaPrecedente, c, vbWindowBackground);
    for (int c = 0; c < RigheArt->Cols(); ++c)
        RigheArt->SetCellBackColorAt(riga, c, ColoreSelezione);
    core::RigaPrecedente = riga;

    Indice->SetText(QString::number(int(core::Val(RigheArt->TextMatrix(riga, 0)))));
    Utente->SetText(RigheArt->TextMatrix(riga, 1));
    // In the order of CampiElenco from column 3, not that of CampiDiritti: caselle[10] is
    // NonAttivo, in column 13. Rights stand before their read-only boxes, so whatever
    // Diritto_Click does to such a box is followed by its own value from the grid.
    CheckBox* caselle[] = {Anagrafiche,          Prenotazioni,           Documenti,
                           Listini,              Statistiche,            StoricoPrenotazioni,
                           AnagraficheSoloLettura, PrenotazioniSoloLettura, DocumentiSoloLettura,
                           ListiniSoloLettura,   NonAttivo,              StampaSituazionePrenotazioni,
                           Planning};
    for (int i = 0; i < 13; ++i)
        caselle[i]->SetValue(core::Val(RigheArt->TextMatrix(riga, 3 + i)) == 1 ? vbChecked : vbUnchecked);
    ScriviPassword(RigheArt->TextMatrix(riga, 2).isEmpty() ? QString() : SegnapostoPassword);
    // Set once the boxes are filled: from here a save keeps the stored password until one of them
    // is edited.
    invariata_ = true;
    impronta_ = impronte_.value(Indice->Text().toInt());
}

// Ticks the eight rights; the read-only boxes and NonAttivo are not written here.
void GestioneUtenti::Command14_Click()
{
    for (CheckBox* c : {Anagrafiche, StoricoPrenotazioni, Documenti, Listini, Statistiche, Prenotazioni,
                        StampaSituazionePrenotazioni, Planning})
        c->SetValue(vbChecked);
}

void GestioneUtenti::Command15_Click()
{
    for (CheckBox* c : {NonAttivo, Anagrafiche, Prenotazioni, Documenti, Listini, Statistiche, StoricoPrenotazioni,
                        StampaSituazionePrenotazioni, Planning, AnagraficheSoloLettura, PrenotazioniSoloLettura,
                        DocumentiSoloLettura, ListiniSoloLettura})
        c->SetValue(vbUnchecked);
}

// Returns the editor to the state for a new account: with Indice empty the next save adds a
// record, and with invariata_ false the password boxes are taken as typed, empty ones included.
void GestioneUtenti::PulisciCampiUtente()
{
    Indice->SetText(QString());
    Utente->SetText(QString());
    ScriviPassword(QString());
    invariata_ = false;
    impronta_ = {};
    Command15_Click();
    PulisciGrigliaUtente();
}

void GestioneUtenti::PulisciGrigliaUtente()
{
    for (int r = 1; r < RigheArt->Rows(); ++r)
        for (int c = 0; c < RigheArt->Cols(); ++c)
            RigheArt->SetCellBackColorAt(r, c, vbWindowBackground);
}

void GestioneUtenti::Command17_Click()
{
    PulisciCampiUtente();
    Utente->SetFocus();
}

void GestioneUtenti::SSTab1_Click()
{
    AggiornaUtenti_Click();
    Utente->SetFocus();
}

void GestioneUtenti::Ins_Click()
{
    const QString nome = Utente->Text();
    const int indice = Indice->Text().toInt();
    if (nome.isEmpty()) {
        Errore(QStringLiteral("Attenzione un nome all'utente"));
        return;
    }
    if (NomeRiservato(nome)) {
        Errore(QStringLiteral("Attenzione l'utente amministratore già esiste, impossibile crearne un'altro!"));
        return;
    }
    if (ControllaEsistenzaUtente(nome, indice))
        return;
    if (!invariata_ && !CorrettezzaPassword(PasswordUtente->Text(), ConfermaPasswordUtente->Text()))
        return;

    const bool invariata = invariata_;
    // Without the test on invariata the eight asterisks of the placeholder would be encrypted and
    // stored as the new password.
    const QString cifrata = invariata ? QString() : CifraPassword(PasswordUtente->Text());
    auto flag = [](CheckBox* c) { return c->Value() == vbChecked ? 1 : 0; };
    // In the order of CampiDiritti.
    CheckBox* const caselle[] = {NonAttivo,
                                 Anagrafiche,
                                 Prenotazioni,
                                 Documenti,
                                 Listini,
                                 StoricoPrenotazioni,
                                 Statistiche,
                                 StampaSituazionePrenotazioni,
                                 Planning,
                                 AnagraficheSoloLettura,
                                 PrenotazioniSoloLettura,
                                 DocumentiSoloLettura,
                                 ListiniSoloLettura};
    // Compares the counts alone; the order has to be kept by hand, since box i is written to field
    // i below.
    static_assert(std::size(caselle) == std::size(CampiDiritti));
    // Kept outside the operation so that the message can be shown after it has ended, with no box
    // waiting while it is open.
    core::StatoRecord cambiato = core::StatoRecord::Invariato;
    const bool registrato = core::Operazione::Esegui([&](core::Operazione& op) {
        // Before anything is written: the account is as the list loaded it.
        if (indice != 0) {
            // Compared in the same operation as the write, with the fingerprint taken when the
            // list was loaded. A new account has no earlier state, so it skips this.
            cambiato = core::ConfrontaImpronta(op, impronta_, LettureUtente(indice));
            if (cambiato != core::StatoRecord::Invariato)
                op.Annulla();
        }
        db::Recordset rs;
        // With Indice 0 none of the listed accounts matches, so the record is added rather than
        // edited.
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("select * from TabellaUtenti where Indice = ?"), {indice}); });
        const bool esiste = !rs.Eof();
        QString password;
        // The kept password comes from the record just read, because the grid holds no more than a
        // mark that one is set. It passes through PasswordDaMemorizzare before it is written back.
        if (invariata)
            password = esiste ? PasswordDaMemorizzare(Testo(rs.Fields(QStringLiteral("Password")))) : QString();
        else
            password = cifrata;
        op.Scrivi([&] { esiste ? rs.Edit() : rs.AddNew(); });
        op.Scrivi([&] {
            rs.SetField(QStringLiteral("Utente"), nome);
            rs.SetField(QStringLiteral("Password"), password);
            for (size_t i = 0; i < std::size(caselle); ++i)
                rs.SetField(QString::fromLatin1(CampiDiritti[i]), flag(caselle[i]));
        });
        op.Scrivi([&] { rs.Update(); });
    });
    if (cambiato != core::StatoRecord::Invariato)
        Errore(MessaggioUtenteCambiato(cambiato));
    if (!registrato)
        return;  // the editor keeps what was typed; the failure has been shown
    // Reloaded so that the next choice starts from the saved data and a new fingerprint; the old
    // one would now compare as changed.
    AggiornaUtenti_Click();
    core::ScriviLogUtente(QStringLiteral("Registrato utente: ") + nome);
    PulisciCampiUtente();
}

void GestioneUtenti::Command16_Click()
{
    const int indice = Indice->Text().toInt();
    if (indice == 0) {
        Errore(QStringLiteral("Attenzione, selezionare l'utente da cancellare"));
        return;
    }
    if (MsgBox(QStringLiteral("Attenzione, sicuri di voler cancellare l'utente selezionato?"), vbYesNo + vbQuestion) != vbYes)
        return;
    core::StatoRecord cambiato = core::StatoRecord::Invariato;
    const bool cancellato = core::Operazione::Esegui([&](core::Operazione& op) {
        // Nothing is deleted when another computer changed the account since
        // it was loaded; one it deleted meanwhile is simply gone.
        cambiato = core::ConfrontaImpronta(op, impronta_, LettureUtente(indice));
        // A record already gone counts as unchanged, so the operation goes on, finds Eof and
        // deletes nothing, and the user sees the normal confirmation.
        if (cambiato == core::StatoRecord::Cancellato)
            cambiato = core::StatoRecord::Invariato;
        if (cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("select * from TabellaUtenti where Indice = ?"), {indice}); });
        if (!rs.Eof())
            op.Scrivi([&] { rs.Delete(); });
    });
    if (cambiato != core::StatoRecord::Invariato)
        Errore(MessaggioUtenteCambiato(cambiato));
    if (!cancellato)
        return;
    // Written before PulisciCampiUtente, which empties the name used here.
    core::ScriviLogUtente(QStringLiteral("Cancellato utente: ") + Utente->Text());
    PulisciCampiUtente();
    PulisciGrigliaUtente();
    AggiornaUtenti_Click();
    MsgBox(QStringLiteral("Cancellazione Effettuata!"), vbInformation);
}

}  // namespace startup
