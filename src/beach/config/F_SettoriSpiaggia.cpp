/*
 * Lists, adds, changes and deletes beach sectors stored in TabellaSettoriSpiaggia. Loading the
 * window fills the RigheArt grid; picking a row rereads it and copies it to the boxes, with its
 * key in the hidden Indice box and its loaded state in caricata_. Saving and deleting work from
 * those two, so both must describe the same row when a listed sector is changed. After a
 * successful write the boxes are emptied and the list is read again.
 */
#include "beach/config/F_SettoriSpiaggia.h"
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
const QString Tabella = QStringLiteral("TabellaSettoriSpiaggia");
// The list's columns: the Indice and what the save writes.
const QString Colonne = QStringLiteral("Indice, CodiceSettore, Settore, Colore, Note");
}

// caricata_ is set up with the same table and columns as the list query, so rereading a picked row
// yields values in the order the grid expects.
F_SettoriSpiaggia::F_SettoriSpiaggia()
    : Form(QStringLiteral("F_SettoriSpiaggia")), caricata_(RigaDiTabella(Tabella, Colonne, QStringLiteral("il settore"), false))
{
    SetCaption(QStringLiteral("Settori Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(10110, 5130);

    const Look testo{.font = QStringLiteral("Arial"), .size = 9};
    CodiceSettore = AddTextBox(QStringLiteral("CodiceSettore"), {120, 120, 1095, 345}, QString(),
                               {.font = testo.font, .size = 9, .maxLength = LunghezzaCodice});
    Settore = AddTextBox(QStringLiteral("Settore"), {1215, 120, 3555, 345}, QString(),
                         {.font = testo.font, .size = 9, .maxLength = LunghezzaDescrizione});
    Command2 = AddButton(QStringLiteral("Command2"), {4770, 120, 405, 345}, QString(),
                         {.tip = QStringLiteral("INSERISCI SETTORE")});
    Command2->setIcon(ui::ThemeIcon(QStringLiteral("document-save")));
    Colore = AddShape(QStringLiteral("Colore"), {5175, 120, 735, 345});
    Colore->SetFillStyle(vbFSSolid);
    Colore->SetFillColor(int(GrigioFinestra));
    SelezionaColore = AddButton(QStringLiteral("SelezionaColore"), {5910, 120, 345, 345}, QStringLiteral("..."));
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 540, 6225, 3285}, 1, 5);
    RigheArt->SetFixedCols(0);
    AddLabel(QStringLiteral("Label1"), {6480, 120, 3480, 255}, QStringLiteral("NOTE SETTORE"), {.align = vbCenter});
    Note = AddTextArea(QStringLiteral("Note"), {6480, 420, 3480, 3405}, QString(), {.font = testo.font, .size = 9, .style = 2});
    // Hidden holder of the picked row's key; empty means that no stored sector is being edited.
    Indice = AddTextBox(QStringLiteral("Indice"), {0, 0, 600, 300}, QString(), {.visible = false});
    Nuovo = AddButton(QStringLiteral("Nuovo"), {6960, 3900, 975, 795}, QStringLiteral("Nuovo"));
    Command15 = AddButton(QStringLiteral("Command15"), {7980, 3900, 975, 795}, QStringLiteral("Cancella"));
    Fine = AddButton(QStringLiteral("Fine"), {9000, 3900, 975, 795}, QStringLiteral("Esci"));

    // Escape abandons the edit: once Indice is emptied, a following save no longer targets the
    // picked row.
    auto esc = [this](int& k) {
        if (k == vbKeyEscape) {
            PulisciGriglia();
            PulisciCampi();
        }
    };
    Nuovo->Click = [this] {
        PulisciCampi();
        CodiceSettore->SetFocus();
    };
    Command2->Click = [this] { Command2_Click(); };
    SelezionaColore->Click = [this] { SelezionaColore_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Fine->Click = [this] { ui::Unload(this); };
    RigheArt->Click = [this] { RigheArt_Click(); };
    // SelChange also covers moves made with the keyboard, so the boxes follow the selection
    // without a click.
    RigheArt->SelChange = [this] { RigheArt_Click(); };
    CodiceSettore->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Settore->SetFocus();
        esc(k);
    };
    Settore->KeyPress = [this, esc](int& k) {
        // Return in the name box saves at once. The key is still Return when esc sees it, so esc
        // leaves the fields alone.
        if (k == vbKeyReturn)
            Command2_Click();
        esc(k);
    };
    SelezionaColore->KeyPress = esc;
    Command2->KeyPress = esc;
    RigheArt->KeyPress = esc;
}

