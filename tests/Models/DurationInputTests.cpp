/*
 * Checks how typed durations are read into seconds, with nullopt for text that is no duration.
 */
#include "Models/DurationInput.h"

#include <gtest/gtest.h>

#include <optional>

using hv::parseDuration;

// A bare number means minutes, so 130 is 7800 seconds, while a decimal mark or an "h" makes it
// hours. Parts above 59 carry over: 1:90 is 3600 + 5400 = 9000.
TEST(DurationInput, TypedTexts) {
    // Twenty nines are more than 64 bits can hold. Typed alone they read as 0, but as an hours
    // part they give nullopt.
    const QString twentyNines(20, u'9');
    const struct {
        QString text;
        std::optional<double> seconds;
    } cases[] = {
        // minutes
        {"90", 5400},
        {"90m", 5400},
        {"90M", 5400},
        {" \t90\u00A0", 5400},
        {"130", 7800},
        {"0", 0},
        {twentyNines, 0},
        // decimal hours
        {"1.5", 5400},
        {"1,5h", 5400},
        {"1.50h", 5400},
        {"1.5hh", 5400},
        {"2h", 7200},
        {"2H", 7200},
        {".5", 1800},
        {",5", 1800},
        {"1..5", 0},
        {"1.555", std::nullopt},
        {"5.", std::nullopt},
        // hours and minutes
        {"1:30", 5400},
        {"1h30m", 5400},
        {"1H30M", 5400},
        {"1 30", 5400},
        {":30", 1800},
        {"1:90", 9000},
        {"00:00", 0},
        // hours, minutes and seconds
        {"1:30:15", 5415},
        {"1:30:99", 5499},
        // none
        {"1:30:15:10", std::nullopt},
        {"1h30", std::nullopt},
        {"1h 30m", std::nullopt},
        {"1  30", std::nullopt},
        {"1:", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12:30 pm", std::nullopt},
        {"90\n", std::nullopt},
        {twentyNines + ":00:00", std::nullopt},
        // A total past what 64 bits hold is refused rather than wrapped.
        {"9999999999999999:00", std::nullopt},
        {"9999999999999999:00:00", std::nullopt},
        {"999999999999999:00", 999999999999999.0 * 3600},
    };
    for (const auto &c : cases) {
        // The quotes make spaces and tabs visible in the message. In the last rows,
        // 999999999999999 hours are about 3.6e18 seconds and fit a signed 64-bit integer, whereas
        // ten times as many do not.
        EXPECT_EQ(parseDuration(c.text), c.seconds) << '"' << c.text.toStdString() << '"';
    }
}
