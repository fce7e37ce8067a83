#pragma once
// The document window "Documenti": one document at a time, whose controls
// are the only working copy of it (header in text boxes, combos and check
// boxes, rows in the grid RigheFatt, totals per VAT slot in txtIva0..8 and
// txtImp0..8). Load, save and deletion act on the key shown in TipoDoc,
// DataDoc and NroDoc at that moment.
//
// One class over several files:
//   src/documents/model/DocumentoNew_E.cpp            controls and their events
//   src/documents/model/DocumentoNew_E_Carica.cpp     load (Aggiorna_Click) and the key fields' handlers
//   src/documents/model/DocumentoNew_E_Registra.cpp   save, deletion
//   src/documents/model/DocumentoNew_E_Totali.cpp     CalcolaFatt, AggiornaTabellaIva, rows check, discount fields
//   src/documents/model/DocumentoNew_E_Navigazione.cpp new document, arrows, load by number, type, technical view
//   src/documents/model/DocumentoNew_E_Consegna.cpp   activation, hand-over, ModificareDoc
//   src/documents/model/DocumentoNew_E_Conversione.cpp conversion panel confattin
//   src/documents/window/...                          the editing side: header panels, rows editor,
//                                                     article picker, prints, search (class LatoEditing)
//
// The totals, VAT, numbering and row normalisation are plain code
// (Calcoli.h, Numerazione.h, ArchivioDocumenti.h); other windows come in
// through Consegna.h.

#include "core/Impronta.h"
#include "documents/model/Documento.h"
#include "platform/ui/Form.h"

#include <QDate>

#include <memory>
#include <optional>

namespace customers {
class BloccoCliente;
}

namespace documents {

namespace window {
class LatoEditing;
}

// Colours of the window (&H00BBGGRR&).
constexpr int ColoreCampoCorretto = 0x8080FF;   // a value put in place of an invalid entry (light red)
constexpr int ColoreNumeroRinumerato = 0x80FFFF;  // the save gave the document the next free number (light yellow)
constexpr int ColoreArancioChiaro = 0xC0E0FF;
constexpr int ColoreApriBolla = 0xCACDD5;
constexpr int ColoreEtichettaTipo = 0x80;
constexpr int ColoreEtichettaTipoErrato = 0xFF;

class DocumentoNew_E : public ui::Form {
public:
    DocumentoNew_E();
    ~DocumentoNew_E() override;

    // ---- state values -------------------------------------------------------
    bool DocumentoModificato = false;  // edited since loaded or saved
    bool Interattivo = true;           // saves and deletions ask and confirm
    int NumeroProposto = 0;            // the number Nuovo_Click proposed, 0 = none
    bool NumeroFuoriGruppo = false;    // the last load found the number used by another type of the group
    bool IvaValida = true;             // result of the rows' VAT check
    bool VistaTecnica = false;         // technical view (F8 in TipoDoc)
    QString CursoreCella;              // the editing mark, set at every activation
    // The grid's key handler asks CalcolaFatt to give the grid the focus once
    // (withdrawn when the grid next receives the focus).
    bool RichiestaFuocoGriglia = false;
    // The last ModificareDoc saved the document (Yes answered and the save went through).
    bool ModificheRegistrate = false;
    // Why the last save or deletion was refused (empty when it completed, or
    // when the archive's own refusal was already shown by the operation).
    QString UltimoRifiuto;
    // Whether the last Aggiorna_Click got past its date and number checks.
    bool CaricamentoRiuscito() const { return caricamentoRiuscito_; }
    // The current user may not save, delete, convert or edit documents (not
    // the administrator, and without the documents right or with its flag
    // DocumentiSoloLettura): the window only shows and prints.
    static bool DocumentiInSolaLettura();
    // Without the documents right the window shows only the document another
    // window handed over (a booking's or an entry's settlement): no other
    // document is loaded, searched or started.
    static bool SoloDocumentoConsegnato();

    // ---- key frame Frame2 ----------------------------------------------------
    ui::Frame* Frame2;
    ui::ControlArray<ui::Label>* TipoDocLabel;  // (0): the type's caption and the group warning
    ui::ComboBox* TipoDoc;
    ui::Label* LabelData;
    ui::TextBox* DataDoc;
    ui::Label* LabelNumero;
    ui::TextBox* NroDoc;
    ui::CommandButton* giu;
    ui::CommandButton* su;
    ui::CommandButton* LeggiDaNro;     // "!"
    ui::CommandButton* Aggiorna;
    ui::TextBox* Indice;               // hidden: the stored header's Indice
    ui::CommandButton* ConvertiInFattura;
    ui::CommandButton* InOut;
    ui::CommandButton* tabpag;
    ui::CommandButton* Utility;
    ui::CheckBox* VisualizzazioneAvanzata;
    ui::CheckBox* ProponiPrezzi;
    ui::CheckBox* RicStr;

