#pragma once
// The fiscal register window "Misuratore Fiscale": composes one receipt in its
// grid Scontrino, sends it to the register on the serial port, stores issued
// receipts, and keeps the register settings. Its mode is read from
// core::ModoMisuratoreFiscale when it loads ("SCONTRINO": the receipt view,
// modal; "CONFIGURAZIONE": the settings frame; "VISIBILE": the service view);
// its outcome is left in core::EsitoMisuratoreFiscale.
//
// Callers normally go through till::EmettiScontrino (Scontrino.h). Driving it
// by hand: ui::Forms::Unload<MF_MisuratoreFiscale>(); set the mode; then
// auto& mf = ui::Forms::get<MF_MisuratoreFiscale>(); mf.NuovoScontrino_Click();
// fill IndiceAssociato, TipoScontrino, RigaCFPIva, DescrizionePerScontrino,
// DataRegistrazioneScontrino; per line write Descrizione / Quantita /
// PrezzoUnitario / Iva (or Reparto) and call Insert_Click(); mf.Show(vbModal).

#include "platform/ui/Form.h"
#include "till/ProtocolloMisuratore.h"

#include <array>
#include <functional>

namespace core {
class Operazione;
}

namespace till {

struct NotaScontrino;

class MF_MisuratoreFiscale : public ui::Form {
    Q_OBJECT
public:
    MF_MisuratoreFiscale();

    // ---- receipt frame ----------------------------------------------------
    ui::Frame* ProvaScontrino;
    ui::TextBox* Descrizione;      // 100 characters
    ui::TextBox* Quantita;         // 10
    ui::TextBox* PrezzoUnitario;   // 12
    ui::TextBox* Iva;              // filled by callers
    ui::TextBox* Reparto;          // 2
    ui::CommandButton* Insert;     // "+"
    ui::FlexGrid* Scontrino;
    ui::TextBox* Messaggio;
    ui::CheckBox* Intestazione;    // "CF"
    ui::Frame* DatiCliente;
    ui::TextBox* RigaCFPIva;       // 16
    ui::CommandButton* esci;       // "ANNULLA / ESCI"
    // hidden link fields
    ui::TextBox* IndiceAssociato;
    ui::TextBox* TipoScontrino;
    ui::TextBox* DescrizionePerScontrino;
    ui::TextBox* TotaleScontrino;
    ui::CommandButton* CalcolaTotaleScontrino;

    // ---- service commands ---------------------------------------------------
    ui::Frame* FrameComandiElemantari;
    ui::CommandButton* Add;
    ui::CommandButton* NuovaRiga;
    ui::CommandButton* StampaScontrino;
    ui::CommandButton* NuovoScontrino;
    ui::CommandButton* MostraConfigurazioni;
    ui::CommandButton* ChiudiConfigurazione;
    ui::TextBox* EsitoAdd;
    ui::TextBox* TotaleScontrinoBis;

    // ---- receipt commands ---------------------------------------------------
    ui::Frame* ComandiEmissioneScontrino;
    ui::TextBox* DataRegistrazioneScontrino;  // 10
    ui::ComboBox* TipoDiPagamento;
    ui::TextBox* TotaleScontrinoVisto;        // the total shown beside the payment
    ui::TextBox* TotaleContanti;              // 8
    ui::TextBox* TotaleResto;
    ui::CommandButton* EmettiScontrinoFiscale;  // "STAMPA SCONTRINO"
    ui::CommandButton* RegistraScontrino;       // "« REGISTRA SOLO »"

    // ---- settings frame -----------------------------------------------------
    ui::Frame* Configurazione;
    ui::ComboBox* ModelloMisuratoreFiscale;
    ui::CheckBox* VerificaEsitoComunicazione;
    ui::CheckBox* AperturaCassetto;
    ui::Frame* FIvaRep;
    std::array<ui::TextBox*, 10> IvaRep{};
    std::array<ui::TextBox*, 10> Rep{};
    ui::CheckBox* UsaConfigurazioneAvanzata;
    ui::Frame* FrameConfigurazioneAvanzata;
    ui::OptionButton* SDQ_Punto;
    ui::OptionButton* SDQ_Virgola;
    ui::OptionButton* SDP_Nessuno;
    ui::OptionButton* SDP_Punto;
    ui::OptionButton* SDP_Virgola;
    ui::OptionButton* TotalizzatoreReparto;
    ui::OptionButton* TotalizzatorePlu;
    ui::Frame* CollegamentoConMF;
    ui::CheckBox* UtilizzaPortaSeriale;
    ui::ComboBox* PortaCom;
    ui::ComboBox* BaudRate;
    ui::ComboBox* Parita;
    ui::ComboBox* DataBit;
    ui::ComboBox* StopBib;
    ui::ComboBox* FlowControl;
    ui::TextBox* FlowControl_N;
    ui::CommandButton* MemorizzaParametri;
    ui::CommandButton* CaricaParametri;

