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
    const auto indice = customers::IndiceDaRagioneSociale(ragSociale.trimmed());
    if (!indice)
        return false;
    const auto s = customers::LeggiScheda(*indice);
    if (!s)
        return false;
    CopiaIntestatario c;
    c.CodiceAnagrafica = s->codiceAnagrafica;
    c.RagSociale = s->ragSociale;
    c.Nome = s->nome;
    c.Cognome = s->cognome;
    c.Indirizzo = s->indirizzo;
    c.Cap = s->cap;
    c.Citta = s->comune;
    c.Provincia = s->provincia;
    c.Piva = s->piva;
    c.CodiceFiscale = s->codiceFiscale;
    c.Cellulare = s->cellulare;
    c.Telefono = s->telefono;
    c.Fax = s->fax;
    c.Email = s->email;
    c.NoteCliente = s->note;
    c.IndiceCliente = *indice;
    f.Righe->ImpostaIntestatario(c);
    return true;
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
        InCorso() { core::GiornalieroVeloceInCorso = true; }
        ~InCorso() { core::GiornalieroVeloceInCorso = false; }
    } inCorso;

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
    core::GiornalieroVeloceInCorso = false;
    if (f)
        Forms::Unload<F_PrenotazioneSpiaggia>();
}

}  // namespace booking
