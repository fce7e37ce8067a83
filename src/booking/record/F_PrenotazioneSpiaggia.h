#pragma once
// The booking window "Prenotazione Spiaggia": one booking at a time, new or
// stored, as a working copy of its header, places, rows, holder, names,
// expenses and deposits; nothing reaches the archive until "Registra".
//
// One class, its code split by concern:
//   booking/record/   the window, its header, places and tabs, the checks,
//                     the save, deletion, navigation, the key link
//                     (F_PrenotazioneSpiaggia*.cpp);
//   booking/rows/     the rows grid and editor, prices, totals, proposed
//                     items, holder and additional names (ParteRighe);
//   booking/payments/ deposits, expenses, settling, receipts, documents and
//                     prints (PartePagamenti).
// The window builds its frames and the header controls; each part builds the
// controls of its concern inside them and owns their handlers.
//
// Callers open the window through booking/record/Apertura.h (or the
// hand-over values of the core, then Show()).

#include "booking/record/Prenotazione.h"
#include "booking/record/TabellaPosti.h"
#include "core/ImpostazioneFinestra.h"
#include "platform/ui/Ui.h"

#include <memory>

namespace booking {

namespace rows {
class ParteRighe;
}
namespace payments {
class PartePagamenti;
}

// The colours of the window (&H00BBGGRR&).
namespace colore {
constexpr int Aperto = 0xC0FFC0;        // state "Aperto", free place, settled
constexpr int Chiuso = 0x6F6AFF;        // any other state; to-confirm ticked
constexpr int Grigio = 0xC0C0C0;        // to-confirm not ticked
constexpr int Giallo = 0xC0FFFF;        // availability refusals
constexpr int Rosso = 0x8080FF;         // place busy
constexpr int SfondoFinestra = static_cast<int>(0x80000005);
constexpr int Shape4Riposo = 0xFFC0C0;
constexpr int Shape4Domanda = 0xC0C0FF;
}  // namespace colore

class F_PrenotazioneSpiaggia : public ui::Form {
public:
    // The height of the place panel over the rows grid, while a place is changed.
    static constexpr int AltezzaPannelloPosto = 1935;
    F_PrenotazioneSpiaggia();
    ~F_PrenotazioneSpiaggia() override;

    // ---- the parts -----------------------------------------------------------------
    std::unique_ptr<rows::ParteRighe> Righe;
    std::unique_ptr<payments::PartePagamenti> Pagamenti;

    // ---- window state ----------------------------------------------------------------
    TabellaPosti ArticoliPrenotati;
    bool PrenotazioneModificata = false;   // unsaved changes
    bool PrenotazioneRegistrata = true;    // the last save ran to its end
    bool RegistrazioneDaVerifica = false;  // VerificaModificato is saving: no update question
    bool ModificaArticoloInCorso = false;  // the place panel changes the selected place
    bool PrimaAttivazione = false;
    bool StampantePdfMancante = false;     // no PDF printer when the window loaded
    QString TipoPagamentoProposto;         // the deposit description proposed next
    // Where it is stored: written at the unload only when it changed.
    core::ImpostazioneFinestra TipoPagamentoRicordato{QStringLiteral("F_PS_L_TipoPagamentoProposto")};
    // The booking the electronic-key check agreed to take the key from
    // (detached inside the save's transaction); 0: none.
    int ChiaveDaStaccare = 0;
    // The stored booking as it was when loaded (taken before its fields are
    // read), so that the save sees another computer's change; it belongs to
    // the booking IndiceImpronta.
    core::Impronta ImprontaCaricata;
    int IndiceImpronta = 0;

