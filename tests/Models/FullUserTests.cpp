/*
 * Decodes user records from JSON text, encodes them again and compares the result with what should
 * survive. One full answer serves the round trip and the copy test, while short inline texts cover
 * missing, null and mistyped values. The records are read through fromJson and written through
 * toJson, so a key has to be handled on both sides to pass. Absence is kept apart from emptiness:
 * a null goes away, but an empty list or object comes back.
 */
#include "Models/FullUser.h"

#include "AccountFixtures.h"

using hv::FullUser;
using namespace hv::test::account;

namespace {
// An answer of the full user request with every listed key, one unknown key at each level, and nulls.
const char *fullAnswer = R"({
    "id": "u1", "name": "Ana", "email": "ana@example.com", "profilePicture": "", "activeWorkspace": "w1",
    "defaultWorkspace": "w2", "status": "ACTIVE", "sourceType": "USER_SIGNUP", "unlisted": 1,
    "memberships": [
        {"costRate": {"amount": 10.5}, "hourlyRate": {"amount": 25, "currency": "USD"},
         "membershipStatus": "ACTIVE", "membershipType": "WORKSPACE", "targetId": "w1", "userId": "u1", "extra": 2},
        {"hourlyRate": {}, "membershipStatus": null}
    ],
    "settings": {
        "alerts": true, "approval": false, "collapseAllProjectLists": true, "darkTheme": null,
        "dashboardPinToTop": false, "dashboardSelection": "ME", "dashboardViewType": "PROJECT",
        "dateFormat": "MM/DD/YYYY", "groupSimilarEntriesDisabled": true, "isCompactViewOn": false, "lang": "EN",
        "longRunning": true, "multiFactorEnabled": false, "myStartOfDay": "09:00", "onboarding": true,
        "projectListCollapse": 15, "projectPickerSpecialFilter": false, "pto": true, "reminders": false,
        "scheduledReports": true, "scheduling": false, "sendNewsletter": false, "showOnlyWorkingDays": true,
        "summaryReportSettings": {"group": "PROJECT", "subgroup": "CLIENT", "other": "x"}, "theme": "DARK",
        "timeFormat": "HOUR24", "timeTrackingManual": false, "timeZone": "Europe/Berlin", "weekStart": "MONDAY",
        "weeklyUpdates": true, "multifactorEnabled": true
    }
})";
} // namespace

TEST(FullUser, RoundTripKeepsEveryListedKeyAndDropsTheRest) {
    const FullUser user = FullUser::fromJson(object(fullAnswer));
    const QJsonObject encoded = user.toJson();

    // Listed keys come back with their values; nulls and unknown keys are gone at every level.
    QJsonObject expected = object(fullAnswer);
    expected.remove("unlisted");
    // toObject returns a copy, so the edits below reach expected only once settings is assigned
    // back to it.
    QJsonObject settings = expected["settings"].toObject();
    settings.remove("darkTheme");
    // Differs from the listed multiFactorEnabled in one letter's case. The answer gives the two
    // keys opposite values, so reading the wrong one would turn the decoded false into true.
    settings.remove("multifactorEnabled");
    settings["summaryReportSettings"] = QJsonObject{{"group", "PROJECT"}, {"subgroup", "CLIENT"}};
    expected["settings"] = settings;
    // Rebuilt by hand because keys go at two depths: extra and the null membershipStatus from the
    // memberships, currency from inside the first hourlyRate. The second membership keeps its
    // empty hourlyRate object.
    expected["memberships"] = QJsonArray{QJsonObject{{"costRate", QJsonObject{{"amount", 10.5}}},
                                                     {"hourlyRate", QJsonObject{{"amount", 25}}},
                                                     {"membershipStatus", "ACTIVE"},
                                                     {"membershipType", "WORKSPACE"},
                                                     {"targetId", "w1"},
                                                     {"userId", "u1"}},
                                         QJsonObject{{"hourlyRate", QJsonObject{}}}};
    // QJsonObject keeps its keys sorted, so the order in which expected was put together has no
    // effect on the text.
    EXPECT_EQ(compact(encoded), compact(expected));
    // The answer holds 31 settings keys, and two were removed above. The fixed count catches a key
    // deleted from the answer itself, which would vanish from both sides of the comparison and go
    // unnoticed there.
    EXPECT_EQ(settings.size(), 29); // the thirty listed keys less the null one

    // ASSERT ends the test here if the optional is empty, before the lines below dereference it.
    ASSERT_TRUE(user.settings);
    EXPECT_EQ(user.settings->projectListCollapse, 15);
    EXPECT_EQ(user.settings->darkTheme, std::nullopt);
    EXPECT_EQ(user.settings->multiFactorEnabled, false);
    ASSERT_TRUE(user.memberships);
    EXPECT_EQ(user.memberships->at(0).hourlyRate->amount, 25.0);
    // An empty object decodes to a rate that is present but has no amount, which is how it can be
    // written back as {}.
    EXPECT_TRUE(user.memberships->at(1).hourlyRate.has_value());
    EXPECT_EQ(user.memberships->at(1).hourlyRate->amount, std::nullopt);
}

