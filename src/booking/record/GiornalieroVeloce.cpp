/*
 * Drives the booking window without the operator: loads it minimised on the chosen places, fills
 * in payment and holder, saves through Registra_Click, prints when a setting asks for it and
 * unloads it. The places go into PostiDaPrenotare before loading, and two shared flags stay set
 * until the work ends or is left early.
 */
#include "booking/record/GiornalieroVeloce.h"

#include "booking/payments/PartePagamenti.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/rows/ParteRighe.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Variabili.h"
#include "customers/BloccoCliente.h"
#include "customers/Schede.h"

#include "platform/ui/Runtime.h"

#include <QPointer>

namespace booking {

using namespace ui;

bool TrovatoClienteTraAnagrafiche(F_PrenotazioneSpiaggia& f, const QString& ragSociale)
{
    // With no matching card CopiaScheda is not called and the result is false; the caller then
    // writes the name as typed into the holder block.
    const auto indice = customers::IndiceDaRagioneSociale(ragSociale.trimmed());
    return indice && f.Righe->CopiaScheda(*indice);
}

void PrenotazioneGiornalieraVeloce(const DatiGiornalieroVeloce& g, const std::function<void()>& dopoApertura)
{
    if (core::PrenotazioneSpiaggiaAperta)
        Forms::Unload<F_PrenotazioneSpiaggia>();
    core::CodiceArticoloDaSelezionare.clear();
    core::NumeroArticoloDaSelezionare.clear();
    // Always a new booking, whatever an earlier hand-over left.
    core::IndicePrenotazioneDaAprire = 0;
    PostiDaPrenotare() = g.posti;

    // Set only while the booking window is driven, whatever happens in it.
    struct InCorso {
        explicit InCorso(bool pagato)
        {
            core::GiornalieroVeloceInCorso = true;
            GiornalieroVelocePagato = pagato;
        }
        ~InCorso()
        {
            core::GiornalieroVeloceInCorso = false;
            GiornalieroVelocePagato = false;
        }
    } inCorso(g.pagato);

    // A QPointer turns null when the window is destroyed, which could happen during the callback,
    // DoEvents or the save, so it is tested again after each.
    QPointer<F_PrenotazioneSpiaggia> f = &Forms::get<F_PrenotazioneSpiaggia>();
    f->Load();
    f->SetWindowState(vbMinimized);
    f->Show();
    if (dopoApertura)
        dopoApertura();
    if (!f)
        return;
    if (g.pagato) {
        f->Saldato->SetValue(vbChecked);
        f->SaldatoInData->SetText(g.dataSaldo);
    }
    if (!TrovatoClienteTraAnagrafiche(*f, g.cliente))
        f->Righe->Blocco->RagSociale()->SetText(g.cliente);
    DoEvents();
    if (!f)
        return;
    f->Registra_Click();
    if (f && static_cast<int>(core::LeggiVariabileNumerica(QStringLiteral("F_ArticoliProposti_StampaAutomaticaGV"))) == 1) {
        f->Pagamenti->TipoStampa->SetText(core::LeggiVariabileStringa(QStringLiteral("F_ArticoliProposti_TipoStampaGV")));
        f->Pagamenti->Command19_Click();
        core::Attendi(2);
    }
    // Cleared before the unload, so the window closes with both flags already false; the
    // destructor covers the early returns.
    core::GiornalieroVeloceInCorso = false;
    GiornalieroVelocePagato = false;
    if (f)
        Forms::Unload<F_PrenotazioneSpiaggia>();
}

}  // namespace booking
