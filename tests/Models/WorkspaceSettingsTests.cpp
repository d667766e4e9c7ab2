/*
 * Checks how workspace settings are decoded from JSON, both alone and as part of a workspace. One
 * test compares a complete record with a shared expected one; others take single rules, such as
 * defaults, exact keys and texts, the rounding step and the lock date. An unreadable lock date
 * becomes the current time, so the fixture fixes the clock. Absent values and unknown enum texts
 * give defaults, while a wrong kind fails all the settings, except that a nested group which is
 * not an object counts as absent.
 */
#include "Models/WorkspaceSettings.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "Models/Workspace.h"
#include "support/WorkspaceSettingsFixture.h"

#include "AccountFixtures.h"

using namespace hv;
using namespace hv::test::account;
using Role = WorkspaceSettings::PermissionRole;

namespace {
WorkspaceSettings decode(const char *json) {
    return WorkspaceSettings::fromJson(object(json));
}

const QDateTime now(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC);

class WorkspaceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setSource([] { return now; });
    }
    // Without the reset, the fixed time would stay in force for tests that run later in the same
    // process.
    void TearDown() override { Clock::reset(); }
};
} // namespace

TEST_F(WorkspaceSettingsTest, DecodesTheServiceSettings) {
    const WorkspaceSettings s = decode(R"({
        "forceDescription": true, "forceProjects": true, "forceTags": false, "forceTasks": true,
        "lockTimeEntries": "2025-01-31T23:00:00Z", "canSeeTimeSheet": true, "screenshotsEnabled": true,
        "durationFormat": "COMPACT", "numberFormat": "PERIOD_COMMA", "timeTrackingMode": "STOPWATCH_ONLY",
        "round": {"round": "Round up to", "minutes": "15"}, "workingDays": ["MONDAY", "TUESDAY"],
        "adminOnlyPages": ["PROJECTS", "REPORTS"], "onlyAdminsSeeDashboard": true,
        "entityCreationPermissions": {"whoCanCreateProjectsAndClients": "ADMINS_AND_PROJECT_MANAGERS",
                                      "whoCanCreateTags": "EVERYONE", "whoCanCreateTasks": "ADMINS"},
        "projectGroupingLabel": "customer", "projectLabel": " job ", "taskLabel": "",
        "breakSettings": {"breaksEnabled": true, "defaultBreakEntities": {"projectId": " p1", "taskId": "t1"}},
        "timeViewMode": "AGGREGATED_TIME_VIEW", "featureFlags": {"x": 1}
    })");
    EXPECT_TRUE(s.forceDescription);
    EXPECT_TRUE(s.forceProjects);
    EXPECT_FALSE(s.forceTags);
    EXPECT_TRUE(s.forceTasks);
    EXPECT_EQ(s.lockTimeEntries, QDateTime(QDate(2025, 1, 31), QTime(23, 0), Qt::UTC));
    EXPECT_TRUE(s.canSeeTimesheet);
    EXPECT_TRUE(s.screenshotsEnabled);
    EXPECT_EQ(s.durationFormat, DurationFormat::compact);
    EXPECT_EQ(s.numberFormat, NumberFormat::periodComma);
    EXPECT_EQ(s.timeTrackingMode, TimeTrackingMode::stopwatchOnly);
    EXPECT_EQ(s.roundType, RoundFormat::roundUpTo);
    EXPECT_EQ(s.roundMinutes, 15);
    EXPECT_EQ(s.workingDays, (QList<DayOfTheWeek>{DayOfTheWeek::monday, DayOfTheWeek::tuesday}));
    EXPECT_TRUE(s.adminOnlyPagesReports);
    EXPECT_TRUE(s.onlyAdminsSeeDashboard);
    EXPECT_EQ(s.whoCanCreateProjectsAndClients, Role::adminsAndProjectManagers);
    EXPECT_EQ(s.whoCanCreateTags, Role::everyone);
    EXPECT_EQ(s.whoCanCreateTasks, Role::admins);
    EXPECT_EQ(s.projectGroupingLabel, "customer");
    // Labels and ids are kept as sent: " job " and " p1" keep their spaces, and the empty task
    // label does not become the default "task".
    EXPECT_EQ(s.projectLabel, " job ");
    EXPECT_EQ(s.taskLabel, "");
    EXPECT_TRUE(s.breaksEnabled);
    EXPECT_EQ(s.breakProjectId, " p1");
    EXPECT_EQ(s.breakTaskId, "t1");
    EXPECT_EQ(s.timeViewMode, TimeViewMode::aggregatedTimeView);
    // Settings decoded on their own have no workspace to take an id from; Workspace::fromJson
    // fills it in.
    EXPECT_EQ(s.workspaceId, "");
}