F_SettoriSpiaggia::~F_SettoriSpiaggia() = default;

void F_SettoriSpiaggia::Form_Load()
{
    CentraFinestra(*this);
    connessione_ = ApriConnessioneFinestra();
    Aggiorna_Click();
}

void F_SettoriSpiaggia::Form_Unload(int&)
{
    connessione_.reset();
}

void F_SettoriSpiaggia::Aggiorna_Click()
{
    // The rest of the form addresses cells by their position in Colonne: 0 Indice, 1 code, 2 name,
    // 3 colour, 4 notes. Reordering that list means changing the indices in RigheArt_Click and the
    // 3 passed as the colour column.
    const RigheQuery q =
        LeggiQuery(QStringLiteral("SELECT %1 FROM %2 WHERE Indice > 0 ORDER BY Settore").arg(Colonne, Tabella));
    RigheArt->SetRedraw(false);
    // Only the heading row stays, so the old rows are gone before the new ones are bound.
    RigheArt->SetRows(1);
    RigheArt->Bind(q.colonne, q.righe);
    // Must follow Bind, which brings the rows to colour: RigheArt_Click later takes the sector's
    // colour from the cell background, not from its text.
    ColoraColonna(*RigheArt, 3);
    RigheArt->SetRedraw(true);
    DimensionaGriglia_Click();
}

void F_SettoriSpiaggia::DimensionaGriglia_Click()
{
    RigheArt->SetCols(5);
    const QString intestazioni[] = {QString(), QStringLiteral("Codice"), QStringLiteral("Settore"), QStringLiteral("Colore"),
                                    QStringLiteral("Note")};
    // Indice and Note get width 0: they stay out of sight, but RigheArt_Click still reads them.
    // The others follow the boxes above: 1095 + 20 = 1115 for the code, 3555 + 405 = 3960 for the
    // name.
    const double larghezze[] = {0, CodiceSettore->Width() + 20, Settore->Width() + Command2->Width(), Colore->Width(), 0};
    for (int c = 0; c < 5; ++c) {
        RigheArt->SetTextMatrix(0, c, intestazioni[c]);
        RigheArt->SetColWidth(c, larghezze[c]);
    }
}

void F_SettoriSpiaggia::PulisciGriglia()
{
    TogliEvidenziazione(*RigheArt, 3);
}

// Emptying Indice is what separates the next save from the row picked before. The highlight in the
// grid is left to PulisciGriglia.
void F_SettoriSpiaggia::PulisciCampi()
{
    Indice->SetText(QString());
    CodiceSettore->SetText(QString());
    Settore->SetText(QString());
    Note->SetText(QString());
    Colore->SetFillColor(int(GrigioFinestra));
}

void F_SettoriSpiaggia::RigheArt_Click()
{
    if (!EvidenziaRiga(*RigheArt, 3))
        return;
    const int r = RigheArt->Row();
    // The list may be older than the table, so the row is read again before it is edited. If that
    // fails, the form is emptied and the whole list reloaded instead of showing old values.
    if (!RileggiRiga(*RigheArt, r, caricata_, 3)) {
        PulisciCampi();
        Aggiorna_Click();
        return;
    }
    Indice->SetText(core::TestoNumero(core::NumeroDaTesto(RigheArt->TextMatrix(r, 0))));
    CodiceSettore->SetText(RigheArt->TextMatrix(r, 1));
    Settore->SetText(RigheArt->TextMatrix(r, 2));
    Colore->SetFillColor(RigheArt->CellBackColorAt(r, 3));
    Note->SetText(RigheArt->TextMatrix(r, 4));
}

