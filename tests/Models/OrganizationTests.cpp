/*
 * Checks the rules on organizations and their workspaces, and the JSON form in which they and the
 * signed-in user's details are kept. Two levels of strictness meet here: a status text from the
 * service falls back to unknown, while the stored form refuses any status it does not know. The
 * sample list passes through UserDefaults and a file on disk, and is later damaged on purpose to
 * show that one bad entry makes the whole list unreadable.
 */
#include "Models/AuthUserInfo.h"
#include "Models/Organization.h"

#include "ExtensionsAndHelpers/UserDefaults.h"

#include <QTemporaryDir>

#include "AccountFixtures.h"

using hv::AuthUserInfo;
using hv::Organization;
using Status = hv::Organization::Workspace::Status;
using namespace hv::test::account;

namespace {
// Region and subdomain are the two inputs of the rules tested below; the other fields are fixed,
// so two results differ only where a test changes them.
Organization::Workspace workspace(QString region, bool onSubdomain = false) {
    Organization::Workspace w;
    w.id = "w1";
    w.name = "Design";
    w.status = Status::active;
    w.url = "https://design.example.com";
    w.imageUrl = "";
    w.isOnSubdomain = onSubdomain;
    w.requireSSO = true;
    w.region = std::move(region);
    return w;
}

// Covers the awkward shapes in one list: a workspace without an invitation, one with an invitation
// and an unknown status, and an organization with no workspaces. Later tests reach the invited
// workspace as index 1 of the first organization.
QList<Organization> sampleOrganizations() {
    Organization::Workspace invited = workspace("EUC1");
    invited.id = "w2";
    invited.status = Status::unknown;
    invited.invitation = Organization::Workspace::Invitation{"i1", "code", "Bo", "n1", "u1"};
    return {Organization{"o1", "Norvo", {workspace("global"), invited}, true}, Organization{"o2", "Empty", {}, false}};
}
} // namespace

TEST(Organization, RegionAndSubdomainRules) {
    struct Case {
        const char *region;
        bool onSubdomain;
        bool regional;
        bool regionalOrOnSubdomain;
    };
    // "global" is matched without regard to case but not trimmed, so " global" and the empty text
    // count as regional. The "Global" case on a subdomain separates the two rules: it is not
    // regional, yet the combined rule holds.
    for (const Case &c :
         {Case{"global", false, false, false}, Case{"GLOBAL", false, false, false}, Case{"Global", true, false, true},
          Case{"EUC1", false, true, true}, Case{"", false, true, true}, Case{" global", false, true, true}}) {
        const auto w = workspace(c.region, c.onSubdomain);
        EXPECT_EQ(w.isRegional(), c.regional) << c.region;
        EXPECT_EQ(w.isRegionalOrOnSubdomain(), c.regionalOrOnSubdomain) << c.region;
    }
}

TEST(Organization, WithoutInvitationChangesOnlyTheInvitation) {
    const Organization::Workspace invited = sampleOrganizations()[0].workspaces[1];
    EXPECT_TRUE(invited.hasInvitation());
    const auto accepted = invited.withoutInvitation();
    EXPECT_FALSE(accepted.hasInvitation());
    // Starting from a full copy and clearing one field lets a single comparison show that the
    // other compared fields are untouched.
    Organization::Workspace expected = invited;
    expected.invitation.reset();
    EXPECT_EQ(accepted, expected);
}

// The match is exact: lower-case "active" gives unknown although "ACTIVE" is the stored spelling
// of that status. Missing text gives unknown too.
TEST(Organization, StatusFromServiceTextNeverFails) {
    EXPECT_EQ(Organization::Workspace::statusFromOptionalRawValue(std::nullopt), Status::unknown);
    EXPECT_EQ(Organization::Workspace::statusFromOptionalRawValue(""), Status::unknown);
    EXPECT_EQ(Organization::Workspace::statusFromOptionalRawValue("active"), Status::unknown);
    EXPECT_EQ(Organization::Workspace::statusFromOptionalRawValue("SUSPENDED"), Status::unknown);
    EXPECT_EQ(Organization::Workspace::statusFromOptionalRawValue("ACCESS_DISABLED"), Status::accessDisabled);
    EXPECT_EQ(Organization::Workspace::statusFromOptionalRawValue("LOCKED"), Status::locked);
}

TEST(Organization, StoredListRoundTripsThroughTheDefaults) {
    const QString key = "hourvane.userdefaults.organizations";
    const QList<Organization> organizations = sampleOrganizations();
    // The first UserDefaults is destroyed at the end of the inner block, before a second one opens
    // the same path. The list therefore has to come back from the file, not from the first
    // object's memory.
    QTemporaryDir folder;
    {
        hv::UserDefaults defaults(folder.filePath("defaults.cbor"));
        defaults.setCodable(std::optional(organizations), key);
    }
    hv::UserDefaults reopened(folder.filePath("defaults.cbor"));
    EXPECT_EQ(reopened.codable<QList<Organization>>(key), organizations);

    const QJsonArray stored = hv::parseJsonArray(*reopened.dataForKey(key));
    const QJsonObject first = stored[0].toObject()["workspaces"].toArray()[0].toObject();
    // A missing invitation is left out of the stored object, whereas an empty imageUrl is written
    // as empty text.
    EXPECT_FALSE(first.contains("invitation"));
    EXPECT_EQ(first["imageUrl"], "");
    // The unknown status is stored in lower case, unlike "ACTIVE", and has to be so for the strict
    // decoder to read it back.
    EXPECT_EQ(stored[0].toObject()["workspaces"].toArray()[1].toObject()["status"], "unknown");
    EXPECT_EQ(stored[1].toObject()["workspaces"], QJsonArray());

    // Signing out stores the empty list.
    reopened.setCodable(std::optional(QList<Organization>()), key);
    // The key stays with an empty array as its value, so a reader gets an empty list and not
    // nullopt.
    EXPECT_EQ(reopened.dataForKey(key), "[]");
    EXPECT_EQ(reopened.codable<QList<Organization>>(key), QList<Organization>());
}

