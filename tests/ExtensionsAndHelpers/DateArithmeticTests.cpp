/*
 * Exercises date arithmetic on the user's calendar: bounds of days, weeks, months and half months,
 * adding units, "today" and "yesterday", and moving wall-clock times between zones. The fixture
 * puts the process in Berlin, where two days of 2026 are not 24 hours long, and expected values
 * are built from explicit zones so that they do not depend on the setting under test. Functions
 * called without a calendar use the current zone; some tests pass a calendar or switch the zone
 * halfway to show the difference. Tests that need a certain "now" set the Clock source, which is
 * reset after each test.
 */
#include "DateTestSupport.h"
#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

#include <gtest/gtest.h>

using namespace hv;
using hv::test::ScopedEnvironment;
using hv::test::ScopedTimeZone;
using Component = Calendar::Component;

namespace {

const QTimeZone berlin("Europe/Berlin");

// Reads the numbers as wall-clock time in the given zone and returns the instant in UTC. QDateTime
// compares instants, so the expected values match results that are held in another zone.
QDateTime at(const QTimeZone &zone, int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), zone).toUTC();
}
QDateTime inBerlin(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return at(berlin, year, month, day, hour, minute, second);
}
// Takes ISO text with its "Z", for instants that wall-clock numbers cannot name clearly, such as
// those in the repeated hour of October.
QDateTime utc(const char *text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

// Dates of the user's calendar in Berlin, where 2026-03-29 has 23 hours and 2026-10-25 has 25.
class DateArithmeticTest : public ::testing::Test {
protected:
    // The clock source is global; without the reset a frozen "now" would reach the following
    // tests. The zone and locale members are set up before a test body starts and last as long as
    // the fixture.
    void TearDown() override { Clock::reset(); }
    ScopedTimeZone zone{"Europe/Berlin"};
    ScopedEnvironment locale{"LC_ALL", "en_US.UTF-8"};
};

TEST_F(DateArithmeticTest, weekBoundsForSeveralFirstDays) {
    using D = DayOfTheWeek;
    // A week begins at the latest firstDay that is not after the date, and ends on its last whole
    // second. For Tuesday 2 January 2024 with weeks from Thursday, that means going back five days
    // to 28 December 2023, across the year. A date at the very start of a week belongs to that
    // week, as the case of 4 March at midnight shows.
    const struct {
        QDateTime date;
        DayOfTheWeek firstDay;
        QDateTime start;
        QDateTime end;
    } cases[] = {
        {inBerlin(2024, 3, 10, 15), D::monday, inBerlin(2024, 3, 4), inBerlin(2024, 3, 10, 23, 59, 59)},
        {inBerlin(2024, 3, 4, 9), D::monday, inBerlin(2024, 3, 4), inBerlin(2024, 3, 10, 23, 59, 59)},
        {inBerlin(2024, 3, 4, 0), D::monday, inBerlin(2024, 3, 4), inBerlin(2024, 3, 10, 23, 59, 59)},
        {inBerlin(2024, 3, 9, 12), D::sunday, inBerlin(2024, 3, 3), inBerlin(2024, 3, 9, 23, 59, 59)},
        {inBerlin(2024, 3, 8, 23, 59, 59), D::saturday, inBerlin(2024, 3, 2), inBerlin(2024, 3, 8, 23, 59, 59)},
        {inBerlin(2024, 3, 6, 8), D::wednesday, inBerlin(2024, 3, 6), inBerlin(2024, 3, 12, 23, 59, 59)},
        {inBerlin(2024, 3, 7, 8), D::friday, inBerlin(2024, 3, 1), inBerlin(2024, 3, 7, 23, 59, 59)},
        {inBerlin(2024, 1, 2, 8), D::thursday, inBerlin(2023, 12, 28), inBerlin(2024, 1, 3, 23, 59, 59)},
        // Weeks across the clock changes keep midnight and the last second of the week on the wall clock.
        {inBerlin(2026, 3, 31, 10), D::sunday, inBerlin(2026, 3, 29), inBerlin(2026, 4, 4, 23, 59, 59)},
        {inBerlin(2026, 3, 29, 22), D::monday, inBerlin(2026, 3, 23), inBerlin(2026, 3, 29, 23, 59, 59)},
        {inBerlin(2026, 10, 28, 10), D::monday, inBerlin(2026, 10, 26), inBerlin(2026, 11, 1, 23, 59, 59)},
        {inBerlin(2026, 10, 25, 23), D::tuesday, inBerlin(2026, 10, 20), inBerlin(2026, 10, 26, 23, 59, 59)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(startOfWeek(c.date, c.firstDay), c.start) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(endOfWeek(c.date, c.firstDay), c.end) << c.date.toString(Qt::ISODate).toStdString();
    }
    // The week of 23 to 29 March loses an hour: 604800 - 3600 - 1 gives 601199 seconds from its
    // first to its last second. Adding a fixed seven times 86400 seconds to the start would end an
    // hour late.
    EXPECT_EQ(endOfWeek(inBerlin(2026, 3, 25), DayOfTheWeek::monday).value().toSecsSinceEpoch() -
                  inBerlin(2026, 3, 23).toSecsSinceEpoch(),
              7 * 86400 - 3600 - 1);
}

TEST_F(DateArithmeticTest, weekBoundsFollowTheGivenCalendar) {
    const QTimeZone newYork("America/New_York");
    // Monday 03:00 in Berlin is still Sunday evening in New York.
    const QDateTime date = inBerlin(2024, 3, 4, 3);
    const Calendar calendar(icu::Locale("en_US"), newYork);
    // 03:00 in Berlin is 21:00 on 3 March in New York, the last day of the week that began on 26
    // February. The same instant without a calendar falls in the next week, as the last line
    // checks.
    EXPECT_EQ(startOfWeek(date, DayOfTheWeek::monday, calendar), at(newYork, 2024, 2, 26));
    EXPECT_EQ(endOfWeek(date, DayOfTheWeek::monday, calendar), at(newYork, 2024, 3, 3, 23, 59, 59));
    EXPECT_EQ(startOfWeek(date, DayOfTheWeek::monday), inBerlin(2024, 3, 4));
}

TEST_F(DateArithmeticTest, monthAndHalfMonthBounds) {
    EXPECT_EQ(startOfMonth(inBerlin(2024, 2, 10, 13)), inBerlin(2024, 2, 1));
    EXPECT_EQ(endOfMonth(inBerlin(2024, 2, 10, 13)), inBerlin(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(endOfMonth(inBerlin(2026, 3, 1)), inBerlin(2026, 3, 31, 23, 59, 59));
    EXPECT_EQ(endOfMonth(inBerlin(2023, 12, 31, 23, 59, 59)), inBerlin(2023, 12, 31, 23, 59, 59));
    // The 31st is the hard case: February has no such day, yet the result must be 1 February and
    // not a day in March.
    EXPECT_EQ(startOfPreviousMonth(inBerlin(2024, 3, 31, 20)), inBerlin(2024, 2, 1));
    EXPECT_EQ(startOfPreviousMonth(inBerlin(2024, 1, 15)), inBerlin(2023, 12, 1));
    // 23:30 UTC on the last of the month is already the next month in Berlin.
    EXPECT_EQ(startOfMonth(utc("2024-01-31T23:30:00Z")), inBerlin(2024, 2, 1));

    // The first half is days 1 to 15, the second runs from the 16th to the end of the month. Its
    // length therefore varies, from 13 days in February 2023 to 16 in March 2024.
    const struct {
        QDateTime date;
        QDateTime start;
        QDateTime end;
    } halves[] = {
        {inBerlin(2024, 2, 1), inBerlin(2024, 2, 1), inBerlin(2024, 2, 15, 23, 59, 59)},
        {inBerlin(2024, 2, 15, 23, 59), inBerlin(2024, 2, 1), inBerlin(2024, 2, 15, 23, 59, 59)},
        {inBerlin(2024, 2, 16), inBerlin(2024, 2, 16), inBerlin(2024, 2, 29, 23, 59, 59)},
        {inBerlin(2024, 3, 31, 12), inBerlin(2024, 3, 16), inBerlin(2024, 3, 31, 23, 59, 59)},
        {inBerlin(2023, 2, 20), inBerlin(2023, 2, 16), inBerlin(2023, 2, 28, 23, 59, 59)},
    };
    for (const auto &h : halves) {
        EXPECT_EQ(startOfSemiMonth(h.date), h.start) << h.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(endOfSemiMonth(h.date), h.end) << h.date.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DateArithmeticTest, daysAcrossTheClockChangesHave23And25Hours) {
    const struct {
        int month;
        int day;
        qint64 hours;
    } days[] = {{3, 29, 23}, {10, 25, 25}, {7, 1, 24}};
    for (const auto &d : days) {
        const QDateTime noon = inBerlin(2026, d.month, d.day, 12);
        const QDateTime start = startOfDay(noon).value();
        const QDateTime end = endOfDay(noon).value();
        EXPECT_EQ(start, inBerlin(2026, d.month, d.day));
        // The end of a day is its last second on the wall clock, so the distance is one less than
        // the true length: 82799 seconds on 29 March and 89999 on 25 October.
        EXPECT_EQ(start.secsTo(end), d.hours * 3600 - 1) << d.month;
        EXPECT_EQ(start.secsTo(dayAfter(start).value()), d.hours * 3600) << d.month;
        EXPECT_EQ(dayBefore(dayAfter(noon).value()), noon);
    }
    // A day later would be 02:30 on 29 March, a time the clock skips between 02:00 and 03:00, so
    // the result moves on to 03:30.
    EXPECT_EQ(dayAfter(inBerlin(2026, 3, 28, 2, 30)), inBerlin(2026, 3, 29, 3, 30));
    // Hours are added as elapsed time: one hour after 01:30 the clock already shows 03:30. Days,
    // in the next line, are added on the calendar, so midnight leads to midnight although 25 hours
    // pass.
    EXPECT_EQ(adding(inBerlin(2026, 3, 29, 1, 30), Component::hour, 1), inBerlin(2026, 3, 29, 3, 30));
    EXPECT_EQ(adding(inBerlin(2026, 10, 25, 0), Component::day, 1), inBerlin(2026, 10, 26));
}

TEST_F(DateArithmeticTest, addingDoesNotWrap) {
    // A day that the target month lacks is cut back to the month's last day, here 29 February,
    // instead of running over into March. The same holds for 29 February plus a year. Adding a day
    // or taking off a minute, however, carries into month and year.
    EXPECT_EQ(adding(inBerlin(2024, 1, 31, 10), Component::month, 1), inBerlin(2024, 2, 29, 10));
    EXPECT_EQ(adding(inBerlin(2024, 12, 31, 10), Component::day, 1), inBerlin(2025, 1, 1, 10));
    EXPECT_EQ(adding(inBerlin(2024, 3, 1), Component::minute, -1), inBerlin(2024, 2, 29, 23, 59));
    EXPECT_EQ(adding(inBerlin(2024, 2, 29), Component::year, 1), inBerlin(2025, 2, 28));
    const Calendar tokyo(icu::Locale("en_US"), QTimeZone("Asia/Tokyo"));
    // A day in Tokyo's calendar does not see Berlin's clock change.
    EXPECT_EQ(adding(inBerlin(2026, 3, 28, 12), Component::day, 1, tokyo), inBerlin(2026, 3, 29, 13));
}

TEST_F(DateArithmeticTest, todayAndYesterdayTurnAtLocalMidnight) {
    // Thirty seconds after midnight, at the start of a day of 23 hours: a check that subtracted 24
    // hours or compared distances in seconds would put the times around midnight on the wrong day.
    Clock::setSource([] { return inBerlin(2026, 3, 29, 0, 0, 30); });
    EXPECT_TRUE(isToday(inBerlin(2026, 3, 29, 0, 0, 1)));
    EXPECT_TRUE(isToday(inBerlin(2026, 3, 29, 23, 59, 59)));
    EXPECT_FALSE(isToday(inBerlin(2026, 3, 28, 23, 59, 59)));
    EXPECT_TRUE(isYesterday(inBerlin(2026, 3, 28, 23, 59, 59)));
    EXPECT_TRUE(isYesterday(inBerlin(2026, 3, 28, 0, 0, 0)));
    EXPECT_FALSE(isYesterday(inBerlin(2026, 3, 29, 0, 0, 1)));
    EXPECT_FALSE(isYesterday(inBerlin(2026, 3, 27, 23, 59, 59)));
    // 23:30 UTC is already the next day in Berlin.
    EXPECT_TRUE(isToday(utc("2026-03-28T23:30:00Z")));
    EXPECT_TRUE(isToday(utc("2026-03-29T00:30:00Z")));
    {
        // The clock still returns the same instant, which in UTC is 23:00:30 on 28 March. Today
        // and yesterday therefore each move back by one date.
        const ScopedTimeZone other("UTC");
        EXPECT_TRUE(isToday(utc("2026-03-28T23:30:00Z")));
        EXPECT_FALSE(isToday(utc("2026-03-29T00:30:00Z")));
        EXPECT_TRUE(isYesterday(utc("2026-03-27T23:30:00Z")));
    }
}

TEST_F(DateArithmeticTest, sameYearAndBetween) {
    // In Berlin 23:30 UTC is half past midnight on 1 January 2025, while 22:30 UTC is still 31
    // December 2024. In UTC, further down, the first of these also belongs to 2024.
    EXPECT_TRUE(isSameYear(utc("2024-12-31T23:30:00Z"), utc("2025-06-01T10:00:00Z")));
    EXPECT_FALSE(isSameYear(utc("2024-12-31T22:30:00Z"), utc("2025-06-01T10:00:00Z")));
    {
        const ScopedTimeZone other("UTC");
        EXPECT_FALSE(isSameYear(utc("2024-12-31T23:30:00Z"), utc("2025-06-01T10:00:00Z")));
    }
    const QDateTime a = inBerlin(2024, 3, 5, 10), b = inBerlin(2024, 3, 5, 11);
    // Both bounds are excluded: one millisecond after the start is inside, the start and the end
    // themselves are not.
    EXPECT_TRUE(isBetween(a.addMSecs(1), a, b));
    EXPECT_FALSE(isBetween(a, a, b));
    EXPECT_FALSE(isBetween(b, a, b));
    EXPECT_FALSE(isBetween(b.addSecs(1), a, b));
}

TEST_F(DateArithmeticTest, timesOfToday) {
    Clock::setSource([] { return inBerlin(2026, 3, 29, 10, 15, 42); });
    // The date comes from the clock and the hour and minute from the argument. Seconds are
    // dropped, so 17:45:30 becomes 17:45:00.
    EXPECT_EQ(timeToday(inBerlin(2026, 3, 28, 17, 45, 30)), inBerlin(2026, 3, 29, 17, 45));
    EXPECT_EQ(timeToday(inBerlin(2020, 1, 1, 0, 5, 59)), inBerlin(2026, 3, 29, 0, 5));
    // 02:30 does not exist on this day: the clock change moves it forward.
    EXPECT_EQ(timeToday(inBerlin(2026, 3, 28, 2, 30)), inBerlin(2026, 3, 29, 3, 30));

    // "Today" is the date in the zone that is passed in, not in the current one. At 10:15 in
    // Berlin it is 04:15 on the same date in New York but 21:15 on the day before in Pago Pago.
    const QTimeZone newYork("America/New_York"), pagoPago("Pacific/Pago_Pago");
    EXPECT_EQ(today("09:30", newYork), at(newYork, 2026, 3, 29, 9, 30));
    // In Pago Pago it is still 28 March.
    EXPECT_EQ(today("09:30", pagoPago), at(pagoPago, 2026, 3, 28, 9, 30));
    EXPECT_EQ(today("23:59", TimeZone::utc()), utc("2026-03-29T23:59:00Z"));
    // Text that is not hours and minutes in the expected form gives the current instant, with its
    // seconds, and no error. A caller cannot tell this from a real time by the type of the result.
    for (const char *unreadable : {"25:99", "", "9:30 am", "0930", "09:30:00", "noon"}) {
        EXPECT_EQ(today(QString::fromLatin1(unreadable), newYork), inBerlin(2026, 3, 29, 10, 15, 42)) << unreadable;
    }
}

TEST_F(DateArithmeticTest, droppingSecondsKeepsTheWallClockMinute) {
    EXPECT_EQ(withoutSeconds(at(berlin, 2024, 3, 5, 14, 7, 9, 123)), inBerlin(2024, 3, 5, 14, 7));
    EXPECT_EQ(withoutFractionalSeconds(at(berlin, 2024, 3, 5, 14, 7, 9, 999)), inBerlin(2024, 3, 5, 14, 7, 9));
    // The second 02:30 of 25 October 2026 stays the second one.
    const QDateTime repeated = utc("2026-10-25T01:30:45.500Z");
    EXPECT_EQ(withoutSeconds(repeated), utc("2026-10-25T01:30:00Z"));
    EXPECT_EQ(withoutFractionalSeconds(repeated), utc("2026-10-25T01:30:45Z"));
    // India is 5:30 away from UTC; Kathmandu 5:45.
    const ScopedTimeZone other("Asia/Kathmandu");
    EXPECT_EQ(withoutSeconds(utc("2024-03-05T10:20:33.250Z")), utc("2024-03-05T10:20:00Z"));
}

TEST_F(DateArithmeticTest, keepingWallClockTimeMovesTheTimeBetweenZones) {
    // Etc names carry the reversed sign: "Etc/GMT-2" is two hours ahead of UTC. Noon on its clock
    // is thus 10:00 UTC.
    EXPECT_EQ(keepingWallClockTime(utc("2024-03-05T12:00:00Z"), TimeZone::utc(), QTimeZone("Etc/GMT-2")),
              utc("2024-03-05T10:00:00Z"));
    const QTimeZone tokyo("Asia/Tokyo"), newYork("America/New_York");
    EXPECT_EQ(keepingWallClockTime(at(tokyo, 2024, 3, 5, 8, 30, 15, 250), tokyo, newYork),
              at(newYork, 2024, 3, 5, 8, 30, 15, 250));
    // A wall time that the target zone skips moves forward by the change; a repeated one takes the first.
    EXPECT_EQ(keepingWallClockTime(utc("2026-03-29T02:30:00Z"), TimeZone::utc(), berlin), inBerlin(2026, 3, 29, 3, 30));
    // On this night 02:30 occurs in Berlin at 00:30 and at 01:30 UTC, and the earlier one is
    // taken.
    EXPECT_EQ(keepingWallClockTime(utc("2026-10-25T02:30:00Z"), TimeZone::utc(), berlin), utc("2026-10-25T00:30:00Z"));
    // With the same zone on both sides the instant must come back unchanged; it is 03:30 in
    // Berlin, after the repeated hour.
    EXPECT_EQ(keepingWallClockTime(utc("2026-10-25T02:30:00Z"), berlin, berlin), utc("2026-10-25T02:30:00Z"));
}

// The result is hours, minutes and seconds of the wall clock turned into seconds, not time
// elapsed. On 29 March 03:00:05 therefore gives 10805, although 7205 seconds have passed since
// midnight.
TEST_F(DateArithmeticTest, secondsSinceMidnightReadTheWallClock) {
    EXPECT_EQ(secondsSinceMidnight(inBerlin(2024, 3, 5, 0, 0, 0)), 0);
    EXPECT_EQ(secondsSinceMidnight(inBerlin(2024, 3, 5, 23, 59, 59)), 86399);
    // Three hours of wall clock, two of them elapsed since midnight.
    EXPECT_EQ(secondsSinceMidnight(inBerlin(2026, 3, 29, 3, 0, 5)), 3 * 3600 + 5);
    const ScopedTimeZone other("Asia/Tokyo");
    EXPECT_EQ(secondsSinceMidnight(utc("2024-03-05T00:00:10Z")), 9 * 3600 + 10);
}

TEST_F(DateArithmeticTest, theCurrentZoneIsReadAtEachCall) {
    const QDateTime date = utc("2024-03-05T20:00:00Z");
    EXPECT_EQ(startOfDay(date), inBerlin(2024, 3, 5));
    const ScopedTimeZone other("Asia/Tokyo");
    // 20:00 UTC is 21:00 on 5 March in Berlin but 05:00 on 6 March in Tokyo. A zone remembered
    // from the call before would still give the Berlin date.
    EXPECT_EQ(startOfDay(date), at(QTimeZone("Asia/Tokyo"), 2024, 3, 6));
    EXPECT_EQ(Calendar::current().timeZone().id(), "Asia/Tokyo");
}

TEST_F(DateArithmeticTest, calendarBuildsDatesLeniently) {
    const Calendar calendar = Calendar::current();
    DateComponents components;
    components.year = 2024;
    components.month = 12;
    components.day = 31;
    components.hour = 23;
    // Values beyond their range carry over: 23:75 on 31 December becomes 00:15 on 1 January of the
    // next year.
    components.minute = 75;
    EXPECT_EQ(calendar.date(components), inBerlin(2025, 1, 1, 0, 15));
    components.hour = 24;
    components.minute = 0;
    // A zone in the components takes precedence over the calendar's own, which is Berlin. Hour 24
    // is the midnight that ends the day.
    components.timeZone = QTimeZone("Asia/Tokyo");
    EXPECT_EQ(calendar.date(components), at(QTimeZone("Asia/Tokyo"), 2025, 1, 1));
    components.month = 2;
    components.day = 30;
    components.hour = 0;
    // 30 February 2024 carries over to 1 March, a Friday. The weekday says Sunday, and the
    // expected date shows that it has no influence when year, month and day are given.
    components.weekday = 1;
    EXPECT_EQ(calendar.date(components), at(QTimeZone("Asia/Tokyo"), 2024, 3, 1));

    const DateComponents read = calendar.dateComponents(at(berlin, 2024, 3, 10, 15, 4, 5, 678));
    EXPECT_EQ(read.year, 2024);
    EXPECT_EQ(read.month, 3);
    EXPECT_EQ(read.day, 10);
    EXPECT_EQ(read.hour, 15);
    EXPECT_EQ(read.minute, 4);
    EXPECT_EQ(read.second, 5);
    // The fraction is held in nanoseconds although the date has milliseconds: 678 becomes
    // 678000000. Weekdays count from Sunday as 1, and 10 March 2024 was a Sunday.
    EXPECT_EQ(read.nanosecond, 678'000'000);
    EXPECT_EQ(read.weekday, 1);
    EXPECT_EQ(read.timeZone, berlin);
}

} // namespace
