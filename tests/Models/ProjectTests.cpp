/*
 * Checks how projects, their clients and their tasks are decoded, and what is derived from them
 * while decoding. Two values are worked out at that moment: a project's badge colour, from its hex
 * text and the current theme, and a task's estimate in hours, from its duration text. Because the
 * badge depends on shared application settings, tests that look at it first create a Theme, which
 * must stay alive while the record is built. Equality is tested separately, since it leaves out
 * some project fields.
 */
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Models/Project.h"
#include "RecordTestSupport.h"

using namespace hv;
using test::jsonObject;

namespace {
// The theme the badge rule reads, fixed for one test.
class Theme {
public:
    explicit Theme(bool dark) {
        // The system theme is switched off so that the flag set next decides, whatever the machine
        // uses.
        AppSharedData::setUseSystemThemeEnabled(false);
        AppSharedData::setDarkModeEnabled(dark);
    }
    // Sets dark mode to off rather than to its earlier value, and leaves the system theme setting
    // off. A test that depends on the theme therefore makes its own Theme instead of relying on
    // what ran before.
    ~Theme() { AppSharedData::setDarkModeEnabled(false); }
};

// HexRgb leaves out the alpha part, and upper case makes the result independent of Qt's lower-case
// digits.
QString hexOf(const QColor &color) {
    return color.name(QColor::HexRgb).toUpper();
}
} // namespace

TEST(Project, AProjectWithOnlyAnIdGetsTheDecodingDefaults) {
    const Theme light(false);
    const Project project = Project::fromJson(jsonObject(R"({"id": "p1"})"));
    EXPECT_EQ(project.id, "p1");
    EXPECT_EQ(project.workspaceId, "");
    EXPECT_EQ(project.client, std::nullopt);
    EXPECT_EQ(project.name, std::nullopt);
    EXPECT_FALSE(project.billable);
    EXPECT_EQ(project.color, std::nullopt);
    EXPECT_EQ(hexOf(project.badgeColor), "#999999");
    // A missing rate becomes an amount of -1 with no currency, not an empty optional. Code that
    // reads the amount has to expect -1.
    EXPECT_EQ(project.hourlyRate, (HourlyRate{-1, ""}));
    EXPECT_EQ(project.estimate, (Project::Estimate{"", ""}));
    EXPECT_TRUE(project.isPublic);
    EXPECT_FALSE(project.archived);
    EXPECT_EQ(project.offlineStatus, std::nullopt);
}

TEST(Project, DecodesAFullAnswer) {
    const Theme light(false);
    const Project project = Project::fromJson(jsonObject(R"({
        "id": "p1", "name": "Website", "billable": true, "color": "#03a9f4", "workspaceId": "w1",
        "public": false, "archived": true, "hourlyRate": {"amount": 2500, "currency": "EUR"},
        "estimate": {"type": "AUTO", "estimate": "PT10H"},
        "client": {"id": "c1", "workspaceId": "w1", "name": "Acme", "archived": false},
        "clientId": "ignored", "clientName": "ignored", "memberships": []})"));
    EXPECT_EQ(project.name, "Website");
    EXPECT_TRUE(project.billable);
    // The text keeps its spelling as received; only the badge colour is mapped.
    EXPECT_EQ(project.color, "#03a9f4");
    EXPECT_EQ(project.workspaceId, "w1");
    EXPECT_FALSE(project.isPublic);
    EXPECT_TRUE(project.archived);
    EXPECT_EQ(project.hourlyRate, (HourlyRate{2500, "EUR"}));
    // The estimate text comes first in Estimate and the type second, the reverse of the JSON
    // above. Both are strings, so swapping them would still compile.
    EXPECT_EQ(project.estimate, (Project::Estimate{"PT10H", "AUTO"}));
    EXPECT_EQ(project.client, (Client{"c1", "w1", "Acme", false}));
    EXPECT_EQ(hexOf(project.badgeColor), "#039BE5"); // an earlier palette's light blue
}

// A rate or estimate that is null, missing or not an object at all gives the defaults. Once there
// is an object, a missing key still has a default, but a key of the wrong kind fails the project:
// 25.5 is refused because the amount must be whole.
TEST(Project, NestedRateAndEstimateAreReadLeniently) {
    for (const char *json :
         {R"({"id": "p", "hourlyRate": null, "estimate": null})", R"({"id": "p", "hourlyRate": {}, "estimate": {}})",
          R"({"id": "p", "hourlyRate": "2500", "estimate": 3})"}) {
        const Project project = Project::fromJson(jsonObject(json));
        EXPECT_EQ(project.hourlyRate, (HourlyRate{-1, ""})) << json;
        EXPECT_EQ(project.estimate, (Project::Estimate{"", ""})) << json;
    }
    EXPECT_EQ(Project::fromJson(jsonObject(R"({"id": "p", "hourlyRate": {"amount": 2500}})")).hourlyRate,
              (HourlyRate{2500, ""}));
    // Inside an object that is there, the kinds are strict.
    EXPECT_DECODING_FAILS(Project::fromJson(jsonObject(R"({"id": "p", "hourlyRate": {"amount": 25.5}})")));
    EXPECT_DECODING_FAILS(Project::fromJson(jsonObject(R"({"id": "p", "estimate": {"type": 1}})")));
}

