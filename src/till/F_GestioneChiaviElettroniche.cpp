/*
 * Drives an electronic key reader from a small window, either to read a key's code and credit or
 * to clear its credit. Leggi_Click and Azzera_Click chain the reader's requests, waiting in
 * attesa() after each one, and end in fine(), which unloads the window; Form_Unload then closes
 * the port and gives the callers their buttons back. Timer1 sets one deadline for the whole visit,
 * shared through scaduto_, while inCorso_ keeps a second operation from starting. LeggiChiave and
 * AzzeraChiave run the same steps for other code, and what was read goes out through the globals
 * in core.
 */
#include "till/F_GestioneChiaviElettroniche.h"

#include "core/Globali.h"
#include "core/QuandoLibero.h"
#include "platform/ui/Dialogs.h"
#include "till/ChiaviElettroniche.h"

#include <QPointer>

namespace till {

using namespace ui;

const QString LettoreNonRisponde = QStringLiteral("IL LETTORE DI CHIAVI ELETTRONICHE NON RISPONDE");

F_GestioneChiaviElettroniche::F_GestioneChiaviElettroniche() : Form(QStringLiteral("F_GestioneChiaviElettroniche"))
{
    SetCaption(QStringLiteral("Gestione Chiavi Elettroniche"));
    SetBorderStyle(vbFixedSingle);
    SetClientSize(4500, 3300);
    SetShowInTaskbar(false);
    AddLabel(QStringLiteral("Label1"), {120, 120, 1200, 255}, QStringLiteral("Codice"));
    Codice = AddTextBox(QStringLiteral("Codice"), {1440, 120, 2800, 315});
    AddLabel(QStringLiteral("Label2"), {120, 540, 1300, 255}, QStringLiteral("Credito residuo"));
    Credito = AddTextBox(QStringLiteral("Credito"), {1440, 540, 2800, 315});
    LeggiStato = AddButton(QStringLiteral("LeggiStato"), {120, 1020, 2000, 375}, QStringLiteral("LEGGI STATO"));
    LeggiCodice = AddButton(QStringLiteral("LeggiCodice"), {2240, 1020, 2000, 375}, QStringLiteral("LEGGI CODICE"));
    LeggiCredito = AddButton(QStringLiteral("LeggiCredito"), {120, 1500, 2000, 375}, QStringLiteral("LEGGI CREDITO"));
    AzzeraCredito = AddButton(QStringLiteral("AzzeraCredito"), {2240, 1500, 2000, 375}, QStringLiteral("AZZERA CREDITO"));
    Leggi = AddButton(QStringLiteral("Leggi"), {120, 2100, 2000, 495}, QStringLiteral("LEGGI"));
    Azzera = AddButton(QStringLiteral("Azzera"), {2240, 2100, 2000, 495}, QStringLiteral("AZZERA"));
    Timer1 = AddTimer(QStringLiteral("Timer1"), 2000, false);

    const auto campi = [this] {
        Codice->SetText(lettore_.Codice);
        Credito->SetText(lettore_.Credito);
    };
    // These four buttons call the reader directly, without setting inCorso_, so the timer unloads
    // the window whatever they are doing.
    LeggiStato->Click = [this] { lettore_.LeggiStato_Click(); };
    LeggiCodice->Click = [this, campi] { lettore_.LeggiCodice_Click(); campi(); };
    LeggiCredito->Click = [this, campi] { lettore_.LeggiCredito_Click(); campi(); };
    AzzeraCredito->Click = [this] { lettore_.AzzeraCredito_Click(); };
    Leggi->Click = [this] { Leggi_Click(); };
    Azzera->Click = [this] { Azzera_Click(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
    // Each message is shown, in order, also once this window has gone.
    lettore_.Avviso = [](const QString& testo, int stile) {
        // Text and style are captured by value, and not the window, because this may run after the
        // window is destroyed.
        core::InOrdineQuandoLibero([testo, stile] { ui::MsgBox(testo, stile); });
    };
}

void F_GestioneChiaviElettroniche::Form_Load()
{
    CenterOnScreen(-200);
    // Emptied so that a code left by an earlier key is not taken for this one.
    core::CodiceChiaveLetta.clear();
    core::CreditoChiaveLetto.clear();
    scaduto_ = false;
    Timer1->SetEnabled(true);
}

void F_GestioneChiaviElettroniche::Timer1_Timer()
{
    Timer1->SetEnabled(false);
    scaduto_ = true;
    // An operation under way ends its wait and unloads the window itself.
    if (!inCorso_)
        Unload();
}

// Returns true on a reply. A failed wait leaves senzaRisposta_ set even if a later wait succeeds,
// so fine() still reports it.
bool F_GestioneChiaviElettroniche::attesa()
{
    const bool ok = lettore_.AttendiRisposta([this] { return scaduto_; });
    if (!ok)
        senzaRisposta_ = true;
    Codice->SetText(lettore_.Codice);
    Credito->SetText(lettore_.Credito);
    return ok;
}

void F_GestioneChiaviElettroniche::fine()
{
    // A wait that ended without the reply is told once, before the callers
    // get their buttons back.
    if (senzaRisposta_) {
        senzaRisposta_ = false;
        ui::MsgBox(LettoreNonRisponde, vbExclamation);
    }
    // Cleared only after the message: until then a timer tick just sets scaduto_ and cannot unload
    // the window beneath it.
    inCorso_ = false;
    Unload();
}

// The deadline is not restarted between requests: if it expires while the code is awaited, the
// credit is never asked.
void F_GestioneChiaviElettroniche::Leggi_Click()
{
    if (inCorso_)
        return;
    inCorso_ = true;
    senzaRisposta_ = false;
    lettore_.AbilitaPorta();
    lettore_.RichiestaInAttesa.clear();
    lettore_.InAttesaRisposta = true;
    lettore_.LeggiStato_Click();
    attesa();
    // A key whose state is not "1" is neither read nor asked its credit.
    if (lettore_.ChiaveAbilitata && !scaduto_) {
        lettore_.InAttesaRisposta = true;
        lettore_.LeggiCodice_Click();
        attesa();
        if (!scaduto_) {
            lettore_.InAttesaRisposta = true;
            lettore_.LeggiCredito_Click();
            attesa();
        }
    }
    // Stored before fine(), since unloading runs the callers' callbacks. After a failed wait the
    // boxes are passed on as they stand.
    core::CodiceChiaveLetta = Codice->Text();
    core::CreditoChiaveLetto = Credito->Text();
    fine();
}

void F_GestioneChiaviElettroniche::Azzera_Click()
{
    if (inCorso_)
        return;
    // Reset before the permission check, so a refusal cannot leave an earlier success standing.
    azzerato_ = false;
    // An administrator always passes; with PermessoPrenotazioni and PrenotazioniSoloLettura both
    // true, another user is refused.
    if (!core::UtenteAmministratore && (!core::PermessoPrenotazioni || core::PrenotazioniSoloLettura)) {
        ui::MsgBox(QStringLiteral("Attenzione, l'utente non ha il permesso di azzerare il credito delle chiavi."),
                   vbCritical);
        fine();
        return;
    }
    inCorso_ = true;
    senzaRisposta_ = false;
    lettore_.AbilitaPorta();
    lettore_.InAttesaRisposta = true;
    lettore_.LeggiCredito_Click();
    attesa();
    // The clearing is sent only once a credit has been read in time; otherwise azzerato_ stays
    // false.
    if (!scaduto_ && !lettore_.CreditoLetto.isEmpty()) {
        lettore_.InAttesaRisposta = true;
        lettore_.AzzeraCredito_Click();
        azzerato_ = attesa();
    }
    fine();
}

void F_GestioneChiaviElettroniche::Form_Unload(int&)
{
    Timer1->SetEnabled(false);
    lettore_.ChiudiPorta();
    if (core::ChiaveDaPrenotazione && RiabilitaPulsantiChiavePrenotazione)
        RiabilitaPulsantiChiavePrenotazione();
    if (RiabilitaPulsanteLeggiChiave)
        RiabilitaPulsanteLeggiChiave();
    // Reset last, because the test above still needs it.
    core::ChiaveDaPrenotazione = false;
}

// The outcome is taken from the global, not from the window, which Leggi_Click has unloaded by
// then.
bool LeggiChiave()
{
    ui::Forms::get<F_GestioneChiaviElettroniche>().Leggi_Click();
    return !core::CodiceChiaveLetta.isEmpty();
}

bool AzzeraChiave()
{
    auto& f = ui::Forms::get<F_GestioneChiaviElettroniche>();
    // Becomes null if the window is destroyed during the call, which then counts as not cleared.
    QPointer<F_GestioneChiaviElettroniche> finestra(&f);
    f.Azzera_Click();
    return finestra && finestra->AzzeramentoRiuscito();
}

}  // namespace till
