/*
 * Lets the operator list, add, change and delete equipment types through one grid and one set of
 * entry fields. Loading opens the connection and fills the grid; picking a row rereads it,
 * remembers it in caricata_ and copies it into the fields. Saving and deleting pass caricata_
 * back, so a row altered since it was picked is reported instead of written over. The hidden
 * Indice field links the steps: it holds the key of the picked row, and blank means a new entry. A
 * successful save or delete clears the fields and then rereads the list.
 */
#include "beach/config/F_TipologiaAttrezzatureSpiaggia.h"
#include "platform/ui/Application.h"

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/Finestre.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

namespace beach::config {

using namespace ui;

namespace {
const QString Tabella = QStringLiteral("TabellaTipologieAttrezzatureSpiaggia");
// The list's columns: the Indice and what the save writes.
const QString Colonne = QStringLiteral("Indice, CodiceAttrezzatura, Attrezzatura, Qta, Note");
}

// caricata_ is built from the same Tabella and Colonne as the list query, so a column added there
// reaches both. RigheArt_Click and DimensionaGriglia_Click address the columns by position and
// have to change with it.
F_TipologiaAttrezzatureSpiaggia::F_TipologiaAttrezzatureSpiaggia()
    : Form(QStringLiteral("F_TipologiaAttrezzatureSpiaggia")),
      caricata_(RigaDiTabella(Tabella, Colonne, QStringLiteral("l'attrezzatura"), true))
{
    SetCaption(QStringLiteral("Attrezzature Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(10110, 5130);

    const QString arial = QStringLiteral("Arial");
    CodiceAttrezzatura = AddTextBox(QStringLiteral("CodiceAttrezzatura"), {120, 120, 1095, 345}, QString(),
                                    {.font = arial, .size = 9, .maxLength = LunghezzaCodice});
    Attrezzatura = AddTextBox(QStringLiteral("Attrezzatura"), {1215, 120, 4125, 345}, QString(),
                              {.font = arial, .size = 9, .maxLength = LunghezzaDescrizione});
    Qta = AddTextBox(QStringLiteral("Qta"), {5340, 120, 555, 345}, QString(), {.font = arial, .size = 9, .align = vbCenter});
    Command2 = AddButton(QStringLiteral("Command2"), {5895, 120, 405, 345}, QString(),
                         {.tip = QStringLiteral("INSERISCI ATTREZZATURA")});
    Command2->setIcon(ui::ThemeIcon(QStringLiteral("document-save")));
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 540, 6225, 3285}, 1, 5);
    RigheArt->SetFixedCols(0);
    AddLabel(QStringLiteral("Label1"), {6480, 120, 3480, 255}, QStringLiteral("NOTE ATTREZZATURA"), {.align = vbCenter});
    Note = AddTextArea(QStringLiteral("Note"), {6480, 420, 3480, 3405}, QString(), {.font = arial, .size = 9, .style = 2});
    // Never shown: it carries the key of the picked row from RigheArt_Click to the save and the
    // delete.
    Indice = AddTextBox(QStringLiteral("Indice"), {0, 0, 600, 300}, QString(), {.visible = false});
    Nuovo = AddButton(QStringLiteral("Nuovo"), {6960, 3900, 975, 795}, QStringLiteral("Nuovo"));
    Command15 = AddButton(QStringLiteral("Command15"), {7980, 3900, 975, 795}, QStringLiteral("Cancella"));
    Fine = AddButton(QStringLiteral("Fine"), {9000, 3900, 975, 795}, QStringLiteral("Esci"));

    // Escape drops the selection as well as the fields; with Indice blank, the next save is a new
    // entry.
    auto esc = [this](int& k) {
        if (k == vbKeyEscape) {
            PulisciGriglia();
            PulisciCampi();
        }
    };
    Nuovo->Click = [this] {
        PulisciCampi();
        PulisciGriglia();
        CodiceAttrezzatura->SetFocus();
    };
    Command2->Click = [this] { Command2_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Fine->Click = [this] { ui::Unload(this); };
    RigheArt->Click = [this] { RigheArt_Click(); };
    // Moving the selection without a click, as with the arrow keys, has to load the row too, so
    // both events share one handler.
    RigheArt->SelChange = [this] { RigheArt_Click(); };
    for (TextBox* box : {CodiceAttrezzatura, Attrezzatura})
        box->GotFocus = [box] { box->SetSelStart(box->Text().size()); };
    // The whole quantity is selected on entry, so typing replaces it; the two boxes above put the
    // caret after the text instead.
    Qta->GotFocus = [this] {
        Qta->SetSelStart(0);
        Qta->SetSelLength(Qta->Text().size());
    };
    // Return walks the entry from code to description to quantity, where it saves. Each handler
    // then passes the key on to esc, which reacts to Escape alone.
    CodiceAttrezzatura->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Attrezzatura->SetFocus();
        esc(k);
    };
    Attrezzatura->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Qta->SetFocus();
        esc(k);
    };
    Qta->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Command2_Click();
        esc(k);
    };
    Command2->KeyPress = esc;
    RigheArt->KeyPress = esc;
}

