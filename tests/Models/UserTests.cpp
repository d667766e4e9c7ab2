/*
 * Checks how a user and its settings are decoded from JSON, and how the start of the day is read
 * from its text. Small builders make a minimal object that decodes, and the tests add, change or
 * remove parts of it. Absent or null settings take defaults, while values of the wrong kind must
 * fail. The default time zone is the system's, so the tests that check it fix the system zone
 * first.
 */
#include "Models/User.h"

#include "ExtensionsAndHelpers/DateTestSupport.h"

#include "AccountFixtures.h"

using namespace hv;
using namespace hv::test::account;

namespace {
// The service's answer to the user request.
const char *serviceUser = R"({
    "id": "u1", "name": "Ana Ros", "email": "ana@example.com", "profilePicture": "https://img/ana.png",
    "activeWorkspace": "w1", "defaultWorkspace": "w2", "status": "ACTIVE", "memberships": [],
    "settings": {"weekStart": "MONDAY", "timeZone": "Europe/Madrid", "timeFormat": "HOUR12",
                 "dateFormat": "YYYY-MM-DD", "groupSimilarEntriesDisabled": false, "myStartOfDay": "08:30",
                 "summaryReportSettings": {"group": "PROJECT"}, "multiFactorEnabled": true,
                 "workCapacity": 3600, "sendNewsletter": true, "lang": "ES"}
})";

// Enough for User::fromJson to succeed, with status and settings left out. A test that changes one
// key therefore fails because of that key alone.
QJsonObject minimal() {
    return object(R"({"id": "u1", "name": "Ana", "email": "ana@example.com", "profilePicture": ""})");
}
User decode(const QJsonObject &json) {
    return User::fromJson(json);
}
QJsonObject withSettings(const QJsonValue &settings) {
    QJsonObject json = minimal();
    json["settings"] = settings;
    return json;
}
} // namespace

TEST(User, DecodesTheServiceAnswer) {
    const User user = decode(object(serviceUser));
    EXPECT_EQ(user.id, "u1");
    EXPECT_EQ(user.name, "Ana Ros");
    EXPECT_EQ(user.profilePicture, "https://img/ana.png");
    EXPECT_EQ(user.status, User::Status::active);
    // The answer has "w2" as defaultWorkspace, multiFactorEnabled true and a workCapacity of 3600,
    // yet the decoded user shows no default workspace, false and 25200: these three are not taken
    // from the answer.
    EXPECT_EQ(user.defaultWorkspace, std::nullopt);
    EXPECT_EQ(user.settings.weekStart, DayOfTheWeek::monday);
    EXPECT_EQ(user.settings.timeZone, "Europe/Madrid");
    EXPECT_EQ(user.settings.timeFormat, TimeFormat::hour12);
    EXPECT_EQ(user.settings.dateFormat, DateFormat::yyyy_mm_dd_hyphen);
    EXPECT_FALSE(user.settings.groupSimilarEntriesDisabled);
    EXPECT_TRUE(user.settings.sendNewsletter);
    EXPECT_FALSE(user.settings.multifactorEnabled);
    EXPECT_EQ(user.settings.workCapacity, 25200);
    EXPECT_EQ(user.startOfDayHour(), 8);
    EXPECT_EQ(user.startOfDayMinute(), 30);
}

TEST(User, MissingStatusAndSettings) {
    hv::test::ScopedTimeZone tz("Asia/Kolkata");
    // Settings absent or null, each with the status absent or null, make four inputs that must
    // decode alike.
    for (const QJsonObject &json : {minimal(), withSettings(QJsonValue::Null)}) {
        QJsonObject withNullStatus = json;
        withNullStatus["status"] = QJsonValue::Null;
        for (const User &user : {decode(json), decode(withNullStatus)}) {
            EXPECT_EQ(user.status, std::nullopt);
            EXPECT_EQ(user.profilePicture, "");
            EXPECT_EQ(user.settings.timeZone, "Asia/Kolkata");
            EXPECT_EQ(user.settings.workCapacity, 25200);
            EXPECT_TRUE(user.settings.groupSimilarEntriesDisabled);
        }
    }
    QJsonObject pending = minimal();
    pending["status"] = "PENDING_EMAIL_VERIFICATION";
    EXPECT_EQ(decode(pending).status, User::Status::pendingEmailVerification);
}