// A setting the decoding leaves out reads as its default, and the whole record then differs.
TEST_F(WorkspaceSettingsTest, AWorkspaceFromTheServiceKeepsEverySetting) {
    // The values differ from the defaults that the next test lists, for example 7.5 minutes
    // instead of -1, because a setting equal to its default would pass even if it were never read.
    // A new setting needs a non-default value both here and in everyWorkspaceSettingSet().
    const Workspace workspace = Workspace::fromJson(object(R"({"id": "w1", "vuroOrganizationId": "o1",
        "workspaceSettings": {
            "forceDescription": true, "forceProjects": true, "forceTags": true, "forceTasks": true,
            "lockTimeEntries": "2025-01-31T23:00:00Z", "activeBillableHours": true, "canSeeTimeSheet": true,
            "canSeeTracker": true, "defaultBillableProjects": true, "expensesEnabled": true,
            "highResolutionScreenshots": true, "isCostRateActive": true, "isProjectPublicByDefault": true,
            "multiFactorEnabled": true, "projectFavorites": true, "screenshotsEnabled": true,
            "taskBillableEnabled": true, "timeApprovalEnabled": true, "timeRoundingInReports": true,
            "durationFormat": "COMPACT", "numberFormat": "PERIOD_COMMA",
            "round": {"round": "Round up to", "minutes": "7.5"}, "timeTrackingMode": "STOPWATCH_ONLY",
            "timeViewMode": "AGGREGATED_TIME_VIEW", "workingDays": ["MONDAY", "WEDNESDAY"],
            "adminOnlyPages": ["REPORTS"], "canManagerEditUsersTime": true,
            "onlyAdminsCanChangeBillableStatus": true, "onlyAdminsCreateProject": true, "onlyAdminsCreateTag": true,
            "onlyAdminsCreateTask": true, "onlyAdminsSeeAllTimeEntries": true, "onlyAdminsSeeBillableRates": true,
            "onlyAdminsSeeDashboard": true,
            "entityCreationPermissions": {"whoCanCreateProjectsAndClients": "ADMINS_AND_PROJECT_MANAGERS",
                                          "whoCanCreateTags": "EVERYONE",
                                          "whoCanCreateTasks": "ADMINS_AND_PROJECT_MANAGERS"},
            "projectGroupingLabel": "customer", "projectLabel": "job", "taskLabel": "activity",
            "breakSettings": {"breaksEnabled": true, "defaultBreakEntities": {"projectId": "p1", "taskId": "t1"}}
        }})"));
    WorkspaceSettings expected = hv::test::everyWorkspaceSettingSet();
    // Each decoding names the settings afresh.
    expected.id = workspace.settings.id;
    EXPECT_EQ(workspace.settings, expected);
}