    // ---- command band --------------------------------------------------------
    ui::CommandButton* Nuovo;
    ui::CommandButton* Registra;
    ui::CommandButton* Cancella;
    ui::CommandButton* Trova;
    ui::CommandButton* Anteprima;      // "Stampa"
    ui::CommandButton* StampaDiretta;  // "Stampa"
    ui::CommandButton* Command6;       // "Statistiche"
    ui::CommandButton* Command17;      // "S"
    ui::CommandButton* Fine;           // "Esci"
    ui::Frame* StampaPdf;              // "PDF"
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CheckBox* ConAnteprima;
    ui::OptionButton* ModuloPreimpostato;
    ui::OptionButton* ModuloPreimpostatoA5;
    ui::Label* LabelNumeroCopie;
    ui::TextBox* NumeroCopie;

    // ---- header frame Frame3 (customer, payment, bank, accompanying data) ----
    ui::Frame* Frame3;
    std::unique_ptr<customers::BloccoCliente> Blocco;  // RagSociale, Cap, Citta, Provincia and their proposals
    ui::ComboBox* RagSociale;          // the block's company-name combo
    ui::ComboBox* IndiceCliente;       // the block's hidden index combo
    ui::TextBox* Cap;
    ui::TextBox* Citta;
    ui::TextBox* Provincia;
    ui::TextBox* CapV;
    ui::TextBox* CittaV;
    ui::TextBox* ProvinciaV;
    ui::ListBox* CittaVL;
    ui::Label* LRagSociale;
    ui::Label* LIndirizzo;
    ui::Label* SNcomuni;               // "Cap-Citta-Pr.:"
    ui::Label* LPiva;
    ui::Label* LCodFis;
    ui::ComboBox* CodiceCliente;       // technical view only
    ui::TextBox* CodCliFor;            // technical view only
    ui::TextBox* Indirizzo;
    ui::TextBox* Piva;
    ui::TextBox* CodFis;
    ui::TextBox* CliForVar1;
    ui::Label* LPagamento;
    ui::ComboBox* Pagamento;
    ui::CheckBox* Pagato;              // "Pagato in data:"
    ui::TextBox* SaldatoInData;
    ui::Label* LAnnotazioni;
    ui::TextBox* Annotazioni;
    ui::CommandButton* ApriBolla;      // " Dati Accomp. >>"
    ui::CommandButton* ChiudiBolla;    // "<< Chiudi"
    ui::Frame* FrameBanca;
    ui::TextBox* Banca;
    ui::TextBox* Agenzia;
    ui::TextBox* Iban;
    ui::TextBox* Cab;
    ui::TextBox* abi;
    ui::TextBox* Cin;
    ui::TextBox* NroCC;
    ui::CommandButton* Command7;       // bank quick fill
    ui::Frame* CoordinateBanca;        // its preview
    ui::TextBox* MBanca;
    ui::TextBox* MCab;
    ui::TextBox* MAbi;
    ui::TextBox* MCin;
    ui::TextBox* MCC;
    ui::TextBox* MAgenzia;
    ui::TextBox* MIban;
    ui::Timer* TimerBanca;
    // accompanying data (lower part of Frame3, in ParteBolla: shown while the frame is open)
    ui::Frame* ParteBolla;
    ui::Frame* fDatiAcc;               // "Dati acconpagnatori:"
    ui::ComboBox* BoTrasportoaMezzo;
    ui::TextBox* BoDataTrasporto;
    ui::TextBox* BoOraTrasporto;
    ui::TextBox* BoCausale;
    ui::TextBox* BoAspetto;
    ui::TextBox* BoNrColli;
    ui::TextBox* BoPeso;
    ui::TextBox* BoPorto;
    ui::CommandButton* Command10;      // "vendita"
    ui::CommandButton* Command11;      // "conto riparazione"
    ui::CommandButton* Command13;      // "conto lavoraz."
    ui::CommandButton* Command3;       // "reso"
    ui::CommandButton* Command4;       // "franco"
    ui::CommandButton* Command5;       // "assegnato"
    ui::CommandButton* CalcolaPesoOAltro;
    ui::Label* Messaggio;
    ui::Frame* FrDestinazione;         // "Luogo di destinazione:"
    ui::ComboBox* BoDestRagSociale;
    ui::ComboBox* BoDestIndirizzo;
    ui::TextBox* BoDestCap;
    ui::TextBox* BoDestCitta;
    ui::TextBox* BoDestPr;
    ui::CommandButton* CaricaDest;     // "stesso dell'intestazione"
    ui::CommandButton* c;              // "CL"
    ui::Frame* FrVettore;              // "Vettore:"
    ui::ComboBox* BoVettRagSociale;
    ui::TextBox* BoVettIndirizzo;
    ui::TextBox* BoVettCap;
    ui::TextBox* BoVettCitta;
    ui::TextBox* BoVettPr;
    ui::CheckBox* StampaTotaleSuDDT;
    ui::CheckBox* StampaPrezziSuDDT;

