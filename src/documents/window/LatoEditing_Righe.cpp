// The rows of the document window: the grid edited in place with its caret
// marker, the box above it, row insertion, deletion and appending, the exact
// look-up of a typed description, the long description box and the article
// picker.
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "documents/model/Calcoli.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/ArticoliListino.h"
#include "documents/window/DescrizioneLunga.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Dialogs.h"

#include <map>

namespace documents::window {

namespace {

constexpr int VerdeChiaro = 0x0080FF80;
constexpr int Grigio = 0x00808080;
constexpr int ColoreBox = 0x00A8E2FB;
constexpr int ColoreEditor = 0x00E0E0E0;
// Shown on the box and on the cell it edits while the box holds the focus.
constexpr int ColoreEditorAttivo = 0x0080C0FF;
// Name under which the type filter is stored; the LostFocus callback in CollegaRighe writes the
// same name out in full, so the two must change together.
const QString kTipoArt = QStringLiteral("DocumentoNew_TipoArt");
const QString kInserisci = QStringLiteral("Inserisci articolo nel doc.");
const QString kAggiungi = QStringLiteral("Aggiungi articolo in doc.");

// The most characters typing keeps in a column (after the current one is typed).
int LimiteTipo(int col)
{
    // RigheFatt_KeyPress refuses a character only when the cell is already longer than this
    // number, so 63 lets a description reach 64 characters, the same length LimiteEditor allows.
    // -1 means no limit.
    switch (col) {
    case col::Descrizione: return 63;
    case col::Qta: return 6;
    case col::Prezzo: return 9;
    case col::ScontoArt: return 4;
    case col::Iva: return 1;
    case col::Matricola: return 21;
    default: return -1;
    }
}

// The most characters the box above the grid holds for a column (-1: no limit).
int LimiteEditor(int col)
{
    // Compared with "at least", so these are true maximum lengths. The 0 of CodArt blocks typing
    // in the box altogether, while Backspace still passes.
    switch (col) {
    case col::CodArt: return 0;
    case col::Descrizione: return 64;
    case col::Qta: return 7;
    case col::Prezzo: return 10;
    case col::ScontoArt: return 5;
    case col::Iva: return 2;
    case col::Matricola: return 22;
    default: return -1;
    }
}

}  // namespace

QString LatoEditing::Marca() const
{
    // Stripping and adding both ask here for the marker, so a text shown with one marker must be
    // stripped before w.CursoreCella changes, or it would no longer be recognised.
    return w.CursoreCella.isEmpty() ? MarcaCursoreCella : w.CursoreCella;
}

QString LatoEditing::SenzaMarca(QString t) const
{
    // Takes at most one marker off the end; a text without it comes back unchanged.
    if (!t.isEmpty() && t.endsWith(Marca()))
        t.chop(Marca().size());
    return t;
}

QString LatoEditing::Cella(int r, int c) const
{
    // Read cells through this when testing or converting them: the current cell may carry the
    // marker, and an empty cell showing it is not empty to TextMatrix.
    return SenzaMarca(w.RigheFatt->TextMatrix(r, c));
}

void LatoEditing::Toglie()
{
    // Acts on the current cell, so call it before moving away while GrigliaAttiva is false;
    // RigheFatt_SelChange does not clean up the cell left behind in that state.
    ui::FlexGrid* g = w.RigheFatt;
    const QString t = g->TextMatrix(g->Row(), g->Col());
    if (!t.isEmpty() && t.endsWith(Marca()))
        g->SetTextMatrix(g->Row(), g->Col(), SenzaMarca(t));
}

void LatoEditing::Aggiunge()
{
    ui::FlexGrid* g = w.RigheFatt;
    // The heading row never takes the marker. The test further down keeps repeated calls from
    // adding a second one.
    if (g->Row() < 1 || g->Row() >= g->Rows())
        return;
    const QString t = g->TextMatrix(g->Row(), g->Col());
    if (t.isEmpty() || !t.endsWith(Marca()))
        g->SetTextMatrix(g->Row(), g->Col(), t + Marca());
}

void LatoEditing::Ricorda()
{
    // Records where the marker stands, so that RigheFatt_SelChange can strip it after the grid has
    // already moved on.
    RigaCursore = w.RigheFatt->Row();
    ColonnaCursore = w.RigheFatt->Col();
}

void LatoEditing::EditorDaCella()
{
    ui::FlexGrid* g = w.RigheFatt;
    if (g->Row() < 1 || g->Row() >= g->Rows())
        return;
    // Filling the box raises its Change event; the flag stops editor_Change from writing the text
    // straight back into the grid and wiping the marker.
    sincronizzo_ = true;
    w.editor->SetText(Cella(g->Row(), g->Col()));
    sincronizzo_ = false;
}

void LatoEditing::Ricalcola()
{
    // The totals read the cells: no marker is shown while they run.
    const bool attiva = GrigliaAttiva;
    // With the flag down, cell moves during the computation do not make RigheFatt_SelChange add a
    // marker. A marker already in the cell is not stripped here; RigheFatt_KeyUp does that before
    // calling. The old value is put back, so calls from the box leave the grid inactive.
    GrigliaAttiva = false;
    w.CalcolaFatt();
    GrigliaAttiva = attiva;
    // The grid kept the focus through the computation: nothing to restore.
    TornaSuGriglia = false;
}

bool LatoEditing::RigaArticolo(int r) const
{
    // A row counts as an article when one of these cells holds something. A row with only a
    // description is a continuation of the one above, which is how the long description finds
    // where it starts and ends.
    for (int c : {int(col::CodProdotto), int(col::CodArt), int(col::Qta), int(col::Prezzo)})
        if (!Cella(r, c).isEmpty())
            return true;
    return false;
}

void LatoEditing::ImpostaCella(int r, int c)
{
    ui::FlexGrid* g = w.RigheFatt;
    // A row or column out of range is ignored like -1. Row and column are set one after the other,
    // so an active grid may pass through an intermediate cell, whose marker RigheFatt_SelChange
    // takes away again.
    if (r >= 0 && r < g->Rows())
        g->SetRow(r);
    if (c >= 0 && c < g->Cols())
        g->SetCol(c);
}

// ---- cell changes, keys and focus ------------------------------------------------

void LatoEditing::RigheFatt_SelChange()
{
    // Does nothing while the grid is inactive or while this handler is already at work, since its
    // own changes could raise the event again.
    if (!GrigliaAttiva || inCambioCella_)
        return;
    ui::FlexGrid* g = w.RigheFatt;
    inCambioCella_ = true;
    const int r = g->Row(), c = g->Col();
    // Rows may have been removed since Ricorda ran, so the remembered cell is checked against the
    // present size before it is touched.
    if (RigaCursore >= 1 && RigaCursore < g->Rows() && ColonnaCursore >= 0 && ColonnaCursore < g->Cols()) {
        const QString t = g->TextMatrix(RigaCursore, ColonnaCursore);
        if (t.endsWith(Marca()))
            g->SetTextMatrix(RigaCursore, ColonnaCursore, SenzaMarca(t));
    }
    if (r >= 1)
        EditorDaCella();
    Aggiunge();
    Ricorda();
    inCambioCella_ = false;
}

void LatoEditing::RigheFatt_KeyDown(int& KeyCode, int)
{
    ui::FlexGrid* g = w.RigheFatt;
    // Taken without the marker, which would otherwise end up in the search text.
    TestoRicercaArticolo = Cella(g->Row(), g->Col());
    const int c = g->Col();
    if (c == col::Descrizione || c == col::CodArt) {
        ChiudiListaDopoInserimento = true;
        // F4 opens the picker. Once it is visible, keys other than Return search again with the
        // cell's present text. helpArt_KeyUp relies on this by passing F4 itself.
        if (KeyCode == ui::vbKeyF4 || (w.helpArt->Visible() && KeyCode != ui::vbKeyReturn)) {
            OrigineListaArticoli = QStringLiteral("RigheFatt");
            w.CaricaPz1->SetCaption(kInserisci);
            CercaArticolo(TestoRicercaArticolo, c == col::Descrizione ? QStringLiteral("Descrizione") : QStringLiteral("Tipo"));
        }
    }
    // Runs even after CercaArticolo has given the focus to the picker, so the cell being typed in
    // still shows its marker. RigheFatt_KeyPress and InserisciArticolo strip it before they use
    // the cell.
    Aggiunge();
    Ricorda();
}

void LatoEditing::RigheFatt_KeyPress(int& KeyAscii)
{
    ui::FlexGrid* g = w.RigheFatt;
    w.DocumentoModificato = true;
    if (KeyAscii == ui::vbKeyEscape)
        return;
    // The marker goes first, because characters are added and removed at the end of the cell's
    // text.
    Toglie();
    const int c = g->Col();
    // Turns a point into a decimal comma, so 12.5 is entered as 12,5. The range test depends on
    // the order of the columns from Qta to ScontoArt.
    if (c >= col::Qta && c <= col::ScontoArt && KeyAscii == 46)
        KeyAscii = 44;
    const int r = g->Row();
    if (r >= 1 && r < g->Rows()) {
        if (KeyAscii == ui::vbKeyBack) {
            QString t = g->TextMatrix(r, c);
            if (!t.isEmpty()) {
                t.chop(1);
                g->SetTextMatrix(r, c, t);
            }
        } else if (KeyAscii == ui::vbKeyReturn) {
            SequenzaInvio();
        } else if (KeyAscii >= 32) {
            const int limite = LimiteTipo(c);
            // Leaves the cell without its marker for a moment; the key's release puts it back
            // through RigheFatt_KeyUp, or through helpArt_KeyUp when the picker has the focus. In
            // a description the 64th character is accepted and the 65th refused.
            if (limite >= 0 && g->TextMatrix(r, c).size() > limite)
                return;
            g->SetTextMatrix(r, c, g->TextMatrix(r, c) + QChar(KeyAscii));
        }
    }
    if (g->Col() == col::CodArt && !Cella(g->Row(), col::CodArt).isEmpty())
        w.Frame1->SetCaption(QStringLiteral("Codice Articolo.(Lunghezza Max: 0) \\ Ricerca articolo da Codice a Barre "));
    // The box follows the cell, which may be another one by now if Return moved on.
    EditorDaCella();
    Aggiunge();
    Ricorda();
}

void LatoEditing::SequenzaInvio()
{
    ui::FlexGrid* g = w.RigheFatt;
    // The look-up runs before the move to the right and leaves the current column on Descrizione,
    // so the step below still starts from there.
    if (g->Col() == col::Descrizione && !Cella(g->Row(), col::Descrizione).trimmed().isEmpty())
        CercaDescrizioneInListino();
    if (g->Col() == col::CodArt && !Cella(g->Row(), col::CodArt).isEmpty())
        g->SetTextMatrix(g->Row(), col::CodArt, QString());
    // An index of 0, or an empty one, marks a row without an article.
    auto valore4 = [&](int r) { return core::Val(Cella(r, col::CodProdotto)); };
    if (g->Col() < col::ScontoArt) {
        ImpostaCella(-1, g->Col() + 1);
    } else if (g->Row() < g->Rows() - 1) {
        // Past the discount, Return looks for the next row with an article and skips those that
        // only carry description. With articles in rows 1 and 4, Return in row 1 lands on row 4.
        // The search stops at the last row; if that one has a description but no article, a new
        // row is appended.
        ImpostaCella(g->Row() + 1, col::CodProdotto);
        while (valore4(g->Row()) == 0 && g->Row() < g->Rows() - 1)
            ImpostaCella(g->Row() + 1, -1);
        if (g->Row() == g->Rows() - 1 && valore4(g->Row()) == 0 && !Cella(g->Row(), col::Descrizione).trimmed().isEmpty())
            AggiungiRiga_Click();
        ImpostaCella(-1, col::CodArt);
        // Scrolls so that the current row stays in view: row 20 puts row 5 at the top.
        if (g->Row() > 15)
            g->SetTopRow(g->Row() - 15);
    } else {
        AggiungiRiga_Click();
    }
}

void LatoEditing::RigheFatt_KeyUp(int& KeyCode, int)
{
    ui::FlexGrid* g = w.RigheFatt;
    Toglie();
    const int r = g->Row();
    int c = g->Col();
    // The discount is kept between 0 and 100: a negative value empties the cell and a larger one
    // becomes 100. This comes before Ricalcola, so the totals use the corrected value.
    if (c == col::ScontoArt && r >= 1) {
        const double v = core::NumeroDaTesto(Cella(r, c));
        if (v < 0)
            g->SetTextMatrix(r, c, QString());
        else if (v > 100)
            g->SetTextMatrix(r, c, QStringLiteral("100"));
    }
    if (c >= col::Qta && c <= col::ScontoArt) {
        // Should the focus leave the grid during the computation, RigheFatt_LostFocus then only
        // stores the cell instead of stripping and recalculating again. Ricalcola lowers the flag.
        TornaSuGriglia = true;
        Ricalcola();
    }
    if (KeyCode == ui::vbKeyDelete) {
        // Covers the confirmation question in the same way: the focus it may take counts as a
        // short absence.
        TornaSuGriglia = true;
        Command1_Click();
        TornaSuGriglia = false;
        if (g->Col() == col::CodArt)
            ImpostaCella(-1, col::Descrizione);
    }
    if (KeyCode == ui::vbKeyF12)
        agg_descrizione_Click();
    if (KeyCode == ui::vbKeyInsert) {
        // Inserting pushes the current row down; on the last row a new one is appended below
        // instead.
        if (g->Row() < g->Rows() - 1)
            InserisciRiga_Click();
        else
            AggiungiRiga_Click();
        if (g->Col() == col::CodArt)
            ImpostaCella(-1, col::Descrizione);
    }
    if (KeyCode == ui::vbKeyReturn) {
        c = g->Col();
        // SequenzaInvio has already moved one column on for Return, and that column may have width
        // 0. c is updated as the loop goes, so a column reached by one skip is still tested
        // against the names that follow in the list.
        for (int nascosta : {int(col::PrezzoIvaInclusa), int(col::Prezzo), int(col::CodArt)})
            if (c == nascosta && g->ColWidth(c) == 0) {
                Toglie();
                ImpostaCella(-1, c + 1);
                c = c + 1;
            }
    }
    Aggiunge();
    Ricorda();
}

void LatoEditing::RigheFatt_GotFocus()
{
    ui::FlexGrid* g = w.RigheFatt;
    // Return from a short absence: the stored cell becomes current again. GrigliaAttiva goes up
    // first so that the move itself brings the marker and the box along.
    if (TornaSuGriglia) {
        TornaSuGriglia = false;
        GrigliaAttiva = true;
        ImpostaCella(RigaDaRipristinare, ColonnaDaRipristinare);
        return;
    }
    if (g->Row() >= 1 && g->Row() < g->Rows())
        EditorDaCella();
    // Only the heading is there, so a first row is created to type in.
    if (g->Rows() == 1)
        AggiungiRiga_Click();
    if (g->Row() < 1)
        ImpostaCella(1, -1);
    if (g->Col() == col::CodArt)
        ImpostaCella(-1, col::Descrizione);
    // Raised after the moves above, so that they leave no marker on the cells they pass; the final
    // cell gets it from Aggiunge.
    GrigliaAttiva = true;
    Aggiunge();
    Ricorda();
}

void LatoEditing::RigheFatt_LostFocus()
{
    ui::FlexGrid* g = w.RigheFatt;
    // The absence is expected to be short, so marker, totals and active state stay as they are and
    // only the position is kept for RigheFatt_GotFocus.
    if (TornaSuGriglia) {
        RigaDaRipristinare = g->Row();
        ColonnaDaRipristinare = g->Col();
        return;
    }
    // Lowered and stripped before Ricalcola, so the totals read clean cells and no move puts the
    // marker back.
    GrigliaAttiva = false;
    Toglie();
    RigaSalvata = g->Row();
    ColonnaSalvata = g->Col();
    Ricalcola();
    // The grid is hidden while its cells are swept for leftover markers, which avoids redrawing at
    // each change.
    g->SetVisible(false);
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 1; c < g->Cols(); ++c) {
            const QString t = g->TextMatrix(r, c);
            if (t.endsWith(Marca()))
                g->SetTextMatrix(r, c, SenzaMarca(t));
        }
    g->SetVisible(true);
    // Goes back to the cell that was current before the totals ran.
    ImpostaCella(RigaSalvata, ColonnaSalvata);
    // The long description box, taking the focus from the grid, keeps its own hint.
    if (!boxAperto_)
        w.Frame1->SetCaption(QString());
}

