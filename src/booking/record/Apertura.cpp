#include "booking/record/Apertura.h"

#include "archive/Migrazioni.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/RegolePrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "core/Calendario.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "customers/F_SchedaAnagrafica.h"

namespace booking {

using namespace ui;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

std::vector<PostoSelezionato>& PostiDaPrenotare()
{
    static std::vector<PostoSelezionato> posti;
    return posti;
}

int AnnoPeriodoMappa()
{
    const QDate d = InizioPeriodoMappa ? InizioPeriodoMappa() : QDate();
    return d.isValid() ? d.year() : Clock::Today().year();
}

void ApriCalendario() { Forms::get<core::F_Calendario>().Show(vbModal); }

bool ApriPrenotazione(int indice, const QString& codiceArticolo, const QString& numeroArticolo)
{
    if (auto* f = Forms::find<F_PrenotazioneSpiaggia>()) {
        if (indice != 0 && f->IndiceNumerico() == indice) {
            f->Show();
            f->raise();
            return true;
        }
        // Never shown as another booking: its changes are asked about first.
        if (f->PrenotazioneModificata && !f->VerificaModificato()) {
            f->Show();
            return false;
        }
        if (!f->Unload())
            return false;
    }
    core::IndicePrenotazioneDaAprire = indice;
    core::CodiceArticoloDaSelezionare = codiceArticolo;
    core::NumeroArticoloDaSelezionare = numeroArticolo;
    Forms::get<F_PrenotazioneSpiaggia>().Show();
    return true;
}

F_PrenotazioneSpiaggia& NuovaPrenotazione(const std::vector<PostoSelezionato>& posti)
{
    if (core::PrenotazioneSpiaggiaAperta)
        Forms::Unload<F_PrenotazioneSpiaggia>();
    core::IndicePrenotazioneDaAprire = 0;
    core::CodiceArticoloDaSelezionare.clear();
    core::NumeroArticoloDaSelezionare.clear();
    PostiDaPrenotare() = posti;
    auto& f = Forms::get<F_PrenotazioneSpiaggia>();
    f.Show();
    return f;
}

void MostraPrenotazioneDaAprire()
{
    const int indice = core::IndicePrenotazioneDaAprire;
    core::IndicePrenotazioneDaAprire = 0;
    ApriPrenotazione(indice);
}

void RisalvaPrenotazione(int indice)
{
    auto letta = LeggiPrenotazione(indice);
    if (!letta)
        return;
    Prenotazione& p = *letta;
    // As the window would: the totals of what it shows, the overlap check of an
    // open booking and the one-year check, with their messages.
    if (p.Testata.Stato == QLatin1String("Aperto") && PostiOccupati(p.Posti, indice)) {
        MsgBox(testi::Sovrapposizione, vbCritical);
        return;
    }
    const int anno = AnnoRiferimento(p.Posti);
    if (anno == 0) {
        MsgBox(testi::AnniDifferenti, vbCritical | vbOKOnly);
        return;
    }
    p.Testata.Totale = core::NumeroDaTesto(core::FormattaImporto(TotaleCalcolato(p)));
    if (!p.Acconti.empty()) {
        const double acconti = TotaleAccontiCalcolato(p);
        p.Testata.TotaleAcconto = core::NumeroDaTesto(core::FormattaImporto(acconti));
    }
    PreparaTestata(p, anno);
    OpzioniScrittura o;
    o.oggi = Clock::Today();
    o.creaSchedaIntestatario = !core::GiornalieroVeloceInCorso;
    const EsitoScrittura esito = ScriviPrenotazione(p, o);
    if (esito == EsitoScrittura::Sovrapposizione) {
        MsgBox(testi::Sovrapposizione, vbCritical);
        return;
    }
    if (esito != EsitoScrittura::Registrata)
        return;
    core::ScriviLogUtente(S("Registrata prenotazione N°: ") + QString::number(p.Testata.NumeroPrenotazione)
                          + S(" del: ") + core::TestoData(p.Testata.DataPrenotazione));
    core::RidisegnaSpiaggia = true;
}

void RegistraAperturePrenotazione()
{
    customers::MostraPrenotazione = [] { MostraPrenotazioneDaAprire(); };
    archive::RegistraRisalvaPrenotazione([](int indice) { RisalvaPrenotazione(indice); });
}

}  // namespace booking
