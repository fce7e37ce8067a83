/*
 * Declares the window that edits beach sectors, where a row picked in the grid fills the boxes and
 * caricata_, which saving and deleting then rely on.
 */
#pragma once
// The sectors of the beach: code, name, colour and notes.

#include "beach/config/ArchivioConfigurazione.h"
#include "platform/ui/Form.h"

#include <memory>

namespace db {
// A forward declaration is enough for the unique_ptr member because the constructor and destructor
// are defined where the full type is included.
class Database;
}

namespace beach::config {

class F_SettoriSpiaggia : public ui::Form {
public:
    F_SettoriSpiaggia();
    ~F_SettoriSpiaggia() override;

    void Aggiorna_Click();
    void DimensionaGriglia_Click();
    void PulisciGriglia();
    void PulisciCampi();
    void RigheArt_Click();
    void Command2_Click();
    void Command15_Click();
    void SelezionaColore_Click();
    bool ControllaEsistenzaColore();

    ui::TextBox* CodiceSettore;
    ui::TextBox* Settore;
    ui::CommandButton* SelezionaColore;
    ui::Shape* Colore;
    ui::CommandButton* Command2;
    ui::TextArea* Note;
    ui::FlexGrid* RigheArt;
    ui::TextBox* Indice;
    ui::CommandButton* Nuovo;
    ui::CommandButton* Command15;
    ui::CommandButton* Fine;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    // Held from Form_Load to Form_Unload.
    std::unique_ptr<db::Database> connessione_;
    RigaCaricata caricata_;  // the sector picked in the list
};

}  // namespace beach::config