void LatoEditing::RigheFatt_Click()
{
    // A click in the grid makes the current row the target of the next pick; with the other origin
    // InserisciArticolo appends a new row.
    OrigineListaArticoli = QStringLiteral("RigheFatt");
    w.CaricaPz1->SetCaption(kInserisci);
    w.Frame1->SetForeColor(ui::vbWindowText);
    static const std::map<int, const char*> suggerimenti{
        {col::CodProdotto, "Indice: Non Modificare: E' L'indice dell'articolo che viene scaricato dal magazzino"},
        {col::CodArt, "F12: Per Descrizione Lunga - F4: Ricerca articolo a partire dalla codice articolo immesso"},
        {col::Descrizione, "F12: Per Descrizione Lunga - F4: Ricerca articolo a partire dalla descrizione immessa"},
        {col::Qta, "Quantità: Usare max 0 cifre decimali."},
        {col::Prezzo, "Prezzo Un.: Massimo 2 cifre decimali (Per scorporare IVA cliccare due volte sul prezzo)"},
        {col::Iva, "Iva: Inserire Escusivamente uno dei seguinti valori: 0 - 4 - 10 - 20 . "},
        {col::ScontoArt, "Sconto: Sconto Articolo (Massimo 2 cifre decimali)"},
        {col::Totale, "Totale: Non Modificare: Viene Calcolato Automaticamente"},
        {col::Matricola, "Matricola: inserire la Matricola per prodotti che lo prevedono"},
    };
    // Columns without a hint of their own show the general text.
    const auto it = suggerimenti.find(w.RigheFatt->Col());
    const QString suggerimento = it == suggerimenti.end() ? QStringLiteral("Corpo Documento") : QString::fromUtf8(it->second);
    w.Frame1->SetCaption(suggerimento);
}

