#pragma once
// The notice shown, without waiting, while a data migration of the upgrade or
// the completion of the archive's indexes runs.

#include "core/LavoroInCorso.h"
#include "platform/ui/Form.h"

#include <memory>

namespace archive {

class F_AllineamentoInCorso : public ui::Form {
    Q_OBJECT
public:
    F_AllineamentoInCorso();

    ui::Frame* Frame1;
    ui::Label* Label1;
    ui::Label* Label2;

protected:
    void Form_Load() override;
};

// Shows the notice (modeless), painted with its text before the work starts,
// and keeps it painted as long work does (core::LavoroInCorso); unloads it
// when it goes out of scope.
class AvvisoAllineamento {
public:
    AvvisoAllineamento();
    ~AvvisoAllineamento();
    AvvisoAllineamento(const AvvisoAllineamento&) = delete;
    AvvisoAllineamento& operator=(const AvvisoAllineamento&) = delete;

    core::LavoroInCorso& Lavoro() { return *lavoro_; }

private:
    std::unique_ptr<core::LavoroInCorso> lavoro_;
};

}  // namespace archive