TEST(FullUser, AbsentFieldsStayAbsent) {
    const FullUser onlyId = FullUser::fromJson(object(R"({"id": "u1"})"));
    EXPECT_EQ(compact(onlyId.toJson()), R"({"id":"u1"})");

    const FullUser nullName = FullUser::fromJson(object(R"({"id": "u1", "name": null, "email": "e"})"));
    EXPECT_EQ(nullName.name, std::nullopt);
    // The null name is treated like a missing one, so no "name": null is written.
    EXPECT_EQ(compact(nullName.toJson()), R"({"email":"e","id":"u1"})");

    const FullUser empty = FullUser::fromJson(object(R"({"id": "u1", "memberships": [], "settings": {}})"));
    ASSERT_TRUE(empty.memberships);
    EXPECT_TRUE(empty.memberships->isEmpty());
    EXPECT_EQ(compact(empty.toJson()), R"({"id":"u1","memberships":[],"settings":{}})");
}

// A mistyped value deep inside a membership or a setting fails the whole user, not just that part.
// The id is required and may not be null. Numbers in quotes are not converted, and 1.5 is refused
// where a whole number is expected.
TEST(FullUser, WrongKindsFailTheWholeRecord) {
    for (const char *json : {
             R"({"name": "no id"})",
             R"({"id": null})",
             R"({"id": 7})",
             R"({"id": "u", "email": false})",
             R"({"id": "u", "memberships": [{"hourlyRate": {"amount": "25"}}]})",
             R"({"id": "u", "memberships": [3]})",
             R"({"id": "u", "settings": {"alerts": 1}})",
             R"({"id": "u", "settings": {"projectListCollapse": "15"}})",
             R"({"id": "u", "settings": {"projectListCollapse": 1.5}})",
             R"({"id": "u", "settings": {"summaryReportSettings": {"group": 1}}})",
             R"({"id": "u", "settings": "dark"})",
         }) {
        decodingFailure([&] { FullUser::fromJson(object(json)); });
    }
}

// Copies must behave as independent values: if both records shared one settings object, the edit
// would show up in held as well.
TEST(FullUser, ChangingACopiesSettingsLeavesTheHeldRecord) {
    const FullUser held = FullUser::fromJson(object(fullAnswer));
    FullUser edited = held;
    edited.settings->timeFormat = "HOUR12";
    EXPECT_EQ(held.settings->timeFormat, "HOUR24");
    EXPECT_EQ(edited.toJson()["settings"].toObject()["timeFormat"], "HOUR12");
    EXPECT_EQ(edited.toJson()["settings"].toObject()["lang"], "EN");
}
