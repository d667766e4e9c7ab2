/*
 * Checks how a workspace record is decoded from JSON, together with its rate, features, plan,
 * members and nested settings. The tests start from a full answer or from a minimal object with
 * keys added, and compare the decoded fields. They draw the line between input that is tolerated,
 * such as missing, null or unknown values, and input of the wrong kind, which mostly fails the
 * whole decoding. The settings take their workspace id from the enclosing record.
 */
#include "Models/Workspace.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"

#include "AccountFixtures.h"

using namespace hv;
using namespace hv::test::account;

namespace {
// A workspace as the service answers the workspace list, trimmed to a few settings.
const char *serviceWorkspace = R"({
    "id": "5f1d", "vuroOrganizationId": "org7", "name": "Design studio", "imageUrl": "https://img/ws.png",
    "hourlyRate": {"amount": 2500, "currency": "USD"}, "costRate": {"amount": 1000, "currency": "USD"},
    "features": ["BREAKS", "TIME_TRACKING", "TELEPORTATION", "BREAKS"], "featureSubscriptionType": "PRO_2021",
    "accessEnabled": true,
    "memberships": [
        {"userId": "u1", "membershipStatus": "ACTIVE", "membershipType": "WORKSPACE", "hourlyRate": null},
        {"userId": "u2", "membershipStatus": "ACTIVE"}, {"userId": "u3", "membershipStatus": "INACTIVE"},
        {"userId": "u4", "membershipStatus": "PENDING"}, {"userId": "u5", "membershipStatus": "DECLINED"}
    ],
    "workspaceSettings": {"forceDescription": true, "timeTrackingMode": "STOPWATCH_ONLY",
                          "breakSettings": {"breaksEnabled": true,
                                            "defaultBreakEntities": {"projectId": "p9", "taskId": "t9"}}}
})";

Workspace decode(const QJsonObject &object) {
    return Workspace::fromJson(object);
}
// Both keys are required: WrongKindsFail shows that a missing organization id or a null id fails.
QJsonObject minimal() {
    return object(R"({"id": "w1", "vuroOrganizationId": "o1"})");
}
// Only the given key differs from an input that decodes, so a failure points at that value.
QJsonObject minimalWith(const char *key, const QJsonValue &value) {
    QJsonObject json = minimal();
    json[key] = value;
    return json;
}
} // namespace

TEST(Workspace, DecodesTheServiceAnswer) {
    const Workspace workspace = decode(object(serviceWorkspace));
    EXPECT_EQ(workspace.id, "5f1d");
    EXPECT_EQ(workspace.organizationId, "org7");
    EXPECT_EQ(workspace.name, "Design studio");
    EXPECT_EQ(workspace.imageUrl, "https://img/ws.png");
    EXPECT_EQ(workspace.hourlyRateAmount, "2500.0");
    EXPECT_EQ(workspace.hourlyRateCurrency, "USD");
    // Four texts give two features: the repeated BREAKS counts once and the unknown TELEPORTATION
    // is dropped.
    EXPECT_EQ(workspace.features,
              (QSet<Workspace::Feature>{Workspace::Feature::breaks, Workspace::Feature::timeTracking}));
    EXPECT_EQ(workspace.featureSubscriptionType, Workspace::Subscription::pro2021);
    EXPECT_TRUE(workspace.accessEnabled);
    EXPECT_EQ(workspace.settings.workspaceId, "5f1d");
    EXPECT_TRUE(workspace.settings.forceDescription);
    EXPECT_EQ(workspace.settings.timeTrackingMode, TimeTrackingMode::stopwatchOnly);
    EXPECT_EQ(workspace.settings.breakProjectId, "p9");

    EXPECT_EQ(workspace.memberCount(), 5);
    // The three counts by status add up to 4 of the 5 members, because the DECLINED one counts
    // only in the total.
    EXPECT_EQ(workspace.activeMemberCount(), 2);
    EXPECT_EQ(workspace.inactiveMemberCount(), 1);
    EXPECT_EQ(workspace.pendingMemberCount(), 1);
}

