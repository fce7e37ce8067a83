/*
 * Serves the program's date and time from the innermost live FixedClock, or from the system when
 * there is none; fixed clocks nest through previous_, so they must be destroyed in the reverse
 * order of their creation.
 */
#include "platform/ui/Clock.h"

namespace ui {

namespace {
FixedClock* fixed = nullptr;
}

QDateTime Clock::Now() { return fixed ? fixed->at_ : QDateTime::currentDateTime(); }
QDate Clock::Today() { return Now().date(); }
QTime Clock::Time() { return Now().time(); }
double Clock::Timer() { return Now().time().msecsSinceStartOfDay() / 1000.0; }

FixedClock::FixedClock(const QDateTime& at) : previous_(fixed), at_(at) { fixed = this; }
FixedClock::FixedClock(const QDate& day, const QTime& time) : FixedClock(QDateTime(day, time)) {}
FixedClock::~FixedClock() { fixed = previous_; }
void FixedClock::Set(const QDateTime& at) { at_ = at; }
void FixedClock::AdvanceMs(qint64 ms) { at_ = at_.addMSecs(ms); }
void FixedClock::AdvanceDays(int days) { at_ = at_.addDays(days); }

}  // namespace ui
