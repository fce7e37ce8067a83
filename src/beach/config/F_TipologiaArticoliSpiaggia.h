#pragma once
// The place types: code, name, bookable kind, colour, and the two pictures of
// the map with their sizes, copied into "Immagini Spiaggia" under the code.

#include "beach/config/ArchivioConfigurazione.h"
#include "platform/ui/Form.h"

#include <memory>

namespace db {
class Database;
}

namespace beach::config {

class F_TipologiaArticoliSpiaggia : public ui::Form {
public:
    F_TipologiaArticoliSpiaggia();
    ~F_TipologiaArticoliSpiaggia() override;

    void Aggiorna_Click();
    void DimensionaGriglia_Click();
    void RigheArt_Click();
    void PulisciCampi();
    void PulisciGriglia();
    bool ControllaEsistenzaColore();
    void Command2_Click();
    void Command15_Click();
    void SelezionaColore_Click();
    void ScegliImmagine(bool libero);
    // Copies the chosen pictures into the images folder under the given names.
    void SalvaImmagini(const QString& nomeLibero, const QString& nomeOccupato);

    ui::TextBox* CodiceArticolo;
    ui::TextBox* Articolo;
    ui::ComboBox* Tipo;
    ui::Shape* Colore;
    ui::CommandButton* SelezionaColore;
    ui::CommandButton* Command2;
    ui::TextBox* Indice;
    ui::FlexGrid* RigheArt;
    ui::CommandButton* Nuovo;
    ui::CommandButton* Command15;
    ui::CommandButton* Fine;
    ui::Frame* Frame1;
    ui::PictureBox* ImmagineArticoloLibero;
    ui::PictureBox* ImmagineArticoloOccupato;
    ui::TextBox* PercorsoImmagineArticoloLibero;
    ui::TextBox* PercorsoImmagineArticoloOccupato;
    ui::TextBox* AltezzaArticoloLibero;
    ui::TextBox* LarghezzaArticoloLibero;
    ui::TextBox* AltezzaArticoloOccupato;
    ui::TextBox* LarghezzaArticoloOccupato;
    ui::CommandButton* Command8;
    ui::CommandButton* Command1;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Anteprima(ui::TextBox* percorso, ui::PictureBox* immagine);
    std::unique_ptr<db::Database> connessione_;
    RigaCaricata caricata_;  // the place type picked in the list
};

}  // namespace beach::config