    // The outcome of the last transmission ("" = printed).
    QString EsitoStampa;
    double AltezzaFinestra = 0;
    double LarghezzaFinestra = 0;

    // ---- public operations -------------------------------------------------
    void NuovoScontrino_Click();
    void Insert_Click();
    void Add_Click();
    void NuovaRiga_Click();
    void CalcolaTotaleScontrino_Click();
    void StampaScontrino_Click();
    void EmettiScontrinoFiscale_Click();
    void RegistraScontrino_Click();
    void esci_Click();
    void CaricaParametri_Click();
    void MemorizzaParametri_Click();
    void MostraConfigurazioni_Click();
    void ChiudiConfigurazione_Click();
    void UsaConfigurazioneAvanzata_Click();
    void FlowControl_Click();
    void IvaRep_LostFocus(int Index);
    void Rep_LostFocus(int Index);
    void Scontrino_Click();
    void TipoDiPagamento_Click();
    void TotaleContanti_Change();
    void TotaleContanti_LostFocus();
    void TotaleContanti_KeyPress(int& KeyAscii);
    void DataRegistrazioneScontrino_LostFocus();
    void Intestazione_Click();
    void Messaggio_Change();

    // The receipt as the grid holds it (rows 1 to the last).
    std::vector<RigaGriglia> RigheDellaGriglia() const;
    // The settings as the frame's controls hold them now.
    ImpostazioniMF ImpostazioniCorrenti() const;
    void MostraImpostazioni(const ImpostazioniMF& imp);
    // Sends the receipt held in the grid (the register protocol); leaves EsitoStampa.
    void StampaScontrinoXonXoff();
    // Stores the receipt in TabellaScontriniEmessi, in one transaction with
    // the caller's ControlloScontrino (and, once written, its
    // ScontrinoMemorizzatoIn); false when the check or the archive refused it
    // (the archive's refusal told, its reason in Messaggio).
    bool MemorizzaScontrinoEmesso();
    // The caller's check and hook of the stored receipt (DatiScontrino's
    // Controllo and Memorizzato).
    std::function<bool(core::Operazione&)> ControlloScontrino;
    std::function<void(core::Operazione&, int)> ScontrinoMemorizzatoIn;
    std::function<void(core::Operazione&, NotaScontrino&)> AnnotaScontrino;
    // The note of the receipt stored and not yet settled ("" when none).
    QString NotaInCorso() const { return nota_; }
    // Options of the transmission (tests shorten the echo pause).
    OpzioniTrasmissione Trasmissione;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void dimensionaA(ui::Frame* frame);
    void aggiungiRiga(const RigaGriglia& r);
    void chiudi();
    // Removes the receipt stored for a print the operator says was not issued.
    bool rilascia();
    QString modo_;
    // The receipt is stored right before it is sent (the issue, not the
    // service view's print); the Indice of the one stored and not yet printed
    // or confirmed, and whether the caller's check refused it.
    bool memorizzaPrimaDellInvio_ = false;
    int memorizzato_ = 0;
    bool rifiutato_ = false;
    bool esitoImpostato_ = false;
    bool trasmesso_ = false;
    // The note of the issue in flight: written with the stored receipt,
    // removed once its outcome is stored.
    QString nota_;
    bool notaRifiutata_ = false;
    bool rilascioTentato_ = false;
    void chiudiNota();
    // The note could not be written (why): nothing sent, the operator told.
    void AvvisaNotaRifiutata(const QString& motivo);
    void lasciaNota();
    // Whether the last transmission's echo held the whole receipt.
    bool ecoCompleto_ = false;
    void annotaEcoCompleto();
};

}  // namespace till
