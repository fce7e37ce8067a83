#pragma once
// Program-wide values: one value for the whole program, read and written by
// every window. Hand-over values are set by a caller and read (and cleared)
// by the window it opens. AzzeraValoriGlobali() puts everything back to the
// state of a program that has just started (used by the tests).

#include <QString>

#include <array>

namespace core {

// A printer as the report engine needs it.
struct Stampante {
    QString DeviceName;   // the name compared by the look-ups
    QString DriverName;
    QString Port;
    bool Pdf = false;     // the built-in PDF printer: prints become a PDF file
    bool IsNull() const { return DeviceName.isEmpty(); }
    bool operator==(const Stampante&) const = default;
};

// Program identity.
inline const QString NomeProgramma = QStringLiteral("Ondaris");
inline QString VersioneProgramma = QStringLiteral("6.3.6");
inline QString SitoWeb;

// Error routine.
inline int ContatoreErrori = 0;
inline bool AbilitaDiagnosticaErrori = false;

// Paths.
inline QString PercorsoDatabase;
inline QString PercorsoDatabaseLog;
inline QString PercorsoArchivioCodici;
inline QString PercorsoImmaginiSpiaggia;   // with a closing separator
inline QString CartellaCondivisa;          // without a closing separator
inline QString PercorsoImmagineScelta;

// Archive life cycle.
inline QString VersioneDatabase;
inline bool AggiornamentoEseguito = false;
inline bool DatabasePiuRecente = false;
inline QString MessaggioErroreDatabase;
inline bool RegistrazioneSilenziosa = false;

// Current user and rights. UtenteAmministratore: the login was made as the
// reserved administrator, who passes every rights check.
inline QString UtenteCorrente;
inline bool UtenteAmministratore = false;
inline bool AccessoCompleto = false;
inline bool PermessoAnagrafiche = false;
inline bool PermessoListini = false;
inline bool PermessoPrenotazioni = false;
inline bool PermessoDocumenti = false;
inline bool PermessoStoricoPrenotazioni = false;
inline bool PermessoStatistiche = false;
inline bool PermessoStampaSituazionePrenotazioni = false;
inline bool PermessoPlanning = false;
inline bool AnagraficheSoloLettura = false;
inline bool ListiniSoloLettura = false;
inline bool PrenotazioniSoloLettura = false;
inline bool DocumentiSoloLettura = false;

// Settings loaded from Configurazioni (CaricaConfigurazioni).
inline int RigheSpiaggia = 0;
inline int ColonneSpiaggia = 0;
inline int NumeroBackupDaMantenere = 0;
inline QString PercorsoBackup;
inline QString PercorsoBackupAutomatico;
inline QString NomePersonalizzazione;
inline double IvaSpiaggia = 0;
inline QString StagionaleDal;
inline QString StagionaleAl;
inline QString ListinoProposto;
inline bool ProponiPagatoInFatturaRicevuta = false;
inline int GiorniPreavviso = 0;
inline bool UtilizzaContrattoA4 = false;
inline bool UtilizzaContrattoA5 = false;
inline bool AbilitaGestioneLettoreChiaviElettroniche = false;
inline QString DimensionePos;
inline bool ProponiPagatoInGiornalieroVeloce = false;
inline QString PercorsoImmagineSfondo;
inline bool StampaPosSenzaAnteprima = false;
inline bool PrenotazioneVeloce = false;
inline bool MisuratoreFiscaleCollegato = false;
inline bool InserimentoAutomaticoProposti = false;
inline bool InserimentoAutomaticoPropostiGV = false;

// VAT rates in percent, slots 0 to 8 (LeggiAliquoteIva).
inline std::array<double, 9> AliquoteIva{};

// Printers (CaricaNomiStampanti and the look-ups).
inline QString NomeStampanteDocumenti;
inline QString NomeStampantePdf;
inline QString NomeStampantePos;
inline Stampante StampanteDocumenti;
inline Stampante StampantePdf;
inline Stampante StampantePos;
inline bool StampanteDocumentiPresente = false;
inline bool StampantePdfPresente = false;
inline bool StampantePosConfigurata = false;

// Calendar picker result.
inline QString DataSelezionataCalendario;

// Requests to the main window, honoured at its next activation.
inline bool RidisegnaSpiaggia = false;
inline bool AggiornaImmagineSfondo = false;
inline bool DocumentiModificati = false;

// Hand-over between windows.
inline int IndicePrenotazioneDaAprire = 0;
inline int IndiceClienteDaAprire = 0;
// Places chosen on the map: rows 1 to 100 (row 0 unused), columns
// CodiceArticolo, Numero, Dal, Al; the first empty code ends the list.
inline std::array<std::array<QString, 4>, 101> ArticoliSelezionati{};
inline QString CodiceArticoloDaSelezionare;
inline QString NumeroArticoloDaSelezionare;
inline bool PrenotazioneSpiaggiaAperta = false;
inline bool GiornalieroVeloceInCorso = false;
// Fiscal register window: the mode a caller sets before it loads
// ("SCONTRINO", "CONFIGURAZIONE", "VISIBILE") and the outcome it leaves
// ("STAMPA OK", "REGISTRA SOLO", "ANNULLA SCONTRINO" or a failure text).
inline QString ModoMisuratoreFiscale;
inline QString EsitoMisuratoreFiscale;
// Electronic-key reader: the code (8 characters) and the credit ("######,##")
// of the last key read, empty when nothing was read; ChiaveDaPrenotazione is
// set by the booking window before it starts a key operation.
inline QString CodiceChiaveLetta;
inline QString CreditoChiaveLetto;
inline bool ChiaveDaPrenotazione = false;

// Grid row highlight shared by the list windows.
inline int RigaPrecedente = 0;
inline int RigaSelezionata = 0;
inline int RigaPrecedenteArticoli = 0;
inline int RigaSelezionataArticoli = 0;

// Back to the values of a program that has just started.
void AzzeraValoriGlobali();

}  // namespace core
