#pragma once
// The start-up window: the program's first window. Its load prepares the
// process (regional check, shared folder, current folder, hand-off file);
// each activation resolves the archive and prepares the login, the first one
// on an archive also checks its version; a login that passes opens the main window. The archive section below
// the login row holds the archive tools.

#include "platform/ui/Ui.h"

#include <QString>

namespace startup {

// The stored privacy password as read at the last activation of the window.
inline QString PasswordPrivacyCorrente;

// The maker's web host, shown by the start-up and information windows.
inline const QString SitoWebProgramma = QStringLiteral("www.ondaris.it");
// The updater, in the program folder.
inline const QString NomeAggiornatore = QStringLiteral("Download.exe");

// Rewrites the updater's hand-off file and starts the updater from the
// program folder; false when it is missing or cannot be started.
bool AvviaAggiornatore();

class F_AvvioSelezioneUtente : public ui::Form {
    Q_OBJECT
public:
    F_AvvioSelezioneUtente();

    ui::Label* Logo;
    ui::Label* EseguitoAggiornamento;
    ui::TextArea* ErroreAvvio;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::ComboBox* Utente;
    ui::TextBox* Password;
    ui::TextBox* TMPPassword;
    ui::CommandButton* Accedi;
    ui::CommandButton* AggiornamentoOnLine;
    ui::CommandButton* Impostazioni;
    ui::CommandButton* Command1;
    ui::Label* link;
    ui::Label* AvvioInCorso;
    ui::Label* Label1;
    ui::TextArea* PercorsoDataBase;
    ui::CommandButton* Command2;
    ui::CommandButton* Command3;
    ui::CommandButton* Command4;
    ui::CommandButton* Command5;
    ui::CommandButton* LetturaPath;
    ui::CommonDialog dlgDB;

    // The window's procedures.
    void LetturaPath_Click();
    void CaricaUtenteSelezionato();
    void CaricaUtenti();
    void LeggiPasswordUtente();
    void ControllaSeAmministratore();
    void ControllaPasswordPrivacy();
    void SalvaUtenteSelezionato();
    void Accedi_Click();

    // The archive tools and the update launcher.
    void AggiornamentoOnLine_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Impostazioni_Click();

    // The entry of the list is the reserved administrator.
    bool SceltoAmministratore() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;

private:
    void Utente_Click();
    void Utente_KeyPress(int& KeyAscii);
    void Password_KeyPress(int& KeyAscii);
    void TMPPassword_Change();
    void AbilitaPassword();
    void ErroreAvvio_Change();
    void link_Click();
    void MostraErroreAvvio(const QString& testo);
    void Ricarica();
    bool riempimento_ = false;
    // The archive whose version this load of the window has checked.
    QString archivioControllato_;
    bool attivazioneInCorso_ = false;
};

// The shared folder of the updater's hand-off file.
inline const QString CartellaCondivisaProgramma = QStringLiteral("c:\\CVShared");

}  // namespace startup
