/*
 * Maintains the article types placed on the beach: code, name, bookable or not, colour, and one
 * picture with its size for the free state and one for the occupied state. Picking a grid row
 * rereads it into the boxes, with its key in the hidden Indice box and its loaded state in
 * caricata_, which saving and deleting use. The two hidden path boxes drive the previews through
 * their Change events. A save first writes the row with picture names derived from the article
 * code, and only then copies the picture files into the images folder under those names.
 */
#include "beach/config/F_TipologiaArticoliSpiaggia.h"
#include "platform/ui/Application.h"

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/Finestre.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace beach::config {

using namespace ui;

namespace {
const QString Tabella = QStringLiteral("TabellaTipologieArticoliSpiaggia");
// The list's columns: the Indice and what the save writes.
const QString Colonne = QStringLiteral(
    "Indice, CodiceArticolo, Articolo, Tipo, Colore, PercorsoImmagineArticoloLibero, PercorsoImmagineArticoloOccupato, "
    "AltezzaArticoloLibero, LarghezzaArticoloLibero, AltezzaArticoloOccupato, LarghezzaArticoloOccupato");
// Shared by the two checks of a save: the one on the code itself and the one on the file names
// built from it.
const QString MessaggioCodiceNonValido =
    QStringLiteral("Attenzione, il codice articolo non può contenere \\ / : * ? \" < > | né \"..\"!");

// Reads the global setting at each call instead of keeping a copy, so a folder set after start-up
// is picked up.
QString CartellaImmagini()
{
    return core::PercorsoImmaginiSpiaggia;
}
}  // namespace

// caricata_ uses the table and column list of the grid query, so a reread row matches the grid
// column by column.
F_TipologiaArticoliSpiaggia::F_TipologiaArticoliSpiaggia()
    : Form(QStringLiteral("F_TipologiaArticoliSpiaggia")),
      caricata_(RigaDiTabella(Tabella, Colonne, QStringLiteral("la tipologia"), true))
{
    SetCaption(QStringLiteral("Articoli Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(10110, 5130);

    const QString arial = QStringLiteral("Arial");
    CodiceArticolo = AddTextBox(QStringLiteral("CodiceArticolo"), {120, 120, 765, 345}, QString(),
                                {.font = arial, .size = 9, .maxLength = LunghezzaCodice});
    Articolo = AddTextBox(QStringLiteral("Articolo"), {885, 120, 2385, 345}, QString(),
                          {.font = arial, .size = 9, .maxLength = LunghezzaDescrizione});
    Tipo = AddComboBox(QStringLiteral("Tipo"), {3270, 120, 1785, 345}, QString(),
                       {.font = arial, .size = 9, .style = vbComboDropdownList});
    // These captions are also the values stored in the Tipo column, and RigheArt_Click puts the
    // stored text back into the box. Changing the wording here would leave existing rows with
    // texts that are not in the list.
    Tipo->AddItem(QStringLiteral("Prenotabile"));
    Tipo->AddItem(QStringLiteral("Non Prenotabile"));
    // No entry is chosen at first, so a forgotten type shows up as empty text when saving.
    Tipo->SetListIndex(-1);
    Colore = AddShape(QStringLiteral("Colore"), {5055, 120, 435, 345});
    Colore->SetFillStyle(vbFSSolid);
    Colore->SetFillColor(int(GrigioFinestra));
    Command2 = AddButton(QStringLiteral("Command2"), {5490, 120, 405, 345}, QString(),
                         {.tip = QStringLiteral("INSERISCI ARTICOLO")});
    Command2->setIcon(ui::ThemeIcon(QStringLiteral("document-save")));
    SelezionaColore = AddButton(QStringLiteral("SelezionaColore"), {5895, 120, 345, 345}, QStringLiteral("..."));
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 540, 6225, 3285}, 1, 11);
    RigheArt->SetFixedCols(0);
    // Key of the picked row, kept out of sight; empty while a new article is being entered.
    Indice = AddTextBox(QStringLiteral("Indice"), {0, 0, 600, 300}, QString(), {.visible = false});

    Frame1 = AddFrame(QStringLiteral("Frame1"), {6480, 60, 3480, 3765}, QStringLiteral("IMMAGINI ASSOCIATE ARTICOLO"));
    AddLabel(QStringLiteral("Label2"), {120, 300, 1305, 255}, QStringLiteral("Articolo Libero"), {.in = Frame1, .align = vbCenter});
    AddLabel(QStringLiteral("Label3"), {1800, 300, 1305, 255}, QStringLiteral("Articolo Occupato"),
             {.in = Frame1, .align = vbCenter});
    ImmagineArticoloLibero = AddPictureBox(QStringLiteral("ImmagineArticoloLibero"), {120, 600, 1305, 1305},
                                           {.in = Frame1, .stretch = true});
    ImmagineArticoloOccupato = AddPictureBox(QStringLiteral("ImmagineArticoloOccupato"), {1800, 600, 1305, 1305},
                                             {.in = Frame1, .stretch = true});
    AltezzaArticoloLibero = AddTextBox(QStringLiteral("AltezzaArticoloLibero"), {1440, 1080, 330, 285}, QString(),
                                       {.in = Frame1, .align = vbCenter});
    AltezzaArticoloOccupato = AddTextBox(QStringLiteral("AltezzaArticoloOccupato"), {3120, 1080, 330, 285}, QString(),
                                         {.in = Frame1, .align = vbCenter});
    LarghezzaArticoloLibero = AddTextBox(QStringLiteral("LarghezzaArticoloLibero"), {480, 1950, 600, 285}, QString(),
                                         {.in = Frame1, .align = vbCenter});
    LarghezzaArticoloOccupato = AddTextBox(QStringLiteral("LarghezzaArticoloOccupato"), {2160, 1950, 600, 285}, QString(),
                                           {.in = Frame1, .align = vbCenter});
    Command8 = AddButton(QStringLiteral("Command8"), {120, 2400, 1305, 600}, QString(),
                         {.in = Frame1, .tip = QStringLiteral("Seleziona Immagine Articolo")});
    Command1 = AddButton(QStringLiteral("Command1"), {1800, 2400, 1305, 600}, QString(),
                         {.in = Frame1, .tip = QStringLiteral("Seleziona Immagine Articolo")});
    // The two path boxes hold either a bare file name, as stored in the table, or the full path of
    // a picture just chosen and not yet copied. SalvaImmagini tells the two apart by the presence
    // of a slash or backslash.
    PercorsoImmagineArticoloLibero = AddTextBox(QStringLiteral("PercorsoImmagineArticoloLibero"), {0, 0, 600, 300}, QString(),
                                                {.visible = false});
    PercorsoImmagineArticoloOccupato = AddTextBox(QStringLiteral("PercorsoImmagineArticoloOccupato"), {0, 0, 600, 300},
                                                  QString(), {.visible = false});
    Nuovo = AddButton(QStringLiteral("Nuovo"), {6960, 3900, 975, 795}, QStringLiteral("Nuovo"));
    Command15 = AddButton(QStringLiteral("Command15"), {7980, 3900, 975, 795}, QStringLiteral("Cancella"));
    Fine = AddButton(QStringLiteral("Fine"), {9000, 3900, 975, 795}, QStringLiteral("Esci"));

    // Escape drops both the highlight and the edited values, Indice included, so the next save
    // does not aim at the row picked before.
    auto esc = [this](int& k) {
        if (k == vbKeyEscape) {
            PulisciGriglia();
            PulisciCampi();
        }
    };
    // The caret goes to the end of the text, so typing continues the code or name instead of
    // replacing it.
    for (TextBox* box : {CodiceArticolo, Articolo})
        box->GotFocus = [box] { box->SetSelStart(box->Text().size()); };
    CodiceArticolo->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Articolo->SetFocus();
        esc(k);
    };
    Articolo->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Tipo->SetFocus();
        esc(k);
    };
    // Return on the type saves the article. Setting the key to 0 afterwards swallows every typed
    // character, so the keyboard handler passes nothing on to the list; it must stay last, because
    // esc still needs the real key.
    Tipo->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Command2_Click();
        esc(k);
        k = 0;
    };
    Command2->KeyPress = esc;
    SelezionaColore->KeyPress = esc;
    RigheArt->KeyPress = esc;
    Command2->Click = [this] { Command2_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    SelezionaColore->Click = [this] { SelezionaColore_Click(); };
    Nuovo->Click = [this] {
        PulisciCampi();
        PulisciGriglia();
        CodiceArticolo->SetFocus();
    };
    Fine->Click = [this] { ui::Unload(this); };
    RigheArt->Click = [this] { RigheArt_Click(); };
    // Keyboard moves change the selection without a click, so this event loads the row too.
    RigheArt->SelChange = [this] { RigheArt_Click(); };
    for (CommandButton* b : {Command8, Command1})
        b->setIcon(ui::ThemeIcon(QStringLiteral("document-open")));
    Command8->Click = [this] { ScegliImmagine(true); };
    Command1->Click = [this] { ScegliImmagine(false); };
    // Runs whenever the path text changes, whether from a picked row, a chosen file, a save or a
    // cleared form, so those places need no preview call of their own.
    PercorsoImmagineArticoloLibero->Change = [this] { Anteprima(PercorsoImmagineArticoloLibero, ImmagineArticoloLibero); };
    PercorsoImmagineArticoloOccupato->Change = [this] {
        Anteprima(PercorsoImmagineArticoloOccupato, ImmagineArticoloOccupato);
    };
    for (TextBox* box : {AltezzaArticoloLibero, LarghezzaArticoloLibero, AltezzaArticoloOccupato, LarghezzaArticoloOccupato}) {
        // The whole size is selected on entry, so the first digit typed replaces the old value.
        box->GotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(box->Text().size());
        };
        // The point of the numeric keypad becomes the decimal comma: typing 1.5 gives 1,5.
        box->KeyPress = [](int& k) {
            if (k == '.')
                k = ',';
        };
        // The text is put in order when the box loses focus, and the result is what the user sees
        // before saving.
        box->LostFocus = [box] { box->SetText(RegolaDimensioneImmagine(box->Text())); };
    }
}

