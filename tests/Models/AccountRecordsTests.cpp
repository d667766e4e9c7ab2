/*
 * Feeds small JSON literals to the decoders of account records and checks which fields come out
 * and which malformed input is rejected; equality, hashing and raw enum values are checked
 * directly. A literal passes through object(), so a typo in the test's own JSON is reported as
 * such, and then into the decoder. Calls that must be rejected run inside decodingFailure(), which
 * demands a HourvaneError of the JSON kind. Its returned detail is dropped here, so the wording of
 * an error may change without failing these tests.
 */
#include "Models/CustomAttribute.h"
#include "Models/FeedbackOptions.h"
#include "Models/HourlyRate.h"
#include "Models/OnboardingSurvey.h"
#include "Models/UserGroup.h"
#include "Models/UserNotification.h"
#include "Models/UserRole.h"
#include "Models/UserWorkCapacity.h"

#include "ExtensionsAndHelpers/JsonReader.h"

#include "AccountFixtures.h"

using namespace hv;
using namespace hv::test::account;

TEST(FeedbackOptions, DecodesTheServiceChoices) {
    const auto options = FeedbackOptions::fromJson(object(R"({
        "platformOptions": [{"localizationKey": "MAC", "label": "Desktop", "icon": "x"},
                            {"localizationKey": "WEB", "label": "Web"}],
        "categoryOptions": []})"));
    ASSERT_EQ(options.platformOptions.size(), 2);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(options.platformOptions[0], (FeedbackOptions::Platform{"MAC", "Desktop"}));
    EXPECT_EQ(options.platformOptions[1].label, "Web");
    EXPECT_TRUE(options.categoryOptions.isEmpty());

    // Equality covers the label too: the same key with another label is another choice.
    EXPECT_NE((FeedbackOptions::Platform{"MAC", "Desktop"}), (FeedbackOptions::Platform{"MAC", "Mac"}));
    // Both values hold the same two texts in swapped places, so a hash that merely adds or XORs
    // the field hashes would collide here.
    EXPECT_NE(qHash(FeedbackOptions::Category{"a", "b"}), qHash(FeedbackOptions::Category{"b", "a"}));

    // In turn: a missing list, a choice without a label, a label that is a number, and null for a
    // list. A list may be empty, as above, but neither absent nor null.
    for (const char *json :
         {R"({"platformOptions": []})", R"({"platformOptions": [], "categoryOptions": [{"localizationKey": "BUG"}]})",
          R"({"platformOptions": [{"localizationKey": "A", "label": 1}], "categoryOptions": []})",
          R"({"platformOptions": null, "categoryOptions": []})"}) {
        decodingFailure([&] { FeedbackOptions::fromJson(object(json)); });
    }
}

TEST(HourlyRate, EqualityIsExact) {
    EXPECT_EQ((HourlyRate{2500, "USD"}), (HourlyRate{2500, "USD"}));
    // The currency is compared with its case, and the amount below to the single unit.
    EXPECT_NE((HourlyRate{2500, "USD"}), (HourlyRate{2500, "usd"}));
    EXPECT_NE((HourlyRate{2500, "USD"}), (HourlyRate{2501, "USD"}));
}

TEST(CustomAttribute, NamesAndAnswers) {
    EXPECT_EQ(rawValue(CustomAttribute::localId), "localId");
    EXPECT_EQ(enumFromRaw<CustomAttribute>("localId"), CustomAttribute::localId);
    // Raw names match with their case, and a miss gives nullopt here, whereas enumValue() on a
    // UserRole falls back to unknown.
    EXPECT_EQ(enumFromRaw<CustomAttribute>("LocalId"), std::nullopt);
    EXPECT_EQ(enumFromRaw<CustomAttribute>(""), std::nullopt);
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(customAttributeNamespace, "macos");

    const auto answer = EntityCustomAttribute::fromJson(
        object(R"({"entityId": "e1", "name": "localId", "value": "10:15:00_ab3Cd", "namespace": "macos"})"));
    EXPECT_EQ(answer.entityId, "e1");
    EXPECT_EQ(answer.name, "localId");
    EXPECT_EQ(answer.value, "10:15:00_ab3Cd");
    decodingFailure([] { EntityCustomAttribute::fromJson(object(R"({"entityId": "e1", "name": "localId"})")); });
    decodingFailure([] { EntityCustomAttribute::fromJson(object(R"({"entityId": 1, "name": "n", "value": "v"})")); });
}

TEST(Survey, ReadsTheThreeListsInOrder) {
    const auto survey = Survey::fromJson(object(R"({"showSurvey": true, "extra": 1,
        "primaryGoalOptions": [{"label": "Billing", "localizationKey": "A"}, {"label": "Billing", "localizationKey": "B"}],
        "teamSizeOptions": [], "billingModelOptions": [{"label": "Hourly", "localizationKey": "HOURLY"}]})"));
    EXPECT_TRUE(survey.show);
    // An assertion, so that a short list ends the test before the indexing below reads past its
    // end.
    ASSERT_EQ(survey.primaryGoal.size(), 2);
    // Two options may share a label: both "Billing" entries are kept, in the order sent, and only
    // the key tells them apart.
    EXPECT_EQ(survey.primaryGoal[0].localizationKey, "A");
    EXPECT_EQ(survey.primaryGoal[1].localizationKey, "B");
    EXPECT_TRUE(survey.teamSize.isEmpty());
    EXPECT_EQ(survey.billingModel[0].label, "Hourly");

    const auto hidden = Survey::fromJson(
        object(R"({"showSurvey": false, "primaryGoalOptions": [], "teamSizeOptions": [], "billingModelOptions": []})"));
    EXPECT_FALSE(hidden.show);

    // In turn: showSurvey missing, showSurvey null, a team size without its key, and a list
    // missing. One bad option fails the whole survey; it is not skipped.
    for (const char *json : {
             R"({"primaryGoalOptions": [], "teamSizeOptions": [], "billingModelOptions": []})",
             R"({"showSurvey": null, "primaryGoalOptions": [], "teamSizeOptions": [], "billingModelOptions": []})",
             R"({"showSurvey": true, "primaryGoalOptions": [], "teamSizeOptions": [{"label": "1-5"}],
                 "billingModelOptions": []})",
             R"({"showSurvey": true, "primaryGoalOptions": [], "teamSizeOptions": []})",
         }) {
        decodingFailure([&] { Survey::fromJson(object(json)); });
    }
}