// Without a client object, a client is put together from clientId and clientName, both trimmed,
// with the project's workspaceId and archived set to false. A name that is blank after trimming
// gives no client.
TEST(Project, ClientFromIdAndNameKeys) {
    const auto clientOf = [](const char *json) { return Project::fromJson(jsonObject(json)).client; };
    EXPECT_EQ(
        clientOf(R"({"id": "p", "workspaceId": "w1", "client": null, "clientId": "  c1 ", "clientName": "Acme\n"})"),
        (Client{"c1", "w1", "Acme", false}));
    EXPECT_EQ(clientOf(R"({"id": "p", "client": null, "clientId": "c1", "clientName": "   "})"), std::nullopt);
    // Without a client id the name is not read at all, whatever it holds.
    EXPECT_EQ(clientOf(R"({"id": "p", "clientId": " ", "clientName": 5})"), std::nullopt);
    // A client object wins, and the other two keys are then not read.
    EXPECT_EQ(clientOf(R"({"id": "p", "client": {"id": "c2", "workspaceId": "w", "name": "B", "archived": true},
                           "clientId": 7})"),
              (Client{"c2", "w", "B", true}));
}

// The last case has a client object without its archived flag: that flag is required there, while
// the project's own archived has a default.
TEST(Project, DecodingFailures) {
    for (const char *json :
         {R"({"name": "no id"})", R"({"id": 1})", R"({"id": "p", "billable": "true"})", R"({"id": "p", "public": 1})",
          R"({"id": "p", "color": 255})", R"({"id": "p", "client": {"id": "c", "workspaceId": "w", "name": "n"}})"}) {
        EXPECT_DECODING_FAILS(Project::fromJson(jsonObject(json))) << json;
    }
}

// Near shades share one badge, matched without regard to case: #D63864 and #EC407A both give
// #E91E63. A colour outside the groups is used as it is, and two extra digits at the end are
// dropped. Bad digit pairs count as 0, so #03A9zz gives #03A900. With a blank in front, the first
// character is skipped and the pairs read are "#E", "91" and "E6", giving #0091E6.
TEST(Project, BadgeColours) {
    const Theme light(false);
    const struct {
        std::optional<QString> hex;
        const char *badge;
    } cases[] = {
        {"#E91E63", "#E91E63"},
        {"#e91e63", "#E91E63"},
        {"#D63864", "#E91E63"},
        {"#EC407A", "#E91E63"},
        {"#795549", "#8D6E63"},
        {"#4350AF", "#5C6BC0"},
        {"#8CC255", "#689F38"},
        {"#EC6337", "#FF5722"},
        {"#429488", "#009688"},
        {"#9031AA", "#AB47BC"},
        {"#1E88E5", "#1976D2"},
        {"#123456", "#123456"},
        {"#abcdef80", "#ABCDEF"},
        {std::nullopt, "#999999"},
        // Texts too short to be a colour, and malformed ones, never crash.
        {"", "#999999"},
        {"#FFF", "#999999"},
        {"#", "#999999"},
        {"#zz0000", "#000000"},
        {"#03A9zz", "#03A900"},
        // The rule compares the text as it is: a blank in front matches no group.
        {" #E91E63", "#0091E6"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hexOf(Project::badgeColorForHex(c.hex)), c.badge) << c.hex.value_or("(none)").toStdString();
    }
}

