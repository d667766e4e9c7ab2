#include "ExtensionsAndHelpers/Extensions/Calendar.h"

#include <gtest/gtest.h>

namespace {
const QTimeZone berlin("Europe/Berlin");

QDateTime local(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), berlin);
}
} // namespace

TEST(Calendar, NumberOfMinutesIsCutTowardZero) {
    const QDateTime start = local(2026, 5, 4, 9, 0);
    EXPECT_EQ(hv::numberOfMinutes(berlin, start, start.addSecs(119)), 1);
    EXPECT_EQ(hv::numberOfMinutes(berlin, start, start.addSecs(120)), 2);
    EXPECT_EQ(hv::numberOfMinutes(berlin, start.addSecs(119), start), -1);
    EXPECT_EQ(hv::numberOfMinutes(berlin, start, start), 0);
}

TEST(Calendar, NumberOfDaysCountsCalendarDays) {
    const QDateTime lateEvening = local(2026, 5, 4, 23, 59);
    const QDateTime pastMidnight = local(2026, 5, 5, 0, 1);
    EXPECT_EQ(hv::numberOfDays(berlin, lateEvening, pastMidnight), 1);
    EXPECT_EQ(hv::numberOfDays(berlin, pastMidnight, lateEvening), -1);
    EXPECT_EQ(hv::numberOfDays(berlin, local(2026, 5, 4, 0, 0), lateEvening), 0);
    // The day of the change to summer time has 23 hours and is still one day.
    EXPECT_EQ(hv::numberOfDays(berlin, local(2026, 3, 29, 0, 30), local(2026, 3, 30, 0, 10)), 1);
    // Days are those of the calendar's zone: 23:30 UTC on 4 May is already 5 May in Berlin.
    const QDateTime utcEvening(QDate(2026, 5, 4), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(hv::numberOfDays(berlin, utcEvening, local(2026, 5, 5, 12, 0)), 0);
    EXPECT_EQ(hv::numberOfDays(QTimeZone("UTC"), utcEvening, local(2026, 5, 5, 12, 0)), 1);
}

TEST(Calendar, DateOnOneDayAtTheTimeOfAnother) {
    const QDateTime day = local(2026, 5, 4, 15, 20, 10);
    EXPECT_EQ(hv::date(berlin, day, std::nullopt), local(2026, 5, 4, 0, 0));
    EXPECT_EQ(hv::date(berlin, day, local(2025, 1, 9, 17, 45, 30, 700)), local(2026, 5, 4, 17, 45, 30));
    const auto result = hv::date(berlin, day, local(2025, 1, 9, 17, 45, 30, 700));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->timeSpec(), Qt::UTC);
    EXPECT_EQ(result->time().msec(), 0);

    // 02:30 does not exist on the day of the change to summer time: it becomes 03:30.
    EXPECT_EQ(hv::date(berlin, local(2026, 3, 29, 12, 0), local(2026, 3, 28, 2, 30)), local(2026, 3, 29, 3, 30));
}
