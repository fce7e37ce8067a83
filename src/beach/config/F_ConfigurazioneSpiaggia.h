#pragma once
// The beach layout editor: the grid of cells painted with place types or
// sectors and numbered, its size, its background picture, and the save,
// resize and full deletion of the stored layout.

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/StrutturaSpiaggia.h"
#include "platform/ui/Form.h"

namespace beach::config {

class F_ConfigurazioneSpiaggia : public ui::Form {
public:
    F_ConfigurazioneSpiaggia();

    // Operations the window calls on itself.
    void DimensionaGriglia_Click();
    void PulisciGriglia();
    void Aggiorna_Click();
    void AggiornaGrigliaSettori_Click();
    void DimensionaGrigliaSettori_Click();
    void AnnullaSelezione_Click();
    void CaricaPercosoImmagineSfondo();
    void Registra_Click();
    void Command22_Click();
    void Command15_Click();

    // The working copy of the layout shown by Griglia.
    const GrigliaSpiaggia& Struttura() const { return griglia_; }
    Modo ModoCorrente() const { return modo_; }
    Pennello PennelloCorrente() const;

    ui::OptionButton* Articoli;
    ui::OptionButton* Settori;
    ui::FlexGrid* GrigliaSettori;
    ui::Label* NomeSettoreSelezionato;
    ui::Label* CodiceSettore;
    ui::Shape* ColoreSettoreSelezionato;
    ui::CommandButton* AnnullaSelezione;
    ui::CommandButton* Command3;
    ui::CheckBox* NumerazioneAutomatica;
    ui::TextBox* Righe;
    ui::TextBox* Colonne;
    ui::CommandButton* Command22;
    ui::CommandButton* Aggiorna;
    ui::CommandButton* Registra;
    ui::CommandButton* Command15;
    ui::CommandButton* Fine;
    ui::FlexGrid* Griglia;
    ui::TextBox* PercorsoImmagineSfondo;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;
    ui::ProgressBar* ProgressBar;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void CambiaModo(Modo modo);
    void ImpostaPennello(const Pennello& p);
    void MostraCella(int riga, int colonna);
    void MostraRettangolo(Posizione a, Posizione b);
    void MostraTutto();
    void GrigliaSettori_Click();
    void Griglia_SelChange();
    void Griglia_MouseUp();
    void Griglia_Click();
    void Griglia_KeyPress(int& KeyAscii);
    void Command1_Click();

    // Refused by the archive: tells a refusal because of another computer.
    bool Registrato(const EsitoStruttura& esito, bool cancellazione = false);

    GrigliaSpiaggia griglia_;
    // The stored layout as the grid and the path box were loaded (or last
    // stored): the save and the deletion refuse when another computer has
    // changed it since.
    ImprontaStruttura impronta_;
    // The automatic numbering as read at the load: stored again only when changed.
    int numerazioneCaricata_ = 0;
    Modo modo_ = Modo::Articoli;
    Posizione ancora_;
    bool caricamento_ = false;
};

}  // namespace beach::config
