#pragma once
// The hidden window "Gestione Chiavi Elettroniche": reads and resets keys on
// the electronic-key reader (Leggi_Click, Azzera_Click), leaving the results in
// core::CodiceChiaveLetta and core::CreditoChiaveLetto, and unloads itself.
// Its timer ends any pending wait 2 s after it loaded. See ChiaviElettroniche.h.

#include "platform/ui/Form.h"
#include "till/ProtocolloChiavi.h"

namespace till {

// Told when a wait for the reader ends without its reply.
extern const QString LettoreNonRisponde;

class F_GestioneChiaviElettroniche : public ui::Form {
    Q_OBJECT
public:
    F_GestioneChiaviElettroniche();

    ui::TextBox* Codice;
    ui::TextBox* Credito;   // "Credito residuo"
    ui::CommandButton* LeggiStato;
    ui::CommandButton* LeggiCodice;
    ui::CommandButton* LeggiCredito;
    ui::CommandButton* AzzeraCredito;
    ui::CommandButton* Leggi;
    ui::CommandButton* Azzera;
    ui::Timer* Timer1;

    // Both unload the window when done (after they return).
    void Leggi_Click();
    void Azzera_Click();
    void Timer1_Timer();

    LettoreChiavi& Lettore() { return lettore_; }
    // Whether the last reset was sent and answered.
    bool AzzeramentoRiuscito() const { return azzerato_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    bool attesa();
    void fine();
    LettoreChiavi lettore_;
    bool scaduto_ = false;
    bool inCorso_ = false;
    bool azzerato_ = false;
    bool daScaricare_ = false;
    bool senzaRisposta_ = false;  // a wait of this operation ended without the reply
};

}  // namespace till
