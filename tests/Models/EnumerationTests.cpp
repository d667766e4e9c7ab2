/*
 * Checks the enumerations behind the settings: how their raw texts are decoded, and which date and
 * time patterns they stand for. Two ways of reading are kept apart throughout. The plain lookup
 * enumFromRaw gives nullopt for unknown text, while JsonReader's enumValue puts a fallback case in
 * its place and fails only when the JSON value is not a string.
 */
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "Models/DateFormat.h"
#include "Models/DurationFormat.h"
#include "Models/NumberFormat.h"
#include "Models/RoundFormat.h"
#include "Models/Screenshot.h"
#include "Models/TimeEntryType.h"
#include "Models/TimeFormat.h"
#include "Models/TimeTrackingMode.h"
#include "Models/TimeViewMode.h"
#include "RecordTestSupport.h"

using namespace hv;

namespace {
// Decodes {"value": <json>} as the enumeration, the way the records read their settings.
template <typename E> E decoded(const char *json) {
    // The argument is a piece of JSON, so a text has to bring its own quotes; without them it is
    // read as a number or null, which the failure checks below rely on.
    return JsonReader(test::jsonObject((QByteArray(R"({"value": )") + json + "}").constData())).enumValue<E>("value");
}

// The known text must give its case and the unknown one the fallback. A number or null must fail,
// because the fallback is for unfamiliar text, not for a value of the wrong type.
template <typename E> void expectDecoding(const char *known, E knownCase, const char *unknown, E fallback) {
    EXPECT_EQ(decoded<E>(known), knownCase) << known;
    EXPECT_EQ(decoded<E>(unknown), fallback) << unknown;
    // Strips the JSON quotes to get the raw text, then confirms that it matches no case, so the
    // fallback seen above did not come from a real match.
    EXPECT_EQ(enumFromRaw<E>(QString::fromUtf8(unknown).remove('"')), std::nullopt) << unknown;
    EXPECT_EQ(decoded<E>(R"("")"), fallback);
    EXPECT_DECODING_FAILS(decoded<E>("1"));
    EXPECT_DECODING_FAILS(decoded<E>("null"));
}
} // namespace

TEST(Enumerations, DecodeKnownTextsAndFallBackForOthers) {
    expectDecoding(R"("TIME_OFF")", TimeEntryType::timeOffEntry, R"("OVERTIME")", TimeEntryType::regularEntry);
    // Both sides use the same text on purpose: lower-case "regular" is no raw value, so it reaches
    // regularEntry only through the fallback.
    expectDecoding(R"("regular")", TimeEntryType::regularEntry, R"("regular")", TimeEntryType::regularEntry);
    expectDecoding(R"("DD.MM.YYYY")", DateFormat::dd_mm_yyyy_period, R"("MM/DD/YY")", DateFormat::mm_dd_yyyy_slash);
    expectDecoding(R"("HOUR12")", TimeFormat::hour12, R"("24H")", TimeFormat::hour24);
    expectDecoding(R"("SPACE_COMMA")", NumberFormat::spaceComma, R"("DOT")", NumberFormat::commaPeriod);
    // The unknown text differs from a real raw value's style only in its lower-case start, which
    // is enough to miss it.
    expectDecoding(R"("Round down to")", RoundFormat::roundDownTo, R"("round to nearest")",
                   RoundFormat::roundToNearest);
    expectDecoding(R"("DECIMAL")", DurationFormat::decimal, R"("full")", DurationFormat::full);
    expectDecoding(R"("STOPWATCH_ONLY")", TimeTrackingMode::stopwatchOnly, R"("MANUAL")",
                   TimeTrackingMode::defaultMode);
    expectDecoding(R"("AGGREGATED_TIME_VIEW")", TimeViewMode::aggregatedTimeView, R"("GROUPED")",
                   TimeViewMode::timeSensitiveView);
}

TEST(Enumerations, RawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(enumFromRaw<TimeEntryType>(QStringLiteral("regular")), std::nullopt);
    EXPECT_EQ(enumFromRaw<DurationFormat>(QStringLiteral("full")), std::nullopt);
    EXPECT_EQ(enumFromRaw<RoundFormat>(QStringLiteral("Round up to")), RoundFormat::roundUpTo);
    EXPECT_EQ(rawValue(Screenshot::Kind::thumbnail), "THUMBNAIL");
    EXPECT_EQ(enumFromRaw<Screenshot::Kind>(QStringLiteral("thumbnail")), std::nullopt);
    EXPECT_EQ(enumFromRaw<Screenshot::Kind>(QStringLiteral("HIGH_RESOLUTION")), Screenshot::Kind::highResolution);
}