TEST(Project, TheBadgeFollowsTheThemeWhenTheRecordIsBuilt) {
    // Declared outside the block so the project outlives the dark theme it was built under.
    std::optional<Project> dark;
    {
        const Theme theme(true);
        dark = Project::fromJson(jsonObject(R"({"id": "p", "color": "#E91E63"})"));
        EXPECT_EQ(hexOf(Project::badgeColorForHex(QString("#795548"))), "#A1887F");
        EXPECT_EQ(hexOf(Project::badgeColorForHex(std::nullopt)), "#999999");
    }
    const Theme light(false);
    // The badge is stored in the record, not looked up on reading, so it still has its dark shade
    // under the light theme. After a theme change, a project must be built again to get the other
    // colour.
    EXPECT_EQ(hexOf(dark->badgeColor), "#EC407A");
    EXPECT_EQ(hexOf(Project::fromJson(jsonObject(R"({"id": "p", "color": "#E91E63"})")).badgeColor), "#E91E63");
}

// No Theme is needed here, because the badge takes no part in the comparison. Offline status is
// left out as well, so comparing two projects does not reveal a change in it.
TEST(Project, EqualityIgnoresBadgeAndOfflineStatus) {
    const Project base = Project::fromJson(jsonObject(R"({"id": "p", "color": "#E91E63"})"));
    Project other = base;
    other.offlineStatus = OfflineStatus::create;
    other.badgeColor = Qt::black;
    EXPECT_EQ(base, other);
    Project renamed = base;
    renamed.name = "x";
    EXPECT_NE(base, renamed);
    Project otherRate = base;
    // The amount equals the default, so only the currency can make the two differ.
    otherRate.hourlyRate = HourlyRate{-1, "USD"};
    EXPECT_NE(base, otherRate);
    Project otherClient = base;
    otherClient.client = Client{"c", "w", "n", false};
    EXPECT_NE(base, otherClient);
    Project notPublic = base;
    notPublic.isPublic = false;
    EXPECT_NE(base, notPublic);
}

TEST(Task, DecodesAndConvertsTheEstimateToHours) {
    const auto task = Project::Task::fromJson(jsonObject(R"({
        "id": "t1", "workspaceId": "w1", "projectId": "p1", "name": "Design", "billable": true,
        "estimate": "PT1H30M", "status": "DONE", "assigneeIds": ["u1", "u2"], "userGroupIds": ["g1"],
        "duration": "PT2H"})"));
    EXPECT_EQ(task.id, "t1");
    EXPECT_EQ(task.workspaceId, "w1");
    EXPECT_EQ(task.projectId, "p1");
    EXPECT_EQ(task.name, "Design");
    EXPECT_TRUE(task.billable);
    // The duration text is not kept: it goes into estimateInHours, where PT1H30M is 1 + 30/60 =
    // 1.5, and estimate stays empty.
    EXPECT_EQ(task.estimate, std::nullopt);
    EXPECT_DOUBLE_EQ(task.estimateInHours, 1.5);
    EXPECT_EQ(task.status, Project::Task::Status::done);
    EXPECT_EQ(task.assigneeIds, QStringList({"u1", "u2"}));
    EXPECT_EQ(task.userGroupIds, QStringList({"g1"}));
}

// Minutes and seconds are fractions of an hour, so PT45S is 45/3600 = 0.0125. A number with no
// unit counts as hours, which makes PT3 equal 3. A text with a day part gives 0 as a whole; its
// two hours are not counted either.
TEST(Task, EstimateTexts) {
    const struct {
        const char *estimate;
        double hours;
    } cases[] = {
        {"PT1H30M", 1.5},
        {"PT30M", 0.5},
        {"PT2H", 2},
        {"PT45S", 0.0125},
        {"", 0},
        {"PT3", 3},
        // Texts outside the duration form give a number, never a crash.
        {"P", 0},
        {"PTxH", 0},
        {"P1DT2H", 0},
    };
    for (const auto &c : cases) {
        // The estimate is put into a complete task because the conversion is tested through
        // decoding. The other keys are the ones a task cannot do without.
        const QByteArray json =
            QByteArray(R"({"id": "t", "projectId": "p", "name": "n", "status": "ACTIVE", "estimate": ")") + c.estimate +
            R"("})";
        const auto task = Project::Task::fromJson(jsonObject(json.constData()));
        // The tolerance allows for quotients such as 45/3600 that have no exact binary form.
        EXPECT_NEAR(task.estimateInHours, c.hours, 1e-12) << c.estimate;
    }
}

// An unknown status text becomes active, but a number as status fails. The workspace, the billable
// flag and both id lists may be missing. The estimate may be empty, yet a missing or null one
// fails the task.
TEST(Task, DefaultsAndFailures) {
    const auto minimal = Project::Task::fromJson(
        jsonObject(R"({"id": "t", "projectId": "p", "name": "n", "status": "BLOCKED", "estimate": ""})"));
    EXPECT_EQ(minimal.workspaceId, "");
    EXPECT_FALSE(minimal.billable);
    EXPECT_EQ(minimal.status, Project::Task::Status::active);
    EXPECT_TRUE(minimal.assigneeIds.isEmpty());
    EXPECT_TRUE(minimal.userGroupIds.isEmpty());
    for (const char *json : {
             R"({"id": "t", "projectId": "p", "name": "n", "status": "ACTIVE"})",
             R"({"id": "t", "projectId": "p", "name": "n", "status": "ACTIVE", "estimate": null})",
             R"({"id": "t", "projectId": "p", "status": "ACTIVE", "estimate": ""})",
             R"({"id": "t", "name": "n", "status": "ACTIVE", "estimate": ""})",
             R"({"id": "t", "projectId": "p", "name": "n", "estimate": ""})",
             R"({"id": "t", "projectId": "p", "name": "n", "status": 1, "estimate": ""})",
             R"({"id": "t", "projectId": "p", "name": "n", "status": "ACTIVE", "estimate": "", "assigneeIds": [1]})",
         }) {
        EXPECT_DECODING_FAILS(Project::Task::fromJson(jsonObject(json))) << json;
    }
}

TEST(Task, EqualityKeepsTheOrderOfLists) {
    Project::Task a{"t", "w", "p", "n", false, std::nullopt, 0, Project::Task::Status::active, {"u1", "u2"}, {}};
    Project::Task b = a;
    EXPECT_EQ(a, b);
    // The same two ids in the other order make the tasks unequal, so lists must be put in one
    // order before comparing if order should not count.
    b.assigneeIds = {"u2", "u1"};
    EXPECT_NE(a, b);
}
