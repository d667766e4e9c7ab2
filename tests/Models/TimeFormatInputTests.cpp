/*
 * Checks how typed time texts become moments, through parseTime, parseWithPattern and formatTime.
 * A fixture holds the clock at one moment and supplies a Berlin calendar, and timeOfDay turns a
 * result into a short text to compare. A table runs each text through parseTime under both time
 * formats and asks parseWithPattern separately whether the strict pattern reads it. The later
 * tests look at the pattern step alone and at carrying and failure in formatTime.
 */
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/TimeFormatInput.h"

#include <gtest/gtest.h>

using namespace hv;

namespace {
// Evening in Berlin, so that a result in the wrong zone lands on another day.
const QDateTime now = QDateTime::fromString("2024-03-05T21:40:10.500Z", Qt::ISODateWithMs);
const QTimeZone berlin("Europe/Berlin");

class TimeFormatInput : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setSource([] { return now; });
    }
    // The clock is set through static calls, so the fixed time would outlive the test. googletest
    // runs this also after a failed ASSERT, which only leaves the test body.
    void TearDown() override { Clock::reset(); }

    Calendar calendar{Locale::posix(), berlin};
};

// "HH:mm:ss" in Berlin, with "+1" appended for the day after today.
std::optional<std::string> timeOfDay(const std::optional<QDateTime> &date) {
    if (!date) {
        return std::nullopt;
    }
    const QDateTime local = date->toTimeZone(berlin);
    // Both dates are taken in Berlin before they are compared: a result of 23:30 UTC on 5 March is
    // already 00:30 on 6 March there, so it counts as "+1" although the UTC date is the same.
    const qint64 days = now.toTimeZone(berlin).date().daysTo(local.date());
    std::string text = local.time().toString("HH:mm:ss").toStdString();
    if (days != 0) {
        text += (days > 0 ? "+" : "") + std::to_string(days);
    }
    return text;
}
} // namespace

