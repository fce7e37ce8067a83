/*
 * Lets the user paint the beach layout cell by cell, in an articles mode or a sectors mode.
 * griglia_ holds the number and colour of each cell, and the on-screen grid mirrors it through
 * MostraCella. A row picked in the list on the left becomes the brush, which mouse events apply to
 * griglia_ before the touched cells are redrawn. Painted cells reach the archive only through
 * Registra_Click, which hands over a save plan together with impronta_, kept since loading, so
 * that a structure changed meanwhile can be refused. Sizing must come before loading, because
 * Aggiorna_Click fills a grid that DimensionaGriglia_Click has already sized.
 */
#include "beach/config/F_ConfigurazioneSpiaggia.h"

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/Finestre.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace beach::config {

using namespace ui;

namespace {
// Read once in Form_Load and written back in Form_Unload, only if the check box ends up different.
const QString ChiaveNumerazione = QStringLiteral("ConfigurazioneSpiaggia_NumerazioneAutomatica");
// Shared by the grid's placement, the progress bar and the column width computed in
// DimensionaGriglia_Click. With the grid's left edge at 2400 it ends at 15255, just inside the
// client width of 15330, so a larger value needs a wider window.
constexpr double LarghezzaGriglia = 12855;
}  // namespace

F_ConfigurazioneSpiaggia::F_ConfigurazioneSpiaggia() : Form(QStringLiteral("F_ConfigurazioneSpiaggia"))
{
    SetCaption(QStringLiteral("Configurazione Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(15330, 10740);

    const Look grassetto{.font = QStringLiteral("Arial"), .size = 9, .bold = true};
    // The two modes one above the other: side by side they do not fit the
    // column left of the layout grid.
    Articoli = AddOptionButton(QStringLiteral("Articoli"), {120, 60, 2160, 255}, QStringLiteral("ARTICOLI"), grassetto);
    Settori = AddOptionButton(QStringLiteral("Settori"), {120, 315, 2160, 255}, QStringLiteral("SETTORI"), grassetto);
    GrigliaSettori = AddFlexGrid(QStringLiteral("GrigliaSettori"), {120, 600, 2160, 4080}, 1, 4);
    // Without fixed rows or columns, row 0 is already the first record, which the loops and the
    // click handler count on.
    GrigliaSettori->SetFixedRows(0);
    GrigliaSettori->SetFixedCols(0);
    // This label, CodiceSettore and ColoreSettoreSelezionato are not mere display: together they
    // store the current brush, and PennelloCorrente reads it back from them.
    NomeSettoreSelezionato = AddLabel(QStringLiteral("NomeSettoreSelezionato"), {120, 4800, 2160, 300}, QString(),
                                      {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = vbCenter});
    CodiceSettore = AddLabel(QStringLiteral("CodiceSettore"), {120, 5160, 1000, 300}, QString(),
                             {.font = QStringLiteral("Arial"), .size = 9, .align = vbCenter});
    ColoreSettoreSelezionato = AddShape(QStringLiteral("ColoreSettoreSelezionato"), {1200, 5160, 1080, 300});
    ColoreSettoreSelezionato->SetFillStyle(vbFSSolid);
    ColoreSettoreSelezionato->SetFillColor(int(GrigioFinestra));
    AnnullaSelezione = AddButton(QStringLiteral("AnnullaSelezione"), {120, 5580, 2160, 375}, QStringLiteral("Annulla Selezione"));
    Command3 = AddButton(QStringLiteral("Command3"), {120, 6030, 2160, 375}, QStringLiteral("Pulisci Griglia"));
    NumerazioneAutomatica = AddCheckBox(QStringLiteral("NumerazioneAutomatica"), {120, 6480, 2160, 300},
                                        QStringLiteral("Numerazione Automatica"));
    AddLabel(QStringLiteral("Label1"), {120, 6900, 2160, 255}, QStringLiteral("RIGHE / COLONNE"), {.align = vbCenter});
    Righe = AddTextBox(QStringLiteral("Righe"), {120, 7170, 1020, 315}, QString(), {.align = vbCenter});
    Colonne = AddTextBox(QStringLiteral("Colonne"), {1260, 7170, 1020, 315}, QString(), {.align = vbCenter});
    Command22 = AddButton(QStringLiteral("Command22"), {120, 7560, 2160, 375}, QStringLiteral("Ridimensiona"),
                          {.tip = QStringLiteral("RIDIMENSIONA STRUTTURA")});
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {120, 8130, 2160, 375}, QStringLiteral("Aggiorna / Annulla"));
    Registra = AddButton(QStringLiteral("Registra"), {120, 8580, 2160, 375}, QStringLiteral("Registra"));
    Command15 = AddButton(QStringLiteral("Command15"), {120, 9030, 2160, 375}, QStringLiteral("Cancella"),
                          {.tip = QStringLiteral("CANCELLAZIONE COMPLETA STRUTTURA")});
    Fine = AddButton(QStringLiteral("Fine"), {120, 9480, 2160, 375}, QStringLiteral("Esci"));
    Griglia = AddFlexGrid(QStringLiteral("Griglia"), {2400, 120, LarghezzaGriglia, 9570}, 1, 1);
    // No header cells, so a row and column of the control are the same row and column in griglia_,
    // with no offset to apply.
    Griglia->SetFixedRows(0);
    Griglia->SetFixedCols(0);
    // Cells selected by a drag show the windows' grey, which no place type
    // and no sector may have: a selected cell never looks painted.
    Griglia->SetBackColorSel(int(GrigioFinestra));
    Griglia->SetForeColorSel(vbWindowText);
    AddLabel(QStringLiteral("Label2"), {2400, 9840, 1600, 285}, QStringLiteral("Immagine di sfondo:"));
    PercorsoImmagineSfondo = AddTextBox(QStringLiteral("PercorsoImmagineSfondo"), {4020, 9810, 9960, 315}, QString(),
                                        {.maxLength = 250});
    Command1 = AddButton(QStringLiteral("Command1"), {14040, 9810, 450, 315}, QStringLiteral("..."));
    Command2 = AddButton(QStringLiteral("Command2"), {14550, 9810, 450, 315}, QStringLiteral("C"));
    ProgressBar = AddProgressBar(QStringLiteral("ProgressBar"), {2400, 4800, LarghezzaGriglia, 300}, {.visible = false});

    // The Value test lets through just the button that is now on, so the one being switched off
    // cannot start a mode change.
    Articoli->Click = [this] {
        if (Articoli->Value())
            CambiaModo(Modo::Articoli);
    };
    Settori->Click = [this] {
        if (Settori->Value())
            CambiaModo(Modo::Settori);
    };
    GrigliaSettori->Click = [this] { GrigliaSettori_Click(); };
    GrigliaSettori->KeyPress = [this](int& k) {
        if (k == vbKeyEscape)
            AnnullaSelezione_Click();
    };
    AnnullaSelezione->Click = [this] { AnnullaSelezione_Click(); };
    // Swaps the brush and nothing else: the cells stay as they are until a later mouse action
    // applies it.
    Command3->Click = [this] { ImpostaPennello(Pennello::PulisciGriglia()); };
    Command3->KeyPress = [this](int& k) {
        if (k == vbKeyEscape)
            AnnullaSelezione_Click();
    };
    // Remembers where the drag began. Griglia_MouseUp pairs this cell with the selection's far
    // corner, so it depends on this handler having run first.
    Griglia->MouseDown = [this](int, int, double, double) { ancora_ = {Griglia->Row(), Griglia->Col()}; };
    Griglia->SelChange = [this] { Griglia_SelChange(); };
    Griglia->MouseUp = [this](int, int, double, double) { Griglia_MouseUp(); };
    Griglia->Click = [this] { Griglia_Click(); };
    Griglia->KeyPress = [this](int& k) { Griglia_KeyPress(k); };
    // Entering a box selects its whole text, so typing replaces the old size; leaving it
    // normalises what was typed. The handlers capture box by value because they outlive the loop
    // variable.
    for (TextBox* box : {Righe, Colonne}) {
        box->GotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(box->Text().size());
        };
        box->LostFocus = [box] { box->SetText(NormalizzaDimensione(box->Text())); };
    }
    Righe->KeyPress = [this](int& k) {
        if (k == vbKeyReturn)
            Colonne->SetFocus();
    };
    Command22->Click = [this] { Command22_Click(); };
    Aggiorna->Click = [this] { Aggiorna_Click(); };
    Registra->Click = [this] { Registra_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    // The redraw flag is raised whether or not anything was saved in this window.
    Fine->Click = [this] {
        core::RidisegnaSpiaggia = true;
        ui::Unload(this);
    };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { PercorsoImmagineSfondo->SetText(QString()); };
}

void F_ConfigurazioneSpiaggia::Form_Load()
{
    CentraFinestra(*this);
    // While this is true CambiaModo returns at once, so switching on the Articoli button below
    // cannot trigger a reload before the grid has a size.
    caricamento_ = true;
    Articoli->SetValue(true);
    modo_ = Modo::Articoli;
    // The stored number is rounded and only 1 means on: 1.2 becomes 1 and ticks the box, while 2
    // or 0 leaves it clear. The result is kept so that Form_Unload can tell whether the user
    // changed it.
    numerazioneCaricata_ = int(std::nearbyint(core::LeggiVariabileNumerica(ChiaveNumerazione))) == 1 ? 1 : 0;
    NumerazioneAutomatica->SetValue(numerazioneCaricata_ == 1 ? vbChecked : vbUnchecked);
    // The boxes pass the global sizes through the same DimensioneValida as the grid does, so they
    // show the size really in use.
    Colonne->SetText(QString::number(DimensioneValida(core::ColonneSpiaggia)));
    Righe->SetText(QString::number(DimensioneValida(core::RigheSpiaggia)));
    CaricaPercosoImmagineSfondo();
    DimensionaGriglia_Click();
    Aggiorna_Click();
    caricamento_ = false;
}

void F_ConfigurazioneSpiaggia::Form_Activate()
{
    // The list is read again at each activation, so articles or sectors edited in another window
    // show up on return. The brush is left alone and keeps the colour picked earlier.
    AggiornaGrigliaSettori_Click();
}

void F_ConfigurazioneSpiaggia::Form_Unload(int&)
{
    const int numerazione = NumerazioneAutomatica->Value() == vbChecked ? 1 : 0;
    if (numerazione != numerazioneCaricata_)
        core::ScriviVariabileNumerica(ChiaveNumerazione, numerazione);
}

Pennello F_ConfigurazioneSpiaggia::PennelloCorrente() const
{
    // No second copy of the brush exists, so what paints is what the user sees in the panel.
    return {NomeSettoreSelezionato->Caption(), CodiceSettore->Caption(),
            Colore(ColoreSettoreSelezionato->FillColor())};
}

void F_ConfigurazioneSpiaggia::ImpostaPennello(const Pennello& p)
{
    // All three parts are replaced together; setting just some would paint with the name of one
    // choice and the colour of another.
    NomeSettoreSelezionato->SetCaption(p.nome);
    CodiceSettore->SetCaption(p.codice);
    ColoreSettoreSelezionato->SetFillColor(int(p.colore));
}

void F_ConfigurazioneSpiaggia::AnnullaSelezione_Click()
{
    ImpostaPennello(Pennello::Nessuno());
}

void F_ConfigurazioneSpiaggia::CambiaModo(Modo modo)
{
    if (caricamento_ || modo == modo_)
        return;
    // Must be set before the reloads below, since both read modo_ to choose what to query. The
    // brush is dropped because a sector's name and colour mean nothing among articles, and the
    // reverse.
    modo_ = modo;
    AnnullaSelezione_Click();
    AggiornaGrigliaSettori_Click();
    Aggiorna_Click();
    // Griglia_Click numbers cells in articles mode alone, so the option is hidden in the other.
    NumerazioneAutomatica->SetVisible(modo_ == Modo::Articoli);
}

// ---- the grid on screen ----------------------------------------------------

void F_ConfigurazioneSpiaggia::MostraCella(int riga, int colonna)
{
    // No bounds check here: callers must pass a cell inside griglia_. MostraRettangolo clamps its
    // corners and Griglia_SelChange asks Contiene first.
    const Cella& c = griglia_(riga, colonna);
    Griglia->SetTextMatrix(riga, colonna, c.numero);
    Griglia->SetCellBackColorAt(riga, colonna, int(c.colore));
}

void F_ConfigurazioneSpiaggia::MostraRettangolo(Posizione a, Posizione b)
{
    // The corners may come in either order, as after a drag upwards or to the left, and may lie
    // outside the grid. On a 10 by 10 grid, (5,3) and (2,-1) redraw rows 2 to 5 and columns 0 to
    // 3.
    for (int r = std::max(std::min(a.riga, b.riga), 0); r <= std::min(std::max(a.riga, b.riga), griglia_.Righe() - 1); ++r)
        for (int c = std::max(std::min(a.colonna, b.colonna), 0);
             c <= std::min(std::max(a.colonna, b.colonna), griglia_.Colonne() - 1); ++c)
            MostraCella(r, c);
}

void F_ConfigurazioneSpiaggia::MostraTutto()
{
    // Redrawing is suspended so that the control repaints once at the end instead of after each
    // cell.
    Griglia->SetRedraw(false);
    for (int r = 0; r < griglia_.Righe(); ++r)
        for (int c = 0; c < griglia_.Colonne(); ++c)
            MostraCella(r, c);
    Griglia->SetRedraw(true);
}

void F_ConfigurazioneSpiaggia::DimensionaGriglia_Click()
{
    // The size comes from the globals, not from the text boxes, so a size typed but not yet stored
    // has no effect here.
    const int righe = DimensioneValida(core::RigheSpiaggia);
    const int colonne = DimensioneValida(core::ColonneSpiaggia);
    // griglia_ and the control must get the same size, since the two are addressed with the same
    // indexes.
    griglia_.Dimensiona(righe, colonne);
    Griglia->SetRedraw(false);
    Griglia->SetRows(righe);
    Griglia->SetCols(colonne);
    const int larghezza = LarghezzaColonna(int(LarghezzaGriglia), colonne);
    // An index of -1 applies the width to every column, and likewise the height to every row
    // below.
    Griglia->SetColWidth(-1, larghezza);
    Griglia->SetRowHeight(-1, 300);
    for (int r = 0; r < righe; ++r) {
        for (int c = 0; c < colonne; ++c) {
            Griglia->SetCellAlignmentAt(r, c, flexAlignCenterCenter);
            Griglia->SetCellFontBoldAt(r, c, false);
        }
    }
    Griglia->SetRedraw(true);
    MostraTutto();
}

void F_ConfigurazioneSpiaggia::PulisciGriglia()
{
    griglia_.Pulisci();
    MostraTutto();
}

void F_ConfigurazioneSpiaggia::Aggiorna_Click()
{
    // Loads the archived structure of the current mode over the grid, so edits not yet registered
    // are given up. impronta_.celle goes along with the reading and is later handed to the save or
    // the deletion for comparison.
    CaricaGriglia(griglia_, modo_, LeggiStruttura(modo_, impronta_.celle));
    MostraTutto();
}

void F_ConfigurazioneSpiaggia::AggiornaGrigliaSettori_Click()
{
    // Sectors are sorted by val, so "2" comes before "10", whereas articles are sorted by name.
    // The column order in these queries fixes the indexes used below and in GrigliaSettori_Click.
    const QString sql = modo_ == Modo::Settori
                            ? QStringLiteral(" SELECT indice, settore, colore from TabellaSettoriSpiaggia where indice > 0 "
                                             " Order by val(Settore) ")
                            : QStringLiteral(" SELECT indice, codicearticolo, articolo, colore from "
                                             "TabellaTipologieArticoliSpiaggia where indice > 0  Order by articolo COLLATE ONDARIS_NOCASE ");
    const RigheQuery q = LeggiQuery(sql);
    GrigliaSettori->SetRedraw(false);
    GrigliaSettori->SetRows(1);
    GrigliaSettori->Bind(q.colonne, q.righe);
    // Sectors have indice, settore, colore in columns 0 to 2; articles have one more,
    // codicearticolo, in column 1, which shifts name and colour to 2 and 3.
    const int colonnaColore = modo_ == Modo::Settori ? 2 : 3;
    const int colonnaNome = modo_ == Modo::Settori ? 1 : 2;
    // With no records the loop is skipped, so a blank row left in the control is not coloured.
    for (int r = 0; r < GrigliaSettori->Rows() && !q.righe.empty(); ++r) {
        const int colore = int(std::llround(core::NumeroDaTesto(GrigliaSettori->TextMatrix(r, colonnaColore))));
        GrigliaSettori->SetCellBackColorAt(r, colonnaColore, colore);
        GrigliaSettori->SetCellBackColorAt(r, colonnaNome, colore);
        // The name stays readable on a dark colour (no colour leaves the list's own).
        GrigliaSettori->SetCellForeColorAt(r, colonnaNome, ColoreTestoSu(colore ? colore : GrigliaSettori->BackColor()));
        // The number has served its purpose once turned into a background, so its text is blanked.
        // From here on the colour can be read only from the cell's background.
        GrigliaSettori->SetTextMatrix(r, colonnaColore, QString());
    }
    GrigliaSettori->SetRedraw(true);
    DimensionaGrigliaSettori_Click();
}

void F_ConfigurazioneSpiaggia::DimensionaGrigliaSettori_Click()
{
    const bool settori = modo_ == Modo::Settori;
    const int colonnaNome = settori ? 1 : 2;
    // Every column but the name gets width 0. They are hidden, not removed, because the click
    // handler still reads indice and codicearticolo from them.
    for (int c = 0; c < GrigliaSettori->Cols(); ++c)
        GrigliaSettori->SetColWidth(c, c == colonnaNome ? GrigliaSettori->Width() - 60 : 0);
    GrigliaSettori->SetColAlignment(colonnaNome, flexAlignCenterBottom);
}

void F_ConfigurazioneSpiaggia::GrigliaSettori_Click()
{
    const int r = GrigliaSettori->Row();
    // An empty indice marks a row that holds no record, such as the blank one of an empty list.
    if (r < 0 || r >= GrigliaSettori->Rows() || GrigliaSettori->TextMatrix(r, 0).isEmpty())
        return;
    const bool settori = modo_ == Modo::Settori;
    const int colonnaNome = settori ? 1 : 2;
    // The colour is taken from the background because the colour column's text was blanked on
    // loading. A sector brush keeps an empty code; an article brush gets its own from column 1.
    Pennello p{GrigliaSettori->TextMatrix(r, colonnaNome), QString(),
               Colore(GrigliaSettori->CellBackColorAt(r, colonnaNome))};
    if (!settori)
        p.codice = GrigliaSettori->TextMatrix(r, 1);
    ImpostaPennello(p);
}

// ---- painting ----------------------------------------------------------------

void F_ConfigurazioneSpiaggia::Griglia_SelChange()
{
    const Pennello p = PennelloCorrente();
    const int r = Griglia->Row();
    const int c = Griglia->Col();
    // Without a chosen brush, moving the selection must leave the cells untouched.
    if (!p.Scelto() || !griglia_.Contiene(r, c))
        return;
    // Gives immediate feedback by setting the colour alone; the rest of the brush's effect is left
    // to Griglia_MouseUp, which handles the whole rectangle.
    griglia_(r, c).colore = p.colore;
    MostraCella(r, c);
}

void F_ConfigurazioneSpiaggia::Griglia_MouseUp()
{
    // RowSel and ColSel give the corner opposite the one stored on mouse down. The two may be in
    // any order, which MostraRettangolo allows for when it redraws the area.
    const Posizione angolo{Griglia->RowSel(), Griglia->ColSel()};
    RilascioSuGriglia(griglia_, modo_, PennelloCorrente(), ancora_, angolo);
    MostraRettangolo(ancora_, angolo);
}

void F_ConfigurazioneSpiaggia::Griglia_Click()
{
    if (modo_ != Modo::Articoli || NumerazioneAutomatica->Value() != vbChecked)
        return;
    const Posizione cella{Griglia->Row(), Griglia->Col()};
    // Redraws just when NumeraCella reports a change to the cell.
    if (NumeraCella(griglia_, cella, PennelloCorrente()))
        MostraCella(cella.riga, cella.colonna);
}

void F_ConfigurazioneSpiaggia::Griglia_KeyPress(int& KeyAscii)
{
    const Posizione cella{Griglia->Row(), Griglia->Col()};
    if (TastoSuCella(griglia_, modo_, cella, QChar(KeyAscii)))
        MostraCella(cella.riga, cella.colonna);
    // The key is consumed even when TastoSuCella did nothing with it, so the control does not act
    // on it as well.
    KeyAscii = 0;
}

// ---- background picture --------------------------------------------------------

void F_ConfigurazioneSpiaggia::CaricaPercosoImmagineSfondo()
{
    // impronta_.sfondo is passed along with the reading, and goes to SalvaStruttura with the rest
    // of impronta_.
    PercorsoImmagineSfondo->SetText(LeggiPercorsoImmagineSfondo(impronta_.sfondo));
}

void F_ConfigurazioneSpiaggia::Command1_Click()
{
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Find Source File");
    dlg.Filter = QStringLiteral("Immagini |*.jpg;*.bmp");
    dlg.FilterIndex = 1;
    dlg.Flags = cdlOFNHideReadOnly | cdlOFNPathMustExist;
    PercorsoImmagineSfondo->SetText(dlg.ShowOpen() ? dlg.FileName : QString());
}

// ---- save, resize, delete ------------------------------------------------------

void F_ConfigurazioneSpiaggia::Registra_Click()
{
    // Painted cells without a number matter in articles mode only. Answering no returns with the
    // grid intact, so they can still be numbered.
    if (modo_ == Modo::Articoli && DipinteSenzaNumero(griglia_)) {
        if (MsgBox(QStringLiteral("ATTENZIONE! Gli articoli non sono stati numerati (nessun elemento verrà "
                                  "memorizzato)\r\nContinuare lo stesso?"),
                   vbYesNo | vbExclamation) == vbNo)
            return;
    }
    if (MsgBox(QStringLiteral("Salvare la configurazione della spiaggia?"), vbYesNo | vbQuestion) == vbNo)
        return;

    // The plan is prepared before anything is written, against the structure and catalogue colours
    // read again at this moment. Repetitions found in it are reported one by one but do not stop
    // the save.
    const PianoSalvataggio piano = PreparaSalvataggio(griglia_, modo_, LeggiStruttura(), LeggiColoriCatalogo());
    for (const QString& messaggio : piano.ripetuti)
        MsgBox(messaggio, vbOKOnly);

    const int righe = griglia_.Righe();
    ProgressBar->SetMin(0);
    // The bar counts grid rows, while the callback counts steps of the plan, so the steps are
    // scaled and rounded up. With 40 rows and 200 steps, step 1 gives (40 + 199) / 200 = 1, step
    // 100 gives 20 and step 200 gives 40. A plan with no steps shows a full bar and avoids
    // dividing by zero.
    ProgressBar->SetMax(righe);
    ProgressBar->SetValue(0);
    ProgressBar->SetVisible(true);
    const EsitoStruttura esito =
        SalvaStruttura(piano, modo_, PercorsoImmagineSfondo->Text(), impronta_, [&](size_t fatte, size_t totale) {
            ProgressBar->SetValue(totale ? int((fatte * size_t(righe) + totale - 1) / totale) : righe);
        });
    ProgressBar->SetVisible(false);
    if (!Registrato(esito))
        return;  // the archive is as it was, the grid keeps the edits
    // Sizes and reloads from the archive, so the grid shows what was really stored and
    // impronta_.celle is passed to a new reading before the next save.
    DimensionaGriglia_Click();
    Aggiorna_Click();
    core::ScriviLogUtente(QStringLiteral("Registrata configurazione spiaggia"));
    ConfermaOperazione();
    // Raised after each successful save, even if the picture's path did not change.
    core::AggiornaImmagineSfondo = true;
}

bool F_ConfigurazioneSpiaggia::Registrato(const EsitoStruttura& esito, bool cancellazione)
{
    // The cancellazione flag only selects the wording. A result that is not registered yet reports
    // no change returns false without a message from here.
    if (esito.cambiato != core::StatoRecord::Invariato)
        MsgBox(cancellazione ? MessaggioCancellazioneStrutturaRifiutata(esito.cambiato)
                             : MessaggioStrutturaCambiata(esito.cambiato),
               vbCritical);
    return esito.registrato;
}

void F_ConfigurazioneSpiaggia::Command22_Click()
{
    // A size is stored only as typed: a text that is no whole number of cells
    // the grid holds is refused, never taken as another size.
    const std::optional<int> righe = DimensioneDigitata(Righe->Text());
    const std::optional<int> colonne = DimensioneDigitata(Colonne->Text());
    if (!righe || !colonne) {
        // Focus goes to the box at fault: to Colonne if only the columns are wrong, to Righe if
        // the rows are, even when both are.
        MsgBox(MessaggioDimensioneNonValida, vbCritical);
        (righe ? Colonne : Righe)->SetFocus();
        return;
    }
    if (!SalvaDimensioniGriglia(*righe, *colonne))
        return;
    core::ScriviLogUtente(QStringLiteral("Ridimensionata griglia spiaggia"));
    // Rebuilds and reloads the grid at the new size, which also drops painted cells not yet
    // registered.
    DimensionaGriglia_Click();
    Aggiorna_Click();
}

void F_ConfigurazioneSpiaggia::Command15_Click()
{
    if (MsgBox(QStringLiteral("ATTENZIONE! QUESTO COMANDO CANCELLERA' COMPLETAMENTE LA STRUTTURA DELLA SPIAGGIA!"),
               vbOKCancel | vbQuestion) == vbCancel)
        return;
    // A second barrier after the first question: the word must be typed exactly, and the
    // comparison is case-sensitive, so "Confermo" also stops the deletion.
    if (InputBox(QStringLiteral("PER EFFETTUARE L'OPERAZIONE DI CANCELLAZIONE: confermo")) != QStringLiteral("confermo"))
        return;
    // Deletion works on the current mode and is checked against impronta_.celle. If it is refused,
    // the method ends before the reload and the log entry.
    if (!Registrato(CancellaStruttura(modo_, impronta_.celle), true))
        return;
    Aggiorna_Click();
    core::ScriviLogUtente(QStringLiteral("Cancellata configurazione spiaggia"));
    ConfermaOperazione();
}

}  // namespace beach::config
