// The totals of the shown document, the VAT summary, the rows check and the
// discount fields: the window's cells in and out of the plain computation.

#include "core/Globali.h"
#include "documents/model/Calcoli.h"
#include "documents/model/DocumentoNew_E.h"

namespace documents {

// Hands the grid rows and the discount texts to the free function of the same name; the
// documents:: prefix is needed because this member hides it. The row and column read first are put
// back at the end if they still exist.
void DocumentoNew_E::CalcolaFatt()
{
    const int riga = RigheFatt->Row();
    const int colonna = RigheFatt->Col();
    RigheGriglia righe = RigheDellaGriglia();
    const TotaliDocumento t =
        documents::CalcolaFatt(righe, {ScontoPerc->Text(), ScontoPerc2->Text(), ScontoMerceVal->Text()}, core::AliquoteIva);
    // Just the three computed columns go back to the grid, so the text of the others stays as it
    // was.
    ScriviRigheNellaGriglia(righe, {col::Prezzo, col::Totale, col::TotaleIvato});
    for (int k = 0; k < 9; ++k) {
        txtIva[k]->SetText(t.iva[k]);
        txtImp[k]->SetText(t.imp[k]);
    }
    txtTotale->SetText(t.totale);
    txtImponibile->SetText(t.imponibile);
    ScontoVal->SetText(t.scontoVal);
    ScontoValIvato->SetText(t.scontoValIvato);
    if (riga < RigheFatt->Rows())
        RigheFatt->SetRow(riga);
    if (colonna < RigheFatt->Cols())
        RigheFatt->SetCol(colonna);
    // Must follow the loop above: the summary is built from the texts of txtIva and txtImp, not
    // from the result t.
    AggiornaTabellaIva();
    if (RichiestaFuocoGriglia && RigheFatt->isVisible())
        RigheFatt->SetFocus();
}

void DocumentoNew_E::AggiornaTabellaIva()
{
    std::array<QString, 9> iva, imp;
    for (int k = 0; k < 9; ++k) {
        iva[k] = txtIva[k]->Text();
        imp[k] = txtImp[k]->Text();
    }
    const RiepilogoIva r = CalcolaRiepilogoIva(iva, imp, core::AliquoteIva);
    Aliquote->SetRedraw(false);
    if (Aliquote->Rows() != 3)
        Aliquote->SetRows(3);
    if (Aliquote->Cols() != 9)
        Aliquote->SetCols(9);
    // Row 2 has no height: the taxable amounts written there are held in the grid but not seen.
    Aliquote->SetRowHeight(2, 0);
    for (int k = 0; k < 9; ++k) {
        const ColonnaRiepilogo& c = r.colonne[k];
        Aliquote->SetColWidth(k, c.mostrata ? LarghezzaColonnaRiepilogo : 0);
        // Width and filling are separate flags: the width is already set here, and a column not
        // filled keeps its earlier cells.
        if (!c.riempita)
            continue;
        Aliquote->SetTextMatrix(0, k, c.titolo);
        Aliquote->SetCellBackColorAt(0, k, ColoreTitoloRiepilogo);
        Aliquote->SetCellAlignmentAt(0, k, ui::flexAlignCenterBottom);
        Aliquote->SetTextMatrix(1, k, c.iva);
        Aliquote->SetTextMatrix(2, k, c.imponibile);
    }
    Aliquote->SetWidth(r.larghezza);
    Aliquote->SetLeft(r.sinistra);
    Aliquote->SetRedraw(true);
    Aliquote->SetVisible(r.visibile);
}

void DocumentoNew_E::Controlla_Corpo_Fattura()
{
    const int riga = RigheFatt->Row();
    RigheGriglia righe = RigheDellaGriglia();
    // An empty CursoreCella is replaced by the default mark MarcaCursoreCella before the rows are
    // normalised. IvaValida keeps the outcome for the window.
    IvaValida = NormalizzaRighe(righe, core::AliquoteIva, CursoreCella.isEmpty() ? MarcaCursoreCella : CursoreCella);
    ScriviRigheNellaGriglia(righe);
    const QString etichetta = EtichettaScontoMerce(ScontoMerceDes->Text(), ScontoMerceVal->Text());
    if (etichetta != ScontoMerceDes->Text())
        ScontoMerceDes->SetText(etichetta);
    if (riga < RigheFatt->Rows())
        RigheFatt->SetRow(riga);
}

void DocumentoNew_E::ScontoPerc_KeyUp(ui::TextBox* campo)
{
    DocumentoModificato = true;
    const QString t = ScontoPercDopoTasto(campo->Text());
    // The text is written back only when the rule changed it, which spares the field a rewrite
    // while the user types. The totals are computed afterwards, so they use the corrected text.
    if (t != campo->Text())
        campo->SetText(t);
    CalcolaFatt();
}

void DocumentoNew_E::ScontoPerc_LostFocus(ui::TextBox* campo)
{
    const QString t = ScontoPercDopoUscita(campo->Text());
    if (t != campo->Text())
        campo->SetText(t);
    CalcolaFatt();
}

void DocumentoNew_E::ScontoMerceVal_LostFocus()
{
    const QString t = ScontoMerceDopoUscita(ScontoMerceVal->Text());
    if (t != ScontoMerceVal->Text())
        ScontoMerceVal->SetText(t);
}

}  // namespace documents