TEST(Workspace, MissingValuesTakeTheirDefaults) {
    const Workspace workspace = decode(minimal());
    EXPECT_EQ(workspace.name, "");
    EXPECT_EQ(workspace.imageUrl, "");
    EXPECT_EQ(workspace.hourlyRateAmount, "");
    EXPECT_EQ(workspace.hourlyRateCurrency, "");
    EXPECT_EQ(workspace.settings.workspaceId, "w1");
    EXPECT_EQ(workspace.settings.projectLabel, "project");
    EXPECT_TRUE(workspace.features.isEmpty());
    EXPECT_EQ(workspace.featureSubscriptionType, Workspace::Subscription::free);
    EXPECT_FALSE(workspace.accessEnabled);
    EXPECT_TRUE(workspace.memberships.isEmpty());
    EXPECT_EQ(workspace.memberCount(), 0);

    QJsonObject nulls = minimal();
    for (const char *key : {"name", "imageUrl", "hourlyRate", "workspaceSettings", "features",
                            "featureSubscriptionType", "accessEnabled", "memberships"}) {
        // None of these keys may fail the decoding when it is present but null.
        nulls[key] = QJsonValue::Null;
    }
    const Workspace fromNulls = decode(nulls);
    EXPECT_EQ(fromNulls.name, "");
    EXPECT_EQ(fromNulls.settings.workspaceId, "w1");
    EXPECT_EQ(fromNulls.featureSubscriptionType, Workspace::Subscription::free);
}

TEST(Workspace, HourlyRateIsReadLeniently) {
    struct Case {
        QJsonValue rate;
        const char *amount;
        const char *currency;
    };
    // A rate that is not an object counts as absent and gives two empty texts. Inside an object,
    // amount and currency are read separately, and a missing or null one gives an empty text. An
    // amount of 0 becomes "0.0", so it can be told from no amount.
    const Case cases[] = {
        {QJsonObject{{"amount", 12.5}}, "12.5", ""},
        {QJsonObject{{"currency", "EUR"}, {"amount", QJsonValue::Null}}, "", "EUR"},
        {QJsonObject{{"amount", 0}}, "0.0", ""},
        {QJsonObject{{"amount", 0.1}}, "0.1", ""},
        {"25 USD", "", ""},
        {QJsonArray{25}, "", ""},
        {25, "", ""},
    };
    for (const Case &c : cases) {
        const Workspace workspace = decode(minimalWith("hourlyRate", c.rate));
        EXPECT_EQ(workspace.hourlyRateAmount, c.amount);
        EXPECT_EQ(workspace.hourlyRateCurrency, c.currency);
    }
    // The leniency ends inside the object: an amount given as text or a currency given as a number
    // fails.
    decodingFailure([] { decode(minimalWith("hourlyRate", QJsonObject{{"amount", "25"}})); });
    decodingFailure([] { decode(minimalWith("hourlyRate", QJsonObject{{"currency", 840}})); });
}

TEST(Workspace, PlansFallBackToFree) {
    // UNKNOWN is a plan of its own, whereas a text that names no plan, such as GALACTIC_2030,
    // becomes free.
    EXPECT_EQ(decode(minimalWith("featureSubscriptionType", "UNKNOWN")).featureSubscriptionType,
              Workspace::Subscription::unknown);
    EXPECT_EQ(decode(minimalWith("featureSubscriptionType", "GALACTIC_2030")).featureSubscriptionType,
              Workspace::Subscription::free);
    EXPECT_EQ(decode(minimalWith("featureSubscriptionType", "free")).featureSubscriptionType,
              Workspace::Subscription::free);
    decodingFailure([] { decode(minimalWith("featureSubscriptionType", 3)); });
}

TEST(Workspace, WrongKindsFail) {
    decodingFailure([] { decode(object(R"({"id": "w1"})")); });
    decodingFailure([] { decode(object(R"({"id": null, "vuroOrganizationId": "o1"})")); });
    // One element of the wrong kind fails the whole features list, although an unknown feature
    // text is only dropped. A member without a membershipStatus fails too, and so does a text in
    // place of the settings object, unlike a text in place of the rate.
    const std::pair<const char *, QJsonValue> cases[] = {
        {"name", 1},
        {"imageUrl", false},
        {"features", "BREAKS"},
        {"features", QJsonArray{"BREAKS", 1}},
        {"accessEnabled", "true"},
        {"memberships", QJsonObject()},
        {"memberships", QJsonArray{QJsonObject{{"userId", "u1"}}}},
        {"workspaceSettings", "none"},
        {"workspaceSettings", QJsonObject{{"forceTags", 1}}},
    };
    for (const auto &[key, value] : cases) {
        decodingFailure([&] { decode(minimalWith(key, value)); });
    }
}

TEST(Workspace, AmountTextIsTheShortestRoundTrip) {
    EXPECT_EQ(Workspace::amountText(25), "25.0");
    EXPECT_EQ(Workspace::amountText(2500), "2500.0");
    EXPECT_EQ(Workspace::amountText(12.5), "12.5");
    // In doubles this sum is not the number nearest to 0.3, so a shorter text would read back as a
    // different value.
    EXPECT_EQ(Workspace::amountText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(Workspace::amountText(-7), "-7.0");
}