    // ---- header ----------------------------------------------------------------------
    ui::ComboBox* Indice;                  // hidden: the Indice of the booking shown
    ui::Frame* FrameTestata;
    ui::Label* LabelDataPrenotazione;
    ui::TextBox* DataPrenotazione;
    ui::Label* LabelNumeroPrenotazione;
    ui::TextBox* NumeroPrenotazione;
    ui::Label* LabelStato;
    ui::ComboBox* Stato;
    ui::CheckBox* PrenotazioneDaConfermare;
    ui::Shape* SPrenotazioneDaConfermare;
    ui::Frame* FrameNote;
    ui::Label* LabelNotePrenotazione;
    ui::TextArea* NotePrenotazione;

    // ---- booked places (FArticoliPrenotati) --------------------------------------------
    ui::Frame* FArticoliPrenotati;
    ui::TabStrip* TabArticoli;
    ui::CommandButton* ModificaArticolo;
    ui::CommandButton* CancellaArticolo;
    ui::Shape* Shape4;
    ui::Frame* FrameArticolo;
    ui::Label* NumeroArticoloSelezionato;
    ui::Label* MomeArticoloSelezionato;
    ui::Label* SettoreArticoloSelezionato;
    ui::TextBox* DaDataArticoloSelezionato;
    ui::TextBox* aDataArticoloSelezionato;
    ui::TextBox* GGtotali;
    ui::Image* DisegnoArticolo;
    ui::Shape* PosizioneArticolo;
    ui::Frame* Frame10;                    // "Scheda Selezionata", never shown
    ui::TextBox* Cod;
    ui::TextBox* Des;
    ui::TextBox* Num;
    ui::TextBox* Da;
    ui::TextBox* A;

    // ---- add / modify place panel ------------------------------------------------------
    ui::Frame* FrameAggiungiArticolo;
    ui::Label* Label19;
    ui::Label* LabelPeriodoAggiungi;
    ui::Label* LabelAggiungiDal;
    ui::TextBox* AggiungiDal;
    ui::Label* LabelAggiungiAl;
    ui::TextBox* AggiungiAl;
    ui::Label* LabelAggiungiCodice;
    ui::TextBox* AggiungiCodiceArticolo;
    ui::Label* LabelAggiungiDescrizione;
    ui::ComboBox* AggiungiDescrizioneArticolo;
    ui::Label* LabelAggiungiNumero;
    ui::TextBox* AggiungiNumeroArticolo;
    ui::CommandButton* Command1;           // today
    ui::CommandButton* Command13;          // the season
    ui::CommandButton* Command5;           // "Verifica Disponibilità"
    ui::TextBox* StatoArticolo;
    ui::CommandButton* Command2;           // "« Aggiungi Articolo" / "« Modifica Articolo"
    ui::CommandButton* Command7;           // "ANNULLA"

    // ---- rows frame (its contents are the rows part's) ----------------------------------
    ui::Frame* Frame9;

    // ---- holder and names (contents: rows part; expenses tab: payments part) ------------
    ui::Frame* FrameDatiGeneraliCliente;
    ui::SSTab* SSTabSpese;

    // ---- totals ------------------------------------------------------------------------
    ui::Frame* FrameTotali;
    ui::Label* LabelTotale;
    ui::TextBox* Totale;
    ui::Label* LabelAbbuono;
    ui::TextBox* Abbuono;
    ui::Label* LabelTotaleAcconto;         // "Acconti:"
    ui::TextBox* TotaleAcconto;

    // ---- payments frames (contents: payments part) --------------------------------------
    ui::Frame* Frame2;                     // deposits, receipts, linked documents
    ui::Frame* Frame3;                     // settlement
    ui::CheckBox* Saldato;
    ui::TextBox* SaldatoInData;
    ui::TextBox* DescrizioneSaldo;
    ui::ComboBox* TipoPagamentoSaldo;
    ui::Frame* FrameFatturato;             // "Fatturato / Addebitato"
    ui::TextBox* Riferimento;
    ui::Frame* Frame4;                     // receipt and document panel
    ui::Frame* NascondiMostraCreaDocSco;   // cover of Frame4 while the booking is not stored
    ui::PictureBox* Picture2;
    ui::Frame* FrameCreaDoc;
    ui::Frame* Frame1;                     // print
    ui::PictureBox* Picture3;              // cover without full access