TEST(DateFormat, PatternsUseDayAndCalendarYearLetters) {
    EXPECT_EQ(allCases<DateFormat>().size(), 16u);
    EXPECT_EQ(dateFormat(DateFormat::mm_dd_yyyy_slash), "MM/dd/yyyy");
    EXPECT_EQ(dateFormat(DateFormat::yyyy_dd_mm_hyphen), "yyyy-dd-MM");
    EXPECT_EQ(dateFormat(DateFormat::dd_mm_yyyy_space), "dd MM yyyy");
    // In Unicode date patterns D is the day of the year and Y the year of the week, so either
    // letter would print wrong dates. The raw texts, such as "DD.MM.YYYY", do contain them and
    // cannot be used as patterns directly.
    for (const DateFormat format : allCases<DateFormat>()) {
        const QString pattern = dateFormat(format);
        EXPECT_FALSE(pattern.contains('D') || pattern.contains('Y')) << pattern.toStdString();
    }
}

TEST(TimeFormat, FieldPatterns) {
    EXPECT_EQ(dateFormat(TimeFormat::hour12), "hh:mm a");
    EXPECT_EQ(dateFormat(TimeFormat::hour24), "HH:mm");
}

// The display form drops the leading zero of a 12-hour time, giving 1:30 PM, while the field
// pattern keeps it, giving 01:30 PM. Just after midnight and at noon the hour must read 12, not 0.
TEST(TimeFormat, ShowsTimesOfDayInTheGivenZone) {
    const QTimeZone utc = QTimeZone::utc();
    const struct {
        const char *utcTime;
        const char *hour24;
        const char *hour12;
        const char *field12;
    } cases[] = {
        {"2024-07-04T00:15:00Z", "00:15", "12:15 AM", "12:15 AM"},
        {"2024-07-04T12:00:00Z", "12:00", "12:00 PM", "12:00 PM"},
        {"2024-07-04T13:30:00Z", "13:30", "1:30 PM", "01:30 PM"},
    };
    for (const auto &c : cases) {
        const QDateTime date = QDateTime::fromString(c.utcTime, Qt::ISODate);
        EXPECT_EQ(string(TimeFormat::hour24, date, utc), c.hour24);
        EXPECT_EQ(string(TimeFormat::hour12, date, utc), c.hour12);
        EXPECT_EQ(string(date, dateFormat(TimeFormat::hour12), utc), c.field12);
    }
    const QDateTime noon = QDateTime::fromString("2024-07-04T12:00:00Z", Qt::ISODate);
    // New York is on summer time in July, four hours behind UTC, so noon becomes 08:00; a fixed
    // winter offset would give 07:00.
    EXPECT_EQ(string(TimeFormat::hour24, noon, QTimeZone("America/New_York")), "08:00");
    EXPECT_EQ(string(TimeFormat::hour24, noon, QTimeZone("Asia/Tokyo")), "21:00");
}

TEST(DateFormat, FormatsTheCalendarYearOnEveryDay) {
    const auto shown = [](DateFormat format, const char *utcDate) {
        return string(QDateTime::fromString(utcDate, Qt::ISODate), dateFormat(format), QTimeZone::utc());
    };
    // By ISO weeks, 30 December 2024 belongs to the first week of 2025 and 2 January 2021 to the
    // last week of 2020, so a week-based year would be wrong in both.
    EXPECT_EQ(shown(DateFormat::mm_dd_yyyy_slash, "2024-12-30T10:00:00Z"), "12/30/2024");
    EXPECT_EQ(shown(DateFormat::mm_dd_yyyy_slash, "2021-01-02T10:00:00Z"), "01/02/2021");
    // Day comes before month here: 4 July is shown as 04-07 after the year.
    EXPECT_EQ(shown(DateFormat::yyyy_dd_mm_hyphen, "2024-07-04T10:00:00Z"), "2024-04-07");
    EXPECT_EQ(shown(DateFormat::dd_mm_yyyy_period, "2024-07-04T10:00:00Z"), "04.07.2024");
}
