/*
 * Checks where a weekly, semi-monthly or monthly period begins and how the interval and weekday
 * names are decoded. Period starts are worked out in the local time zone but compared as UTC
 * instants, so the zone has to be set before any time text is converted.
 */
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "Models/PresentationTimeInterval.h"
#include "RecordTestSupport.h"

using namespace hv;
using Interval = PresentationTimeInterval;

namespace {
// A wall-clock time in the current zone.
QDateTime local(const char *text) {
    // fromString reads the text as local time; toUTC keeps the same instant but hides the
    // wall-clock date, so periodStart has to convert back itself.
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm").toUTC();
}
} // namespace

TEST(PresentationTimeInterval, PeriodStartsAtLocalMidnight) {
    // At three hours behind UTC, 2024-02-29 22:30 is already 01:30 on 1 March in UTC. A
    // calculation on UTC dates would give March instead of February.
    const test::ScopedTimeZone zone("America/Sao_Paulo");
    // 10 March 2024 is a Sunday, so a week starting on Monday goes back six days to the 4th. A
    // date on the first day of its week stays there. Semi-monthly periods begin on the 1st and the
    // 16th, so the second half of March has sixteen days.
    const struct {
        Interval interval;
        DayOfTheWeek weekStart;
        const char *date;
        const char *start;
    } cases[] = {
        {Interval::weekly, DayOfTheWeek::monday, "2024-03-10 15:00", "2024-03-04 00:00"},
        {Interval::weekly, DayOfTheWeek::monday, "2024-03-04 09:00", "2024-03-04 00:00"},
        {Interval::weekly, DayOfTheWeek::sunday, "2024-03-09 23:59", "2024-03-03 00:00"},
        {Interval::weekly, DayOfTheWeek::saturday, "2024-03-08 12:00", "2024-03-02 00:00"},
        {Interval::semiMonthly, DayOfTheWeek::monday, "2024-03-15 23:59", "2024-03-01 00:00"},
        {Interval::semiMonthly, DayOfTheWeek::monday, "2024-03-16 00:00", "2024-03-16 00:00"},
        {Interval::semiMonthly, DayOfTheWeek::monday, "2024-03-31 18:00", "2024-03-16 00:00"},
        {Interval::monthly, DayOfTheWeek::monday, "2024-02-29 22:30", "2024-02-01 00:00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(periodStart(c.interval, local(c.date), c.weekStart), local(c.start))
            << rawValue(c.interval).toStdString() << " " << c.date;
    }
}

TEST(PresentationTimeInterval, DecodesWithWeeklyAsFallback) {
    const auto decoded = [](const char *json) {
        return JsonReader(test::jsonObject(json)).enumValue<Interval>("interval");
    };
    EXPECT_EQ(decoded(R"({"interval": "SEMI_MONTHLY"})"), Interval::semiMonthly);
    // Text that matches no case exactly falls back to weekly, but a value that is not text is an
    // error. enumFromRaw has no fallback and returns nullopt.
    EXPECT_EQ(decoded(R"({"interval": "semi_monthly"})"), Interval::weekly);
    EXPECT_DECODING_FAILS(decoded(R"({"interval": 2})"));
    EXPECT_EQ(enumFromRaw<Interval>(QStringLiteral("DAILY")), std::nullopt);
}

TEST(DayOfTheWeek, DecodesWithSundayAsFallbackAndListsMondayFirst) {
    const auto decoded = [](const char *json) {
        return JsonReader(test::jsonObject(json)).enumValue<DayOfTheWeek>("day");
    };
    EXPECT_EQ(decoded(R"({"day": "MONDAY"})"), DayOfTheWeek::monday);
    for (const char *json : {R"({"day": "monday"})", R"({"day": "MON"})", R"({"day": ""})"}) {
        EXPECT_EQ(decoded(json), DayOfTheWeek::sunday) << json;
    }
    EXPECT_DECODING_FAILS(decoded(R"({"day": 1})"));
    EXPECT_EQ(allCases<DayOfTheWeek>().front(), DayOfTheWeek::monday);
}