TEST(Organization, StoredFormIsStrict) {
    const char *valid = R"({"id": "w", "name": "n", "status": "ACTIVE", "url": "", "imageUrl": "",
                             "isOnSubdomain": false, "requireSSO": false, "region": "global"})";
    EXPECT_FALSE(Organization::Workspace::fromJson(object(valid)).hasInvitation());
    QJsonObject withNull = object(valid);
    // The invitation is the one field tried here that may be null; a null region fails below.
    withNull["invitation"] = QJsonValue::Null;
    EXPECT_FALSE(Organization::Workspace::fromJson(withNull).hasInvitation());

    // Each pair replaces one value of an otherwise valid workspace, so the failure can be put down
    // to that value. "active" fails here, though statusFromOptionalRawValue would turn it into
    // unknown. An invitation that is present must be complete.
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, QJsonValue>>{
             {"status", "active"},
             {"status", "ARCHIVED"},
             {"status", 1},
             {"requireSSO", "false"},
             {"region", QJsonValue::Null},
             {"invitation", QJsonObject{{"id", "i"}}},
         }) {
        // A fresh copy for each case, so an earlier bad value cannot cause a later failure.
        QJsonObject broken = object(valid);
        broken[key] = value;
        decodingFailure([&] { Organization::Workspace::fromJson(broken); });
    }
    QJsonObject noRegion = object(valid);
    noRegion.remove("region");
    decodingFailure([&] { Organization::Workspace::fromJson(noRegion); });

    // An empty workspaces list is allowed, as the sample shows; this object fails because the
    // organization's fourth field is missing.
    decodingFailure([] { Organization::fromJson(object(R"({"id": "o", "name": "n", "workspaces": []})")); });
    // One bad workspace fails the whole stored list.
    QJsonArray list = hv::JsonCoding<QList<Organization>>::encode(sampleOrganizations()).toArray();
    // Qt hands out nested JSON values as copies, so the change is made at the innermost level and
    // each level is then assigned back to the one around it.
    QJsonObject organization = list[0].toObject();
    QJsonArray workspaces = organization["workspaces"].toArray();
    QJsonObject w = workspaces[1].toObject();
    // One capital letter is enough to make this entry invalid, since the stored spelling is
    // "unknown".
    w["status"] = "Unknown";
    workspaces[1] = w;
    organization["workspaces"] = workspaces;
    list[0] = organization;
    decodingFailure([&] { hv::JsonCoding<QList<Organization>>::decode(list); });
    decodingFailure([] { hv::JsonCoding<QList<Organization>>::decode(QJsonArray{1}); });

    // Such a stored list reads as nothing, and the data stays for a later version to read.
    QTemporaryDir folder;
    hv::UserDefaults defaults(folder.filePath("defaults.cbor"));
    const QByteArray data = hv::jsonData(list);
    // Stored as ready-made bytes, because encoding real organizations could not produce this
    // status.
    defaults.setObject(data, "hourvane.userdefaults.organizations");
    EXPECT_EQ(defaults.codable<QList<Organization>>("hourvane.userdefaults.organizations"), std::nullopt);
    EXPECT_EQ(defaults.dataForKey("hourvane.userdefaults.organizations"), data);
}

// Here the email and hasAcceptedTerms are required, and the terms must be a real boolean. The name
// may be null or missing, and is then left out when written, but a name of another kind fails the
// record.
TEST(AuthUserInfo, JsonForm) {
    const auto info = AuthUserInfo::fromJson(object(R"({"email": "a@b.c", "name": null, "hasAcceptedTerms": true})"));
    EXPECT_EQ(info.email, "a@b.c");
    EXPECT_EQ(info.name, std::nullopt);
    EXPECT_TRUE(info.hasAcceptedTerms);
    EXPECT_EQ(compact(info.toJson()), R"({"email":"a@b.c","hasAcceptedTerms":true})");

    const auto named = AuthUserInfo::fromJson(object(R"({"email": "a", "name": "Ana", "hasAcceptedTerms": false})"));
    EXPECT_EQ(compact(named.toJson()), R"({"email":"a","hasAcceptedTerms":false,"name":"Ana"})");

    for (const char *json : {R"({"email": "a"})", R"({"email": "a", "hasAcceptedTerms": null})",
                             R"({"email": "a", "hasAcceptedTerms": "yes"})", R"({"hasAcceptedTerms": true})",
                             R"({"email": "a", "hasAcceptedTerms": true, "name": 3})"}) {
        decodingFailure([&] { AuthUserInfo::fromJson(object(json)); });
    }
}