// Defined here, where db::Database is a complete type, because the unique_ptr member has to delete
// it.
F_TipologiaArticoliSpiaggia::~F_TipologiaArticoliSpiaggia() = default;

// The connection is opened before the first query and released in Form_Unload.
void F_TipologiaArticoliSpiaggia::Form_Load()
{
    CentraFinestra(*this);
    connessione_ = ApriConnessioneFinestra();
    Aggiorna_Click();
}

void F_TipologiaArticoliSpiaggia::Form_Unload(int&)
{
    connessione_.reset();
}

void F_TipologiaArticoliSpiaggia::Aggiorna_Click()
{
    // Cells are later addressed by position in Colonne: 0 to 4 are key, code, name, type and
    // colour, 5 and 6 the picture names, 7 to 10 the sizes. The ordering needs a connection on
    // which the ONDARIS_NOCASE collation is registered.
    const RigheQuery q =
        LeggiQuery(QStringLiteral("SELECT %1 FROM %2 WHERE Indice > 0 ORDER BY Articolo COLLATE ONDARIS_NOCASE").arg(Colonne, Tabella));
    // Drawing is off while rows are replaced and coloured, and has to be turned on again
    // afterwards or the grid would stay stale.
    RigheArt->SetRedraw(false);
    RigheArt->SetRows(1);
    RigheArt->Bind(q.colonne, q.righe);
    // Colours the cells from the bound values; RigheArt_Click and, through it, the save take the
    // colour from this background.
    ColoraColonna(*RigheArt, 4);
    RigheArt->SetRedraw(true);
    DimensionaGriglia_Click();
}

