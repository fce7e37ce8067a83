#pragma once
// The notice shown, without waiting, while a data migration of the upgrade runs.

#include "platform/ui/Form.h"

namespace archive {

class F_AllineamentoInCorso : public ui::Form {
    Q_OBJECT
public:
    F_AllineamentoInCorso();

    ui::Frame* Frame1;
    ui::Label* Label1;

protected:
    void Form_Load() override;
};

// Shows the notice (modeless) and repaints it; unloads it when it goes out of scope.
class AvvisoAllineamento {
public:
    AvvisoAllineamento();
    ~AvvisoAllineamento();
    AvvisoAllineamento(const AvvisoAllineamento&) = delete;
    AvvisoAllineamento& operator=(const AvvisoAllineamento&) = delete;

private:
    bool mostrato_ = false;
};

}  // namespace archive
