/*
 * Builds the editing side of the document window and ties control events to its handlers. The
 * constructor runs once: it creates the extra row buttons and the filter button, sets sizes,
 * colours and hints on controls the window already holds, then hands each group of controls its
 * callbacks. Most callbacks here are thin lambdas that pass the event on to a method of the same
 * object, so the behaviour of the grid, the box above it, the long description and the article
 * picker lives in those methods. The lambdas capture this and reach the window through w, so both
 * must outlive the events.
 */
#include "documents/window/LatoEditing.h"

#include "core/Variabili.h"
#include "documents/model/DocumentoNew_E.h"

namespace documents::window {

// CreaControlli has to come first: CollegaRighe dereferences AggiungiRiga, CancellaRiga and cma,
// which are null until that call fills them.
LatoEditing::LatoEditing(DocumentoNew_E& finestra) : w(finestra)
{
    CreaControlli();
    CollegaRighe();
    CollegaTestata();
    CollegaStampe();
    CollegaFinestra();
}

LatoEditing::~LatoEditing() = default;

// The row buttons beside the box above the grid, and the clear button of the type filter.
void LatoEditing::CreaControlli()
{
    const ui::Look pulsante{.in = w.Frame1, .font = QStringLiteral("Arial"), .size = 8.25, .bold = true};
    // The box gives up width for a strip of three buttons, each 1000 wide with a gap of 50: 9000 +
    // 1000 + 50 gives 10050, and 10050 + 1000 + 50 gives 11100. Changing one width means moving
    // the buttons after it.
    w.editor->SetWidth(8800);
    w.InserisciRiga->Move(9000, w.InserisciRiga->Top(), 1000, w.InserisciRiga->Height());
    AggiungiRiga = w.AddButton(QStringLiteral("AggiungiRiga"), {10050, 240, 1000, 315}, QStringLiteral("Aggiungi"), pulsante);
    AggiungiRiga->SetToolTipText(QStringLiteral("Aggiunge una riga in fondo al documento"));
    CancellaRiga = w.AddButton(QStringLiteral("Command1"), {11100, 240, 1000, 315}, QStringLiteral("Cancella"), pulsante);
    CancellaRiga->SetToolTipText(
        QStringLiteral("Cancella la riga del documento in cui si è posizionati (CANC sulla tastiera)"));
    // Beside the type filter it clears, inside the panel's border.
    cma = w.AddButton(QStringLiteral("cma"), {2700, 240, 300, 315}, QStringLiteral("c"),
                      {.in = w.CarArtPz, .font = QStringLiteral("Arial"), .size = 8.25, .bold = true});
    w.TipoArt->SetWidth(2550);
    w.TipoArt->SetToolTipText(QStringLiteral("Viene visualizzato solo il Gruppo Selezionato"));
    w.BoxDescrizioneLunga->SetVisible(false);
    // The same colour as ColoreBox in the rows code, which paints the head row while its long
    // description is open.
    w.BoxDescrizioneLunga->SetBackColor(0x00A8E2FB);
    w.BoxDescrizioneLunga->SetFont(QStringLiteral("Courier New"), 9.75);
    w.BoxDescrizioneLunga->SetScrollBars(2);
    w.agg_descrizione->SetVisible(false);
    w.agg_descrizione->SetBackColor(0x00FFCBB5);
    w.agg_descrizione->SetToolTipText(QStringLiteral("Per Immettere Descrizioni Lunghe [ F12 sulla tastiera ]"));
    w.pmeno->SetVisible(false);
    w.pmeno->SetBackColor(0x00A8E2FB);
    w.pmeno->SetToolTipText(QStringLiteral("Per uscire da Immissione Descrizione Lunga [ F12 o ESC sulla tastiera ]"));
    // Must stay equal to ColoreEditor, the colour editor_LostFocus puts back.
    w.editor->SetBackColor(0x00E0E0E0);
}

void LatoEditing::CollegaRighe()
{
    ui::FlexGrid* g = w.RigheFatt;
    // Both events lead to the same handler. A repeated call for one move does no harm, since the
    // marker is stripped and added again on the same cell.
    g->SelChange = [this] { RigheFatt_SelChange(); };
    // Moves made by the handlers keep the marker on the current cell too.
    g->RowColChange = [this] { RigheFatt_SelChange(); };
    g->KeyDown = [this](int& k, int s) { RigheFatt_KeyDown(k, s); };
    g->KeyPress = [this](int& a) { RigheFatt_KeyPress(a); };
    g->KeyUp = [this](int& k, int s) { RigheFatt_KeyUp(k, s); };
    g->GotFocus = [this] { RigheFatt_GotFocus(); };
    g->LostFocus = [this] { RigheFatt_LostFocus(); };
    g->Click = [this] { RigheFatt_Click(); };
    g->MouseUp = [this](int b, int, double, double) { RigheFatt_MouseUp(b); };
    g->DblClick = [this] { RigheFatt_DblClick(); };
    // Overall cap only; editor_KeyPress applies the tighter limit of the current column, and
    // columns without one stop here.
    w.editor->SetMaxLength(99);
    w.editor->Change = [this] { editor_Change(); };
    w.editor->GotFocus = [this] { editor_GotFocus(); };
    w.editor->KeyPress = [this](int& a) { editor_KeyPress(a); };
    w.editor->KeyUp = [this](int& k, int) { editor_KeyUp(k); };
    w.editor->LostFocus = [this] { editor_LostFocus(); };
    AggiungiRiga->Click = [this] { AggiungiRiga_Click(); };
    CancellaRiga->Click = [this] { Command1_Click(); };
    w.InserisciRiga->Click = [this] { InserisciRiga_Click(); };
    w.altro->Click = [this] { altro_Click(); };
    w.agg_descrizione->Click = [this] { agg_descrizione_Click(); };
    w.pmeno->Click = [this] {
        // Moving the focus may already have closed the box through its LostFocus. The direct call
        // covers the other case, and boxAperto_ makes a second run return at once.
        w.pmeno->SetVisible(false);
        w.RigheFatt->SetFocus();
        BoxDescrizioneLunga_LostFocus();
    };
    w.BoxDescrizioneLunga->GotFocus = [this] { BoxDescrizioneLunga_GotFocus(); };
    w.BoxDescrizioneLunga->LostFocus = [this] { BoxDescrizioneLunga_LostFocus(); };
    w.BoxDescrizioneLunga->KeyPress = [this](int&) { w.DocumentoModificato = true; };
    w.BoxDescrizioneLunga->KeyUp = [this](int& k, int) {
        if (k == ui::vbKeyF12 || k == ui::vbKeyEscape) {
            w.RigheFatt->SetFocus();
            BoxDescrizioneLunga_LostFocus();
        }
    };
    w.helpArt->Click = [this] { helpArt_Click(); };
    w.helpArt->SelChange = [this] { helpArt_Click(); };
    w.helpArt->DblClick = [this] { InserisciArticolo(); };
    w.helpArt->KeyDown = [this](int& k, int s) { helpArt_KeyDown(k, s); };
    w.helpArt->KeyPress = [this](int& a) { helpArt_KeyPress(a); };
    w.helpArt->KeyUp = [this](int& k, int s) { helpArt_KeyUp(k, s); };
    w.CaricaPz1->Click = [this] { CaricaPz1_Click(); };
    w.esciList->Click = [this] { esciList_Click(); };
    w.ListaArticoli->Click = [this] { ListaArticoli_Click(); };
    w.TipoArt->Click = [this] { TipoArt_Click(); };
    // Saved on leaving too, so that a filter typed rather than picked is found again by
    // ListaArticoli_Click.
    w.TipoArt->LostFocus = [this] { core::ScriviVariabileStringa(QStringLiteral("DocumentoNew_TipoArt"), w.TipoArt->Text()); };
    cma->Click = [this] { cma_Click(); };
    w.QtaIns->GotFocus = [this] {
        // Selects the whole quantity, so the first digit typed replaces the old value.
        w.QtaIns->SetSelStart(0);
        w.QtaIns->SetSelLength(int(w.QtaIns->Text().size()));
    };
}

}  // namespace documents::window