void F_TipologiaArticoliSpiaggia::DimensionaGriglia_Click()
{
    RigheArt->SetCols(11);
    const QString intestazioni[] = {QString(), QStringLiteral("Codice"), QStringLiteral("Articolo"), QStringLiteral("Tipo"),
                                    QStringLiteral("Colore")};
    // The shown columns follow the boxes above them: 765 + 20 = 785 for the code, 435 + 405 = 840
    // for the colour, which also spans the save button.
    const double larghezze[] = {0, CodiceArticolo->Width() + 20, Articolo->Width(), Tipo->Width(),
                                Colore->Width() + Command2->Width()};
    for (int c = 0; c < 11; ++c) {
        // Both arrays have five entries, so the index must stay at 4 or below. Columns 5 to 10 get
        // width 0 and no heading: they only carry picture names and sizes to RigheArt_Click.
        if (c >= 1 && c <= 4)
            RigheArt->SetTextMatrix(0, c, intestazioni[c]);
        RigheArt->SetColWidth(c, c <= 4 ? larghezze[c] : 0);
    }
}

// Does nothing more when no row could be highlighted. The boxes are filled from the grid only
// after RileggiRiga has refreshed the row and caricata_.
void F_TipologiaArticoliSpiaggia::RigheArt_Click()
{
    if (!EvidenziaRiga(*RigheArt, 4))
        return;
    const int r = RigheArt->Row();
    // A row that can no longer be read empties the form and reloads the list, so the user picks
    // again from current data.
    if (!RileggiRiga(*RigheArt, r, caricata_, 4)) {
        PulisciCampi();
        Aggiorna_Click();
        return;
    }
    Indice->SetText(core::TestoNumero(core::NumeroDaTesto(RigheArt->TextMatrix(r, 0))));
    CodiceArticolo->SetText(RigheArt->TextMatrix(r, 1));
    Articolo->SetText(RigheArt->TextMatrix(r, 2));
    Tipo->SetText(RigheArt->TextMatrix(r, 3));
    Colore->SetFillColor(RigheArt->CellBackColorAt(r, 4));
    // Setting a path fires its Change event, which loads the preview from the images folder.
    PercorsoImmagineArticoloLibero->SetText(RigheArt->TextMatrix(r, 5));
    PercorsoImmagineArticoloOccupato->SetText(RigheArt->TextMatrix(r, 6));
    AltezzaArticoloLibero->SetText(RigheArt->TextMatrix(r, 7));
    LarghezzaArticoloLibero->SetText(RigheArt->TextMatrix(r, 8));
    AltezzaArticoloOccupato->SetText(RigheArt->TextMatrix(r, 9));
    LarghezzaArticoloOccupato->SetText(RigheArt->TextMatrix(r, 10));
}

