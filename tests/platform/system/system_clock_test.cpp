// Setting the computer's clock: the provider gets the local moment, and an
// unprivileged process is told it lacks the right.
#include "platform/system/SystemClock.h"

#include <unistd.h>

#include <gtest/gtest.h>

using namespace sys;

namespace {
// Tests that setting the clock hands the moment to the installed provider and returns its answer,
// using a recorder that leaves the real clock alone. The second test goes to the default provider,
// so it is skipped for root, where the call could really set the clock.
struct RecordingClock : SystemClock {
    QList<QDateTime> asked;
    SetClockResult answer = SetClockResult::Done;
    SetClockResult set(const QDateTime& t) override
    {
        asked << t;
        return answer;
    }
};
} // namespace

TEST(SystemClock, GoesThroughTheProvider)
{
    RecordingClock c;
    SetSystemClockProvider(&c);
    const QDateTime t(QDate(2018, 7, 24), QTime(10, 30));
    EXPECT_EQ(SetSystemClock(t), SetClockResult::Done);
    c.answer = SetClockResult::AccessDenied;
    EXPECT_EQ(SetSystemClock(t), SetClockResult::AccessDenied);
    EXPECT_EQ(SetSystemClock(QDateTime()), SetClockResult::Failed);
    // Two entries for three calls: the invalid moment gave Failed, not the provider's
    // AccessDenied, and never reached it.
    EXPECT_EQ(c.asked, (QList<QDateTime>{t, t}));
    SetSystemClockProvider(nullptr);
}

TEST(SystemClock, AnUnprivilegedProcessIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running with the right to set the clock";
    EXPECT_EQ(SetSystemClock(QDateTime::currentDateTime()), SetClockResult::AccessDenied);
}
