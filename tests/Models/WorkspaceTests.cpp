#include "Models/Membership.h"
#include "Models/WorkspaceFeature.h"
#include "Models/WorkspaceLocalPreferences.h"

#include "AccountFixtures.h"

using namespace hv;
using namespace hv::test::account;

TEST(Membership, StatusFallsBackToPending) {
    const std::pair<const char *, Membership::Status> cases[] = {
        {"ACTIVE", Membership::Status::active},     {"INACTIVE", Membership::Status::inactive},
        {"DECLINED", Membership::Status::declined}, {"ALL", Membership::Status::all},
        {"active", Membership::Status::pending},    {"", Membership::Status::pending},
        {"REMOVED", Membership::Status::pending},
    };
    for (const auto &[text, status] : cases) {
        QJsonObject json{{"userId", "u1"}, {"membershipStatus", text}, {"hourlyRate", 3}};
        const Membership membership = Membership::fromJson(json);
        EXPECT_EQ(membership.status, status) << text;
        EXPECT_EQ(membership.userId, "u1");
    }
    for (const char *json : {R"({"userId": "u1"})", R"({"userId": "u1", "membershipStatus": null})",
                             R"({"userId": 1, "membershipStatus": "ACTIVE"})", R"({"membershipStatus": "ACTIVE"})"}) {
        decodingFailure([&] { Membership::fromJson(object(json)); });
    }
}

TEST(WorkspaceFeature, EveryTextMapsBothWays) {
    EXPECT_EQ(allCases<WorkspaceFeature>().size(), 62u);
    EXPECT_EQ(allCases<WorkspaceSubscription>().size(), 21u);
    QSet<QString> texts;
    for (const WorkspaceFeature feature : allCases<WorkspaceFeature>()) {
        texts.insert(rawValue(feature));
        EXPECT_EQ(enumFromRaw<WorkspaceFeature>(rawValue(feature)), feature);
    }
    for (const WorkspaceSubscription plan : allCases<WorkspaceSubscription>()) {
        texts.insert(rawValue(plan));
        EXPECT_EQ(enumFromRaw<WorkspaceSubscription>(rawValue(plan)), plan);
    }
    EXPECT_EQ(texts.size(), 62 + 21); // no text is given twice

    EXPECT_EQ(enumFromRaw<WorkspaceFeature>("WHO_CAN_CHANGE_TIMEENTRY_BILLABILITY"),
              WorkspaceFeature::whoCanChangeTimeEntryBillability);
    EXPECT_EQ(enumFromRaw<WorkspaceFeature>("WORKSPACE_LOCK_TIMEENTRIES"), WorkspaceFeature::workspaceLockTimeEntries);
    EXPECT_EQ(enumFromRaw<WorkspaceFeature>("BILLABLE_HOURS"), WorkspaceFeature::billableHours);
    EXPECT_EQ(enumFromRaw<WorkspaceSubscription>("SELF_HOSTED"), WorkspaceSubscription::selfhosted);
}

TEST(WorkspaceFeature, UnknownFeaturesAreDroppedUnknownPlansAreFree) {
    EXPECT_EQ(featureSet({"BREAKS", "NEW_THING", "BREAKS", " BREAKS", "breaks"}),
              QSet<WorkspaceFeature>{WorkspaceFeature::breaks});
    EXPECT_TRUE(featureSet({"NEW_THING", ""}).isEmpty());
    const QSet<WorkspaceFeature> features{WorkspaceFeature::sso, WorkspaceFeature::breaks, WorkspaceFeature::kiosk};
    EXPECT_EQ(featureTexts(features), (QStringList{"BREAKS", "KIOSK", "SSO"}));
    EXPECT_EQ(featureSet(featureTexts(features)), features);

    EXPECT_EQ(fromRaw<WorkspaceSubscription>(QString("FREE_2026")), WorkspaceSubscription::free2026);
    EXPECT_EQ(fromRaw<WorkspaceSubscription>(QString("free")), WorkspaceSubscription::free);
    EXPECT_EQ(fromRaw<WorkspaceSubscription>(QString("PRO_2030")), WorkspaceSubscription::free);
    EXPECT_EQ(fromRaw<WorkspaceSubscription>(QString("UNKNOWN")), WorkspaceSubscription::unknown);
}

TEST(WorkspaceLocalPreferences, DefaultProjectChoices) {
    using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
    using Type = WorkspaceLocalPreferences::DefaultProjectType;

    EXPECT_EQ(DefaultProject::none().projectId(), std::nullopt);
    EXPECT_FALSE(DefaultProject::none().isEnabled());
    EXPECT_TRUE(DefaultProject::lastUsed().isEnabled());
    EXPECT_TRUE(DefaultProject::lastUsed().isLastUsed());
    EXPECT_FALSE(DefaultProject::specific("p").isLastUsed());
    EXPECT_EQ(DefaultProject::specific("p").type(), Type::specific);

    EXPECT_EQ(DefaultProject::none().replacingProjectId("p"), DefaultProject::none());
    EXPECT_EQ(DefaultProject::specific("p").replacingProjectId("q"), DefaultProject::specific("q"));
    EXPECT_EQ(DefaultProject::lastUsed().replacingProjectId("q"), DefaultProject::lastUsed("q"));

    EXPECT_EQ(DefaultProject::lastUsed(), DefaultProject::lastUsed(std::nullopt));
    EXPECT_NE(DefaultProject::lastUsed(), DefaultProject::lastUsed(""));
    EXPECT_NE(DefaultProject::lastUsed("p"), DefaultProject::specific("p"));
    EXPECT_NE(DefaultProject::specific("p"), DefaultProject::specific("P"));

    EXPECT_EQ(rawValue(Type::lastUsed), "LAST_USED");
    EXPECT_EQ(enumFromRaw<Type>("last_used"), std::nullopt);
    EXPECT_EQ(enumFromRaw<Type>("SPECIFIC"), Type::specific);
}