TEST(UserGroup, RequiresEveryKey) {
    const auto group = UserGroup::fromJson(object(R"({"id": "g", "name": "Design", "userIds": ["u1", "u2"]})"));
    EXPECT_EQ(group.userIds, (QStringList{"u1", "u2"}));
    decodingFailure([] { UserGroup::fromJson(object(R"({"id": "g", "name": "Design"})")); });
    // A single member of the wrong type fails the group, so no group is read with part of its
    // users.
    decodingFailure([] { UserGroup::fromJson(object(R"({"id": "g", "name": "D", "userIds": [1]})")); });
}

TEST(UserNotification, DecodesNotices) {
    // The id stands at the top level and the other fields inside data, so the decoder reads two
    // levels.
    const auto notice = UserNotificationItem::fromJson(object(
        R"({"id": "n1", "data": {"type": "SCREENSHOTS", "workspaceId": "w1", "title": "Screenshots are on",
                                 "messageType": "INFO"}})"));
    EXPECT_EQ(notice.id, "n1");
    EXPECT_EQ(notice.type, UserNotification::screenshots);
    EXPECT_EQ(notice.workspaceId, "w1");
    EXPECT_EQ(notice.title, "Screenshots are on");

    // The lower-case type matches no raw value and becomes unknown, so a notice of a new kind
    // still decodes. A null workspaceId reads as nullopt, and the absent title is no error.
    const auto bare = UserNotificationItem::fromJson(object(R"({"id": "n2", "data": {"type": "screenshots",
                                                                                      "workspaceId": null}})"));
    EXPECT_EQ(bare.type, UserNotification::unknown);
    EXPECT_EQ(bare.workspaceId, std::nullopt);
    EXPECT_EQ(bare.title, "");

    // Tolerance ends at the shape: data must be an object, its type must be present and be text,
    // and the id is required.
    for (const char *json : {R"({"id": "n"})", R"({"id": "n", "data": "x"})", R"({"id": "n", "data": {}})",
                             R"({"id": "n", "data": {"type": 1}})", R"({"data": {"type": "MONITORING"}})"}) {
        decodingFailure([&] { UserNotificationItem::fromJson(object(json)); });
    }
}

TEST(UserWorkCapacity, CapacityIsWholeSeconds) {
    const auto capacity = UserWorkCapacity::fromJson(object(R"({"userId": "u", "capacity": 28800})"));
    // Eight hours: 8 * 3600 = 28800.
    EXPECT_EQ(capacity.capacity, 28800);
    // A fraction is refused rather than rounded, and below a number written as text is not
    // converted.
    decodingFailure([] { UserWorkCapacity::fromJson(object(R"({"userId": "u", "capacity": 3600.5})")); });
    decodingFailure([] { UserWorkCapacity::fromJson(object(R"({"userId": "u", "capacity": "3600"})")); });
    decodingFailure([] { UserWorkCapacity::fromJson(object(R"({"capacity": 3600})")); });
}

TEST(UserRole, RolesFallBackToUnknown) {
    // The raw text is not the enumerator's name: WORKSPACE_OWN gives workspaceOwner, while the
    // likelier looking WORKSPACE_OWNER gives unknown, as does a known role in lower case.
    const std::pair<const char *, UserRole> cases[] = {
        {"WORKSPACE_OWN", UserRole::workspaceOwner},
        {"WORKSPACE_ADMIN", UserRole::admin},
        {"TEAM_MANAGER", UserRole::teamManager},
        {"PROJECT_MANAGER", UserRole::projectManager},
        {"unknown", UserRole::unknown},
        {"WORKSPACE_OWNER", UserRole::unknown},
        {"workspace_admin", UserRole::unknown},
    };
    for (const auto &[text, role] : cases) {
        EXPECT_EQ(JsonReader(QJsonObject{{"role", text}}).enumValue<UserRole>("role"), role) << text;
    }
    // The fallback is for unfamiliar text only; a role that is a number throws.
    decodingFailure([] { JsonReader(QJsonObject{{"role", 1}}).enumValue<UserRole>("role"); });
}

// Role and workspace are equal in both items and the ids still differ, so an id identifies one
// item and cannot be used to compare contents.
TEST(UserRole, ItemsGetTheirOwnIdentifiers) {
    const UserRoleItem first(UserRole::admin, "w1");
    const UserRoleItem second(UserRole::admin, "w1");
    EXPECT_EQ(first.role, UserRole::admin);
    EXPECT_EQ(first.entityId, "w1");
    EXPECT_TRUE(first.id.contains(':'));
    EXPECT_NE(first.id, second.id);
}
