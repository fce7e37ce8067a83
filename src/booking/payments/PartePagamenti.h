#pragma once
// The payments side of the booking window: deposits (Frame2 with its grids
// and the deposits panel), expenses (second tab of SSTabSpese), settlement
// (Frame3), the receipt and document panel (Frame4, FrameCreaDoc) and the
// prints (Frame1).
//
// The window creates this part after the rows part; the part builds its
// controls inside the window's frames and wires their handlers. The save
// reads the part's working copy through CompilaRecord.

#include "booking/payments/Pagamenti.h"
#include "booking/record/Prenotazione.h"
#include "core/ImpostazioneFinestra.h"
#include "platform/ui/Ui.h"

namespace booking {
class F_PrenotazioneSpiaggia;
}

namespace booking::payments {

class PartePagamenti {
public:
    explicit PartePagamenti(F_PrenotazioneSpiaggia& finestra);
    ~PartePagamenti();
    PartePagamenti(const PartePagamenti&) = delete;
    PartePagamenti& operator=(const PartePagamenti&) = delete;

    F_PrenotazioneSpiaggia& w;

    // ---- deposits, receipts, linked documents (Frame2) --------------------------------
    ui::Label* LabelAcconti;
    ui::FlexGrid* GrigliaAcconto;
    ui::Label* LabelScontrini;
    ui::FlexGrid* GrigliaScontrino;
    ui::Label* LabelDocumenti;
    ui::FlexGrid* GrigliaDocumentiCollegati;
    ui::CommandButton* Command6;            // "Acconti"
    ui::TextBox* IndiceRigaAcconto;         // hidden, "IndiceAcconto"

    // ---- expenses (SSTabSpese tab 1) ------------------------------------------------------
    ui::TextBox* DataSpesa;
    ui::TextBox* DescrizioneSpesa;
    ui::TextBox* ImportoSpesa;
    ui::CommandButton* RegistraSpesa;
    ui::CommandButton* CancellaSpesa;
    ui::CommandButton* C_GrigliaSpese;
    ui::FlexGrid* GrigliaSpesa;
    ui::TextBox* IndiceRigaSpesa;           // hidden, "IndiceSpesa"

    // ---- settlement (Frame3) ------------------------------------------------------------
    ui::CommandButton* SaldaPrenotazione;   // "SALDA  PRENOTAZIONE ..."
    ui::CommandButton* SaldaConScontirno;   // "SALDA ED EMETTI SCONTRINO ..."
    ui::CommandButton* CSaldato;            // "C"

    // ---- receipt and document panel (Frame4, FrameCreaDoc) --------------------------------
    ui::Label* Label31;
    ui::OptionButton* EmettiSaldo;          // "SALDO"
    ui::OptionButton* EmettiAcconto;        // "ACCONTO"
    ui::TextBox* ImportoRicevutaDaEmettere;
    ui::CommandButton* EmettiScontrino;     // "Emetti Scontrino..."
    ui::CommandButton* EmettiDocumento;     // "Crea Documento..."
    ui::CommandButton* AnnullaScontrinoDoc; // "ANNULLA"

    // ---- prints (Frame1) -----------------------------------------------------------------
    ui::ComboBox* TipoStampa;
    ui::CommandButton* Command19;           // "Stampa"
    ui::CommandButton* Command17;           // "S": the documents printer
    ui::CheckBox* StampaNote;               // "Stampa Note su Contratto"
    // Its setting (1: checked), read by the window's load through this so
    // that showing it writes nothing.
    core::ImpostazioneFinestra StampaNoteRicordata{QStringLiteral("F_PrenotazioneSpiaggia_StampaNote")};

    // ---- operations the rest of the window calls ---------------------------------------
    void ColoraSaldato();
    void AggiornaAcconto_Click();
    void AggiornaScontrino_Click();
    void AggiornaDocumentiCollegati_Click();
    void AnnullaScontrinoDoc_Click();
    void AggiornaSpese_Click();
    void CalcolaAcconto();
    void Command19_Click();                 // "Stampa"

    // The grids' data rows as records, and back.
    std::vector<AccontoPrenotazione> RigheAcconti() const;
    void ImpostaRigheAcconti(const std::vector<AccontoPrenotazione>& righe);
    std::vector<SpesaAggiuntiva> RigheSpese() const;
    void ImpostaRigheSpese(const std::vector<SpesaAggiuntiva>& righe);
    // Puts the part's working copy into the record: Spese, Acconti.
    void CompilaRecord(Prenotazione& p) const;

    // Everything else of the payments side: grids, settling, panel, receipt,
    // history, document, prints.
    PagamentiPrenotazione& P() { return *p_; }

private:
    std::unique_ptr<PagamentiPrenotazione> p_;
    bool caricata_ = false;
};

}  // namespace booking::payments