void LatoEditing::RigheFatt_MouseUp(int Button)
{
    if (Button == ui::vbRightButton) {
        Command1_Click();
        w.DocumentoModificato = true;
    }
}

void LatoEditing::RigheFatt_DblClick()
{
    ui::FlexGrid* g = w.RigheFatt;
    const int r = g->Row();
    if (g->Col() != col::Prezzo || r < g->FixedRows() || r >= g->Rows())
        return;
    if (ui::MsgBox(QStringLiteral("scorporare Iva ? "), ui::vbYesNo) != ui::vbYes)
        return;
    const double prezzo = core::NumeroDaTesto(Cella(r, col::Prezzo));
    double iva = core::NumeroDaTesto(Cella(r, col::Iva));
    // A row without a rate asks for one, proposing 20. The answer serves this division only and is
    // not written into the row.
    if (iva == 0)
        iva = core::NumeroDaTesto(ui::InputBox(QStringLiteral("Valore Iva"),
                                               QStringLiteral("Valore Iva da utilizzare per lo scorporo"),
                                               QStringLiteral("20")));
    if (prezzo == 0)
        return;
    if (iva == 0) {
        ui::MsgBox(QStringLiteral("Valorizzare campo IVA per effettuare operazione"));
        return;
    }
    // The net price is price / (1 + rate / 100): 120 at 20 becomes 100. The marker is noted
    // beforehand and added back, because writing the new text replaces the whole cell.
    const bool marcata = g->TextMatrix(r, col::Prezzo).endsWith(Marca());
    g->SetTextMatrix(r, col::Prezzo,
                     core::TestoNumero(Arrotonda(prezzo / (1 + iva / 100), 2)) + (marcata ? Marca() : QString()));
    w.CalcolaFatt();
}

