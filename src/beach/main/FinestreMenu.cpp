/*
 * Keeps one table that ties the names of menu entries and buttons to the functions opening their
 * windows, together with the simplified prints and the backup functions. Callers look a function
 * up by name and receive a copy, empty when the name is unknown or has no action. Setters replace
 * single entries or the backup functions in the same shared object, and RipristinaAperture
 * rebuilds it. Two functions go past the table: one creates the archive and then checks its
 * version, the other shows the start-up window.
 */
#include "beach/main/FinestreMenu.h"

#include "archive/F_CreazioneDB.h"
#include "archive/VersioneArchivio.h"
#include "beach/config/F_ArticoliProposti.h"
#include "beach/config/F_ConfigurazioneSpiaggia.h"
#include "beach/config/F_SettoriSpiaggia.h"
#include "beach/config/F_TipologiaArticoliSpiaggia.h"
#include "beach/config/F_TipologiaAttrezzatureSpiaggia.h"
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "core/Globali.h"
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/F_SchedaAnagrafica.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/CercaDoc.h"
#include "entries/F_Ingressi.h"
#include "platform/ui/Form.h"
#include "prices/Finestre.h"
#include "reports/statistics/F_Statistiche.h"
#include "reports/statistics/StatisticheVendita.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/situation/F_StampeGiornaliere.h"
#include "startup/F_AvvioSelezioneUtente.h"
#include "startup/Info.h"
#include "beach/main/ChiaveElettronica.h"
#include "beach/main/F_Spiaggia.h"
#include "till/F_Incassi.h"
#include "till/Scontrino.h"

#include <QHash>