    // ---- references ----------------------------------------------------------
    ui::Frame* Frame5;                 // "Riferimento", "Data", "N.ro" over their boxes
    ui::ComboBox* RifTipoDoc;
    ui::TextBox* RifDataDoc;
    ui::TextBox* RifNroDoc;
    ui::Frame* Frame9;                 // "Movimento Collegato", "Data", "Numero" over their boxes
    ui::ComboBox* TipoPrenotazioneRiferimento;
    ui::TextBox* DataPrenotazioneRiferimento;
    ui::TextBox* NumeroPrenotazioneRiferimento;
    ui::CommandButton* ClsNominativo;  // "C"
    ui::CommandButton* Cerca;
    ui::Label* LMovimento;             // "Movimento Collegato"

    // ---- body Frame1 -----------------------------------------------------------
    ui::Frame* Frame1;                 // "Corpo Documento"
    ui::FlexGrid* RigheFatt;
    ui::TextBox* editor;               // the rows editor's text
    ui::CommandButton* agg_descrizione;  // "+"
    ui::CommandButton* pmeno;          // "-"
    ui::CommandButton* InserisciRiga;  // "Inserisci"
    ui::CommandButton* altro;          // "ind"
    ui::CommandButton* ImmMatricola;   // "Matricola"
    ui::TextBox* MatrIns;
    ui::TextBox* QtaIns;
    ui::TextArea* BoxDescrizioneLunga;
    ui::FlexGrid* helpArt;             // article picker
    ui::Frame* CarArtPz;
    ui::CommandButton* CaricaPz1;
    ui::CommandButton* esciList;       // "<< Chiudi lista"
    ui::CommandButton* ListaArticoli;  // "Listino Accessori >>"
    ui::ComboBox* TipoArt;
    // conversion panel
    ui::Frame* confattin;
    ui::Label* NDocumento;
    ui::ComboBox* NewDocumento;
    ui::TextBox* NewData;
    ui::TextBox* NewNroDoc;
    ui::Label* ld;                     // "data                 n.ro"
    ui::CommandButton* Command2;       // "Trasforma in ..."

    // ---- totals ------------------------------------------------------------------
    ui::Label* LPrezziIvaInclusa;      // " PREZZI IVA INCLUSA"
    ui::FlexGrid* Aliquote;            // VAT summary, 3 x 9
    ui::TextBox* txtIva[9];            // txtIva0 .. txtIva8
    ui::TextBox* txtImp[9];            // txtImp0 .. txtImp8
    ui::Frame* FrameTotali;            // "IMPONIBILE      TOTALE"
    ui::TextBox* txtImponibile;
    ui::TextBox* txtTotale;
    ui::Label* Label21;                // "Sconto Doc. I%"
    ui::TextBox* ScontoPerc;
    ui::Label* Label32;                // "II%"
    ui::TextBox* ScontoPerc2;
    ui::Frame* FrameSconto;            // " Sconto"
    ui::TextBox* ScontoVal;
    ui::TextBox* ScontoValIvato;
    ui::Frame* FrameScontoMerce;       // "Sconto / Omaggi"
    ui::ComboBox* ScontoMerceDes;
    ui::TextBox* ScontoMerceVal;
    ui::CheckBox* NonStamparePrezziDoc;
    ui::CheckBox* NonStampareQuantitaDoc;
    ui::CheckBox* StampaTotaleQta;

    // ---- the model's procedures (this folder) -----------------------------------
    // load (the Click of Aggiorna)
    void Aggiorna_Click();
    // save (the Click of Registra); EseguiRegistrazione() answers whether it stored the document
    void Registra_Click() { EseguiRegistrazione(); }
    bool EseguiRegistrazione();
    // Asked by the save after a change of the customer or of the payment terms:
    // true (stop) when the document of the key has payment rows of other
    // operations and the user does not answer Yes; false at once while the
    // bookings are re-saved in a batch.
    bool ControllaOperazioniCollegate(const ChiaveDocumento& chiave);
    // deletion (the Click of Cancella); EseguiCancellazione() answers whether it deleted
    void Cancella_Click() { EseguiCancellazione(); }
    bool EseguiCancellazione();
    // totals
    void CalcolaFatt();
    void AggiornaTabellaIva();
    void Controlla_Corpo_Fattura();
    // navigation
    void Nuovo_Click();
    void giu_Click();
    void su_Click();
    void LeggiDaNro_Click();
    void TipoDoc_Click();
    void ClassificaNuoviDocumenti();
    // the hand-over: true when the caller may leave the shown document
    // (nothing to save, the user said No, or the save completed)
    bool ModificareDoc();
    bool RegistraDocDaEsterno();
    bool CancellaDocDaEsterno();
    // Takes a pending hand-over request (the activation does; the hand-over
    // functions call it when the window was already the active one).
    void PrendiRichiesta();
    // conversion
    void ConvertiInFattura_Click();
    void Command2_Click();
    bool RegistraComeFatturata();
    // "Trasforma " + type + " in ..."
    void ImpostaTitoloConversione();

