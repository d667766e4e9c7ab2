/*
 * Checks the texts that durations in seconds are turned into, for the general formats, the status
 * item formats and the separators of each number format. Each shape treats fractions in its own
 * way, so one duration can look different from shape to shape.
 */
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "Models/DurationFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using hv::DurationFormat;
using hv::NumberFormat;

namespace {
// The guard needs a name so that it lives until the text is made; an unnamed temporary would be
// destroyed at the end of its own statement. Setting LC_ALL to C keeps the machine's locale out of
// the results.
std::string shown(DurationFormat format, double seconds, NumberFormat numberFormat = NumberFormat::commaPeriod) {
    const hv::test::ScopedEnvironment locale("LC_ALL", "C");
    return hv::format(format, seconds, numberFormat).toStdString();
}
} // namespace

TEST(DurationFormat, Shapes) {
    // Full cuts to whole seconds, so 12.9 shows 12. Compact rounds up to the next minute: 61
    // seconds give 0:02, and 3599999 reaches 1,000:00. Decimal rounds to two places, with 450 /
    // 3600 = 0.125 shown as 0.12. The minus sign stays on -0.4 even though its digits are all
    // zero, but -0.0 has none.
    const struct {
        double seconds;
        const char *full;
        const char *compact;
        const char *decimal;
    } cases[] = {
        {0, "00:00:00", "0:00", "0.00"},
        {-0.0, "00:00:00", "0:00", "0.00"},
        {59, "00:00:59", "0:01", "0.02"},
        {60, "00:01:00", "0:01", "0.02"},
        {61, "00:01:01", "0:02", "0.02"},
        {3725, "01:02:05", "1:03", "1.03"},
        {5400, "01:30:00", "1:30", "1.50"},
        {-5400, "-01:30:00", "-1:30", "-1.50"},
        {450, "00:07:30", "0:08", "0.12"},
        {-0.4, "-00:00:00", "-0:00", "-0.00"},
        {12.9, "00:00:12", "0:01", "0.00"},
        {36000, "10:00:00", "10:00", "10.00"},
        {3599999, "999:59:59", "1,000:00", "1,000.00"},
        {3600000, "1,000:00:00", "1,000:00", "1,000.00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shown(DurationFormat::full, c.seconds), c.full) << c.seconds;
        EXPECT_EQ(shown(DurationFormat::compact, c.seconds), c.compact) << c.seconds;
        EXPECT_EQ(shown(DurationFormat::decimal, c.seconds), c.decimal) << c.seconds;
    }
}

TEST(DurationFormat, ThousandsOfHoursUseTheNumberFormat) {
    // 3600000 seconds are exactly 1000 hours, the smallest amount that needs a thousands
    // separator. The decimal shape also takes its decimal mark from the number format.
    EXPECT_EQ(shown(DurationFormat::full, 3600000, NumberFormat::periodComma), "1.000:00:00");
    EXPECT_EQ(shown(DurationFormat::decimal, 3600000, NumberFormat::periodComma), "1.000,00");
    EXPECT_EQ(shown(DurationFormat::full, 3600000, NumberFormat::quotationMarkPeriod), "1'000:00:00");
    EXPECT_EQ(shown(DurationFormat::decimal, 3600000, NumberFormat::quotationMarkPeriod), "1'000.00");
    EXPECT_EQ(shown(DurationFormat::full, 3600000, NumberFormat::spaceComma), "1 000:00:00");
    EXPECT_EQ(shown(DurationFormat::decimal, 3600000, NumberFormat::spaceComma), "1 000,00");
}

TEST(DurationFormat, NonFiniteValuesStillGiveText) {
    // Casting NaN, infinity or 1e300 to an integer is undefined in C++, so such input has to be
    // dealt with before any cast. Only NaN has a fixed text here; the others must merely give some
    // text.
    EXPECT_EQ(shown(DurationFormat::full, std::numeric_limits<double>::quiet_NaN()), "00:00:00");
    EXPECT_FALSE(shown(DurationFormat::full, std::numeric_limits<double>::infinity()).empty());
    EXPECT_FALSE(shown(DurationFormat::compact, -1e300).empty());
}

TEST(DurationStatusFormat, StatusItemTexts) {
    using S = hv::DurationStatusFormat;
    const auto status = [](S format, double seconds) {
        return hv::format(format, seconds, NumberFormat::commaPeriod).toStdString();
    };
    EXPECT_EQ(status(S::noHour, 0), "00:00");
    EXPECT_EQ(status(S::noHour, 3725), "02:05"); // the hours are dropped, not carried into the minutes
    EXPECT_EQ(status(S::noHour, -65.5), "-01:05");
    EXPECT_EQ(status(S::full, 3725), "01:02:05");
    EXPECT_EQ(status(S::compact, 3725), "1:03");
    EXPECT_EQ(status(S::full, 3600000), "1,000:00:00");
    // The raw numbers are not consecutive: 2 belongs to no case and 3 is compact.
    EXPECT_EQ(hv::enumFromRaw<S>(2), std::nullopt);
    EXPECT_EQ(hv::enumFromRaw<S>(3), S::compact);
}

TEST(DurationFormat, MaximumIs999Hours) {
    // The limit is 3596400 seconds. The formatter does not enforce it, as the 1000-hour cases
    // above show.
    EXPECT_EQ(hv::maximumDuration, 999 * 3600);
}
