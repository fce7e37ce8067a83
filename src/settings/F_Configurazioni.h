#pragma once
// The general settings window: every field of the one settings row in five
// tabbed pages, the archive tools (path file, creation and upgrade, backup
// and restore, deletion of old history, customer import, user-log clearing),
// the logo, the users page of the start-up subsystem and the panel of the
// computer's data. Only the administrator opens it.

#include "core/Impronta.h"
#include "platform/ui/Form.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace startup {
class GestioneUtenti;
}

namespace settings {

// The readings of what the window's save writes: the settings row's columns
// it stores, the passwords and the logo included.
std::vector<core::LetturaImpronta> LettureConfigurazioni();
// What the operator is told when another computer changed the settings since
// the window loaded them.
QString MessaggioConfigurazioniCambiate(core::StatoRecord stato);

class F_Configurazioni : public ui::Form {
    Q_OBJECT
public:
    F_Configurazioni();
    ~F_Configurazioni() override;

    ui::SSTab* SSTab1;
    ui::CommandButton* Command4;  // "Salva Configurazione"
    ui::CommandButton* Command1;  // "Esci"

    // "Generale"
    ui::Frame* FrameDati;
    ui::TextBox* RagSociale;
    ui::TextBox* Indirizzo;
    ui::TextBox* Cap;
    ui::TextBox* Comune;
    ui::TextBox* Provincia;
    ui::TextBox* Piva;
    ui::TextBox* CodFis;
    ui::TextBox* Tel;
    ui::TextBox* Fax;
    ui::CheckBox* VisualizzaIntestazione;
    ui::TextBox* NomePersonalizzazione;  // never shown
    ui::Frame* FrameLogo;
    ui::Image* Logo;
    ui::CheckBox* VisualizzaLogo;
    ui::CommandButton* SelezionaImmagine;
    ui::CommandButton* Command20;  // "Cancella Immagine"
    ui::Frame* FrameBanca;
    ui::TextBox* Banca;
    ui::TextBox* Cab;
    ui::TextBox* Abi;
    ui::TextBox* Cin;
    ui::TextBox* CC;
    ui::TextBox* Iban;
    ui::TextBox* Agenzia;
    ui::Frame* FramePassword;
    ui::TextBox* Password;
    ui::TextBox* ConfermaPassword;
    ui::Frame* FPrivacy;
    ui::TextBox* PasswordPrivacy;
    ui::TextBox* ConfermaPasswordPrivacy;

    // "Database"
    ui::Frame* FrameStorico;
    ui::TextBox* FinoaData;
    ui::CheckBox* CancellaTutto;
    ui::CommandButton* EseguiCancellazione;
    ui::TextBox* ArchivioInUso;
    ui::TextBox* PercorsoBackup;
    ui::CommandButton* Backup;
    ui::TextBox* PercorsoArchivio;
    ui::CommandButton* Command7;
    ui::CommandButton* Command9;  // never shown: fills the restore list
    ui::TextBox* InfoCartellaBackup;
    ui::ListBox* List1;
    ui::TextBox* DataBackup;
    ui::CommandButton* RipristinaDb;
    ui::TextBox* PercorsoBackupAutomatico;
    ui::CheckBox* SalvataggioAutomatico;
    ui::TextBox* NumeroBackupDaMantenere;
    ui::CommandButton* Command2;  // "Creazione / Aggiornamento Archivio"
    ui::TextBox* StatoCreazione;
    ui::Frame* FramePercorsoArchivio;  // never shown
    ui::TextBox* BackupNew;

