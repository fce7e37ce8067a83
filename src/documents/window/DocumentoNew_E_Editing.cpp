// The editing side's procedures that the document model calls: clearing the
// window, laying out the grids, the header look-ups run by the load, the
// user's rights. Their work is done by the editing side (LatoEditing).

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "customers/BloccoCliente.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Clock.h"

#include <QDate>

namespace documents {

// Empties the window for a new or newly loaded document. The key fields TipoDoc, DataDoc and
// NroDoc are left alone, and DataDoc is even read here, so it must already hold the right date
// when the paid-by-default setting is on.
void DocumentoNew_E::pulisci_campi()
{
    Indice->SetText(QString());
    if (core::ProponiPagatoInFatturaRicevuta) {
        Pagato->SetValue(ui::vbChecked);
        SaldatoInData->SetText(DataDoc->Text());
    } else {
        Pagato->SetValue(ui::vbUnchecked);
        SaldatoInData->SetText(QString());
    }
    // Called after both Pagato and SaldatoInData are set, so that it works on their final values.
    editing_->Pagato_Click();
    for (ui::TextBox* t : {CodCliFor, Indirizzo, Cap, Citta, Provincia, Piva, CliForVar1, Banca, Cab, Iban, abi, Cin,
                           RifDataDoc, RifNroDoc, NumeroPrenotazioneRiferimento, DataPrenotazioneRiferimento, Agenzia,
                           txtImponibile, txtTotale, CodFis, editor, Annotazioni, NroCC})
        t->SetText(QString());
    // The rates and amounts are paired by index, 0 to 8, so both arrays are emptied together.
    for (int k = 0; k < 9; ++k) {
        txtIva[k]->SetText(QString());
        txtImp[k]->SetText(QString());
    }
    for (ui::ComboBox* cb : {CodiceCliente, RagSociale, Pagamento, RifTipoDoc, TipoPrenotazioneRiferimento})
        cb->SetText(QString());
    Pagamento->SetBackColor(ui::vbWhite);
    // Shrinking to one row before growing to three discards the old contents; setting three rows
    // directly would keep them. Row 2 exists but is given no height, so it is not seen.
    Aliquote->SetRows(1);
    Aliquote->SetRows(3);
    Aliquote->SetRowHeight(2, 0);
    for (ui::TextBox* t : {BoDataTrasporto, BoOraTrasporto, BoCausale, BoDestCap, BoDestCitta, BoDestPr, BoVettIndirizzo,
                           BoVettCap, BoVettCitta, BoVettPr, BoAspetto, BoNrColli, BoPeso, BoPorto, ScontoMerceVal})
        t->SetText(QString());
    for (ui::ComboBox* cb : {BoTrasportoaMezzo, BoDestRagSociale, BoDestIndirizzo, BoVettRagSociale})
        cb->SetText(QString());
    ScontoMerceDes->SetText(QStringLiteral("SCONTO MERCE"));
    for (ui::TextBox* t : {ScontoPerc, ScontoPerc2, ScontoVal, ScontoValIvato})
        t->SetText(QString());
    Messaggio->SetCaption(QString());
    for (ui::CheckBox* cb : {NonStamparePrezziDoc, StampaTotaleSuDDT, StampaPrezziSuDDT, NonStampareQuantitaDoc, StampaTotaleQta})
        cb->SetValue(ui::vbUnchecked);
    editing_->GrigliaAttiva = false;
    RigheFatt->SetRows(1);
}

// Lays out the document rows grid. A width of 0 hides a column while its cells stay usable by
// code; the technical view then opens two of the hidden ones and lets the operator resize the
// columns.
void DocumentoNew_E::DimensionaGriglia_Click()
{
    RigheFatt->SetCols(ColonneRighe);
    static const char* titoli[ColonneRighe] = {"", "", "", "", "Ind", "CodArt", "Descrizione", "Q.ta", "", "Prezzo U.",
                                              "Iva", "%Sc.", "", "Totale", "", "", "", "", ""};
    static const double larghezze[ColonneRighe] = {0, 0, 0, 0, 0, 0, 7900, 800, 0, 1300, 440, 600, 0, 1500, 0, 0, 0, 0, 0};
    for (int c = 0; c < ColonneRighe; ++c) {
        RigheFatt->SetTextMatrix(0, c, QString::fromUtf8(titoli[c]));
        RigheFatt->SetColWidth(c, larghezze[c]);
    }
    if (VistaTecnica) {
        RigheFatt->SetColWidth(col::CodProdotto, 1000);
        RigheFatt->SetColWidth(col::ChiMovimenta, 1600);
        RigheFatt->SetTextMatrix(0, col::ChiMovimenta, QStringLiteral("ChiMovimenta"));
    }
    RigheFatt->SetColAlignment(col::CodArt, ui::flexAlignLeftBottom);
    RigheFatt->SetColAlignment(col::Descrizione, ui::flexAlignLeftBottom);
    RigheFatt->SetColAlignment(col::TotaleIvato, ui::flexAlignGeneral);
    for (int c = col::RigaDoc; c <= col::Matricola; ++c)
        RigheFatt->SetFixedAlignment(c, ui::flexAlignCenterBottom);
    RigheFatt->SetAllowUserResizing(VistaTecnica ? ui::flexResizeColumns : ui::flexResizeNone);
    // The position is worked out from a column width, so this has to come after the widths are
    // set.
    agg_descrizione->SetLeft(RigheFatt->ColWidth(col::CodArt) + 7600);
    agg_descrizione->SetTop(RigheFatt->Top() + 50);
    agg_descrizione->ZOrder(0);
}

void DocumentoNew_E::DimensionaGrigliaHelp_Click()
{
    // The current row is saved because the layout moves to the title row; it is put back at the
    // end only if it still exists.
    const int riga = helpArt->Row();
    if (helpArt->Rows() > 0)
        helpArt->SetRow(0);
    helpArt->SetCols(5);
    helpArt->SetWidth(12050);
    helpArt->SetHeight(3670);
    helpArt->SetTop(Frame2->Top() + 150);
    helpArt->SetLeft(Frame2->Left());
    static const char* titoli[5] = {"", "Tipo", "Descrizione", "Prezzo", "Iva"};
    static const double larghezze[5] = {0, 2000, 6000, 1200, 500};
    static const int allineamenti[5] = {ui::flexAlignLeftCenter, ui::flexAlignLeftCenter, ui::flexAlignLeftCenter,
                                        ui::flexAlignRightCenter, ui::flexAlignRightCenter};
    for (int c = 0; c < 5; ++c) {
        helpArt->SetTextMatrix(0, c, QString::fromUtf8(titoli[c]));
        helpArt->SetColWidth(c, larghezze[c]);
        helpArt->SetColAlignment(c, allineamenti[c]);
    }
    CarArtPz->SetHeight(helpArt->Height() + 100);
    // Left must be set before the width, which is computed from it. With a Frame2 15000 wide, the
    // 12050 of helpArt leaves 2950 for CarArtPz.
    CarArtPz->SetLeft(helpArt->Left() + helpArt->Width());
    CarArtPz->SetTop(helpArt->Top() - 100);
    // Out to the header's right edge: none of the header's frames shows beside it.
    CarArtPz->SetWidth(Frame2->Left() + Frame2->Width() - CarArtPz->Left());
    if (riga >= 0 && riga < helpArt->Rows())
        helpArt->SetRow(riga);
}

void DocumentoNew_E::CaricaDestinazione()
{
    editing_->CaricaDestinazione();
}

void DocumentoNew_E::COMUNE_NascondiProposti()
{
    // Without a customer block there are no proposals to hide, so the call does nothing.
    if (Blocco)
        Blocco->COMUNE_NascondiProposti();
}

void DocumentoNew_E::BoTrasportoaMezzo_Click()
{
    // Only the three exact spellings are accepted, letter case included; anything else, an empty
    // text too, is turned into Cedente.
    const QString t = BoTrasportoaMezzo->Text();
    if (t != QLatin1String("Cedente") && t != QLatin1String("Cessionario") && t != QLatin1String("Vettore")) {
        // Putting the value in order is no edit of the operator's (as when the panel opens).
        const bool modificato = DocumentoModificato;
        BoTrasportoaMezzo->SetText(QStringLiteral("Cedente"));
        DocumentoModificato = modificato;
    }
    // The text is read again instead of using t, so a value just corrected to Cedente hides the
    // carrier's frame.
    FrVettore->SetVisible(BoTrasportoaMezzo->Text() == QLatin1String("Vettore"));
}

void DocumentoNew_E::Pagamento_LostFocus()
{
    editing_->ColoraPagamento();
}

void DocumentoNew_E::CaricaTipiArticolo()
{
    editing_->CaricaTipiArticolo();
}

// Applies two independent limits: read-only bars changes, while the handed-over limit bars moving
// to another document. A user may have either, both or neither.
void DocumentoNew_E::SettaPermessiUtente()
{
    const bool solaLettura = DocumentiInSolaLettura();
    // These two are only ever switched off here. Without read-only they keep the state set
    // elsewhere, unlike the controls below, which are set both ways.
    if (solaLettura) {
        Registra->SetEnabled(false);
        Cancella->SetEnabled(false);
    }
    // Read-only: the document is shown and printed, never changed nor made
    // into another (the frames hold every field and the conversion panel).
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             ConvertiInFattura, InOut, Frame3, Frame1, FrameScontoMerce, Frame5, TipoPrenotazioneRiferimento,
             DataPrenotazioneRiferimento, NumeroPrenotazioneRiferimento, ClsNominativo})
        c->SetEnabled(!solaLettura);
    // Only the document handed over: nothing that loads, finds or starts another.
    const bool soloConsegnato = SoloDocumentoConsegnato();
    // The key fields are locked along with the buttons, since changing them would be another way
    // to reach a different document.
    for (ui::Control* c : std::initializer_list<ui::Control*>{TipoDoc, DataDoc, NroDoc, giu, su, LeggiDaNro, Aggiorna,
                                                              Nuovo, Trova, Command6})
        c->SetEnabled(!soloConsegnato);
}

void DocumentoNew_E::RagSociale_Change()
{
    if (!Blocco)
        return;
    // During a load the text is set by the program, so the preparation for an operator's search is
    // skipped; Ricerca is called in both cases.
    if (!Blocco->InCaricamento())
        editing_->PrimaDellaRicerca();
    Blocco->Ricerca(customers::CampoRicerca::RagSociale);
}

// Folds the delivery panel: the frame shrinks, and the open button takes the place of the close
// button so that only one of them shows.
void DocumentoNew_E::ChiudiBolla_Click()
{
    Frame3->SetHeight(2450);
    ParteBolla->SetVisible(false);
    ApriBolla->SetVisible(true);
    ChiudiBolla->SetVisible(false);
}

void DocumentoNew_E::Indice_Change()
{
    // An empty or zero Indice means a document not yet stored: clearing the window hides the
    // conversion button, while an Indice of 127 titles it first and then shows it.
    const bool memorizzato = core::Val(Indice->Text()) != 0;
    // The button never shows its design caption: it names the shown type.
    if (memorizzato)
        ImpostaTitoloConversione();
    ConvertiInFattura->SetVisible(memorizzato);
}

}  // namespace documents
