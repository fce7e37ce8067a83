#pragma once
// Settling a booking: the look of the settlement row for each state, and the
// balance dialog F_PrenotazioneSpiaggiaSaldo that asks the settlement's date,
// description and payment type.

#include "platform/ui/Form.h"

#include <functional>
#include <optional>

namespace booking::payments {

// The settlement row in one state (ColoraSaldato).
struct AspettoSaldato {
    bool saldaAccanto = false;               // "SALDA  PRENOTAZIONE ..." leaves room to the receipt's button
    bool mostraSalda = true;
    std::optional<bool> mostraSaldaScontrino;  // nullopt: keeps its visibility
    int colore = 0x8080FF;                   // background of the tick and of the shape
    int bordo = 0x80;                        // border of the shape
};
AspettoSaldato ColoriSaldato(bool saldato, bool salvata, bool misuratoreCollegato);

inline const QString ChiaveTipoPagamentoSaldo = QStringLiteral("F_PrenotazioneSpiaggiaSaldo_TipoPagamentoSaldo");
QStringList TipiPagamento();  // "Scontrino", "Fattura", "Ricevuta", "Ricevuta Fiscale", "Altro"

class F_PrenotazioneSpiaggiaSaldo : public ui::Form {
    Q_OBJECT
public:
    F_PrenotazioneSpiaggiaSaldo();

    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::TextBox* SaldatoInData;
    ui::TextBox* DescrizioneSaldo;
    ui::ComboBox* TipoPagamentoSaldo;
    ui::CommandButton* Salda;
    ui::CommandButton* Fine;

    // What "Salda" hands to the booking window: date, description, payment
    // type; the booking window ticks its settled box.
    std::function<void(const QString&, const QString&, const QString&)> Conferma;

    void Salda_Click();
    void Fine_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace booking::payments