TEST(User, DecodingFailures) {
    // An unrecognised status text fails, even one that differs only in case such as "active"; the
    // enum texts inside the settings fall back to a default instead.
    const std::pair<const char *, QJsonValue> cases[] = {
        {"status", "active"},
        {"status", "SUSPENDED"},
        {"status", 1},
        {"name", QJsonValue::Null},
        {"email", 3},
        {"settings", "none"},
        {"profilePicture", QJsonValue::Null},
    };
    for (const auto &[key, value] : cases) {
        QJsonObject json = minimal();
        json[key] = value;
        decodingFailure([&] { decode(json); });
    }
    QJsonObject noId = minimal();
    noId.remove("id");
    decodingFailure([&] { decode(noId); });
}

TEST(UserSettings, EmptyObjectIsTheDefaults) {
    hv::test::ScopedTimeZone tz("America/Bogota");
    const UserSettings s = UserSettings::fromJson(QJsonObject());
    EXPECT_FALSE(s.dashboardPinToTop);
    EXPECT_EQ(s.dashboardSelection, "ME");
    EXPECT_EQ(s.dashboardViewType, "BILLABILITY");
    EXPECT_EQ(s.dateFormat, DateFormat::mm_dd_yyyy_slash);
    EXPECT_TRUE(s.groupSimilarEntriesDisabled);
    EXPECT_EQ(s.myStartOfDay, "09:00");
    EXPECT_EQ(s.summaryReportSettingGroup, "User");
    EXPECT_EQ(s.summaryReportSettingsSubgroup, "Project");
    EXPECT_EQ(s.timeFormat, TimeFormat::hour24);
    EXPECT_EQ(s.timeZone, "America/Bogota");
    EXPECT_EQ(s.weekStart, DayOfTheWeek::sunday);
    EXPECT_EQ(s.workCapacity, 25200);
}

TEST(UserSettings, UnknownTextsFallBackWrongKindsFail) {
    // An unknown date format or week day, here "monday" in lower case, takes the default, and so
    // does null. Free text is kept as it is: the empty start of day does not become "09:00", and "
    // TEAM " keeps its spaces.
    const UserSettings s = UserSettings::fromJson(object(R"({"dateFormat": "DD MM YY", "weekStart": "monday",
        "groupSimilarEntriesDisabled": null, "myStartOfDay": "", "multiFactorEnabled": true, "workCapacity": 3600,
        "dashboardSelection": " TEAM "})"));
    EXPECT_EQ(s.dateFormat, DateFormat::mm_dd_yyyy_slash);
    EXPECT_EQ(s.weekStart, DayOfTheWeek::sunday);
    EXPECT_TRUE(s.groupSimilarEntriesDisabled);
    EXPECT_EQ(s.myStartOfDay, "");
    EXPECT_FALSE(s.multifactorEnabled);
    EXPECT_EQ(s.workCapacity, 25200);
    EXPECT_EQ(s.dashboardSelection, " TEAM ");

    for (const char *json : {R"({"sendNewsletter": "true"})", R"({"timeZone": 1})", R"({"weekStart": 1})",
                             R"({"groupSimilarEntriesDisabled": 0})", R"({"dateFormat": true})"}) {
        decodingFailure([&] { UserSettings::fromJson(object(json)); });
        // The same value inside a user must fail the whole user, not just leave it with default
        // settings.
        decodingFailure([&] { decode(withSettings(object(json))); });
    }
}

TEST(User, StartOfDay) {
    // The text is split at colons and empty parts are skipped. The hour is the first part and the
    // minute the last, so "8" gives 8 and 8, and "08:30:15" gives 8 and 15. A part that is no
    // decimal number, or is too large for 64 bits, falls back alone to 9 or 0. No range is
    // applied: "25:75" gives 25 and 75.
    const std::tuple<const char *, qint64, qint64> cases[] = {
        {"09:00", 9, 0},
        {"17:45", 17, 45},
        {"", 9, 0},
        {"x:30", 9, 30},
        {"8", 8, 8},
        {"08:30:15", 8, 15},
        {"25:75", 25, 75},
        {"::7::", 7, 7},
        {" 9:00", 9, 0},
        {"+9:-5", 9, -5},
        {"99999999999999999999:1", 9, 1},
        {"9:0x1", 9, 0},
    };
    for (const auto &[text, hour, minute] : cases) {
        User user = decode(minimal());
        // Setting the text after decoding works because both methods read it when they are called.
        user.settings.myStartOfDay = text;
        EXPECT_EQ(user.startOfDayHour(), hour) << text;
        EXPECT_EQ(user.startOfDayMinute(), minute) << text;
    }
}
