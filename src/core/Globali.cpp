/*
 * Puts the program-wide variables of Globali.h back to their starting values in one call, together
 * with the dialog folders, which are remembered elsewhere. It only assigns memory: no setting is
 * read from or written to the archive, so the loaders have to run again before settings, VAT rates
 * and printers hold real values. Windows already open are not told and keep what they show.
 */
#include "core/Globali.h"

#include "core/CartelleDialoghi.h"

namespace core {

// Each value matches the initializer in Globali.h. A variable added there needs its line here too,
// or its last value carries over into the next use.
void AzzeraValoriGlobali()
{
    DimenticaCartelleDialoghi();
    // Not emptied like the other texts: the same literal stands in Globali.h, and the two must
    // change together.
    VersioneProgramma = QStringLiteral("6.3.6");
    SitoWeb.clear();
    ContatoreErrori = 0;
    AbilitaDiagnosticaErrori = false;
    PercorsoDatabase.clear();
    PercorsoDatabaseLog.clear();
    PercorsoArchivioCodici.clear();
    PercorsoImmaginiSpiaggia.clear();
    CartellaCondivisa.clear();
    PercorsoImmagineScelta.clear();
    VersioneDatabase.clear();
    AggiornamentoEseguito = false;
    DatabasePiuRecente = false;
    MessaggioErroreDatabase.clear();
    RegistrazioneSilenziosa = false;
    UtenteCorrente.clear();
    UtenteAmministratore = false;
    AccessoCompleto = false;
    PermessoAnagrafiche = false;
    PermessoListini = false;
    PermessoPrenotazioni = false;
    PermessoDocumenti = false;
    PermessoStoricoPrenotazioni = false;
    PermessoStatistiche = false;
    PermessoStampaSituazionePrenotazioni = false;
    PermessoPlanning = false;
    AnagraficheSoloLettura = false;
    ListiniSoloLettura = false;
    PrenotazioniSoloLettura = false;
    DocumentiSoloLettura = false;
    RigheSpiaggia = 0;
    ColonneSpiaggia = 0;
    NumeroBackupDaMantenere = 0;
    PercorsoBackup.clear();
    PercorsoBackupAutomatico.clear();
    NomePersonalizzazione.clear();
    IvaSpiaggia = 0;
    StagionaleDal.clear();
    StagionaleAl.clear();
    ListinoProposto.clear();
    ProponiPagatoInFatturaRicevuta = false;
    GiorniPreavviso = 0;
    UtilizzaContrattoA4 = false;
    UtilizzaContrattoA5 = false;
    AbilitaGestioneLettoreChiaviElettroniche = false;
    DimensionePos.clear();
    ProponiPagatoInGiornalieroVeloce = false;
    PercorsoImmagineSfondo.clear();
    StampaPosSenzaAnteprima = false;
    PrenotazioneVeloce = false;
    MisuratoreFiscaleCollegato = false;
    InserimentoAutomaticoProposti = false;
    InserimentoAutomaticoPropostiGV = false;
    // Sets all nine slots to 0.
    AliquoteIva = {};
    NomeStampanteDocumenti.clear();
    NomeStampantePdf.clear();
    NomeStampantePos.clear();
    // An empty Stampante has no DeviceName, so IsNull() is true again.
    StampanteDocumenti = {};
    StampantePdf = {};
    StampantePos = {};
    StampanteDocumentiPresente = false;
    StampantePdfPresente = false;
    StampantePosConfigurata = false;
    DataSelezionataCalendario.clear();
    RidisegnaSpiaggia = false;
    AggiornaImmagineSfondo = false;
    DocumentiModificati = false;
    IndicePrenotazioneDaAprire = 0;
    IndiceClienteDaAprire = 0;
    // Every row gets an empty code, so a reader stopping at the first empty one finds no places.
    ArticoliSelezionati = {};
    CodiceArticoloDaSelezionare.clear();
    NumeroArticoloDaSelezionare.clear();
    PrenotazioneSpiaggiaAperta = false;
    GiornalieroVeloceInCorso = false;
    ModoMisuratoreFiscale.clear();
    EsitoMisuratoreFiscale.clear();
    CodiceChiaveLetta.clear();
    CreditoChiaveLetto.clear();
    ChiaveDaPrenotazione = false;
    RigaPrecedente = 0;
    RigaSelezionata = 0;
    RigaPrecedenteArticoli = 0;
    RigaSelezionataArticoli = 0;
}

}  // namespace core