// Emptying the path boxes also clears both previews through Change, and emptying Indice ends the
// link with the picked row.
void F_TipologiaArticoliSpiaggia::PulisciCampi()
{
    for (TextBox* box : {Indice, CodiceArticolo, Articolo, PercorsoImmagineArticoloLibero, PercorsoImmagineArticoloOccupato,
                         AltezzaArticoloLibero, LarghezzaArticoloLibero, AltezzaArticoloOccupato, LarghezzaArticoloOccupato})
        box->SetText(QString());
    Tipo->SetListIndex(-1);
    Colore->SetFillColor(int(GrigioFinestra));
}

void F_TipologiaArticoliSpiaggia::PulisciGriglia()
{
    TogliEvidenziazione(*RigheArt, 4);
}

// Indice accompanies the colour so that the article being edited can keep its own colour.
bool F_TipologiaArticoliSpiaggia::ControllaEsistenzaColore()
{
    if (ColoreGiaUsato(Tabella, Colore->FillColor(), int(core::NumeroDaTesto(Indice->Text())))) {
        MsgBox(QStringLiteral("Il colore selezionato è già stato usato per un articolo!"), vbCritical);
        return false;
    }
    return true;
}

// Runs the checks in order and stops at the first failure, with nothing written to the table or
// the images folder. The row is saved before the pictures, so a refused save leaves the stored
// pictures as they were.
void F_TipologiaArticoliSpiaggia::Command2_Click()
{
    if (!ControllaEsistenzaColore())
        return;
    const QString codice = CodiceArticolo->Text();
    if (codice.isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un codice articolo!"), vbCritical);
        CodiceArticolo->SetFocus();
        return;
    }
    // The code becomes part of the picture file names, so characters that cannot appear in a file
    // name are refused before any name is built.
    if (!CodiceValidoPerImmagini(codice)) {
        MsgBox(MessaggioCodiceNonValido, vbCritical);
        CodiceArticolo->SetFocus();
        return;
    }
    if (Articolo->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un articolo!"), vbCritical);
        Articolo->SetFocus();
        return;
    }
    if (Tipo->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire il tipo!"), vbCritical);
        Tipo->SetFocus();
        return;
    }
    if (ColoreRiservato(Colore->FillColor())) {
        MsgBox(QStringLiteral("Attenzione, associare un colore all'articolo!"), vbCritical);
        SelezionaColore->SetFocus();
        return;
    }
    if (PercorsoImmagineArticoloLibero->Text().isEmpty() || PercorsoImmagineArticoloOccupato->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire le immagini associate all'articolo!"), vbCritical);
        return;
    }
    // The table stores these derived names, not the paths chosen by the user. An empty result from
    // PercorsoInCartella means that the name gives no usable path in the images folder, and the
    // save stops.
    const QString nomeLibero = NomeImmagineArticolo(codice, true, PercorsoImmagineArticoloLibero->Text());
    const QString nomeOccupato = NomeImmagineArticolo(codice, false, PercorsoImmagineArticoloOccupato->Text());
    if (PercorsoInCartella(CartellaImmagini(), nomeLibero).isEmpty()
        || PercorsoInCartella(CartellaImmagini(), nomeOccupato).isEmpty()) {
        MsgBox(MessaggioCodiceNonValido, vbCritical);
        CodiceArticolo->SetFocus();
        return;
    }
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    if (RigaEsiste(Tabella, indice)
        && MsgBox(QStringLiteral("Attenzione si stà aggiornando un articolo già esistente. Continuare?"),
                  vbYesNo | vbQuestion) == vbNo)
        return;
    // Empty sizes become 1, and only after the user has agreed to the update, so answering No
    // leaves the boxes untouched.
    for (TextBox* box : {AltezzaArticoloLibero, LarghezzaArticoloLibero, AltezzaArticoloOccupato, LarghezzaArticoloOccupato})
        if (box->Text().isEmpty())
            box->SetText(QStringLiteral("1"));
    // caricata_ goes along so that the save can report Cambiato instead of overwriting a row that
    // differs from the one loaded. Every outcome but Salvato returns with the typed values still
    // in the boxes.
    const EsitoSalvataggio esito = SalvaRiga(
        Tabella, indice,
        {{QStringLiteral("CodiceArticolo"), codice},
         {QStringLiteral("Articolo"), Articolo->Text()},
         {QStringLiteral("Colore"), double(Colore->FillColor())},
         {QStringLiteral("PercorsoImmagineArticoloLibero"), nomeLibero},
         {QStringLiteral("PercorsoImmagineArticoloOccupato"), nomeOccupato},
         {QStringLiteral("Tipo"), Tipo->Text()},
         {QStringLiteral("AltezzaArticoloLibero"), ValoreDimensioneImmagine(AltezzaArticoloLibero->Text())},
         {QStringLiteral("LarghezzaArticoloLibero"), ValoreDimensioneImmagine(LarghezzaArticoloLibero->Text())},
         {QStringLiteral("AltezzaArticoloOccupato"), ValoreDimensioneImmagine(AltezzaArticoloOccupato->Text())},
         {QStringLiteral("LarghezzaArticoloOccupato"), ValoreDimensioneImmagine(LarghezzaArticoloOccupato->Text())}},
        &caricata_);
    if (esito.stato == EsitoSalvataggio::Cambiato) {
        AvvisaRigaCambiata(caricata_, esito.cambiata);
        return;
    }
    if (esito.stato == EsitoSalvataggio::CodiceDuplicato) {
        MsgBox(QStringLiteral("Attenzione, il codice articolo è già in uso!"), vbCritical);
        CodiceArticolo->SetFocus();
        return;
    }
    if (esito.stato != EsitoSalvataggio::Salvato)
        return;
    // Needs the path boxes as sources and the log needs the name, so both come before
    // PulisciCampi.
    SalvaImmagini(nomeLibero, nomeOccupato);
    core::ScriviLogUtente(QStringLiteral("Registrato articolo: ") + Articolo->Text());
    PulisciCampi();
    Aggiorna_Click();
    CodiceArticolo->SetFocus();
}