TEST_F(WorkspaceSettingsTest, AnEmptyObjectIsTheDefaultsWithAFreshId) {
    const WorkspaceSettings first = decode("{}");
    const WorkspaceSettings second = decode("{}");
    // Both decodings happen at the same fixed clock time, so ids built from that time alone would
    // be equal here.
    EXPECT_NE(first.id, second.id);
    EXPECT_TRUE(first.id.contains(':'));
    EXPECT_EQ(first.workspaceId, "");
    EXPECT_FALSE(first.forceDescription);
    EXPECT_EQ(first.lockTimeEntries, std::nullopt);
    EXPECT_EQ(first.durationFormat, DurationFormat::full);
    EXPECT_EQ(first.numberFormat, NumberFormat::commaPeriod);
    EXPECT_EQ(first.roundType, RoundFormat::roundToNearest);
    // The -1 means that no step could be read. It is distinct from a step of "0", which
    // RoundingStep shows is kept as 0.
    EXPECT_EQ(first.roundMinutes, -1);
    EXPECT_EQ(first.timeTrackingMode, TimeTrackingMode::defaultMode);
    EXPECT_EQ(first.timeViewMode, TimeViewMode::timeSensitiveView);
    EXPECT_TRUE(first.workingDays.isEmpty());
    EXPECT_EQ(first.whoCanCreateTags, Role::admins);
    EXPECT_EQ(first.projectGroupingLabel, "client");
    EXPECT_EQ(first.projectLabel, "project");
    EXPECT_EQ(first.taskLabel, "task");
    EXPECT_FALSE(first.breaksEnabled);
    EXPECT_EQ(first.breakProjectId, std::nullopt);
    // The fresh id comes from decoding; the plain default settings have an empty one.
    EXPECT_EQ(WorkspaceSettings::defaultSettings().id, "");
}

TEST_F(WorkspaceSettingsTest, KeysAreReadExactly) {
    // The two keys differ only in the capital S, and the spelling of the member itself is not
    // accepted as a key.
    EXPECT_FALSE(decode(R"({"canSeeTimesheet": true})").canSeeTimesheet);
    EXPECT_TRUE(decode(R"({"canSeeTimeSheet": true})").canSeeTimesheet);
    EXPECT_FALSE(decode(R"({"adminOnlyPages": []})").adminOnlyPagesReports);
    // Only the exact page name REPORTS sets the flag, so the lower-case word leaves it false
    // without failing.
    EXPECT_FALSE(decode(R"({"adminOnlyPages": ["reports"]})").adminOnlyPagesReports);
    // An unknown day is not dropped but becomes Sunday, and repeated days stay, so three texts
    // give three days in the same order. Workspace features differ: there an unknown text is
    // dropped.
    EXPECT_EQ(decode(R"({"workingDays": ["MONDAY", "FUNDAY", "MONDAY"]})").workingDays,
              (QList<DayOfTheWeek>{DayOfTheWeek::monday, DayOfTheWeek::sunday, DayOfTheWeek::monday}));
    EXPECT_EQ(decode(R"({"durationFormat": "full", "numberFormat": "?"})").durationFormat, DurationFormat::full);
}

TEST_F(WorkspaceSettingsTest, RoundingStep) {
    // The direction and the step are read separately: "15 min" gives -1, but the direction is
    // still roundUpTo. The whole text must be a number, so " 15" with its leading space gives -1
    // too. A direction in the wrong case becomes roundToNearest while its "0" is kept.
    const std::tuple<const char *, RoundFormat, double> cases[] = {
        {R"({"round": {"round": "Round up to", "minutes": "15"}})", RoundFormat::roundUpTo, 15},
        {R"({"round": {"round": "Round down to", "minutes": "7.5"}})", RoundFormat::roundDownTo, 7.5},
        {R"({"round": {"round": "Round up to", "minutes": "15 min"}})", RoundFormat::roundUpTo, -1},
        {R"({"round": {"minutes": " 15"}})", RoundFormat::roundToNearest, -1},
        {R"({"round": {"minutes": ""}})", RoundFormat::roundToNearest, -1},
        {R"({"round": {"round": "round up to", "minutes": "0"}})", RoundFormat::roundToNearest, 0},
        {R"({"round": {}})", RoundFormat::roundToNearest, -1},
        {R"({"round": "Round up to"})", RoundFormat::roundToNearest, -1},
    };
    for (const auto &[json, type, minutes] : cases) {
        const WorkspaceSettings s = decode(json);
        EXPECT_EQ(s.roundType, type) << json;
        EXPECT_EQ(s.roundMinutes, minutes) << json;
    }
}