namespace beach::main {

namespace {

// The windows the main window opens, by the name of the entry or button.
// Each is shown modeless with no value handed over, and brought to the front
// when it is already open. An entry without its window has no action.
QHash<QString, std::function<void()>> tabellaAperture()
{
    // An entry listed with {} answers a lookup just as a name that is not listed: both give an
    // empty function. The lambdas capture nothing and fetch their form when they run, so building
    // the table opens no window.
    return {
        // "Impostazioni"
        {QStringLiteral("mConfigurazioni"), {}},
        {QStringLiteral("mConfiguraSpiaggia"), [] { ui::Forms::get<beach::config::F_ConfigurazioneSpiaggia>().Show(); }},
        {QStringLiteral("mDefinisciArticoli"), [] { ui::Forms::get<beach::config::F_TipologiaArticoliSpiaggia>().Show(); }},
        {QStringLiteral("mDefinisciAttrezzature"), [] { ui::Forms::get<beach::config::F_TipologiaAttrezzatureSpiaggia>().Show(); }},
        {QStringLiteral("mDefinisciPacchetti"), [] { ui::Forms::get<beach::config::F_TipologiaPacchettiSpiaggia>().Show(); }},
        {QStringLiteral("mDefinisciSettori"), [] { ui::Forms::get<beach::config::F_SettoriSpiaggia>().Show(); }},
        {QStringLiteral("mArticoliAttrezzatureProposte"), [] { ui::Forms::get<beach::config::F_ArticoliProposti>().Show(); }},
        {QStringLiteral("mListino"), [] { prices::ApriListinoSpiaggia(); }},
        // "Clienti"
        {QStringLiteral("mSchedaAnagrafica"), [] { ui::Forms::get<customers::F_SchedaAnagrafica>().Show(); }},
        {QStringLiteral("mCercaAnagrafica"), [] { ui::Forms::get<customers::F_ElencoAnagrafiche>().Show(); }},
        // "Prenotazioni"
        {QStringLiteral("mStoricoPrenotazioni"), {}},
        {QStringLiteral("mStatistichePrenotazioni"), [] { ui::Forms::get<reports::statistics::F_Statistiche>().Show(); }},
        {QStringLiteral("mPlanning"), {}},
        {QStringLiteral("mStampaSituazione"), [] { ui::Forms::get<reports::situation::F_StampaSituazione>().Show(); }},
        {QStringLiteral("mStampaSituazioneGiornalieraAttrezzatura"),
         [] { ui::Forms::get<reports::situation::F_StampaSituazioneGiornalieraAttrezzatura>().Show(); }},
        {QStringLiteral("mStampaSituazioneDettagliataGiornaliera"),
         [] { ui::Forms::get<reports::situation::F_StampaDettagliataGiornaliera>().Show(); }},
        // "Documenti"
        {QStringLiteral("mRicevuteFatture"), [] { ui::Forms::get<documents::DocumentoNew_E>().Show(); }},
        {QStringLiteral("mTrovaDocumento"), [] { ui::Forms::get<documents::window::CercaDoc>().Show(); }},
        {QStringLiteral("mStatisticheDocumenti"), [] { ui::Forms::get<reports::statistics::StatisticheVendita>().Show(); }},
        {QStringLiteral("mStampaIncassi"), [] { till::MostraIncassi(); }},
        // "Info"
        {QStringLiteral("mInfo"), [] { ui::Forms::get<startup::info>().Show(); }},
        // The card of the customer in IndiceClienteDaAprire, from the information
        // frame: the card is closed when open and shown again.
        {QStringLiteral("F_SchedaAnagrafica"), [] { customers::ApriSchedaCliente(core::IndiceClienteDaAprire); }},
        // Buttons of the top band and the service view of the fiscal register
        // (which sets ModoMisuratoreFiscale to "VISIBILE" before showing it).
        {QStringLiteral("Ingressi"), [] { entries::MostraIngressi(); }},
        {QStringLiteral("MF_MisuratoreFiscale"), [] { till::MostraMisuratoreFiscaleServizio(); }},
        {QStringLiteral("LeggiChiaveElettronica"), [] { beach::main::LeggiChiaveElettronica_Click(); }},
        {QStringLiteral("GiornalieroVeloce"), [] {
             // Uses find and not get: the button acts on a main window that is already there, and
             // does nothing when find gives null.
             if (auto* f = ui::Forms::find<F_Spiaggia>())
                 f->GiornalieroVeloce_Click();
         }},
    };
}

// Both prints start without a function, so StampaSemplificata returns an empty one for them until
// ImpostaStampaSemplificata supplies it.
QHash<QString, StampaSuPeriodo> tabellaStampe()
{
    return {
        {QStringLiteral("MStampaSemplificataAttrezzatureLibere"), {}},
        {QStringLiteral("mStampaSemplificataGiornalieri"), {}},
    };
}

// The member initialisers define the starting state, so a newly made Aperture is the complete
// default. RipristinaAperture relies on this: a new member needs its default here to be restored
// with the others.
struct Aperture {
    QHash<QString, std::function<void()>> finestre = tabellaAperture();
    QHash<QString, StampaSuPeriodo> stampe = tabellaStampe();
    // The settings subsystem's ControllaSalvataggioAutomatico and BackupAutomatico.
    std::function<void()> controlloSalvataggio = {};
    std::function<void()> backup = {};
    std::function<bool()> verificaBackup = {};
};

// The local static is built at the first call, so the table does not depend on the order in which
// globals of other source files are initialised. The getters and setters below work on this one
// object through the reference.
Aperture& aperture()
{
    static Aperture a;
    return a;
}

}  // namespace

// value() gives an empty function for an unknown name and does not insert it, as operator[] would.
// The result is a copy, so a later ImpostaApertura does not change a function already handed out.
// Calling an empty std::function throws, so test it first.
std::function<void()> AperturaFinestra(const QString& voce)
{
    return aperture().finestre.value(voce);
}

// "mInfo" gives true, while "mPlanning", listed with {}, gives false just as an unlisted name
// does.
bool HaApertura(const QString& voce)
{
    return static_cast<bool>(AperturaFinestra(voce));
}

StampaSuPeriodo StampaSemplificata(const QString& voce)
{
    return aperture().stampe.value(voce);
}

// Empty at the start and after RipristinaAperture, until ImpostaProceduraBackup sets it; the
// caller has to test it before the call.
std::function<void()> ControlloSalvataggioAutomatico()
{
    return aperture().controlloSalvataggio;
}

std::function<void()> ProceduraBackupAutomatico()
{
    return aperture().backup;
}

std::function<bool()> VerificaBackupAutomatico()
{
    return aperture().verificaBackup;
}

bool CreazioneArchivio()
{
    // The version check runs whether or not the creation succeeded, and nothing of it reaches the
    // return value: the result is that of CreaDB_Click alone.
    const bool creato = archive::CreaDB_Click();
    archive::ControllaVersioneDatabase(core::VersioneProgramma);
    return creato;
}

void MostraAvvio()
{
    ui::Forms::get<startup::F_AvvioSelezioneUtente>().Show();
}

void ImpostaApertura(const QString& voce, std::function<void()> apri)
{
    // operator[] adds the name when the table does not have it, so an opener can also be given to
    // a name not listed above. With an empty function the key stays, but HaApertura answers false.
    aperture().finestre[voce] = std::move(apri);
}

void ImpostaStampaSemplificata(const QString& voce, StampaSuPeriodo stampa)
{
    aperture().stampe[voce] = std::move(stampa);
}

// Both functions are replaced together: passing an empty one clears it, so a caller changing just
// one must hand over the other again. The check set by ImpostaVerificaBackup is left alone.
void ImpostaProceduraBackup(std::function<void()> controllo, std::function<void()> backup)
{
    aperture().controlloSalvataggio = std::move(controllo);
    aperture().backup = std::move(backup);
}

void ImpostaVerificaBackup(std::function<bool()> verifica)
{
    aperture().verificaBackup = std::move(verifica);
}

void RipristinaAperture()
{
    // The new object also empties the three backup functions, not just the openers and prints that
    // were replaced.
    aperture() = Aperture{};
}

}  // namespace beach::main