// Brings each chosen picture into the images folder under its derived name, then puts that name in
// the path box. The folder is created first, with its parents if they are missing.
void F_TipologiaArticoliSpiaggia::SalvaImmagini(const QString& nomeLibero, const QString& nomeOccupato)
{
    const QString cartella = CartellaImmagini();
    QDir().mkpath(cartella);
    auto copia = [&](TextBox* campo, const QString& nome) {
        const QString destinazione = PercorsoInCartella(cartella, nome);
        if (destinazione.isEmpty())
            return;
        QString sorgente = campo->Text();
        // A bare name is the picture stored before, in the images folder.
        if (!sorgente.contains(QLatin1Char('/')) && !sorgente.contains(QLatin1Char('\\')))
            sorgente = PercorsoInCartella(cartella, sorgente);
        // Source and destination are the same file when an article is saved again with its code
        // and picture unchanged. Without this comparison the remove below would delete the only
        // copy. If the code changes, the old file is the source and is copied under the new name.
        if (!sorgente.isEmpty() && QFileInfo(sorgente).absoluteFilePath() != QFileInfo(destinazione).absoluteFilePath()
            && QFileInfo::exists(sorgente)) {
            // QFile::copy does not overwrite, so a picture already stored under this name has to
            // go first.
            QFile::remove(destinazione);
            QFile::copy(sorgente, destinazione);
        }
        // Set after the copy, so the preview started by Change finds the new file in place.
        campo->SetText(nome);
    };
    copia(PercorsoImmagineArticoloLibero, nomeLibero);
    copia(PercorsoImmagineArticoloOccupato, nomeOccupato);
}

