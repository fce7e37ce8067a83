#pragma once
// The program's clock: every "today" and "now" comes from here, so tests can
// run on a fixed date and move time forward by hand.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ui {

namespace Clock {
QDateTime Now();   // local date and time
QDate Today();     // the toolkit's Date
QTime Time();
double Timer();    // seconds since midnight, with fractions
}  // namespace Clock

// While alive, the clock reads the given moment and moves only when told.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at);
    FixedClock(const QDate& day, const QTime& time = QTime(12, 0));
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void Set(const QDateTime& at);
    void AdvanceMs(qint64 ms);
    void AdvanceSeconds(double s) { AdvanceMs(static_cast<qint64>(s * 1000.0)); }
    void AdvanceDays(int days);

private:
    FixedClock* previous_;
    QDateTime at_;
    friend QDateTime Clock::Now();
};

}  // namespace ui
