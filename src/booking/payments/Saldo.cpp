/*
 * Decides how the settled state of a booking is shown and asks the operator for the date,
 * description and payment type of a settlement. The dialog does not write the booking: Salda_Click
 * checks the date, passes the three texts to the Conferma callback and closes, so Conferma must be
 * set before the operator confirms. The payment type is carried from one opening to the next
 * through a stored variable.
 */
#include "booking/payments/Saldo.h"

#include "core/Numeri.h"
#include "core/Variabili.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

namespace booking::payments {

using namespace ui;

// Settling with a receipt needs a saved booking and a connected register. For an unsettled booking
// that lacks either, mostraSalda is set while mostraSaldaScontrino keeps the default of
// AspettoSaldato.
AspettoSaldato ColoriSaldato(bool saldato, bool salvata, bool misuratoreCollegato)
{
    AspettoSaldato a;
    const bool conScontrino = salvata && misuratoreCollegato;
    a.saldaAccanto = conScontrino;
    if (saldato) {
        a.mostraSalda = false;
        a.mostraSaldaScontrino = false;
        a.colore = 0xC0FFC0;
        a.bordo = 0x8000;
    } else {
        a.mostraSalda = true;
        if (conScontrino)
            a.mostraSaldaScontrino = true;
        a.colore = 0x8080FF;
        a.bordo = 0x80;
    }
    return a;
}

QStringList TipiPagamento()
{
    return {QStringLiteral("Scontrino"), QStringLiteral("Fattura"), QStringLiteral("Ricevuta"),
            QStringLiteral("Ricevuta Fiscale"), QStringLiteral("Altro")};
}

F_PrenotazioneSpiaggiaSaldo::F_PrenotazioneSpiaggiaSaldo() : Form(QStringLiteral("F_PrenotazioneSpiaggiaSaldo"))
{
    SetCaption(QStringLiteral("Saldo Prenotazione"));
    SetBorderStyle(vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetClientSize(8295, 1170);
    const ui::Look titolo{.font = QStringLiteral("Arial"), .size = 8, .bold = true, .back = 0x404040, .fore = 0x00FFFF};
    Label1 = AddLabel(QStringLiteral("Label1"), {60, 60, 1335, 255}, QStringLiteral("Data"), titolo);
    Label2 = AddLabel(QStringLiteral("Label2"), {1410, 60, 3435, 255}, QStringLiteral("Descrizione"), titolo);
    Label3 = AddLabel(QStringLiteral("Label3"), {4860, 60, 1815, 255}, QStringLiteral("Tipo Pagamento"), titolo);
    SaldatoInData = AddTextBox(QStringLiteral("SaldatoInData"), {60, 330, 1335, 315}, QString(), {.bold = true});
    SaldatoInData->SetAlignment(vbCenter);
    DescrizioneSaldo = AddTextBox(QStringLiteral("DescrizioneSaldo"), {1410, 330, 3435, 315});
    DescrizioneSaldo->SetMaxLength(100);
    TipoPagamentoSaldo = AddComboBox(QStringLiteral("TipoPagamentoSaldo"), {4860, 330, 1815, 315});
    for (const QString& t : TipiPagamento())
        TipoPagamentoSaldo->AddItem(t);
    Salda = AddButton(QStringLiteral("Salda"), {6720, 60, 1455, 300}, QStringLiteral("Salda"));
    Fine = AddButton(QStringLiteral("Fine"), {6720, 390, 1455, 300}, QStringLiteral("Annulla"));

    Salda->Click = [this] { Salda_Click(); };
    Fine->Click = [this] { Fine_Click(); };
    // An empty or invalid date becomes today's, then the whole text is selected so that typing
    // replaces it.
    SaldatoInData->GotFocus = [this] {
        if (!core::EData(SaldatoInData->Text()))
            SaldatoInData->SetText(core::TestoData(ui::Clock::Today()));
        SaldatoInData->SetSelStart(0);
        SaldatoInData->SetSelLength(static_cast<int>(SaldatoInData->Text().size()));
    };
    // ControllaData works on a copy, and the box is written only if the copy came back different.
    SaldatoInData->LostFocus = [this] {
        QString t = SaldatoInData->Text();
        core::ControllaData(t);
        if (t != SaldatoInData->Text())
            SaldatoInData->SetText(t);
    };
}

void F_PrenotazioneSpiaggiaSaldo::Form_Load()
{
    CenterOnScreen(-200);
}

void F_PrenotazioneSpiaggiaSaldo::Form_Activate()
{
    TipoPagamentoSaldo->SetText(core::LeggiVariabileStringa(ChiaveTipoPagamentoSaldo));
    TipoPagamentoSaldo->SetFocus();
}

// Runs on every close, so the payment type is remembered even when the operator cancels.
void F_PrenotazioneSpiaggiaSaldo::Form_Unload(int&)
{
    core::ScriviVariabileStringa(ChiaveTipoPagamentoSaldo, TipoPagamentoSaldo->Text());
}

void F_PrenotazioneSpiaggiaSaldo::Salda_Click()
{
    // With an invalid date the dialog stays open and Conferma is not called.
    if (!core::EData(SaldatoInData->Text())) {
        ui::MsgBox(QStringLiteral("Data non valida"), vbExclamation | vbOKOnly);
        SaldatoInData->SetFocus();
        return;
    }
    // The texts are read and handed over before Unload, while the controls still hold them.
    if (Conferma)
        Conferma(SaldatoInData->Text(), DescrizioneSaldo->Text(), TipoPagamentoSaldo->Text());
    Unload();
}

void F_PrenotazioneSpiaggiaSaldo::Fine_Click()
{
    Unload();
}

}  // namespace booking::payments
