#pragma once
// The program's notice of long work (see core::LavoroInCorso, which shows it):
// what is being done in Label1, how far it is in Label2. The operator cannot
// close it.

#include "platform/ui/Form.h"

namespace core {

class F_LavoroInCorso : public ui::Form {
    Q_OBJECT
public:
    F_LavoroInCorso();

    ui::Label* Label1;
    ui::Label* Label2;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};

}  // namespace core