// ---- the box above the grid ---------------------------------------------------

void LatoEditing::editor_Change()
{
    // Text coming from the cell is not sent back to it; text typed in the box is copied as it
    // changes.
    if (sincronizzo_)
        return;
    ui::FlexGrid* g = w.RigheFatt;
    if (g->Row() >= 1 && g->Row() < g->Rows())
        g->SetTextMatrix(g->Row(), g->Col(), w.editor->Text());
}

void LatoEditing::editor_GotFocus()
{
    ui::FlexGrid* g = w.RigheFatt;
    // Position and colour are kept for editor_LostFocus, which has to restore this very cell even
    // if another one is current by then.
    RigaSalvata = g->Row();
    ColonnaSalvata = g->Col();
    ColoreCellaSalvato = g->CellBackColorAt(RigaSalvata, ColonnaSalvata);
    g->SetCellBackColorAt(RigaSalvata, ColonnaSalvata, ColoreEditorAttivo);
    w.editor->SetBackColor(ColoreEditorAttivo);
}

void LatoEditing::editor_KeyPress(int& KeyAscii)
{
    w.DocumentoModificato = true;
    // Passed before the length check, so a full box can still be shortened.
    if (KeyAscii == ui::vbKeyBack)
        return;
    const int c = w.RigheFatt->Col();
    if (KeyAscii == 46 && (c == col::ScontoArt || c == col::Prezzo || c == col::Qta))
        KeyAscii = 44;
    if (KeyAscii == ui::vbKeyReturn) {
        // The key is consumed, and the focus goes back to the same cell of the grid.
        KeyAscii = 0;
        w.RigheFatt->SetFocus();
        return;
    }
    const int limite = LimiteEditor(c);
    if (limite >= 0 && w.editor->Text().size() >= limite)
        KeyAscii = 0;
}

void LatoEditing::editor_KeyUp(int&)
{
    const int c = w.RigheFatt->Col();
    if (c == col::ScontoArt) {
        const double v = core::NumeroDaTesto(w.editor->Text());
        // Here a typed 0 is emptied as well as a negative value, while the grid empties only
        // negative ones. Above 100 the text becomes 100, with the caret after its three digits.
        if (v <= 0 && !w.editor->Text().isEmpty())
            w.editor->SetText(QString());
        else if (v > 100) {
            w.editor->SetText(QStringLiteral("100"));
            w.editor->SetSelStart(3);
        }
    }
    if (c == col::ScontoArt || c == col::Iva || c == col::Prezzo || c == col::Qta)
        Ricalcola();
}