    // ---- electronic key ----------------------------------------------------------------
    ui::Frame* FrameGestioneSchedaElettronica;
    ui::Label* LabelCodiceScheda;
    ui::TextBox* CodiceSchedaElettronica;
    ui::Label* LabelCreditoScheda;
    ui::TextBox* CreditoSchedaElettronica;
    ui::CommandButton* Command12;          // "<"
    ui::CommandButton* Command9;           // "Azzera"
    ui::Frame* Frame12;
    ui::PictureBox* PictureChiave;

    // ---- reconfirmation, navigation, commands ------------------------------------------
    ui::Shape* SAnnoRiconferma;
    ui::TextBox* AnnoRiconferma;
    ui::CommandButton* Command4;
    ui::CommandButton* Indietro;
    ui::CommandButton* Avanti;
    ui::CommandButton* Registra;
    ui::CommandButton* Cancella;
    ui::CommandButton* Fine;               // "Esci"
    ui::CommandButton* AggiornaPrenotazione;

    // ---- operations (record) -----------------------------------------------------------
    int IndiceNumerico() const;            // the leading number of Indice's text
    void AggiornaPrenotazione_Click();
    void CaricaPrenotazione();
    void PrendiImpronta();
    void PulisciCampi();
    void CaricaArticoliPrenotati();
    void Indice_Change();
    void Avanti_Click();
    void Indietro_Click();
    void SettaPermessiUtente();
    bool VerificaModificato();
    void MessaggioBloccoSaldati();
    void ColoraStato();
    void ColoraDaConfermare();
    void DataPrenotazione_DblClick();
    void DataPrenotazione_LostFocus();
    void Fine_Click();
    bool SoloLettura() const;              // the user's bookings are read-only

    // Checks and save.
    int CalcolaNumeroPrenotazione();
    bool ControllaEsistenzaNumeroPrenotazione();
    bool ControllaCampi();
    bool TrovataIntersezioneConAltrePrenotazioni(int indice);
    int ControllaAnnoRiferimento();
    void Registra_Click();
    void Cancella_Click();
    void Command4_Click();                 // reconfirmation
    // The booking as the controls hold it (every part contributes).
    Prenotazione CompilaRecord() const;

    // Places and tabs.
    void TabArticoli_Click();
    void ModificaArticolo_Click();
    void CaricaArticoliInAggiungiModificaArticolo();
    void Command1_Click();
    void Command13_Click();
    void Command5_Click();
    void Command2_Click();
    void Command7_Click();
    void CancellaArticolo_Click();
    void AggiungiDescrizioneArticolo_Click();
    void AggiungiCodiceArticolo_LostFocus();
    // A change of the tab of SSTabSpese: the focus into the tab shown (the
    // expense's date, the additional name), when that field can take it.
    void SSTabSpese_Click();
    int TabSelezionato() const;            // the selected tab (1-based), 0 when none
    bool TabPiuSelezionato() const;        // the "  + " tab is selected
    void SelezionaTab(int i);              // from code: raises TabArticoli_Click

    // Electronic key.
    void Command12_Click();
    void Command9_Click();
    bool EsistenzaPrenotazioneConCodiceChiaveElettronica();
    QString ClientiAssociatiPrenotazione(int indice);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void CostruisciTestata();
    void CostruisciPosti();
    void CostruisciPannelloPosto();
    void CostruisciPagamentiEComandi();
    void CostruisciContenutiPagamenti();   // the payments part's controls, fitted to the frames
    void CollegaEventi();
    void MostraPostoSelezionato();
    bool UsaLettoreChiavi(bool azzera);
    bool fuoriCaricamento_ = true;         // false while the window fills its own fields
    bool letturaChiaveInCorso_ = false;
};

}  // namespace booking