F_TipologiaAttrezzatureSpiaggia::~F_TipologiaAttrezzatureSpiaggia() = default;

void F_TipologiaAttrezzatureSpiaggia::Form_Load()
{
    CentraFinestra(*this);
    // Held from load to unload; the queries and saves below are not handed this object.
    connessione_ = ApriConnessioneFinestra();
    Aggiorna_Click();
}

void F_TipologiaAttrezzatureSpiaggia::Form_Unload(int&)
{
    connessione_.reset();
}

void F_TipologiaAttrezzatureSpiaggia::Aggiorna_Click()
{
    // Rows whose Indice is zero or less stay out of the list, so a picked row has a positive key
    // and cannot be mistaken for the zero that means nothing picked.
    const RigheQuery q =
        LeggiQuery(QStringLiteral("SELECT %1 FROM %2 WHERE Indice > 0 ORDER BY Attrezzatura COLLATE ONDARIS_NOCASE").arg(Colonne, Tabella));
    RigheArt->SetRedraw(false);
    // Cutting back to the header row discards the old rows before the new ones are bound; redraw
    // is off so the operator does not see the empty grid in between.
    RigheArt->SetRows(1);
    RigheArt->Bind(q.colonne, q.righe);
    RigheArt->SetRedraw(true);
    // Has to follow Bind, which was given the database column names, so that the header ends up
    // with the titles meant for the operator.
    DimensionaGriglia_Click();
}

void F_TipologiaAttrezzatureSpiaggia::DimensionaGriglia_Click()
{
    RigheArt->SetCols(5);
    const QString intestazioni[] = {QString(), QStringLiteral("Codice"), QStringLiteral("Descrizione Attrezzatura"),
                                    QStringLiteral("Q.tà"), QStringLiteral("Note")};
    // Zero width hides Indice and Note, yet RigheArt_Click still reads both from the grid. The
    // others follow the entry boxes above them plus 20: a code box 1095 wide gives a column of
    // 1115.
    const double larghezze[] = {0, CodiceAttrezzatura->Width() + 20, Attrezzatura->Width() + 20, Qta->Width() + 20, 0};
    for (int c = 0; c < 5; ++c) {
        RigheArt->SetTextMatrix(0, c, intestazioni[c]);
        RigheArt->SetColWidth(c, larghezze[c]);
    }
}

void F_TipologiaAttrezzatureSpiaggia::PulisciGriglia()
{
    TogliEvidenziazione(*RigheArt);
}

void F_TipologiaAttrezzatureSpiaggia::PulisciCampi()
{
    for (TextBox* box : {Indice, CodiceAttrezzatura, Attrezzatura, Qta})
        box->SetText(QString());
    Note->SetText(QString());
}

