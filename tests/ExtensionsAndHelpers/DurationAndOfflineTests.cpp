#include "DateTestSupport.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DurationText.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "ExtensionsAndHelpers/URLString.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hv;
using hv::test::ScopedEnvironment;
using hv::test::ScopedTimeZone;

namespace {

TEST(DurationText, writesEveryPartWithoutCarrying) {
    const struct {
        double hours;
        const char *text;
    } cases[] = {
        {1.5, "PT1H30M0.0S"},  {0.25, "PT0H15M0.0S"}, {0.01, "PT0H0M36.0S"},      {0.999, "PT0H59M56.0S"},
        {0, "PT0H0M0.0S"},     {2, "PT2H0M0.0S"},     {26.5, "PT26H30M0.0S"},     {1.2, "PT1H11M60.0S"},
        {1.15, "PT1H8M60.0S"}, {100, "PT100H0M0.0S"}, {1.0 / 7200, "PT0H0M1.0S"}, {1.0 / 14400, "PT0H0M0.0S"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(durationString(c.hours), c.text) << c.hours;
    }
    for (const double odd : {std::numeric_limits<double>::infinity(), std::nan(""), 1e30}) {
        EXPECT_EQ(durationString(odd), "PT0H0M0.0S") << odd;
    }
}

TEST(DurationText, readsHoursBack) {
    const struct {
        const char *text;
        double hours;
    } cases[] = {
        {"PT1H30M", 1.5},
        {"PT30M", 0.5},
        {"PT2H", 2},
        {"PT0S", 0},
        {"PT1H11M60.0S", 1.2},
        {"PT1.5H", 1.5},
        {"PT", 0},
        {"", 0},
        {"P", 0},
        {"PT45M15S", 0.75416666666666667},
        {"P1DT2H", 0},
        {"PTxH5M", 5.0 / 60},
        // A stored row or an answer of the service with a word for a number, or numbers past any double.
        {"PTinfH", 0},
        {"PTnanH30M", 0.5},
        {"PT1.7976931348623157e308H1.7976931348623157e308M", 0},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(hours(QString::fromLatin1(c.text)), c.hours, 1e-12) << c.text;
    }
    for (const double written : {1.2, 1.15, 0.999, 7.3333, 26.5, 0.01}) {
        EXPECT_NEAR(hours(durationString(written)), written, 1.0 / 3600) << written;
    }
}

TEST(OfflineIdTests, timeOfDayThenFiveRandomCharacters) {
    const ScopedTimeZone zone("Europe/Berlin");
    const ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
    Clock::setSource([] { return QDateTime(QDate(2024, 7, 1), QTime(9, 5, 7, 900), QTimeZone("Europe/Berlin")); });
    const QString first = generateOfflineId();
    const QString second = generateOfflineId();
    Clock::reset();
    EXPECT_TRUE(first.startsWith("09:05:07_")) << first.toStdString();
    EXPECT_EQ(first.size(), 14);
    EXPECT_TRUE(QRegularExpression("^09:05:07_[a-zA-Z0-9]{5}$").match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.contains(u':'));
}

TEST(OfflineIdTests, usesTheTwentyFourHourClockOfTheCurrentZone) {
    const ScopedTimeZone zone("America/Los_Angeles");
    Clock::setSource([] { return QDateTime(QDate(2024, 7, 1), QTime(23, 59, 59), Qt::UTC); });
    const QString id = generateOfflineId();
    Clock::reset();
    EXPECT_TRUE(id.startsWith("16:59:59_")) << id.toStdString();
}

TEST(OfflineStatusTests, exactRawValuesOnly) {
    const struct {
        OfflineStatus status;
        const char *raw;
    } cases[] = {
        {OfflineStatus::create, "CREATE"}, {OfflineStatus::update, "UPDATE"}, {OfflineStatus::delete_, "DELETE"}};
    for (const auto &c : cases) {
        EXPECT_EQ(rawValue(c.status), c.raw);
        EXPECT_EQ(enumFromRaw<OfflineStatus>(QString::fromLatin1(c.raw)), c.status);
    }
    for (const char *other : {"create", "Update", "", "DELETED", " CREATE"}) {
        EXPECT_FALSE(enumFromRaw<OfflineStatus>(QString::fromLatin1(other))) << other;
    }
}

TEST(URLStringTests, pathsAndHttpsAddresses) {
    const struct {
        const char *text;
        std::optional<URLString> expected;
    } cases[] = {
        {"/captcha/", URLString::relative("/captcha")},
        {"/captcha", URLString::relative("/captcha")},
        {"/", URLString::relative("")},
        {"//cdn.example.com/x", URLString::relative("//cdn.example.com/x")},
        {"https://example.com/page/", URLString::absolute("https://example.com/page")},
        {"https://example.com//", URLString::absolute("https://example.com/")},
        {"https://", URLString::absolute("https:/")},
        {"http://example.com", std::nullopt},
        {"HTTPS://example.com", std::nullopt},
        {"example.com/page", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(URLString::fromString(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

std::string decodingDetail(const QJsonValue &value) {
    try {
        URLString::fromJson(value);
    } catch (const HourvaneError &error) {
        EXPECT_EQ(error.kind(), HourvaneError::decoding(QString()).kind());
        return error.detail().toStdString();
    }
    return "decoded";
}

TEST(URLStringTests, jsonRoundTripAndErrors) {
    const URLString address = URLString::fromJson(QJsonValue("https://example.com//"));
    EXPECT_EQ(address, URLString::absolute("https://example.com/"));
    // Written and read again, the address loses its second trailing slash as well.
    EXPECT_EQ(URLString::fromJson(address.toJson()), URLString::absolute("https://example.com"));
    EXPECT_EQ(URLString::fromJson(QJsonValue("/path")).toJson(), QJsonValue("/path"));

    EXPECT_EQ(decodingDetail(QJsonValue("http://example.com")), "Can't parse URLString");
    EXPECT_EQ(decodingDetail(QJsonValue("")), "Can't parse URLString");
    EXPECT_NE(decodingDetail(QJsonValue(3)), "Can't parse URLString");
    EXPECT_NE(decodingDetail(QJsonValue(3)), "decoded");
    EXPECT_NE(decodingDetail(QJsonValue()), "decoded");
}

} // namespace
