// The Daytime answer read field by field, and the minute comparison.
#include "beach/main/ControlloOrario.h"

#include <gtest/gtest.h>

using namespace beach::main;

TEST(ControlloOrario, EnglishMonths)
{
    const char* mesi[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The expected value is the month's number padded to two digits: i = 0 gives "01", i = 11
    // gives "12".
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(TrovaMeseInglese(QString::fromLatin1(mesi[i])), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    // The match is case-sensitive, and an unknown abbreviation, here the Italian one, gives an
    // empty string instead of an error.
    EXPECT_EQ(TrovaMeseInglese(QStringLiteral("jan")), QString());
    EXPECT_EQ(TrovaMeseInglese(QStringLiteral("Gen")), QString());
}

TEST(ControlloOrario, AnswerFields)
{
    RispostaDaytime r = LeggiRispostaDaytime(QStringLiteral("Tue Jul 24 10:30:45 2018\r\n"));
    // Asserted before the fields are read, since they mean something only in a valid answer.
    ASSERT_TRUE(r.valida);
    EXPECT_EQ(r.data, QDate(2018, 7, 24));
    EXPECT_EQ(r.ore, 10);
    EXPECT_EQ(r.minuti, 30);

    r = LeggiRispostaDaytime(QStringLiteral("Wed Jan  3 09:05:00 2024\r\n"));  // a leading blank
    ASSERT_TRUE(r.valida);
    EXPECT_EQ(r.data, QDate(2024, 1, 3));
    EXPECT_TRUE(LeggiRispostaDaytime(QStringLiteral("Fri May 31 23:59:59 2024\n")).valida);

    // Every one of these must come back with valida false: the reader checks the whole layout and
    // the value of each field, not just that the pieces are there.
    const char* cattive[] = {
        "",
        "Tue Jul 24 10:30",                      // cut short
        "Tue Jul 24 10:30:45 2018 extra\r\n",
        "Tue Xyz 24 10:30:45 2018\r\n",          // no month
        "Tue Feb 30 10:30:45 2018\r\n",          // no such day
        "Tue Jul 24 25:30:45 2018\r\n",          // hours
        "Tue Jul 24 10:61:45 2018\r\n",          // minutes
        "Tue Jul 24 10-30-45 2018\r\n",
        "Tue Jul 2a 10:30:45 2018\r\n",
        "60000 18-07-24 10:30:45 50 0 0 0.0 UTC(NIST) *\r\n",
    };
    for (const char* c : cattive)
        EXPECT_FALSE(LeggiRispostaDaytime(QString::fromLatin1(c)).valida) << c;
}

TEST(ControlloOrario, MoreThanTenMinutes)
{
    // A difference of exactly ten minutes is still tolerated; eleven, in either direction, is not.
    EXPECT_FALSE(OraDaCorreggere(10, 30, QTime(10, 40)));
    EXPECT_TRUE(OraDaCorreggere(10, 30, QTime(10, 41)));
    EXPECT_TRUE(OraDaCorreggere(10, 30, QTime(10, 19)));
    EXPECT_FALSE(OraDaCorreggere(10, 30, QTime(10, 30, 59)));  // seconds do not count
    // Both times count as minutes of one day, with no wrap at midnight: 23:58 is 1438, 0:03 is 3.
    EXPECT_TRUE(OraDaCorreggere(23, 58, QTime(0, 3)));          // 1435 minutes
}