void F_TipologiaAttrezzatureSpiaggia::RigheArt_Click()
{
    if (!EvidenziaRiga(*RigheArt))
        return;
    const int r = RigheArt->Row();
    // The row is read again before it reaches the fields, so that they start from what the archive
    // holds now. When that fails the list is out of date: the fields are emptied and the list is
    // reloaded.
    if (!RileggiRiga(*RigheArt, r, caricata_)) {
        PulisciCampi();
        Aggiorna_Click();
        return;
    }
    // The positions 0 to 4 follow the order of Colonne.
    Indice->SetText(core::TestoNumero(core::NumeroDaTesto(RigheArt->TextMatrix(r, 0))));
    CodiceAttrezzatura->SetText(RigheArt->TextMatrix(r, 1));
    Attrezzatura->SetText(RigheArt->TextMatrix(r, 2));
    Qta->SetText(RigheArt->TextMatrix(r, 3));
    Note->SetText(RigheArt->TextMatrix(r, 4));
}

void F_TipologiaAttrezzatureSpiaggia::Command2_Click()
{
    if (CodiceAttrezzatura->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un codice attrezzatura!"), vbCritical);
        CodiceAttrezzatura->SetFocus();
        return;
    }
    if (Attrezzatura->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire una descrizione attrezzatura!"), vbCritical);
        Attrezzatura->SetFocus();
        return;
    }
    // The adjusted quantity goes back into the box first, so the operator sees the figure that
    // ValoreQuantita turns into the saved value.
    Qta->SetText(RegolaQuantita(Qta->Text()));
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    // The question is asked only for a row that exists; a new entry goes straight to the save.
    if (RigaEsiste(Tabella, indice)
        && MsgBox(QStringLiteral("Attenzione si stà aggiornando un'attrezzatura già esistente. Continuare?"),
                  vbYesNo | vbQuestion) == vbNo)
        return;
    // Values are paired with column names, so their order need not match Colonne. caricata_ lets
    // the save compare the row with what was loaded.
    const EsitoSalvataggio esito = SalvaRiga(Tabella, indice,
                                             {{QStringLiteral("CodiceAttrezzatura"), CodiceAttrezzatura->Text()},
                                              {QStringLiteral("Attrezzatura"), Attrezzatura->Text()},
                                              {QStringLiteral("Note"), Note->Text()},
                                              {QStringLiteral("Qta"), ValoreQuantita(Qta->Text())}},
                                             &caricata_);
    // Refusals leave the fields as typed, so the operator can correct them or copy them before
    // picking the row again.
    if (esito.stato == EsitoSalvataggio::Cambiato) {
        AvvisaRigaCambiata(caricata_, esito.cambiata);
        return;
    }
    if (esito.stato == EsitoSalvataggio::CodiceDuplicato) {
        MsgBox(QStringLiteral("Attenzione, il codice articolo è già in uso!"), vbCritical);
        CodiceAttrezzatura->SetFocus();
        return;
    }
    // Any other outcome ends here without a message and without clearing the entry.
    if (esito.stato != EsitoSalvataggio::Salvato)
        return;
    // The log line reads the description box, so it has to come before PulisciCampi.
    core::ScriviLogUtente(QStringLiteral("Registrata attrezzatura: ") + Attrezzatura->Text());
    PulisciCampi();
    CodiceAttrezzatura->SetFocus();
    Aggiorna_Click();
}

void F_TipologiaAttrezzatureSpiaggia::Command15_Click()
{
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare l'attrezzatura da cancellare"), vbCritical);
        return;
    }
    // Both the code in the box and the stored one are passed, since the box may have been edited
    // after the row was picked.
    if (CodiceInUso(TipoAttrezzatura, CodiceAttrezzatura->Text(), CampoRiga(Tabella, QStringLiteral("CodiceAttrezzatura"), indice)))
        return;
    if (MsgBox(QStringLiteral("Attenzione, cancellare l'attrezzatura selezionata?"), vbYesNo | vbExclamation) == vbNo)
        return;
    // CancellaRiga gets the address of this state, and a refusal is explained to the operator from
    // it.
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    if (!CancellaRiga(Tabella, indice, &caricata_, &cambiata)) {
        AvvisaCancellazioneRifiutata(caricata_, cambiata);
        return;
    }
    // Logged while the description is still in its box; the next step blanks it.
    core::ScriviLogUtente(QStringLiteral("Cancellata attrezzatura: ") + Attrezzatura->Text());
    PulisciCampi();
    Aggiorna_Click();
    ConfermaOperazione();
    CodiceAttrezzatura->SetFocus();
}

}  // namespace beach::config