// The current Indice goes along with the colour, so that a sector saved again with its own colour
// can be told from another sector using it.
bool F_SettoriSpiaggia::ControllaEsistenzaColore()
{
    if (ColoreGiaUsato(Tabella, Colore->FillColor(), int(core::NumeroDaTesto(Indice->Text())))) {
        MsgBox(QStringLiteral("Il colore selezionato è già stato usato per un settore!"), vbCritical);
        return false;
    }
    return true;
}

// Stops at the first check that fails and writes nothing until all have passed. The colour clash
// is tested first, before the empty fields.
void F_SettoriSpiaggia::Command2_Click()
{
    if (!ControllaEsistenzaColore())
        return;
    if (CodiceSettore->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un codice settore!"), vbCritical);
        CodiceSettore->SetFocus();
        return;
    }
    if (Settore->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un settore!"), vbCritical);
        Settore->SetFocus();
        return;
    }
    // A form where no colour was picked still has GrigioFinestra from PulisciCampi or the
    // constructor.
    if (ColoreRiservato(Colore->FillColor())) {
        MsgBox(QStringLiteral("Attenzione, associare un colore al settore!"), vbCritical);
        SelezionaColore->SetFocus();
        return;
    }
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    if (RigaEsiste(Tabella, indice)
        && MsgBox(QStringLiteral("Attenzione si stà aggiornando un settore già esistente. Continuare?"),
                  vbYesNo | vbQuestion) == vbNo)
        return;
    // The loaded state goes with the new values, so the save can answer Cambiato when the row is
    // no longer as it was read. On any outcome but Salvato the boxes keep what the user typed.
    const EsitoSalvataggio esito = SalvaRiga(Tabella, indice,
                                             {{QStringLiteral("CodiceSettore"), CodiceSettore->Text()},
                                              {QStringLiteral("Settore"), Settore->Text()},
                                              {QStringLiteral("Note"), Note->Text()},
                                              {QStringLiteral("Colore"), double(Colore->FillColor())}},
                                             &caricata_);
    if (esito.stato == EsitoSalvataggio::Cambiato) {
        AvvisaRigaCambiata(caricata_, esito.cambiata);
        return;
    }
    if (esito.stato == EsitoSalvataggio::CodiceDuplicato) {
        MsgBox(QStringLiteral("Attenzione, il codice settore è già in uso!"), vbCritical);
        CodiceSettore->SetFocus();
        return;
    }
    if (esito.stato != EsitoSalvataggio::Salvato)
        return;
    // The name is read from the box, so the log entry has to come before PulisciCampi.
    core::ScriviLogUtente(QStringLiteral("Registrazione settore: ") + Settore->Text());
    PulisciCampi();
    Aggiorna_Click();
}

void F_SettoriSpiaggia::Command15_Click()
{
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    // Without a picked row Indice is empty and counts as 0, a key the list never shows because its
    // query asks for Indice > 0.
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare il settore da cancellare"), vbCritical);
        return;
    }
    if (MsgBox(QStringLiteral("Attenzione, cancellare il settore selezionato?"), vbYesNo | vbExclamation) == vbNo)
        return;
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // A refused deletion leaves both the boxes and the list as they are; cambiata carries the
    // reason to the message.
    if (!CancellaRiga(Tabella, indice, &caricata_, &cambiata)) {
        AvvisaCancellazioneRifiutata(caricata_, cambiata);
        return;
    }
    core::ScriviLogUtente(QStringLiteral("Cancellato settore: ") + Settore->Text());
    PulisciCampi();
    Aggiorna_Click();
    ConfermaOperazione();
}

void F_SettoriSpiaggia::SelezionaColore_Click()
{
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Colore");
    dlg.Flags = 2052;
    // Colour 0, which is black, is ignored just like a cancelled dialog, so the previous colour
    // stays.
    if (dlg.ShowColor() && dlg.Color != 0)
        Colore->SetFillColor(dlg.Color);
}

}  // namespace beach::config