void LatoEditing::editor_LostFocus()
{
    // Uses the position saved on entry, not the current cell.
    w.RigheFatt->SetCellBackColorAt(RigaSalvata, ColonnaSalvata, ColoreCellaSalvato);
    w.editor->SetBackColor(ColoreEditor);
}

// ---- rows ------------------------------------------------------------------------

void LatoEditing::ScriviChiave(int r)
{
    ui::FlexGrid* g = w.RigheFatt;
    // Ties the row to the document through the header's number, date and type. RigaDoc takes the
    // number of data rows, whatever r is: with a heading and three rows Rows() is 4 and the value
    // is 3.
    g->SetTextMatrix(r, col::NroDoc, w.NroDoc->Text());
    g->SetTextMatrix(r, col::DataDoc, w.DataDoc->Text());
    g->SetTextMatrix(r, col::TipoDoc, w.TipoDoc->Text());
    g->SetTextMatrix(r, col::RigaDoc, QString::number(g->Rows() - 1));
}

void LatoEditing::AggiungiRiga_Click()
{
    ui::FlexGrid* g = w.RigheFatt;
    w.DocumentoModificato = true;
    const bool attiva = GrigliaAttiva;
    // The marker must go while the old cell is still current; the moves below run with the grid
    // inactive.
    if (attiva)
        Toglie();
    GrigliaAttiva = false;
    g->SetRows(g->Rows() + 1);
    const int r = g->Rows() - 1;
    for (int c = 0; c < g->Cols(); ++c)
        g->SetTextMatrix(r, c, QString());
    ScriviChiave(r);
    ImpostaCella(r, col::Descrizione);
    // Keeps the new row in view: 20 rows in the grid put row 5 at the top.
    if (g->Rows() > 15)
        g->SetTopRow(g->Rows() - 15);
    GrigliaAttiva = attiva;
    if (attiva) {
        Aggiunge();
        Ricorda();
    }
    // While the long description is being written back, this method is called for its extra rows
    // and must not pull the focus to the grid.
    if (!boxAperto_)
        g->SetFocus();
}

void LatoEditing::InserisciRiga_Click()
{
    ui::FlexGrid* g = w.RigheFatt;
    const int r = g->Row();
    if (r < 1)
        return;
    // The row is painted green while the question is open, then gets back the colour of its CodArt
    // cell in all the painted columns. InserisciDescrizioneLunga lowers the flag to insert its
    // rows without asking.
    if (ChiediPosizioneRiga) {
        g->SetCol(col::CodArt);
        const int colore = g->CellBackColorAt(r, col::CodArt);
        for (int c = 1; c < col::NroStampe + 1; ++c)
            g->SetCellBackColorAt(r, c, VerdeChiaro);
        const int risposta = ui::MsgBox(QStringLiteral("La Nuova riga verrà posizionata nella seguente posizione si/no ? "),
                                        ui::vbYesNo);
        for (int c = 1; c < col::NroStampe + 1; ++c)
            g->SetCellBackColorAt(r, c, colore);
        if (risposta != ui::vbYes)
            return;
    }
    const bool attiva = GrigliaAttiva;
    if (attiva)
        Toglie();
    GrigliaAttiva = false;
    // The new row takes position r, and the old one moves to r + 1.
    g->AddItem(QString(), r);
    for (int c = 0; c < g->Cols(); ++c)
        g->SetCellBackColorAt(r, c, 0);
    ImpostaCella(r, -1);
    ScriviChiave(r);
    ImpostaCella(-1, col::CodArt);
    if (r > 15)
        g->SetTopRow(r - 15);
    GrigliaAttiva = attiva;
    if (attiva) {
        Aggiunge();
        Ricorda();
    }
    if (!boxAperto_)
        g->SetFocus();
}

void LatoEditing::Command1_Click()
{
    ui::FlexGrid* g = w.RigheFatt;
    const int r = g->Row();
    if (r < 1)
        return;
    // Grey shows which row the question is about; a refusal resets the cells to 0.
    for (int c = 0; c < g->Cols(); ++c)
        g->SetCellBackColorAt(r, c, Grigio);
    const bool attiva = GrigliaAttiva;
    GrigliaAttiva = false;
    if (ui::MsgBox(QStringLiteral("CANCELLARE RIGA ? "), ui::vbYesNo) == ui::vbYes) {
        // Two rows mean the heading and one data row. That last row is emptied instead of removed,
        // so there is still a row to type in.
        if (g->Rows() == 2) {
            for (int c = 0; c < g->Cols(); ++c) {
                g->SetTextMatrix(1, c, QString());
                g->SetCellBackColorAt(1, c, 0);
            }
        } else {
            g->RemoveItem(r);
            // After removing the last row, the current one is brought back inside the grid.
            if (g->Row() >= g->Rows())
                ImpostaCella(g->Rows() - 1, -1);
        }
    } else {
        for (int c = 0; c < g->Cols(); ++c)
            g->SetCellBackColorAt(r, c, 0);
    }
    w.DocumentoModificato = true;
    Ricalcola();
    ImpostaCella(-1, col::CodArt);
    GrigliaAttiva = attiva;
    if (attiva) {
        Aggiunge();
        Ricorda();
    }
    g->SetFocus();
}

