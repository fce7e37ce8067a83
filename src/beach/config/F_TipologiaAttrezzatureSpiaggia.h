/*
 * Declares the window that edits equipment types; its public handlers and controls are wired
 * together in the constructor, and caricata_ ties a save or delete to the row last picked.
 */
#pragma once
// The equipment types: code, description, quantity owned and notes.

#include "beach/config/ArchivioConfigurazione.h"
#include "platform/ui/Form.h"

#include <memory>

namespace db {
class Database;
}

namespace beach::config {

class F_TipologiaAttrezzatureSpiaggia : public ui::Form {
public:
    F_TipologiaAttrezzatureSpiaggia();
    // Defined in the .cpp, where db::Database is complete; unique_ptr cannot delete the type that
    // is only declared here.
    ~F_TipologiaAttrezzatureSpiaggia() override;

    void Aggiorna_Click();
    void DimensionaGriglia_Click();
    void PulisciGriglia();
    void PulisciCampi();
    void RigheArt_Click();
    void Command2_Click();
    void Command15_Click();

    ui::TextBox* CodiceAttrezzatura;
    ui::TextBox* Attrezzatura;
    ui::TextBox* Qta;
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
    std::unique_ptr<db::Database> connessione_;
    RigaCaricata caricata_;  // the equipment type picked in the list
};

}  // namespace beach::config