TEST_F(WorkspaceSettingsTest, NestedObjectsThatAreNotObjectsCountAsAbsent) {
    // A text, an array or a number where an object belongs is treated like a missing key. The
    // values inside a real object are still checked for their kind, as
    // WrongKindsFailTheWholeSettings shows.
    const WorkspaceSettings odd =
        decode(R"({"breakSettings": "yes", "entityCreationPermissions": ["EVERYONE"], "round": 5})");
    EXPECT_FALSE(odd.breaksEnabled);
    EXPECT_EQ(odd.breakProjectId, std::nullopt);
    EXPECT_EQ(odd.whoCanCreateTags, Role::admins);

    // The flag and the ids are independent: breaks can be on with no default project or task.
    const WorkspaceSettings noEntities = decode(R"({"breakSettings": {"breaksEnabled": true,
                                                                       "defaultBreakEntities": null}})");
    EXPECT_TRUE(noEntities.breaksEnabled);
    EXPECT_EQ(noEntities.breakProjectId, std::nullopt);
    EXPECT_EQ(noEntities.breakTaskId, std::nullopt);

    // Each permission falls back alone: an unknown text and a missing key both give admins, while
    // the valid one beside them is kept.
    const WorkspaceSettings permissions =
        decode(R"({"entityCreationPermissions": {"whoCanCreateTags": "EVERYONE", "whoCanCreateTasks": "everyone"}})");
    EXPECT_EQ(permissions.whoCanCreateTags, Role::everyone);
    EXPECT_EQ(permissions.whoCanCreateTasks, Role::admins);
    EXPECT_EQ(permissions.whoCanCreateProjectsAndClients, Role::admins);
}

TEST_F(WorkspaceSettingsTest, LockDate) {
    // A blank text means no lock date, but a text that cannot be read gives the current time and
    // not an empty value.
    EXPECT_EQ(decode(R"({"lockTimeEntries": "  "})").lockTimeEntries, std::nullopt);
    EXPECT_EQ(decode(R"({"lockTimeEntries": ""})").lockTimeEntries, std::nullopt);
    EXPECT_EQ(decode(R"({"lockTimeEntries": "last Tuesday"})").lockTimeEntries, now);
    // White space around the date is ignored and an offset without a colon is accepted; +0000
    // leaves the time at 23:00 UTC.
    EXPECT_EQ(decode(R"({"lockTimeEntries": " 2025-01-31T23:00:00.000+0000\n"})").lockTimeEntries,
              QDateTime(QDate(2025, 1, 31), QTime(23, 0), Qt::UTC));
    EXPECT_EQ(WorkspaceSettings::lockDate(std::nullopt), std::nullopt);
}

TEST_F(WorkspaceSettingsTest, WrongKindsFailTheWholeSettings) {
    // No wrong kind here may fall back to a default. The step must be text, so the number 15
    // fails, and a numeric lock date fails instead of becoming the current time. A text for
    // breaksEnabled fails, although a text for breakSettings itself counts as absent.
    for (const char *json : {
             R"({"forceTags": "true"})",
             R"({"lockTimeEntries": 1735689600})",
             R"({"round": {"minutes": 15}})",
             R"({"round": {"round": 1}})",
             R"({"durationFormat": 0})",
             R"({"workingDays": "MONDAY"})",
             R"({"workingDays": ["MONDAY", 2]})",
             R"({"adminOnlyPages": "REPORTS"})",
             R"({"entityCreationPermissions": {"whoCanCreateTags": 1}})",
             R"({"breakSettings": {"breaksEnabled": "yes"}})",
             R"({"breakSettings": {"defaultBreakEntities": {"projectId": 5}}})",
             R"({"projectLabel": null, "taskLabel": 3})",
         }) {
        decodingFailure([&] { decode(json); });
    }
}

TEST(WorkspacePermissionRole, RawValuesAreExact) {
    EXPECT_EQ(enumFromRaw<Role>("EVERYONE"), Role::everyone);
    // An unmatched text gives no value here; the fallback to admins belongs to the decoding, not
    // to this lookup.
    EXPECT_EQ(enumFromRaw<Role>("Everyone"), std::nullopt);
    EXPECT_EQ(rawValue(Role::adminsAndProjectManagers), "ADMINS_AND_PROJECT_MANAGERS");
}