    // The key shown (type text, date of DataDoc, whole number of NroDoc).
    ChiaveDocumento ChiaveMostrata() const;
    // The rows grid as plain rows (rows 1 to the last) and back.
    RigheGriglia RigheDellaGriglia() const;
    void ScriviRigheNellaGriglia(const RigheGriglia& righe, const std::vector<int>& colonne = {});

    // ---- the editing side's procedures (defined in src/documents/window) ------
    void pulisci_campi();
    void DimensionaGriglia_Click();
    void DimensionaGrigliaHelp_Click();
    void CaricaDestinazione();
    void COMUNE_NascondiProposti();
    void BoTrasportoaMezzo_Click();
    void Pagamento_LostFocus();
    void CaricaTipiArticolo();
    void SettaPermessiUtente();
    void RagSociale_Change();
    void ChiudiBolla_Click();
    void Indice_Change();
    window::LatoEditing& Editing() { return *editing_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void creaChiave();
    void creaComandi();
    void creaTestata();
    void creaRiferimenti();
    void creaCorpo();
    void creaTotali();
    void collegaEventi();
    // load
    void DataDoc_Change();
    void NroDoc_Change();
    void TipoDoc_LostFocus();
    void TipoDoc_Change();
    void NroDoc_LostFocus();
    void DataDoc_LostFocus();
    void DataDoc_DblClick();
    void TipoDoc_KeyDown(int& KeyCode, int Shift);
    void CampoChiave_GotFocus(ui::TextBox* campo);
    void RisolviECarica(int numero);
    // discount fields
    void ScontoPerc_KeyUp(ui::TextBox* campo);
    void ScontoPerc_LostFocus(ui::TextBox* campo);
    void ScontoMerceVal_LostFocus();
    // conversion
    void NewData_Change();
    void NewData_DblClick();
    void NewDocumento_Click();

    // This window loaded the stored document of the key (and shows it).
    bool Caricato(const ChiaveDocumento& chiave) const;
    // The save found the key taken by a document this window did not load:
    // it is read and named, and replaced only on Yes (a quiet save refuses);
    // `impronta` gets the document as the operator was shown it.
    bool ConfermaSostituzione(const ChiaveDocumento& chiave, core::Impronta& impronta);
    // The conversion panel's proposal, for the series of the type in the date's year.
    void ProponiNumeroConversione(const QDate& data);

    bool caricamentoRiuscito_ = false;   // the last Aggiorna_Click got past its checks
    int annoProposto_ = 0;               // the year of the date NumeroProposto was proposed for
    // What the conversion panel proposed (0: none), for which type and year:
    // a number left as proposed is a proposal that the save takes again.
    int numeroConversione_ = 0;
    QString tipoConversione_;
    int annoConversione_ = 0;
    // The document of chiaveImpronta_ as it was when loaded: the save
    // refuses when another computer changed or deleted it since.
    core::Impronta impronta_;
    ChiaveDocumento chiaveImpronta_;
    // The invoiced mark of chiaveImpronta_ as loaded (or as a refused
    // conversion found it): the conversion's question is asked about it.
    bool bollaFatturataCaricata_ = false;
    bool rifiutoMostrato_ = false;       // the last refusal was shown to the user
    // The save under way is the hand-over's own (the caller made the document):
    // it completes what the caller stored, whatever the viewer may change.
    bool registrazioneConsegna_ = false;
    // The delivery note the window's content invoices, from the conversion
    // under way or one refused that left the window on its invoice: the next
    // save of an invoice checks and marks it inside its own transaction.
    // Dropped once stored and when a document is loaded.
    std::optional<ChiaveDocumento> bollaDaFatturare_;
    bool bollaFatturataVista_ = false;   // the operator went on knowing it was invoiced
    // The document the conversion under way is made from, with its
    // fingerprint as loaded: the save checks it inside its own transaction.
    std::optional<ChiaveDocumento> origineConversione_;
    core::Impronta improntaOrigine_;
    bool origineCambiata_ = false;       // the last save was refused because origineConversione_ changed
    bool pannelloConversioneAperto_ = false;
    std::unique_ptr<window::LatoEditing> editing_;
    friend class window::LatoEditing;
};

}  // namespace documents
