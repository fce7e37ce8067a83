/*
 * Holds the ways into the booking window and a way to save a stored booking again without it. The
 * window takes no arguments: the opening functions leave the index, the article and the places in
 * shared variables, which must be set before the window loads. RisalvaPrenotazione works on the
 * data alone, in one transaction, and repeats the window's checks. RegistraAperturePrenotazione
 * hands these functions to other modules as callbacks, so it has to run before those modules need
 * them.
 */
#include "booking/record/Apertura.h"

#include "archive/Migrazioni.h"
#include "beach/main/ChiaveElettronica.h"
#include "booking/payments/Pagamenti.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/RegolePrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "core/Calendario.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "customers/F_SchedaAnagrafica.h"

namespace booking {

using namespace ui;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Returns a reference to one list shared by all callers, created at the first call.
// NuovaPrenotazione overwrites it each time.
std::vector<PostoSelezionato>& PostiDaPrenotare()
{
    static std::vector<PostoSelezionato> posti;
    return posti;
}

int AnnoPeriodoMappa()
{
    // The hook may be unset. Then, or when it gives no valid date, the year is that of today.
    const QDate d = InizioPeriodoMappa ? InizioPeriodoMappa() : QDate();
    return d.isValid() ? d.year() : Clock::Today().year();
}

void ApriCalendario() { Forms::get<core::F_Calendario>().Show(vbModal); }

// Returns true only if the booking asked for ends up on screen. A missing right, changes the user
// does not let go, or a window that refuses to close all give false, and the shared variables are
// then left untouched.
bool ApriPrenotazione(int indice, const QString& codiceArticolo, const QString& numeroArticolo)
{
    // Every road to a stored booking: the card's, the document's, the key's.
    if (!core::HaDiritto(core::Diritto::Prenotazioni))
        return false;
    if (auto* f = Forms::find<F_PrenotazioneSpiaggia>()) {
        // Index 0 is excluded because it stands for a booking not yet saved, so it cannot identify
        // the one already open.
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
    // Set only after the old window is gone and before get creates the new one, which loads the
    // booking from these values.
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
    // Index 0 asks for a new booking. The article choice is cleared too, or one left by an earlier
    // ApriPrenotazione would carry over.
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
    // Cleared before the call: ApriPrenotazione sets it again once its checks have passed, so a
    // refused opening leaves no index behind for the next window.
    core::IndicePrenotazioneDaAprire = 0;
    ApriPrenotazione(indice);
}

void RisalvaPrenotazione(int indice, const std::function<void()>& registrata)
{
    // One transaction for the reading, the checks and the writing: the archive
    // is opened once per booking. The checks are those the window makes in
    // silent mode, with their messages (shown once the transaction is over).
    enum class Rifiuto { Nessuno, Sovrapposizione, Anni, DataPosto };
    Rifiuto rifiuto = Rifiuto::Nessuno;
    bool scritta = false;
    Prenotazione p;
    const bool riuscita = core::Operazione::Esegui([&](core::Operazione& op) {
        auto letta = LeggiPrenotazione(indice);
        // Annulla has to leave the body at once, since the next line dereferences letta.
        if (!letta)
            op.Annulla();
        p = std::move(*letta);
        if (PostoConDataErrata(p.Posti)) {
            rifiuto = Rifiuto::DataPosto;
            op.Annulla();
        }
        // Only a booking in state "Aperto" is tested for places already taken; in any other state
        // it is saved even if they overlap.
        if (p.Testata.Stato == QLatin1String("Aperto") && PostiOccupati(p.Posti, indice)) {
            rifiuto = Rifiuto::Sovrapposizione;
            op.Annulla();
        }
        const int anno = AnnoRiferimento(p.Posti);
        // A year of 0 means that no single reference year could be found for the places, and
        // nothing is written.
        if (anno == 0) {
            rifiuto = Rifiuto::Anni;
            op.Annulla();
        }
        // The totals of what the window would show.
        p.Testata.Totale = core::NumeroDaTesto(core::FormattaImporto(TotaleCalcolato(p)));
        // With no deposits the stored TotaleAcconto is kept as read and not reset to zero.
        if (!p.Acconti.empty())
            p.Testata.TotaleAcconto = core::NumeroDaTesto(core::FormattaImporto(TotaleAccontiCalcolato(p)));
        PreparaTestata(p, anno);
        OpzioniScrittura o;
        o.oggi = Clock::Today();
        o.creaSchedaIntestatario = !core::GiornalieroVeloceInCorso;
        scritta = ScriviPrenotazione(p, o) == EsitoScrittura::Registrata;
        // What the caller records of this save is stored with it, or not at all.
        if (scritta && registrata)
            registrata();
    });
    if (rifiuto == Rifiuto::Sovrapposizione)
        MsgBox(testi::Sovrapposizione, vbCritical);
    else if (rifiuto == Rifiuto::Anni)
        MsgBox(testi::AnniDifferenti, vbCritical | vbOKOnly);
    else if (rifiuto == Rifiuto::DataPosto)
        MsgBox(testi::DataPostoErrata(p.Posti[size_t(*PostoConDataErrata(p.Posti) - 1)]), vbCritical | vbOKOnly);
    // The log entry and the redrawing of the beach follow only a save that was really stored. A
    // booking that could not be read ends here without a message from this function.
    if (!riuscita || !scritta || rifiuto != Rifiuto::Nessuno)
        return;
    core::ScriviLogUtente(S("Registrata prenotazione N°: ") + QString::number(p.Testata.NumeroPrenotazione)
                          + S(" del: ") + core::TestoData(p.Testata.DataPrenotazione));
    core::RidisegnaSpiaggia = true;
}

void ApriPrenotazioneConCredito(int indice, const QString& credito)
{
    if (!core::HaDiritto(core::Diritto::Prenotazioni))
        return;
    // The index is handed over before the window is touched: writing the
    // credit loads the window, which loads that booking.
    core::IndicePrenotazioneDaAprire = indice;
    auto& f = Forms::get<F_PrenotazioneSpiaggia>();
    f.Load();
    f.CreditoSchedaElettronica->SetText(credito);
    f.Show();
}

void RegistraAperturePrenotazione()
{
    // This callback has no index parameter, so the caller must put it in
    // IndicePrenotazioneDaAprire first.
    customers::MostraPrenotazione = [] { MostraPrenotazioneDaAprire(); };
    beach::main::ChiudiFinestraPrenotazione = [] {
        if (core::PrenotazioneSpiaggiaAperta)
            Forms::Unload<F_PrenotazioneSpiaggia>();
    };
    beach::main::ApriPrenotazioneConCredito = [](int indice, const QString& credito) {
        ApriPrenotazioneConCredito(indice, credito);
    };
    archive::RegistraRisalvaPrenotazione(
        [](int indice, const std::function<void()>& registrata) { RisalvaPrenotazione(indice, registrata); });
    till::RegistraRisoluzioneScontrino(payments::TipoScontrinoPrenotazione, payments::RisoluzionePrenotazioni());
}

}  // namespace booking
