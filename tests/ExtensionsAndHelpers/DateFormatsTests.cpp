/*
 * Covers dates as text in both directions, and the locale, zone, duration and weekday helpers
 * around them. Fixed patterns are written with POSIX names in the current or a given zone;
 * localized texts use a locale kept from its first use in the process, joined with the region of
 * the moment. Reading has two outcomes on failure: dateFromString returns the current time,
 * localizedDate an empty text. The clock is therefore frozen in the fixture, and environment and
 * zone are set within the tests. Tests that depend on the kept locale must set the environment
 * before anything asks for it.
 */
#include "DateTestSupport.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/GeneralHelpers.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace hv;
using hv::test::ScopedEnvironment;
using hv::test::ScopedTimeZone;

namespace {

QDateTime utc(const char *text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

// A time that no readable text below stands for, so a result equal to it shows that the text was
// refused.
const QDateTime fixedNow = utc("2030-01-02T03:04:05.678Z");

class DateFormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // dateFromString falls back to the clock. With a running clock the expected value would
        // already be past when it is compared.
        Clock::setSource([] { return fixedNow; });
    }
    void TearDown() override { Clock::reset(); }
};

TEST_F(DateFormatsTest, iso8601StringIsUtcWithMillisecondsWhateverTheZoneAndLocale) {
    const ScopedTimeZone zone("Etc/GMT-2");
    // Egyptian Arabic has its own digits and New York or Berlin their own offsets; a formatter
    // that went by the environment would not give these ASCII digits.
    const ScopedEnvironment locale("LC_ALL", "ar_EG.UTF-8");
    // Local time is read in the zone set two lines up, two hours ahead of UTC, so 14:07 stands for
    // 12:07 UTC.
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 9, 123), Qt::LocalTime);
    EXPECT_EQ(local.toUTC(), utc("2024-03-05T12:07:09.123Z"));
    EXPECT_EQ(iso8601String(local), "2024-03-05T12:07:09.123Z");
    EXPECT_EQ(iso8601String(utc("2024-12-31T23:59:59.001Z")), "2024-12-31T23:59:59.001Z");
}