void LatoEditing::CercaDescrizioneInListino()
{
    ui::FlexGrid* g = w.RigheFatt;
    const int r = g->Row();
    // The typed text is matched together with the document's date; without a match the row stays
    // as it was.
    const auto a = ArticoloDaDescrizione(Cella(r, col::Descrizione).trimmed(), core::DataDaTesto(w.DataDoc->Text()));
    if (!a)
        return;
    // Fills blank cells only, so what the user has typed wins: a quantity of 3 stays 3, an empty
    // one becomes 1. CodArt is the exception below and is overwritten each time.
    auto seVuota = [&](int c, const QString& v) {
        if (Cella(r, c).trimmed().isEmpty())
            g->SetTextMatrix(r, c, v);
    };
    seVuota(col::CodProdotto, QString::number(a->indice));
    seVuota(col::Descrizione, a->descrizione);
    seVuota(col::Qta, QStringLiteral("1"));
    seVuota(col::PrezzoIvaInclusa, core::TestoNumero(a->prezzo));
    seVuota(col::Iva, core::TestoNumero(a->iva));
    g->SetTextMatrix(r, col::CodArt, a->tipo.isNull() ? QString() : a->tipo.toString());
    ImpostaCella(-1, col::Descrizione);
}

void LatoEditing::altro_Click()
{
    ui::FlexGrid* g = w.RigheFatt;
    g->SetRow(0);
    g->SetCol(col::CodProdotto);
    // Switches the index column on and off. The 600 it takes or frees comes from the description,
    // so the two widths together stay the same.
    if (g->ColWidth(col::CodProdotto) != 0) {
        g->SetColWidth(col::CodProdotto, 0);
        g->SetTextMatrix(0, col::CodProdotto, QString());
        g->SetColWidth(col::Descrizione, g->ColWidth(col::Descrizione) + 600);
    } else {
        g->SetTextMatrix(0, col::CodProdotto, QStringLiteral("Ind"));
        g->SetColWidth(col::CodProdotto, 600);
        g->SetColWidth(col::Descrizione, g->ColWidth(col::Descrizione) - 600);
    }
}

// ---- long description ---------------------------------------------------------

void LatoEditing::agg_descrizione_Click()
{
    w.pmeno->Move(w.agg_descrizione->Left(), w.agg_descrizione->Top(), w.agg_descrizione->Width(),
                  w.agg_descrizione->Height());
    w.pmeno->SetVisible(true);
    // The box needs a data row to work on, so an empty grid gets one and the heading is left for
    // row 1.
    if (w.RigheFatt->Rows() == 1)
        AggiungiRiga_Click();
    if (w.RigheFatt->Row() < 1)
        ImpostaCella(1, -1);
    w.BoxDescrizioneLunga->SetVisible(true);
    // "-" stands where "+" stood, over the grid's heading and the box, so
    // that a click can end the long description.
    w.pmeno->ZOrder(0);
    // Called by hand so that the box has its text and place before it takes the focus; the
    // GotFocus event that follows finds boxAperto_ set and returns.
    BoxDescrizioneLunga_GotFocus();
    w.BoxDescrizioneLunga->SetFocus();
    w.agg_descrizione->SetVisible(false);
}

void LatoEditing::BoxDescrizioneLunga_GotFocus()
{
    // A second entry would gather the rows again and lose the saved position.
    if (boxAperto_)
        return;
    ui::FlexGrid* g = w.RigheFatt;
    GrigliaAttiva = false;
    Toglie();
    boxAperto_ = true;
    // Row, column and scroll position are kept for BoxDescrizioneLunga_LostFocus.
    rigaBox_ = g->Row();
    colBox_ = g->Col();
    topBox_ = g->TopRow();
    int contatore = 0;
    int testa = rigaBox_;
    // Climbs from the current row to the article that owns the description, or to row 1, adding up
    // the text lengths plus 2 per row for the line break. With "ABC" in the head row and the
    // cursor on "DE" below, 4 + 5 makes 9, and 9 - 2 = 7 puts the caret after "DE".
    for (;;) {
        contatore += int(Cella(testa, col::Descrizione).size()) + 2;
        if (RigaArticolo(testa) || testa <= 1)
            break;
        --testa;
    }
    coloreTesta_ = g->CellBackColorAt(testa, col::Descrizione);
    for (int c = col::CodArt; c <= col::Totale; ++c)
        g->SetCellBackColorAt(testa, c, ColoreBox);
    QStringList descrizioni{Cella(testa, col::Descrizione)};
    // The continuation rows leave the grid as they are collected. From here until
    // InserisciDescrizioneLunga runs, their text exists only in the box, so closing must go
    // through BoxDescrizioneLunga_LostFocus.
    while (testa < g->Rows() - 1 && !RigaArticolo(testa + 1)) {
        descrizioni << Cella(testa + 1, col::Descrizione);
        g->RemoveItem(testa + 1);
    }
    // The head row must stay current while the box is open: the text is written back from the
    // current row.
    ImpostaCella(testa, col::Descrizione);
    const QString testo = RaccogliDescrizione(descrizioni);
    w.BoxDescrizioneLunga->SetText(testo);
    w.BoxDescrizioneLunga->SetSelStart(std::max(0, std::min(contatore - 2, int(testo.size()))));
    // Over the head row's description and the rows below it.
    const double altezza = g->RowHeight(0);
    double top = g->Top() + altezza + 20;
    // Places the box just under the head row. With row 3 at the top and the head in row 5, that is
    // three row heights down, heading included. A head above the visible part is scrolled to the
    // top instead, and the box goes two lines of the grid's layout below its upper edge less one,
    // that is one row height plus 20.
    if (testa >= g->TopRow())
        top = g->Top() + (testa - g->TopRow() + 1) * altezza + 20;
    else
        g->SetTopRow(testa);
    w.BoxDescrizioneLunga->Move(g->Left() + g->ColWidth(col::CodArt) + 25, top, g->ColWidth(col::Descrizione) + 255, 1785);
    w.Frame1->SetCaption(QStringLiteral("ESC o F12 per Uscire dall'immissione della descrizione"));
}

