#pragma once
// The picker of the documents printer: the installed printers in a list; a
// choice (or Delete / Backspace, which empties it) is saved at once into
// prnDocs of the settings row, and the printer is looked up again.

#include "platform/ui/Form.h"

namespace core {

class F_SelezioneStampante : public ui::Form {
    Q_OBJECT
public:
    F_SelezioneStampante();

    ui::Shape* Shape1;
    ui::Label* Label20;
    ui::ComboBox* prnDocs;
    ui::CommandButton* Fine;

    void prnDocs_Click();
    void prnDocs_KeyDown(int& KeyCode, int Shift);
    void prnDocs_KeyPress(int& KeyAscii);
    void Fine_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void salvaStampante();
};

}  // namespace core
