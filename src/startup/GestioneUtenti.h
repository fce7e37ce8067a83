#pragma once
// The users tab "Gestione Utenti" of the settings window: the list of the
// accounts of TabellaUtenti and the editor of one account's name, password,
// eight rights, four read-only flags and inactive flag. The settings window
// hosts it on one page of its tab control and calls SSTab1_Click when that
// page is shown. The administrator is never an account of this list.
//
//     utenti = std::make_unique<startup::GestioneUtenti>(*this, SSTab1->Page(n));
//     SSTab1->TabClick = [this](int) { if (SSTab1->Tab() == n) utenti->SSTab1_Click(); };

#include "core/Impronta.h"
#include "platform/ui/Ui.h"

#include <QHash>
#include <QString>

#include <vector>

namespace startup {

// The password rule of the users tab and of the settings window's save: true
// when both texts are empty, or equal and 4 to 12 characters long; otherwise
// it has shown its message (error icon) and answers false.
bool CorrettezzaPassword(const QString& password, const QString& conferma);

// True, after showing "Attenzione, utente già esistente", when another
// account (Indice other than `indice`) has the name, letter case ignored; also
// when the archive cannot be read.
bool ControllaEsistenzaUtente(const QString& utente, int indice);

// The readings of what the editor's save writes of the account with that
// Indice: its row's name, password and flags.
std::vector<core::LetturaImpronta> LettureUtente(int indice);
// What the operator is told when another computer changed or deleted the
// account since the list was loaded.
QString MessaggioUtenteCambiato(core::StatoRecord stato);

class GestioneUtenti {
public:
    // Builds the tab's controls on `pagina` of `finestra`.
    GestioneUtenti(ui::Form& finestra, QWidget* pagina);

    ui::Frame* FrameUtenti;
    ui::Frame* FrameParametri;
    ui::FlexGrid* RigheArt;
    ui::CommandButton* AggiornaUtenti;
    ui::CommandButton* DimensionaGrigliaUtenti;
    ui::Label* LabelUtente;
    ui::TextBox* Utente;
    ui::Label* LabelPassword;
    ui::TextBox* PasswordUtente;
    ui::TextBox* ConfermaPasswordUtente;
    ui::TextBox* Indice;
    ui::CheckBox* Anagrafiche;
    ui::CheckBox* Prenotazioni;
    ui::CheckBox* Documenti;
    ui::CheckBox* Listini;
    ui::CheckBox* Statistiche;
    ui::CheckBox* StoricoPrenotazioni;
    ui::CheckBox* StampaSituazionePrenotazioni;
    ui::CheckBox* Planning;
    ui::CheckBox* AnagraficheSoloLettura;
    ui::CheckBox* PrenotazioniSoloLettura;
    ui::CheckBox* DocumentiSoloLettura;
    ui::CheckBox* ListiniSoloLettura;
    ui::CheckBox* NonAttivo;
    ui::CommandButton* Command17;
    ui::CommandButton* Ins;
    ui::CommandButton* Command16;
    ui::CommandButton* Command14;
    ui::CommandButton* Command15;

    void AggiornaUtenti_Click();
    void DimensionaGrigliaUtenti_Click();
    void RigheArt_Click();
    void Ins_Click();
    void Command16_Click();
    void Command17_Click();
    void Command14_Click();
    void Command15_Click();
    void PulisciCampiUtente();
    void PulisciGrigliaUtente();
    // The page "Gestione Utenti" was shown: reload the list, focus on the name.
    void SSTab1_Click();

    // Whether the password boxes still stand for the stored password.
    bool PasswordInvariata() const { return invariata_; }

private:
    void Diritto_Click(ui::CheckBox* diritto, ui::CheckBox* soloLettura);
    void Password_Change(ui::TextBox* box, ui::TextBox* altra);
    void ScriviPassword(const QString& testo);

    ui::Form& finestra_;
    // Each listed account as the list loaded it, and the one in the editor:
    // its save and its deletion refuse when another computer changed it since.
    QHash<int, core::Impronta> impronte_;
    core::Impronta impronta_;
    bool invariata_ = false;
    bool inCodice_ = false;
};

}  // namespace startup