void LatoEditing::BoxDescrizioneLunga_LostFocus()
{
    // The closing paths may call this twice, by event and directly; only the first call writes the
    // text back.
    if (!boxAperto_)
        return;
    ui::FlexGrid* g = w.RigheFatt;
    w.Frame1->SetCaption(QString());
    w.pmeno->SetVisible(false);
    w.agg_descrizione->SetVisible(true);
    w.BoxDescrizioneLunga->SetVisible(false);
    InserisciDescrizioneLunga(w.BoxDescrizioneLunga->Text());
    // Relies on InserisciDescrizioneLunga ending on the row it started from, which is the painted
    // head row.
    for (int c = col::CodArt; c <= col::Totale; ++c)
        g->SetCellBackColorAt(g->Row(), c, coloreTesta_);
    // A shorter text leaves fewer rows than before, so the old position is limited to the last
    // one.
    ImpostaCella(rigaBox_ < g->Rows() ? rigaBox_ : g->Rows() - 1, -1);
    if (topBox_ < g->Rows())
        g->SetTopRow(topBox_);
    ImpostaCella(-1, colBox_);
    // Lowered last, because the row methods called above look at it to leave the focus alone.
    boxAperto_ = false;
}

void LatoEditing::InserisciDescrizioneLunga(const QString& testo)
{
    ui::FlexGrid* g = w.RigheFatt;
    const int riga = g->Row(), colonna = g->Col();
    ChiediPosizioneRiga = false;
    const QStringList righe = SpezzaDescrizione(testo);
    // Each piece goes into its own row, starting at the current one. Three pieces from row 2 fill
    // rows 2 to 4, and an article that stood in row 3 moves to row 5. If no piece comes back, the
    // row keeps its description.
    for (int i = 0; i < righe.size(); ++i) {
        ImpostaCella(-1, col::Descrizione);
        g->SetTextMatrix(g->Row(), col::Descrizione, righe[i]);
        if (i + 1 < righe.size()) {
            if (g->Row() == g->Rows() - 1) {
                AggiungiRiga_Click();
            } else {
                // InserisciRiga_Click inserts above the current row, so the step down comes first.
                ImpostaCella(g->Row() + 1, -1);
                InserisciRiga_Click();
            }
        }
    }
    ImpostaCella(riga, colonna);
    g->SetTopRow(riga > 15 ? riga - 15 : 1);
    // Raised again at the end, or the insert button would stop asking about the position.
    ChiediPosizioneRiga = true;
}

// ---- article picker -------------------------------------------------------------

void LatoEditing::CercaArticolo(const QString& testo, const QString& campo)
{
    // Forgets the last row clicked; otherwise helpArt_Click could take row 1 of the new list for
    // one already handled and not highlight it.
    RigaCliccataListaArticoli = 0;
    // An empty field name repeats the search on the field used last, as TipoArt_Click does.
    if (!campo.isEmpty())
        CampoRicercaArticolo = campo;
    RicercaArticolo r;
    r.testo = testo;
    r.campo = CampoRicercaArticolo;
    r.tipo = w.TipoArt->Text();
    r.ovunque = w.RicStr->Value() != 0;
    r.dataDoc = core::DataDaTesto(w.DataDoc->Text());
    const auto righe = CercaArticoli(r);
    ui::FlexGrid* h = w.helpArt;
    h->SetVisible(true);
    // Cutting back to the heading drops the old results before the grid grows to the new count.
    h->SetRows(1);
    h->SetCols(5);
    h->SetRows(int(righe.size()) + 1);
    for (size_t i = 0; i < righe.size(); ++i) {
        const int riga = int(i) + 1;
        h->SetTextMatrix(riga, 0, righe[i].indice);
        h->SetTextMatrix(riga, 1, righe[i].tipo);
        h->SetTextMatrix(riga, 2, righe[i].descrizione);
        h->SetTextMatrix(riga, 3, righe[i].prezzo);
        h->SetTextMatrix(riga, 4, righe[i].iva);
        for (int c = 0; c < 5; ++c)
            h->SetCellBackColorAt(riga, c, 0);
    }
    w.CarArtPz->SetVisible(true);
    w.DimensionaGrigliaHelp_Click();
    h->SetVisible(true);
    // Laid over the header from the type row down, the picker and its panel
    // stand in front of every control of it.
    h->ZOrder(0);
    w.CarArtPz->ZOrder(0);
    // From here keys reach the picker, which passes typed characters on to the grid's cell.
    h->SetFocus();
    if (h->Rows() > 1) {
        h->SetRow(1);
        helpArt_Click();
    }
}

void LatoEditing::ListaArticoli_Click()
{
    ChiudiListaDopoInserimento = false;
    // Must come before the search, which reads the filter from the control.
    w.TipoArt->SetText(core::LeggiVariabileStringa(kTipoArt));
    OrigineListaArticoli = QStringLiteral("ListaArticoli");
    w.CaricaPz1->SetCaption(kAggiungi);
    TestoRicercaArticolo.clear();
    CercaArticolo(TestoRicercaArticolo, QStringLiteral("Descrizione"));
}

void LatoEditing::TipoArt_Click()
{
    core::ScriviVariabileStringa(kTipoArt, w.TipoArt->Text());
    CercaArticolo(QString(), QString());
    // The search has moved the focus to the list; this gives it back to the filter.
    w.TipoArt->SetFocus();
}

void LatoEditing::cma_Click()
{
    w.TipoArt->SetText(QString());
    // Goes through the same path as a choice, so the empty filter is also saved and the list
    // reloaded.
    TipoArt_Click();
}

