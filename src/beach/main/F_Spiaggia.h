#pragma once
// The main window, opened by the login. For now it offers only its two ways
// out: "Fine" ends the program, "Cambia Utente / Disconnetti" goes back to
// the start-up window.

#include "platform/ui/Ui.h"

namespace beach::main {

class F_Spiaggia : public ui::Form {
    Q_OBJECT
public:
    F_Spiaggia();

    ui::MenuItem* mFile;
    ui::MenuItem* mDisconnetti;
    ui::CommandButton* Fine;

    void Fine_Click();
    void mDisconnetti_Click();

protected:
    void Form_Load() override;
};

}  // namespace beach::main
