#pragma once
// The editing side of the document window DocumentoNew_E: the header panels
// (customer, payment terms, bank, accompanying data, destination, carrier,
// link to the booking or entries), the rows editor and the article picker,
// the layout by document type, the prints and the search window. The window
// creates one LatoEditing right after its controls; it wires the events of
// the controls it owns and keeps the state of its own.
//
// The window's model (src/documents/model) calls the editing side through
// the members of DocumentoNew_E declared under "the editing side's
// procedures" (defined in this folder) and through the hooks below.

#include "documents/window/Stampe.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"

#include <QString>

#include <functional>

namespace documents {
class DocumentoNew_E;
}

namespace documents::window {

// Opens the daily-entry window on the entries of a day ("dd/MM/yyyy"), closing
// an open one through its own question first; set by the entries subsystem.
inline std::function<void(const QString& data)> ApriIngressiDelGiorno;
// Shows the sales statistics window; set by the statistics subsystem.
inline std::function<void()> ApriStatisticheVendita;

class LatoEditing {
public:
    explicit LatoEditing(DocumentoNew_E& finestra);
    ~LatoEditing();
    LatoEditing(const LatoEditing&) = delete;
    LatoEditing& operator=(const LatoEditing&) = delete;

    // Called by the window's Form_Load before it starts the first document.
    void AllaApertura();
    // Called by the window's Form_Unload.
    void AllaChiusura();
    // Called by the window's Form_QueryUnload (the close box, the program's end).
    void AllaRichiestaChiusura(int& Cancel, int UnloadMode);

    // ---- rows grid (in-place editing) ----------------------------------------
    void RigheFatt_SelChange();
    void RigheFatt_KeyDown(int& KeyCode, int Shift);
    void RigheFatt_KeyPress(int& KeyAscii);
    void RigheFatt_KeyUp(int& KeyCode, int Shift);
    void RigheFatt_GotFocus();
    void RigheFatt_LostFocus();
    void RigheFatt_Click();
    void RigheFatt_MouseUp(int Button);
    // On the net price (seen only when widened in the technical view): offers
    // to take the VAT out of it.
    void RigheFatt_DblClick();
    void editor_Change();
    void editor_GotFocus();
    void editor_KeyPress(int& KeyAscii);
    void editor_KeyUp(int& KeyCode);
    void editor_LostFocus();
    // rows
    void AggiungiRiga_Click();
    void InserisciRiga_Click();
    void Command1_Click();  // deletes the current row
    void CercaDescrizioneInListino();
    void altro_Click();
    // long description
    void agg_descrizione_Click();
    void BoxDescrizioneLunga_GotFocus();
    void BoxDescrizioneLunga_LostFocus();
    void InserisciDescrizioneLunga(const QString& testo);
    bool BoxAperto() const { return boxAperto_; }
    // article picker
    void CercaArticolo(const QString& testo, const QString& campo);
    void CaricaTipiArticolo();
    void ListaArticoli_Click();
    void TipoArt_Click();
    void cma_Click();
    void helpArt_Click();
    void InserisciArticolo();
    void CaricaPz1_Click();
    void esciList_Click();
    void helpArt_KeyDown(int& KeyCode, int Shift);
    void helpArt_KeyPress(int& KeyAscii);
    void helpArt_KeyUp(int& KeyCode, int Shift);

    // ---- header ---------------------------------------------------------------
    void MostraPulsantiAvanzati(bool stato);
    void ApriBolla_Click();
    void CaricaDestinazione();
    void BoDestRagSociale_Click();
    void BoDestIndirizzo_Click();
    void BoVettRagSociale_Change();
    void BoVettRagSociale_Click();
    void CaricaDatiBanca();
    void LeggiPagamenti();
    void ColoraPagamento();
    void Pagamento_Change();
    void Pagamento_Click();
    void Pagato_Click();
    void Command7_MouseMove();
    void Command7_Click();
    void CalcolaPesoOAltro_Click();
    void SNcomuni_Click();
    void PrimaDellaRicerca();
    void RagioneSocialeScelta();
    void Piva_LostFocus();
    void CodFis_LostFocus();
    void CaricaDest_Click();
    void c_Click();
    void Cerca_Click();
    void ClsNominativo_Click();
    // "              *** EFFETTUARE SELEZIONE ***": a destination to pick from the list
    static const QString& PromptSelezione();

    // ---- prints ------------------------------------------------------------------
    void Anteprima_Click();
    void StampaModuloPreimpostato();
    bool NonStampareDocumento();
    void StampaDiretta_Click();
    // Prints the shown document; to the PDF printer the copies go into one file.
    void StampaDocumento(int copie = 1);
    // The direct print's copies: one job each on a printer, one file on the PDF printer.
    void StampaCopie(int copie);
    void StampaDocDaEsterno(int NumeroDiCopie);
    void CreaFileDiStampa();
    report::ReportControl& repFattura() { return rep_; }
    ChiaveStampa Chiave() const;
    RiepilogoAliquote Riepilogo() const;

    // ---- the window ---------------------------------------------------------------
    void Fine_Click();
    void Trova_Click();

    // The editing side's own controls.
    ui::CommandButton* AggiungiRiga = nullptr;  // "Aggiungi"
    ui::CommandButton* CancellaRiga = nullptr;  // "Cancella" (control Command1)
    ui::CommandButton* cma = nullptr;           // "c": clears the type filter

    // State the Parts name.
    int RigaCursore = 0, ColonnaCursore = 0;
    bool TornaSuGriglia = false;
    int RigaDaRipristinare = 0, ColonnaDaRipristinare = 0;
    int RigaSalvata = 0, ColonnaSalvata = 0;
    int ColoreCellaSalvato = 0;
    bool ChiediPosizioneRiga = true;
    QString OrigineListaArticoli;
    QString TestoRicercaArticolo;
    bool ChiudiListaDopoInserimento = true;
    QString CampoRicercaArticolo;
    int RigaEvidenziataListaArticoli = 1;
    int RigaCliccataListaArticoli = 0;
    bool SelezioneDestinazioneInCorso = false;
    bool ClienteCaricato = false;
    bool VerificaOperazioniCollegate = false;
    bool GrigliaAttiva = false;  // the grid holds the focus: the marker is shown

private:
    void CreaControlli();
    void CollegaRighe();
    void CollegaTestata();
    void CollegaStampe();
    void CollegaFinestra();
    QString Marca() const;
    QString SenzaMarca(QString t) const;
    QString Cella(int r, int c) const;
    void Toglie();    // strips the marker from the current cell
    void Aggiunge();  // appends it
    void Ricorda();
    void EditorDaCella();
    void ImpostaCella(int r, int c);  // -1 keeps the row or the column
    void ScriviChiave(int r);
    void SequenzaInvio();
    void Ricalcola();
    bool RigaArticolo(int r) const;
    void SvuotaGruppoCliente();
    void SceltaDestinazione(bool daNome);
    void ScegliStampante();
    bool SalvaSeModificato();  // ModificareDoc: true only when a save went through

    DocumentoNew_E& w;
    db::Database archivio_;
    report::ReportControl rep_;
    bool anteprimaDiretta_ = false;
    bool sincronizzo_ = false;
    bool inCambioCella_ = false;
    // long-description box
    int rigaBox_ = 0, colBox_ = 0, topBox_ = 0, coloreTesta_ = 0;
    bool boxAperto_ = false;
};

}  // namespace documents::window
