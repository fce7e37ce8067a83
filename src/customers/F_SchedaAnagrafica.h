#pragma once
// The customer card "Scheda Cliente": one row of TabellaAnagrafiche with the
// customer's bookings, their totals and the details of the booking picked.
//
// Callers open a given card with ApriSchedaCliente (or by setting
// IndiceClienteDaAprire, unloading an open card and showing it); the menu
// entry shows the card as it is.

#include "customers/BloccoCliente.h"
#include "customers/PrenotazioniCliente.h"
#include "customers/Schede.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>

namespace customers {

// Shows the booking window on IndicePrenotazioneDaAprire; set by the program
// where the booking window is built (empty: nothing is opened).
inline std::function<void()> MostraPrenotazione;

// Unloads an open card and opens the card of that customer (0: an empty card).
// An open card with unsaved changes first asks whether to save them; when
// the save is refused the card stays as it is and the answer is false.
// A user without the customers right is shown no card (false, no message).
bool ApriSchedaCliente(int indiceCliente);

class F_SchedaAnagrafica : public ui::Form {
public:
    F_SchedaAnagrafica();
    ~F_SchedaAnagrafica() override;

    BloccoCliente& Blocco() { return *blocco_; }
    report::ReportControl& ReportScheda() { return report_; }

    // Card state.
    bool SchedaModificata() const { return schedaModificata_; }
    bool RegistrazioneEseguita() const { return registrazioneEseguita_; }
    DatiScheda Campi() const;  // the sixteen fields as they stand

    // Operations (the handlers of the buttons and of the hidden controls).
    void Aggiorna_Click();
    void CercaAnagrafica();
    void PulisciCampi();
    void Cancella_Click();
    void Fine_Click();
    void Registra_Click();
    bool VerificaModificato();
    void Nuovo_Click();
    void Piva_LostFocus();
    void OpenUrl_Click();
    void Picture1_Click();
    void Command1_Click();  // e-mail
    void Command2_Click();  // "Cerca"
    void Command3_Click();  // "Stampa Scheda Cliente"
    void Command6_Click();  // "S"
    void SettaPermessiUtente();

    // The bookings list and the details of the picked booking.
    void AggiornaGrigliaSpiaggia_Click();
    void DimensionaGrigliaSpiaggia_Click();
    void CalcolaTotaliSpiaggia();
    void ColoraRigaSpiaggia(int riga);
    void PulisciGrigliaSpiaggia();
    void GrigliaSpiaggia_Click();
    void GrigliaSpiaggia_DblClick();
    void GrigliaSpiaggia_KeyPress(int& KeyAscii);
    void AggiornaGrigliaArticoli_Click();
    void DimensionaGrigliaArticoli_Click();
    void AggiornaGrigliaNominativi();
    void DimensionaGrigliaNominativi();
    void CaricaDatiGenericiPrenotazione();
    void AggiornaGrigliaAttrezzature_Click();
    void DimensionaGrigliaAttrezzature_Click();
    void ColoraRigaArticoli(int riga);
    void PulisciGrigliaArticoli();
    void GrigliaArticoli_Click();
    void GrigliaArticoli_KeyPress(int& KeyAscii);
    void IndicePrenotazioneSpiaggia_Change();
    void IndiceMovimento_Change();
    void IndiceTab_Change();

    // Controls.
    ui::TextBox* Indirizzo;
    ui::TextBox* Piva;
    ui::TextBox* CodiceFiscale;
    ui::TextBox* Cellulare;
    ui::TextBox* Telefono;
    ui::TextBox* Fax;
    ui::TextBox* Email;
    ui::TextBox* Web;
    ui::TextArea* Note;
    ui::CommandButton* Command1;
    ui::CommandButton* OpenUrl;
    ui::Frame* Frame5;
    ui::Label* Label8;
    ui::FlexGrid* GrigliaSpiaggia;
    ui::TextBox* IndicePrenotazioneSpiaggia;
    ui::TextBox* DaIncassare;
    ui::TextBox* Incassato;
    ui::TextBox* Totale;
    ui::Frame* Frame1;
    ui::Label* Label9;
    ui::Shape* Shape4;
    ui::FlexGrid* GrigliaArticoli;
    ui::TextBox* IndiceMovimento;
    ui::TextBox* IndiceTab;
    ui::Frame* Frame6;
    ui::Label* Label20;
    ui::Shape* Shape5;
    ui::FlexGrid* GrigliaAttrezzature;
    ui::Frame* Frame7;
    ui::Label* Label14;
    ui::Shape* Shape6;
    ui::FlexGrid* GrigliaAssociataPrenotazioneSpiaggia;
    ui::Frame* Frame8;
    ui::Label* LabelFatturato;
    ui::TextBox* FatturatoAddebitato;
    ui::Label* LabelAbbuono;
    ui::TextBox* Abbuono;
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Command6;
    ui::CommandButton* Command3;
    ui::CommandButton* Command2;
    ui::CommandButton* Nuovo;
    ui::CommandButton* Registra;
    ui::CommandButton* Cancella;
    ui::CommandButton* Fine;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Segna() { schedaModificata_ = true; }
    void ScriviCampi(const DatiScheda& d);
    void RiempiGriglia(ui::FlexGrid* g, const RigheGriglia& righe);
    static int Numero(const ui::TextBox* t);

    std::unique_ptr<BloccoCliente> blocco_;
    report::ReportControl report_;
    bool schedaModificata_ = false;
    // The stored card as it was when loaded, for the card indiceImpronta_:
    // the save refuses when another computer changed it since.
    core::Impronta impronta_;
    int indiceImpronta_ = 0;
    bool registrazioneEseguita_ = false;
    int coloreRigaPrecedenteSpiaggia_ = 0;
    int coloreRigaPrecedenteArticoli_ = 0;
};

}  // namespace customers
