/*
 * Validates a date and time and hands it to the replacement clock if one is set, otherwise to
 * clock_settime, turning errno into a SetClockResult.
 */
#include "platform/system/SystemClock.h"

#include <cerrno>
#include <ctime>

namespace sys {

namespace {

class RealClock : public SystemClock {
public:
    SetClockResult set(const QDateTime& localTime) override
    {
        timespec ts{};
        const qint64 ms = localTime.toMSecsSinceEpoch();
        // Whole seconds and the rest in nanoseconds: 1500 ms gives tv_sec 1 and tv_nsec 500000000.
        // The milliseconds count from the UTC epoch, so the local offset is already taken out.
        ts.tv_sec = static_cast<time_t>(ms / 1000);
        ts.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
        if (clock_settime(CLOCK_REALTIME, &ts) == 0)
            return SetClockResult::Done;
        return errno == EPERM || errno == EACCES ? SetClockResult::AccessDenied : SetClockResult::Failed;
    }
};

RealClock& realClock()
{
    static RealClock c;
    return c;
}

SystemClock* current = nullptr;

} // namespace

SetClockResult SetSystemClock(const QDateTime& localTime)
{
    if (!localTime.isValid())
        return SetClockResult::Failed;
    return (current ? *current : static_cast<SystemClock&>(realClock())).set(localTime);
}

void SetSystemClockProvider(SystemClock* clock)
{
    current = clock;
}

} // namespace sys