TEST_F(TimeFormatInput, FreeFormsFallOnTodayInTheCalendar) {
    // Twenty ones exceed the signed 64-bit maximum of 9223372036854775807, so this text is all
    // digits and still gives no time.
    const QString twentyDigits(20, u'1');
    // Digits run together split before the last two, and minutes above 59 carry: "960" is 9 hours
    // and 60 minutes, so 10:00, and "23:75" reaches 00:15 on the next day. An hour above 23 gives
    // nothing, even with a suffix, while "13a" wraps to 01:00. Only the lower-case h joins hours
    // to minutes: "9h30m" is read and "9H30m" is not.
    const struct {
        QString text;
        std::optional<std::string> hour24;
        std::optional<std::string> hour12;
    } cases[] = {
        {"9", "09:00:00", "09:00:00"},
        {"9a", "09:00:00", "09:00:00"},
        {"9am", "09:00:00", "09:00:00"},
        {"9AM", "09:00:00", "09:00:00"},
        {"9h", "09:00:00", "09:00:00"},
        {"9H", "09:00:00", "09:00:00"},
        {" 9\t", "09:00:00", "09:00:00"},
        {"9p", "21:00:00", "21:00:00"},
        {"9pm", "21:00:00", "21:00:00"},
        {"9P", "21:00:00", "21:00:00"},
        {"12am", "00:00:00", "00:00:00"},
        {"12a", "00:00:00", "00:00:00"},
        {"12pm", "12:00:00", "12:00:00"},
        {"0p", "12:00:00", "12:00:00"},
        {"13a", "01:00:00", "01:00:00"},
        {"13p", "13:00:00", "13:00:00"},
        {"24", std::nullopt, std::nullopt},
        {"25", std::nullopt, std::nullopt},
        {"99am", std::nullopt, std::nullopt},
        {"90m", "01:30:00", "01:30:00"},
        {"90M", "01:30:00", "01:30:00"},
        {"1439m", "23:59:00", "23:59:00"},
        {"1440m", std::nullopt, std::nullopt},
        {"930", "09:30:00", "09:30:00"},
        {"0930", "09:30:00", "09:30:00"},
        {"930p", "21:30:00", "21:30:00"},
        {"930pm", "21:30:00", "21:30:00"},
        {"1230am", "00:30:00", "00:30:00"},
        {"2359", "23:59:00", "23:59:00"},
        {"2400", std::nullopt, std::nullopt},
        {"12345", std::nullopt, std::nullopt},
        {"960", "10:00:00", "10:00:00"},
        {"9:30pm", "21:30:00", "21:30:00"},
        {"9:30PM", "21:30:00", "21:30:00"},
        {"12:30am", "00:30:00", "00:30:00"},
        {"12:30AM", "00:30:00", "00:30:00"},
        {"9 30", "09:30:00", "09:30:00"},
        {"9:75", "10:15:00", "10:15:00"},
        {"23:75", "00:15:00+1", "00:15:00+1"},
        {"25:00", std::nullopt, std::nullopt},
        {"9h30m", "09:30:00", "09:30:00"},
        {"9h30M", "09:30:00", "09:30:00"},
        {"9h75m", "10:15:00", "10:15:00"},
        {"9H30m", std::nullopt, std::nullopt},
        {"9H30M", std::nullopt, std::nullopt},
        {"9:30:15", "09:30:15", "09:30:15"},
        {"10:75:00", "11:15:00", "11:15:00"},
        {"25:00:00", std::nullopt, std::nullopt},
        {"9:30:15:10", std::nullopt, std::nullopt},
        {"9:30:15pm", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {twentyDigits, std::nullopt, std::nullopt},
        {"9:30\n", std::nullopt, std::nullopt},
        {"12:30 PM", std::nullopt, "12:30:00"},
        {"09:30 PM", std::nullopt, "21:30:00"},
    };
    for (const auto &c : cases) {
        const auto hour24 = parseTime(TimeFormat::hour24, c.text, berlin, calendar);
        const auto hour12 = parseTime(TimeFormat::hour12, c.text, berlin, calendar);
        // The pattern step keeps its own day; only the time of day counts for the texts it reads.
        const auto timeOnly = [](std::optional<std::string> text, bool patternStep) {
            // Keeps the eight characters of "HH:mm:ss" and drops the day suffix, so "09:30:00-5"
            // would compare as "09:30:00". Other texts keep their suffix, which is how the "+1" of
            // "23:75" gets checked.
            return patternStep && text ? std::optional(text->substr(0, 8)) : text;
        };
        // These patterns must stay the same as the ones parseTime uses for each format; otherwise
        // a result of the pattern step would keep its day suffix and fail the comparison.
        const bool pattern24 = parseWithPattern(c.text, "HH:mm", berlin).has_value();
        const bool pattern12 = parseWithPattern(c.text, "hh:mm a", berlin).has_value();
        EXPECT_EQ(timeOnly(timeOfDay(hour24), pattern24), c.hour24) << '"' << c.text.toStdString() << "\" 24h";
        EXPECT_EQ(timeOnly(timeOfDay(hour12), pattern12), c.hour12) << '"' << c.text.toStdString() << "\" 12h";
    }
}

TEST_F(TimeFormatInput, ThePatternStepReadsTheFormatsOwnPatternInTheGivenZone) {
    // The zone differs from the Berlin of the other checks, so a pattern step that ignored its
    // argument would not give back 9:30.
    const auto time = parseWithPattern("09:30", "HH:mm", QTimeZone("America/New_York"));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->toTimeZone(QTimeZone("America/New_York")).time(), QTime(9, 30));
    const auto evening = parseWithPattern("09:30 PM", "hh:mm a", berlin);
    ASSERT_TRUE(evening);
    EXPECT_EQ(evening->toTimeZone(berlin).time(), QTime(21, 30));
    EXPECT_FALSE(parseWithPattern("09:30 PM", "HH:mm", berlin));
    EXPECT_FALSE(parseWithPattern("09:30x", "HH:mm", berlin));
    EXPECT_FALSE(parseWithPattern("25:00", "HH:mm", berlin));
    // In the 24-hour clock, 09:30 is read by the pattern, not by the rules: its day is not today.
    const auto typed = parseTime(TimeFormat::hour24, "09:30", berlin, calendar);
    ASSERT_TRUE(typed);
    EXPECT_NE(typed->toTimeZone(berlin).date(), now.toTimeZone(berlin).date());
}

TEST_F(TimeFormatInput, FormatTimeCarriesAndFallsBackToNow) {
    EXPECT_EQ(timeOfDay(formatTime(now, "9", "30", "75", calendar)), "09:31:15");
    EXPECT_EQ(timeOfDay(formatTime(now, "23", "59", "60", calendar)), "00:00:00+1");
    // The fraction of a second of the start date is not kept.
    EXPECT_EQ(formatTime(now, "9", "30", "00", calendar).time().msec(), 0);
    // A minute text too long for 64 bits (the unit form passes it on as typed) gives the current moment.
    const QString tooLong(25, u'9');
    EXPECT_EQ(formatTime(now, "9", tooLong, "00", calendar), now);
    EXPECT_EQ(parseTime(TimeFormat::hour24, "9h" + tooLong + "m", berlin, calendar), now);
    Logger::waitForPendingWork();
    EXPECT_TRUE(
        Logger::logLines().join('\n').contains("input parameters are bad: hours:9, minutes" + tooLong + ", seconds00"));
    // Minutes that carry past any calendar also give now, never a wrapped time.
    EXPECT_EQ(formatTime(now, "9", "9000000000000000000", "00", calendar), now);
}