TEST_F(DateFormatsTest, readsServiceDatesAndTurnsUnreadableOnesIntoNow) {
    const ScopedTimeZone zone("America/New_York");
    // The zone may be written as Z, +0000 or -05:00. A fraction may have one to nine digits, of
    // which those after the millisecond are cut off: .5 is 500 and .123456789 is 123 milliseconds.
    // Ten digits are refused, as are an empty fraction, a lower-case t, non-ASCII digits and text
    // after the end. Impossible dates such as 30 February do not carry over here, unlike in
    // Calendar.
    const struct {
        const char *text;
        QDateTime expected;
    } cases[] = {
        {"2024-03-05T12:07:09.123+0000", utc("2024-03-05T12:07:09.123Z")},
        {"2024-03-05T12:07:09+0000", utc("2024-03-05T12:07:09.000Z")},
        {"2024-03-05T12:07:09.123Z", utc("2024-03-05T12:07:09.123Z")},
        {"2024-03-05T12:07:09Z", utc("2024-03-05T12:07:09.000Z")},
        {"2024-03-05T14:07:09.5+0200", utc("2024-03-05T12:07:09.500Z")},
        {"2024-03-05T12:07:09.123456+0000", utc("2024-03-05T12:07:09.123Z")},
        {"2024-03-05T07:07:09-05:00", utc("2024-03-05T12:07:09.000Z")},
        {"2024-03-05T12:07:09.123456789+0000", utc("2024-03-05T12:07:09.123Z")},
        // Fractions this long crashed the date parser, also where digits outside the basic plane stand among
        // them.
        {"2024-03-01T09:00:00.0888888888888888888888888888888888888888+0100", fixedNow},
        {"2024-03-01T09:00:00.0888888888+0100", fixedNow},
        {"2024-03-01T09:00:00.888888888\U0001D7D6888888888\U0001D7D6888888888\U0001D7D6888888+0100", fixedNow},
        // Digits of other scripts, and other characters the service never writes.
        {"2024-03-05T12:07:09.\U0001D7D7+0000", fixedNow},
        {"\uFF12\uFF10\uFF12\uFF14-03-05T12:07:09+0000", fixedNow},
        {"2024-03-05T12:07:\u0660\u0669+0000", fixedNow},
        {"2024-03-05t12:07:09+0000", fixedNow},
        {"2024-03-05T12:07:09.+0000", fixedNow},
        {"2024-03-05T12:07:09+00:0", fixedNow},
        {"2024-03-05T12:07:09\u200E+0000", fixedNow},
        {"+2024-03-05T12:07:09Z", fixedNow},
        {"2024-03-05T12:07:09\t+0000", fixedNow},
        {"", fixedNow},
        {"yesterday", fixedNow},
        {"2024-03-05", fixedNow},
        {"2024-13-05T12:07:09+0000", fixedNow},
        {"2024-02-30T12:07:09+0000", fixedNow},
        {"2024-03-05T12:07:09+0000 and more", fixedNow},
        {"2024-03-05 12:07:09+0000", fixedNow},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dateFromString(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
    EXPECT_EQ(dateFromString("05.03.2024", dateFormatYearMonthDay), fixedNow);
    // A pattern without a zone is read in UTC, although the current zone is New York; only then
    // does the date mean midnight UTC. The same pattern refuses the order of day, month and year.
    EXPECT_EQ(dateFromString("2024-03-05", dateFormatYearMonthDay), utc("2024-03-05T00:00:00Z"));
}

TEST_F(DateFormatsTest, writtenDatesReadBack) {
    const QDateTime date = utc("2024-10-27T01:30:00.250Z");
    // Holds because the writing keeps the milliseconds and the reading accepts its exact form.
    EXPECT_EQ(dateFromString(iso8601String(date)), date);
}

TEST_F(DateFormatsTest, fixedPatternsUsePosixNamesInTheGivenOrCurrentZone) {
    const ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    const QDateTime date = utc("2024-03-05T13:07:09Z");
    {
        const ScopedTimeZone zone("Europe/Berlin");
        // The environment is German, yet the texts have PM, Tue and Mar: the fixed patterns do not
        // follow the user's language.
        EXPECT_EQ(string(date, dateFormatHourMinute12), "2:07 PM");
        EXPECT_EQ(string(date, dateFormatHourMinute24), "14:07");
        EXPECT_EQ(string(date, dateFormatWeekdayDayMonth), "Tue, 05 Mar");
        // 23:30 UTC is half past midnight in Berlin, so the year written is the next one.
        EXPECT_EQ(string(utc("2024-12-31T23:30:00Z"), dateFormatYear), "2025");
    }
    {
        const ScopedTimeZone zone("America/Los_Angeles");
        EXPECT_EQ(string(date, dateFormatHourMinute24), "05:07");
        EXPECT_EQ(string(date, "yyyy-MM-dd HH:mm:ss.SSS"), "2024-03-05 05:07:09.000");
        // A zone passed in replaces the current one: 13:07 UTC is 18:37 in Kolkata, while Los
        // Angeles has 05:07. A zone made from a plain offset, 7200 seconds, works as well.
        EXPECT_EQ(string(date, dateFormatHourMinute24, QTimeZone("Asia/Kolkata")), "18:37");
        EXPECT_EQ(string(date, dateFormatMonthNameYear, TimeZone::utc()), "March 2024");
        EXPECT_EQ(string(date, "HH:mm", QTimeZone(7200)), "15:07");
    }
}

TEST_F(DateFormatsTest, displayLocaleAppendsTheCurrentRegionToTheKeptLocale) {
    // The region of the second locale is put after the full name of the first, even if that
    // already has a region: fr_FR and CA give fr_FR_CA. An equal region is not merged, hence
    // en_US_US. Without a region in the second, the first stays as it is.
    EXPECT_STREQ(displayLocale(icu::Locale("fr_FR"), icu::Locale("en_CA")).getName(), "fr_FR_CA");
    EXPECT_STREQ(displayLocale(icu::Locale("de"), icu::Locale("de_AT")).getName(), "de_AT");
    EXPECT_STREQ(displayLocale(icu::Locale("en_US"), icu::Locale("en_US")).getName(), "en_US_US");
    EXPECT_STREQ(displayLocale(icu::Locale("fr_FR"), icu::Locale("fr")).getName(), "fr_FR");
}

TEST_F(DateFormatsTest, currentLocaleComesFromTheEnvironmentAndTheKeptOneStays) {
    // Taken before the environment changes, to compare with later. The current locale follows each
    // change, but appLocale must not.
    const icu::Locale kept = Locale::appLocale();
    {
        const ScopedEnvironment locale("LC_ALL", "de_AT.UTF-8@euro");
        // Encoding and modifier are cut off the name, so "de_AT.UTF-8@euro" leaves de_AT.
        EXPECT_STREQ(Locale::current().getName(), "de_AT");
        EXPECT_EQ(Locale::appLocale(), kept);
    }
    {
        // LC_ALL outranks LC_TIME and has to be out of the way before LC_TIME can count. The name
        // "C" is turned into ICU's en_US_POSIX.
        const ScopedEnvironment all("LC_ALL", nullptr);
        const ScopedEnvironment time("LC_TIME", "C.UTF-8");
        EXPECT_STREQ(Locale::current().getName(), "en_US_POSIX");
    }
    EXPECT_STREQ(Locale::posix().getName(), "en_US_POSIX");
}

// The kept locale is taken at its first use in the process: these tests set the environment first, and step
// aside when an earlier test of the same process has already fixed it (ctest runs each test on its own).
bool keptLocaleIs(const char *name) {
    return QByteArray(Locale::appLocale().getName()) == name;
}

// The formatters are kept between calls: each call still writes in its own zone, pattern (the 12- or 24-hour
// clock) and locale, in whatever order the calls come.
TEST_F(DateFormatsTest, eachCallWritesInItsOwnZonePatternAndLocale) {
    const QDateTime date = utc("2024-03-05T13:07:09Z");
    // Neighbouring calls differ in zone, pattern or both, so a formatter that kept the settings of
    // the call before would show a wrong hour or form. 13:07 UTC is 14:07 in Berlin, 18:37 in
    // Kolkata and 09:37 in St John's, which is three and a half hours behind.
    const struct {
        const char *zone;
        const QString &pattern;
        const char *expected;
    } calls[] = {
        {"Europe/Berlin", dateFormatHourMinute12, "2:07 PM"}, {"Europe/Berlin", dateFormatHourMinute24, "14:07"},
        {"Asia/Kolkata", dateFormatHourMinute24, "18:37"},    {"Asia/Kolkata", dateFormatHourMinute12, "6:37 PM"},
        {"Europe/Berlin", dateFormatHourMinute24, "14:07"},   {"America/St_Johns", dateFormatHourMinute12, "9:37 AM"},
        {"Europe/Berlin", dateFormatHourMinute12, "2:07 PM"},
    };
    // The second round meets formatters that have already been used with each zone and pattern.
    for (int round = 0; round < 2; ++round) {
        for (const auto &call : calls) {
            const ScopedTimeZone zone(call.zone);
            EXPECT_EQ(string(date, call.pattern), call.expected) << call.zone << " " << call.pattern.toStdString();
        }
    }
    // A zone given with the call is used for that call only.
    const ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(string(date, dateFormatHourMinute24, QTimeZone("Asia/Tokyo")), "22:07");
    EXPECT_EQ(string(date, dateFormatHourMinute24), "14:07");
    // The reading formatters are the writing ones: reading in UTC leaves the writing in the current zone alone.
    EXPECT_EQ(dateFromString("2024-03-05", dateFormatYearMonthDay), utc("2024-03-05T00:00:00Z"));
    // In Berlin this is 00:30 on 6 March. Had the reading before it left the formatter in UTC, the
    // text would say 5 March.
    EXPECT_EQ(string(utc("2024-03-05T23:30:00Z"), dateFormatYearMonthDay), "2024-03-06");
    EXPECT_EQ(dateFromString("2024-03-06", dateFormatYearMonthDay), utc("2024-03-06T00:00:00Z"));
    // The locale: the kept one with the region of each call.
    std::optional<ScopedEnvironment> locale;
    locale.emplace("LC_ALL", "en");
    // The check itself takes the kept locale if nothing has done so yet, so LC_ALL must be set
    // before it. When another locale was fixed earlier, the texts below cannot come out as
    // expected and the test is skipped.
    if (!keptLocaleIs("en")) {
        GTEST_SKIP() << "the kept locale was taken earlier in this process";
    }
    EXPECT_EQ(localizedString(date, dateFormatHourMinute12), "2:07 PM");
    locale.reset();
    locale.emplace("LC_ALL", "en_GB.UTF-8");
    // The kept locale is still en; only the region GB is new, and en_GB writes its period marks in
    // lower case. The switch back to US shows that this text is not remembered either.
    EXPECT_EQ(localizedString(date, dateFormatHourMinute12), "2:07 pm");
    locale.reset();
    locale.emplace("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(localizedString(date, dateFormatHourMinute12), "2:07 PM");
}

TEST_F(DateFormatsTest, localizedTextsUseTheKeptLocaleWhateverTheLanguageBecomes) {
    const ScopedTimeZone zone("Europe/Berlin");
    std::optional<ScopedEnvironment> locale;
    locale.emplace("LC_ALL", "de_DE.UTF-8");
    if (!keptLocaleIs("de_DE")) {
        GTEST_SKIP() << "the kept locale was taken earlier in this process";
    }
    // Late in the evening in UTC is already the next day in Berlin.
    const QDateTime date = utc("2024-03-05T23:30:00Z");
    // 23:30 UTC on Tuesday is 00:30 on Wednesday in Berlin. The UTC variant in the next line keeps
    // to Tuesday the 5th for the same instant.
    EXPECT_EQ(localizedString(date, dateFormatWeekdayDayMonth), "Mi., 06 März");
    EXPECT_EQ(localizedUTCString(date, dateFormatWeekdayDayMonth), "Di., 05 März");
    locale.reset();
    locale.emplace("LC_ALL", "fr_CH.UTF-8");
    EXPECT_STREQ(Locale::appLocale().getName(), "de_DE");
    // The environment is now Swiss French, but the month stays German: only the region can change,
    // not the language.
    EXPECT_EQ(localizedUTCString(date, dateFormatMonthNameYear), "März 2024");

    // One zone is 14 hours ahead of UTC, the other 11 behind. A date without a time must keep its
    // day in both; midnight UTC written in Pago Pago's zone would already be 4 March.
    for (const char *tz : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        const ScopedTimeZone other(tz);
        EXPECT_EQ(localizedDate("2024-03-05", dateFormatYearMonthDay, dateFormatWeekdayDayMonth), "Di., 05 März") << tz;
    }
    // Reading goes by the kept locale too.
    EXPECT_EQ(localizedDate("05 März 2024", "dd MMMM yyyy", dateFormatYearMonthDay), "2024-03-05");
    EXPECT_EQ(localizedDate("05 March 2024", "dd MMMM yyyy", dateFormatYearMonthDay), "");
    EXPECT_EQ(localizedDate("05.03.2024", dateFormatYearMonthDay, dateFormatWeekdayDayMonth), "");
    EXPECT_EQ(localizedDate("", dateFormatYearMonthDay, dateFormatWeekdayDayMonth), "");
    // A fraction of more digits than a date has, counted by code point, is not read.
    EXPECT_EQ(localizedDate(QString::fromUtf8("2024-03-01T09:00:00.888888888\U0001D7D6888888888\U0001D7D6888888888"
                                              "\U0001D7D6888888+0100"),
                            dateFormatISO8601Milliseconds, dateFormatYearMonthDay),
              "");
}

TEST_F(DateFormatsTest, localizedTextsTakeTheCurrentRegion) {
    std::optional<ScopedEnvironment> locale;
    locale.emplace("LC_ALL", "en");
    if (!keptLocaleIs("en")) {
        GTEST_SKIP() << "the kept locale was taken earlier in this process";
    }
    const QDateTime date = utc("2024-03-05T14:07:00Z");
    // At this point the region is also taken from "en", which has none, so the locale is plain en
    // with upper-case marks.
    EXPECT_EQ(localizedUTCString(date, dateFormatHourMinute12), "2:07 PM");
    locale.reset();
    locale.emplace("LC_ALL", "en_GB.UTF-8");
    // en with the region GB is en_GB, whose period marks are in lower case.
    EXPECT_EQ(localizedUTCString(date, dateFormatHourMinute12), "2:07 pm");
    // The fixed patterns stay with "en_US_POSIX".
    EXPECT_EQ(string(date, dateFormatHourMinute12, TimeZone::utc()), "2:07 PM");
}

// No amount that is not finite, whether written so ("inf", "nan") or reached by adding up.
TEST(DateFormats, iso8601DurationInSeconds) {
    // Each unit is read in turn and the seconds are added up: PT1H30M15S is 3600 + 1800 + 15. A
    // part without a readable number counts as 0 and the rest still counts, so PTxH5M is 300.
    // 1e306 hours are finite, but times 3600 they exceed the range of a double, and the result is
    // 0 instead of infinity.
    const struct {
        const char *text;
        double seconds;
    } cases[] = {
        {"PT1H30M15S", 5415}, {"PT10H", 36000},  {"PT45M", 2700}, {"PT30S", 30},   {"PT2H5S", 7205}, {"PT1.5H", 5400},
        {"PT45.5S", 45.5},    {"PT", 0},         {"PTxM", 0},     {"", 0},         {"P", 0},         {"PTxH5M", 300},
        {"PTinfH", 0},        {"PTnanH5M", 300}, {"PT-infS", 0},  {"PT1e306H", 0},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(iso8601DurationInSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
    }
}

TEST(GeneralHelpers, takeNumberReadsTheNumberBeforeTheSeparator) {
    // The cases fit a split at the separator that skips empty parts: the first part is the number
    // and the second the rest. "HH2H3H4" thus gives 2 and "3", and the 4 is lost. A first part
    // that is no finite number gives 0; if it is the sole part it is handed back as the rest, as
    // with "45M" and "1,000H", otherwise it is dropped, as with "x H5M". Leading spaces and
    // thousands separators make a number unreadable.
    const struct {
        const char *text;
        char separator;
        double number;
        const char *rest;
    } cases[] = {
        {"1H30M15S", 'H', 1, "30M15S"}, {"30M15S", 'M', 30, "15S"}, {"15S", 'S', 15, ""},    {"2H", 'H', 2, ""},
        {"abc", 'H', 0, "abc"},         {"", 'H', 0, ""},           {"HHH", 'H', 0, ""},     {"45M", 'H', 0, "45M"},
        {"1.5H", 'H', 1.5, ""},         {"HH2H3H4", 'H', 2, "3"},   {"x H5M", 'H', 0, "5M"}, {" 7", 'H', 0, " 7"},
        {"1,000H", 'H', 0, "1,000"},    {"infH5M", 'H', 0, "5M"},   {"nan", 'H', 0, "nan"},  {"-INFH", 'H', 0, "-INF"},
    };
    for (const auto &c : cases) {
        const auto [number, rest] = takeNumber(QString::fromLatin1(c.text), QChar(c.separator));
        EXPECT_DOUBLE_EQ(number, c.number) << c.text;
        EXPECT_EQ(rest, QString::fromLatin1(c.rest)) << c.text;
    }
}

TEST(GeneralHelpers, randomStringDrawsFromLettersAndDigits) {
    EXPECT_EQ(randomString(0), "");
    const QRegularExpression alphabet("^[a-zA-Z0-9]*$");
    QSet<QChar> seen;
    for (int i = 0; i < 200; ++i) {
        const QString text = randomString(8);
        // The checks in the loop end the test at the first bad text, before its characters could
        // enter the set.
        ASSERT_EQ(text.size(), 8);
        ASSERT_TRUE(alphabet.match(text).hasMatch()) << text.toStdString();
        for (const QChar c : text) {
            seen.insert(c);
        }
    }
    // 1600 draws leave out any one of the 62 characters with a chance of about 1e-11.
    EXPECT_EQ(seen.size(), 62);
}

TEST(TimeZoneHelpers, utcAndOffsets) {
    EXPECT_EQ(TimeZone::utc().id(), "UTC");
    EXPECT_EQ(TimeZone::utc().offsetFromUtc(utc("2024-07-01T00:00:00Z")), 0);
    const QTimeZone berlin("Europe/Berlin"), paris("Europe/Paris"), london("Europe/London");
    const QDateTime january = utc("2024-01-15T12:00:00Z"), july = utc("2024-07-15T12:00:00Z");
    // The third instant lies half an hour after the change to summer time, which all three cities
    // make at 01:00 UTC. Berlin and London stay an hour apart across it.
    for (const QDateTime &at : {january, july, utc("2024-03-31T01:30:00Z")}) {
        EXPECT_TRUE(hasSameOffset(berlin, paris, at));
        EXPECT_FALSE(hasSameOffset(berlin, london, at));
    }
    // London equals UTC in winter but is an hour ahead in July, so the answer depends on the date
    // given and not on the zones alone.
    EXPECT_TRUE(hasSameOffset(london, TimeZone::utc(), january));
    EXPECT_FALSE(hasSameOffset(london, TimeZone::utc(), july));
}

TEST(TimeZoneHelpers, currentFollowsTZ) {
    {
        // The inner scope ends before the second zone is set, so the two settings do not overlap,
        // and the second result shows that the first was not kept.
        const ScopedTimeZone zone("Asia/Tokyo");
        EXPECT_EQ(TimeZone::current().id(), "Asia/Tokyo");
    }
    const ScopedTimeZone zone("America/Sao_Paulo");
    EXPECT_EQ(TimeZone::current().id(), "America/Sao_Paulo");
}

TEST(DayOfTheWeekTests, rawValuesAndWeekdayNumbers) {
    // The numbers count from Sunday as 1, the numbering that calendar weekdays use, while the list
    // of cases starts with Monday. The position in the list is therefore not the weekday number.
    const struct {
        DayOfTheWeek day;
        const char *raw;
        int number;
    } cases[] = {
        {DayOfTheWeek::monday, "MONDAY", 2},       {DayOfTheWeek::tuesday, "TUESDAY", 3},
        {DayOfTheWeek::wednesday, "WEDNESDAY", 4}, {DayOfTheWeek::thursday, "THURSDAY", 5},
        {DayOfTheWeek::friday, "FRIDAY", 6},       {DayOfTheWeek::saturday, "SATURDAY", 7},
        {DayOfTheWeek::sunday, "SUNDAY", 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rawValue(c.day), c.raw);
        EXPECT_EQ(fromRaw<DayOfTheWeek>(QString::fromLatin1(c.raw)), c.day);
        EXPECT_EQ(weekdayNumber(c.day), c.number);
    }
    EXPECT_EQ(allCases<DayOfTheWeek>().front(), DayOfTheWeek::monday);
    for (const char *unknown : {"monday", "Mon", ""}) {
        // Unknown text, including other spellings of a known day, becomes sunday here, while
        // enumFromRaw in the next line returns nothing. A caller that must tell an unknown day
        // from a real Sunday needs the latter.
        EXPECT_EQ(fromRaw<DayOfTheWeek>(QString::fromLatin1(unknown)), DayOfTheWeek::sunday);
        EXPECT_FALSE(enumFromRaw<DayOfTheWeek>(QString::fromLatin1(unknown)));
    }
}

} // namespace