void F_TipologiaArticoliSpiaggia::Command15_Click()
{
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare l'articolo da cancellare"), vbCritical);
        return;
    }
    // Both the code in the box and the code stored for this key are passed, because the box may
    // have been edited after the row was picked. An article in use stops here, before the user is
    // asked to confirm.
    if (CodiceInUso(TipoArticolo, CodiceArticolo->Text(), CampoRiga(Tabella, QStringLiteral("CodiceArticolo"), indice)))
        return;
    if (MsgBox(QStringLiteral("Attenzione, cancellare l'articolo selezionato?"), vbYesNo | vbExclamation) == vbNo)
        return;
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // On refusal the boxes and list stay as they are, and cambiata tells the message what happened
    // to the row.
    if (!CancellaRiga(Tabella, indice, &caricata_, &cambiata)) {
        AvvisaCancellazioneRifiutata(caricata_, cambiata);
        return;
    }
    core::ScriviLogUtente(QStringLiteral("Cancellato articolo: ") + Articolo->Text());
    PulisciCampi();
    Aggiorna_Click();
    ConfermaOperazione();
}

void F_TipologiaArticoliSpiaggia::SelezionaColore_Click()
{
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Colore");
    dlg.Flags = 2052;
    // Black has the value 0 and is treated as no choice, so the current colour is kept.
    if (dlg.ShowColor() && dlg.Color != 0)
        Colore->SetFillColor(dlg.Color);
}

// Serves both pictures: true is the free state, false the occupied one. The file is only shown and
// its path noted here; the copy into the images folder waits for the save.
void F_TipologiaArticoliSpiaggia::ScegliImmagine(bool libero)
{
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Trova Immagine");
    dlg.Filter = QStringLiteral("Immagini |*.jpg;*.gif;*.bmp");
    dlg.FilterIndex = 1;
    dlg.Flags = cdlOFNHideReadOnly | cdlOFNPathMustExist;
    // The global serves as a passing holder: a cancelled dialog leaves it empty, and a used path
    // is cleared at the end.
    core::PercorsoImmagineScelta = dlg.ShowOpen() ? dlg.FileName : QString();
    if (core::PercorsoImmagineScelta.isEmpty())
        return;
    (libero ? ImmagineArticoloLibero : ImmagineArticoloOccupato)->LoadPicture(core::PercorsoImmagineScelta);
    (libero ? PercorsoImmagineArticoloLibero : PercorsoImmagineArticoloOccupato)->SetText(core::PercorsoImmagineScelta);
    core::PercorsoImmagineScelta.clear();
}

// Shows a stored picture by its name in the images folder; an empty name clears the box.
void F_TipologiaArticoliSpiaggia::Anteprima(TextBox* percorso, PictureBox* immagine)
{
    if (percorso->Text().isEmpty()) {
        immagine->LoadPicture(QString());
        return;
    }
    const QString file = PercorsoInCartella(CartellaImmagini(), percorso->Text());
    // A text that gives no existing file in the images folder leaves the shown picture alone, as
    // with the picture ScegliImmagine has just loaded from elsewhere.
    if (!file.isEmpty() && QFileInfo::exists(file))
        immagine->LoadPicture(file);
}

}  // namespace beach::config
