#pragma once
// The computer's clock, set through the system's own call. An unprivileged
// process is refused (the right to set the clock belongs to the
// administrator); the caller is told so and can say it to the user.

#include <QDateTime>

namespace sys {

enum class SetClockResult { Done, AccessDenied, Failed };

class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Sets the clock to the given local date and time.
    virtual SetClockResult set(const QDateTime& localTime) = 0;
};

// Sets the clock through the current SystemClock (clock_settime by default).
// An invalid date and time is refused as Failed without a call.
SetClockResult SetSystemClock(const QDateTime& localTime);

// Replaces the clock (not owned); nullptr restores the system's.
void SetSystemClockProvider(SystemClock* clock);

} // namespace sys