    // "Stampanti - Misuratore Fiscale - Parametri Generali - IVA"
    ui::TextArea* MessaggioFineDoc;
    ui::CheckBox* MostraMessaggioFineDoc;
    ui::SSTab* SSTab2;
    ui::ComboBox* prnDocs;
    ui::ComboBox* prnPdf;
    ui::ComboBox* prnPos;
    ui::ComboBox* DimensionePos;
    ui::CheckBox* StampaPosSenzaAnteprima;
    ui::CheckBox* MisuratoreFiscaleCollegato;
    ui::CommandButton* ConfiguraMisuratoreFiscale;
    ui::CheckBox* NascondiDataEdOraDiStampa;
    ui::CheckBox* AbilitaDiagnosticaErrori;  // never shown
    ui::CheckBox* AbilitaLogUtenti;          // never shown
    ui::TextBox* ListinoProposto;
    ui::TextBox* IvaSpiaggia;
    ui::TextBox* IvaAbbuonoSpiaggia;  // never shown
    ui::TextBox* GiorniPreavviso;
    ui::TextBox* StagionaleDal;
    ui::TextBox* StagionaleAl;
    ui::CheckBox* ProponiPagatoInFatturaRicevuta;
    ui::CheckBox* ProponiPagatoInGiornalieroVeloce;
    ui::CheckBox* PrenotazioneVeloce;
    ui::CheckBox* AbilitaGestioneLettoreChiaviElettroniche;
    ui::OptionButton* UtilizzaContrattoA4;
    ui::OptionButton* UtilizzaContrattoA5;
    std::array<ui::TextBox*, 9> Iva{};  // Iva0 .. Iva8
    ui::TextArea* ClausoleContrattoPrenotazione;
    ui::CheckBox* MostraClausoleContrattoPrenotazione;

    // "Utility"
    ui::CommandButton* Command5;  // "Importa Anagrafiche Clienti da:"
    ui::ComboBox* Combo1;
    ui::CheckBox* CancellaAnagraficheEsistenti;
    ui::CommandButton* Command11;  // "Cancella Log Utenti"

    // "DATI COMPUTER" (below the visible area)
    ui::Frame* Frame14;
    ui::CommandButton* MostraDati;
    ui::CheckBox* MostraNome;
    ui::CheckBox* MostraIpPrivato;
    ui::CheckBox* MostraIpPubblico;
    ui::Label* lblnome;
    ui::Label* lblprivato;
    ui::Label* lblpubblico;

    std::unique_ptr<startup::GestioneUtenti> Utenti;

    // Handlers and procedures.
    void Command4_Click();
    void Command1_Click();
    bool ControlloIve();
    void IvaLostFocus(int slot);
    void BloccaIveInUso();
    void CaricaPasswordAmministratore();
    void ConfiguraMisuratoreFiscale_Click();
    void CreaFilePercorso();
    void Command2_Click();
    void Backup_Click();
    void Command9_Click();
    void List1_Click();
    void DataBackup_Change();
    void Command7_Click();
    void PercorsoBackup_DblClick();
    void PercorsoBackupAutomatico_DblClick();
    void PercorsoBackup_LostFocus();
    void PercorsoBackupAutomatico_LostFocus();
    void RipristinaDb_Click();
    void Command11_Click();
    void CancellaLogUtenti() {}
    void EseguiCancellazione_Click();
    void FinoaData_LostFocus();
    void Command5_Click();
    void SelezionaImmagine_Click();
    void Command20_Click();
    void MostraDati_Click();
    void caricastampanti();

    bool ConfigurazioneSalvata() const { return salvata_; }
    bool PasswordModificata() const { return passwordModificata_; }
    bool PasswordPrivacyModificata() const { return privacyModificata_; }
    bool PasswordPrivacyImpostata() const { return privacyImpostata_; }

    // The address of the public-address page and the time it is waited for;
    // tests point them at a server of their own.
    QString PaginaIpPubblico;
    int AttesaIpPubblicoMs = 10000;

protected:
    void Form_Load() override;

private:
    void costruisciGenerale(QWidget* pagina);
    void costruisciDatabase(QWidget* pagina);
    void costruisciStampanti(QWidget* pagina);
    void costruisciUtility(QWidget* pagina);
    void collegaRegole();
    void collegaPassword(ui::TextBox* box, bool privacy);
    bool caricaRiga();
    bool salvaRiga();
    void scegliCartella(ui::TextBox* box);
    void salvaStatoDati(ui::CheckBox* box, const QString& chiave);

    bool salvata_ = false;
    bool passwordModificata_ = false;
    bool privacyModificata_ = false;
    bool privacyImpostata_ = false;
    bool caricamento_ = false;
    bool logoCambiato_ = false;  // a picture was chosen or cleared since the load
    // The settings row as the window loaded it (or last stored it): the save
    // refuses when another computer has changed it since.
    core::Impronta impronta_;
};

// Shows the settings window for the administrator; refused (with a message)
// for anyone else.
void MostraConfigurazioni();

}  // namespace settings
