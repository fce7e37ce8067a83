#pragma once
// The busy notice "Attendere... Database Occupato": shown modeless at each
// lock retry; it rewrites its text every 100 ms and closes itself 222 ms
// after it was loaded or its close timer was last restarted. It stays above
// every window of the program while it is up and never takes the activation.

#include "platform/ui/Form.h"

namespace core {

class Attendere : public ui::Form {
    Q_OBJECT
public:
    Attendere();

    ui::Label* Label1;
    ui::Timer* TimerRefresc;
    ui::Timer* TimerAttesa;

    void TimerRefresc_Timer();
    void TimerAttesa_Timer();
};

// The error routine's use: restarts TimerAttesa (loading the notice when it
// is not) and shows it when hidden.
void RiavviaAttendere();
// The use of the procedures that retry a lock themselves: shows the notice
// when hidden and repaints it (its close timer is not restarted).
void MostraAttendere();

}  // namespace core
