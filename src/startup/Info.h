#pragma once
// The information window: a picture and the maker's web address, which
// opens in the browser when clicked.

#include "platform/ui/Ui.h"

namespace startup {

class info : public ui::Form {
    Q_OBJECT
public:
    info();

    ui::Label* Titolo;
    ui::Label* link;

    void link_Click();

protected:
    void Form_Load() override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;
};

}  // namespace startup
