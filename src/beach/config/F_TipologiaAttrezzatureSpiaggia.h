#pragma once
// The equipment types: code, description, quantity owned and notes.

#include "platform/ui/Form.h"

namespace beach::config {

class F_TipologiaAttrezzatureSpiaggia : public ui::Form {
public:
    F_TipologiaAttrezzatureSpiaggia();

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
};

}  // namespace beach::config