void LatoEditing::helpArt_Click()
{
    ui::FlexGrid* h = w.helpArt;
    const int r = h->Row();
    // A new list may be shorter than the one in which the highlighted row was chosen.
    if (RigaEvidenziataListaArticoli >= h->Rows())
        RigaEvidenziataListaArticoli = 1;
    if (r == RigaCliccataListaArticoli)
        return;
    if (RigaEvidenziataListaArticoli < h->Rows() && r > 0) {
        for (int c = 0; c < h->Cols(); ++c) {
            // The old row is cleared before the new one is painted, so the green remains when both
            // are the same row.
            h->SetCellBackColorAt(RigaEvidenziataListaArticoli, c, ui::vbWindowBackground);
            h->SetCellBackColorAt(r, c, VerdeChiaro);
        }
        RigaEvidenziataListaArticoli = r;
    } else {
        RigaEvidenziataListaArticoli = 1;
    }
    RigaCliccataListaArticoli = r;
}

void LatoEditing::InserisciArticolo()
{
    ui::FlexGrid* h = w.helpArt;
    ui::FlexGrid* g = w.RigheFatt;
    w.DocumentoModificato = true;
    // Nothing was found, only the heading is there. The picker closes if it was opened from the
    // grid and stays open otherwise.
    if (h->Rows() < 2) {
        if (OrigineListaArticoli == QLatin1String("RigheFatt")) {
            g->SetFocus();
            esciList_Click();
        }
        return;
    }
    const bool griglia = OrigineListaArticoli == QLatin1String("RigheFatt");
    const bool attiva = GrigliaAttiva;
    GrigliaAttiva = false;
    if (!griglia) {
        AggiungiRiga_Click();
        // Lowered again because AggiungiRiga_Click sets the focus on the grid, and
        // RigheFatt_GotFocus raises the flag.
        GrigliaAttiva = false;
        g->SetTextMatrix(g->Row(), col::Qta, w.QtaIns->Text());
    } else {
        Toglie();
        if (g->Row() < 1 || g->Row() >= g->Rows()) {
            GrigliaAttiva = attiva;
            return;
        }
        // A quantity already typed in the row is kept.
        if (Cella(g->Row(), col::Qta).isEmpty())
            g->SetTextMatrix(g->Row(), col::Qta, QStringLiteral("1"));
    }
    // If the heading is current in the list, the first result is taken.
    const int r = g->Row(), p = h->Row() >= 1 ? h->Row() : 1;
    g->SetTextMatrix(r, col::CodProdotto, h->TextMatrix(p, 0));
    g->SetTextMatrix(r, col::CodArt, h->TextMatrix(p, 1));
    g->SetTextMatrix(r, col::Descrizione, h->TextMatrix(p, 2));
    g->SetTextMatrix(r, col::PrezzoIvaInclusa, h->TextMatrix(p, 3));
    g->SetTextMatrix(r, col::Iva, h->TextMatrix(p, 4));
    g->SetTextMatrix(r, col::ChiMovimenta, QString());
    w.CalcolaFatt();
    GrigliaAttiva = attiva;
    if (griglia) {
        g->SetFocus();
        ImpostaCella(-1, col::Qta);
    }
    // Comes before the origin is reset, because esciList_Click reads it to decide about the focus.
    // After the reset, another pick appends a row rather than overwriting the one just filled.
    if (ChiudiListaDopoInserimento)
        esciList_Click();
    OrigineListaArticoli = QStringLiteral("ListaArticoli");
    w.CaricaPz1->SetCaption(kAggiungi);
}

void LatoEditing::CaricaPz1_Click()
{
    ChiudiListaDopoInserimento = false;
    w.QtaIns->SetText(QStringLiteral("1"));
    // Set before the insertion, so the button appends a new row with quantity 1 and the list stays
    // open for more.
    OrigineListaArticoli = QStringLiteral("ListaArticoli");
    w.CaricaPz1->SetCaption(kAggiungi);
    InserisciArticolo();
}

void LatoEditing::esciList_Click()
{
    w.helpArt->SetVisible(false);
    w.CarArtPz->SetVisible(false);
    TestoRicercaArticolo.clear();
    // For a pick made from the grid, InserisciArticolo and helpArt_KeyDown have already moved the
    // focus there.
    if (OrigineListaArticoli != QLatin1String("RigheFatt")) {
        w.RigheFatt->SetFocus();
        ImpostaCella(-1, col::Descrizione);
    }
}

void LatoEditing::helpArt_KeyDown(int& KeyCode, int)
{
    if (KeyCode == ui::vbKeyReturn) {
        InserisciArticolo();
        // Appending took the focus to the grid; a list left open gets it back for the next pick.
        if (w.helpArt->Visible())
            w.helpArt->SetFocus();
    } else if (KeyCode == ui::vbKeyEscape) {
        w.RigheFatt->SetFocus();
        esciList_Click();
    }
}

void LatoEditing::helpArt_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyEscape || KeyAscii == ui::vbKeyReturn)
        return;
    // Typing in the list edits the grid's cell. The copy keeps the change of point into comma away
    // from the picker's own key.
    int k = KeyAscii;
    RigheFatt_KeyPress(k);
}

void LatoEditing::helpArt_KeyUp(int& KeyCode, int)
{
    if (KeyCode == ui::vbKeyEscape || KeyCode == ui::vbKeyReturn)
        return;
    // The key press has already changed the cell, so a simulated F4 searches again with the new
    // text.
    int k = ui::vbKeyF4;
    RigheFatt_KeyDown(k, 0);
}

void LatoEditing::CaricaTipiArticolo()
{
    const QString testo = w.TipoArt->Text();
    const QStringList tipi = TipiArticolo();
    // If no types come back, the present items stay.
    if (!tipi.isEmpty()) {
        while (w.TipoArt->ListCount() > 0)
            w.TipoArt->RemoveItem(0);
        for (const QString& t : tipi)
            w.TipoArt->AddItem(t);
    }
    // Refilling the list may alter the text shown, so the filter in use is put back when it
    // differs.
    if (w.TipoArt->Text() != testo)
        w.TipoArt->SetText(testo);
}

}  // namespace documents::window
