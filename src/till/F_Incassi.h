#pragma once
// The cash-book window "Incassi": the movements of a period, a category and
// a direction, their totals, the edit row that adds or changes a movement,
// the deletions and the print. Shown modeless by the main window.

#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "till/Incassi.h"

namespace till {

class F_Incassi : public ui::Form {
    Q_OBJECT
public:
    F_Incassi();

    ui::Frame* Frame1;            // "LISTA INCASSI"
    ui::ComboBox* Tipo;
    ui::TextBox* Data;
    ui::TextBox* Descrizione;
    ui::TextBox* Uscite;
    ui::TextBox* Ingressi;
    ui::CommandButton* Command2;  // save
    ui::FlexGrid* RigheArt;
    ui::TextBox* Indice;
    ui::CommandButton* Aggiorna;
    ui::CommandButton* DimensionaGriglia;
    ui::CommandButton* CaricaTipo;
    ui::OptionButton* SoloUscite;
    ui::OptionButton* SoloIngressi;
    ui::OptionButton* Tutti;
    ui::TextBox* TotaleUscite;
    ui::TextBox* TotaleIngressi;
    ui::Frame* Frame2;            // "PARAMETRI DI SELEZIONE"
    ui::CommandButton* Command6;  // "-" Dal
    ui::TextBox* Dal;
    ui::CommandButton* Command9;  // "+" Dal
    ui::CommandButton* Command7;  // "-" Al
    ui::TextBox* Al;
    ui::CommandButton* Command8;  // "+" Al
    ui::ComboBox* TipoRic;
    ui::CommandButton* Command3;  // "C"
    ui::CommandButton* Command1;  // "Cerca"
    ui::Frame* StampaPdf;         // "PDF"
    ui::PictureBox* Picture1;
    ui::CheckBox* AbilitaStampaPdf;
    ui::CommandButton* Command17;  // "S"
    ui::CommandButton* Command5;   // "Stampa Visualizzati"
    ui::CommandButton* Nuovo;
    ui::CommandButton* Command4;   // "Cancella Visualizzati"
    ui::CommandButton* Command15;  // "Cancella"
    ui::CommandButton* Fine;       // "Esci"

    void Aggiorna_Click();
    // Shows the selection's totals; how many movements it holds.
    int CalcolaTotali(db::Database& db);
    void CaricaTipo_Click();
    void DimensionaGriglia_Click();
    void ColoraRiga(int riga);
    void RigheArt_Click();
    void RigheArt_KeyPress(int& KeyAscii);
    void Nuovo_Click();
    void Command2_Click();
    void Command15_Click();
    void Command4_Click();
    void Command5_Click();
    void Command17_Click();
    void Command3_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Picture1_Click();
    void Fine_Click();
    void PulisciCampi();
    void PulisciGriglia();

    SelezioneIncassi Selezione() const;
    // The Indice of every movement the grid lists.
    std::vector<int> IndiciVisualizzati() const;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void calendario(ui::TextBox* campo);
    void spostaData(ui::TextBox* campo, int giorni);
    db::Database tenuto_;
    MovimentoManuale rigaModifica() const;
};

// Shows the window (modeless; an open one comes to the front).
void MostraIncassi();

}  // namespace till
