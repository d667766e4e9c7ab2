#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/Clock.h"

namespace hv::test {
namespace {

using Feature = Workspace::Feature;
using PermissionRole = Workspace::Settings::PermissionRole;

class Permissions : public DataProviderTest {
protected:
    void TearDown() override {
        Clock::reset();
        DataProviderTest::TearDown();
    }

    void setWorkspace(QSet<Feature> features, const std::function<void(Workspace::Settings &)> &settings = {}) {
        Workspace workspace = provider->workspace();
        workspace.features = std::move(features);
        workspace.settings = Workspace::Settings::defaultSettings();
        if (settings) {
            settings(workspace.settings);
        }
        provider->setWorkspace(workspace);
    }

    void setRoles(const QList<std::pair<UserRole, QString>> &roles) {
        QList<UserRoleItem> items;
        for (const auto &[role, entityId] : roles) {
            items.append(UserRoleItem(role, entityId));
        }
        provider->setUserRoles(items);
    }

    static Project project(const char *id, bool isPublic, bool archived = false) {
        Project result;
        result.id = QString::fromLatin1(id);
        result.isPublic = isPublic;
        result.archived = archived;
        return result;
    }

    static TimeEntry entryFrom(const QDateTime &start, std::optional<QDateTime> end) {
        TimeEntry entry;
        entry.id = QStringLiteral("e1");
        entry.start = start;
        entry.end = std::move(end);
        return entry;
    }
};

const QList<std::pair<UserRole, QString>> noRoles{};
const QList<std::pair<UserRole, QString>> owner{{UserRole::workspaceOwner, QStringLiteral("w1")}};
const QList<std::pair<UserRole, QString>> admin{{UserRole::admin, QStringLiteral("w1")}};
const QList<std::pair<UserRole, QString>> managerOfA{{UserRole::projectManager, QStringLiteral("A")}};
const QList<std::pair<UserRole, QString>> teamManager{{UserRole::teamManager, QStringLiteral("w1")}};

TEST_F(Permissions, CreationFollowsTheSettingAndTheRoles) {
    struct Case {
        const char *name;
        QList<std::pair<UserRole, QString>> roles;
        PermissionRole who;
        bool projectsAndClients, tags, tasksInA, tasksInB;
    };
    const QList<Case> cases{
        {"nobody, admins", noRoles, PermissionRole::admins, false, false, false, false},
        {"nobody, managers", noRoles, PermissionRole::adminsAndProjectManagers, false, true, false, false},
        {"nobody, everyone", noRoles, PermissionRole::everyone, true, true, true, true},
        {"owner, admins", owner, PermissionRole::admins, true, true, true, true},
        {"admin, admins", admin, PermissionRole::admins, true, true, true, true},
        {"team manager, managers", teamManager, PermissionRole::adminsAndProjectManagers, false, true, false, false},
        {"manager of A, admins", managerOfA, PermissionRole::admins, false, false, false, false},
        {"manager of A, managers", managerOfA, PermissionRole::adminsAndProjectManagers, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setWorkspace({}, [&](Workspace::Settings &s) {
            s.whoCanCreateProjectsAndClients = c.who;
            s.whoCanCreateTags = c.who;
            s.whoCanCreateTasks = c.who;
        });
        setRoles(c.roles);
        EXPECT_EQ(provider->canCreateProjectsAndClients(), c.projectsAndClients);
        EXPECT_EQ(provider->canCreateTags(), c.tags);
        EXPECT_EQ(provider->canCreateTasks(QStringLiteral("A")), c.tasksInA);
        EXPECT_EQ(provider->canCreateTasks(QStringLiteral("B")), c.tasksInB);
    }
}

TEST_F(Permissions, WorkspaceRulesNeedTheirFeatureAndTheirSetting) {
    using Settings = Workspace::Settings;
    struct Case {
        const char *name;
        Feature feature;
        std::function<void(Settings &)> enable;
        std::function<bool(const DataProvider &)> rule;
    };
    const QList<Case> cases{
        {"breaks", Feature::breaks, [](Settings &s) { s.breaksEnabled = true; },
         [](const DataProvider &p) { return p.isBreakEnabled(); }},
        {"task billable", Feature::taskRates, [](Settings &s) { s.taskBillableEnabled = true; },
         [](const DataProvider &p) { return p.isTaskBillableEnabled(); }},
        {"manual mode disabled", Feature::disableManualMode,
         [](Settings &s) { s.timeTrackingMode = TimeTrackingMode::stopwatchOnly; },
         [](const DataProvider &p) { return p.isManualModeDisabled(); }},
        {"billable editing", Feature::billableHours, [](Settings &s) { s.activeBillableHours = true; },
         [](const DataProvider &p) { return p.canEditBillable(); }},
        {"split", Feature::splitTimeEntry, [](Settings &) {}, [](const DataProvider &p) { return p.isSplitEnabled(); }},
        {"private projects", Feature::privateProjectAccess, [](Settings &) {},
         [](const DataProvider &p) { return p.isPrivateProjectAccessEnabled(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setWorkspace({c.feature}, c.enable);
        EXPECT_TRUE(c.rule(*provider));
        setWorkspace({}, c.enable);
        EXPECT_FALSE(c.rule(*provider));
        setWorkspace({c.feature});
        EXPECT_EQ(c.rule(*provider),
                  c.feature == Feature::splitTimeEntry || c.feature == Feature::privateProjectAccess);
    }

    setWorkspace({Feature::billableHours}, [](Settings &s) {
        s.activeBillableHours = true;
        s.onlyAdminsCanChangeBillableStatus = true;
    });
    EXPECT_FALSE(provider->canEditBillable());
    setRoles(admin);
    EXPECT_TRUE(provider->canEditBillable());
}

TEST_F(Permissions, TheLockDateAppliesToEveryoneButAdministrators) {
    const QDateTime lock = QDateTime::currentDateTimeUtc().addDays(-7);
    setWorkspace({Feature::workspaceLockTimeEntries}, [&](Workspace::Settings &s) { s.lockTimeEntries = lock; });
    EXPECT_EQ(provider->timeEntriesLockDate(), lock);
    setRoles(owner);
    EXPECT_FALSE(provider->timeEntriesLockDate());
    setRoles(noRoles);
    setWorkspace({}, [&](Workspace::Settings &s) { s.lockTimeEntries = lock; });
    EXPECT_FALSE(provider->timeEntriesLockDate());
}

TEST_F(Permissions, TheWorkspaceLocksOnlyInsideASpecificRegion) {
    struct Case {
        bool specificRegion, everAllowed, timeTracking, locked;
    };
    const QList<Case> cases{
        {false, false, false, false}, {false, true, false, false}, {true, false, true, true},
        {true, true, true, false},    {true, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.specificRegion << c.everAllowed << c.timeTracking);
        setWorkspace(c.timeTracking ? QSet<Feature>{Feature::timeTracking} : QSet<Feature>{});
        provider->setIsSpecificRegion(c.specificRegion);
        provider->setWasRegionalEverAllowed(c.everAllowed);
        EXPECT_EQ(provider->isWorkspaceLocked(), c.locked);
        EXPECT_EQ(provider->canContinue(TimeEntry()), !c.locked);
    }
}

TEST_F(Permissions, ProjectAccess) {
    struct Case {
        const char *name;
        bool privateAccess;
        QList<std::pair<UserRole, QString>> roles;
        Project project;
        bool accessible;
    };
    const QList<Case> cases{
        {"archived, owner", false, owner, project("A", true, true), false},
        {"private, no private access", false, noRoles, project("A", false), true},
        {"public", true, noRoles, project("A", true), true},
        {"private, admin", true, admin, project("A", false), true},
        {"private, its manager", true, managerOfA, project("A", false), true},
        {"private, another's manager", true, managerOfA, project("B", false), false},
        {"private, nobody", true, noRoles, project("A", false), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setWorkspace(c.privateAccess ? QSet<Feature>{Feature::privateProjectAccess} : QSet<Feature>{});
        setRoles(c.roles);
        EXPECT_EQ(provider->canAccess(c.project), c.accessible);
    }
}

TEST_F(Permissions, SplittingNeedsTwoWholeMinutes) {
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-02T10:05:00Z"), Qt::ISODate);
    Clock::setSource([now] { return now; });
    setWorkspace({Feature::splitTimeEntry});
    const QDateTime ten = QDateTime::fromString(QStringLiteral("2026-03-02T10:00:00Z"), Qt::ISODate);
    EXPECT_FALSE(provider->canSplit(entryFrom(now.addSecs(-90), std::nullopt)));
    EXPECT_TRUE(provider->canSplit(entryFrom(now.addSecs(-120), std::nullopt)));
    EXPECT_FALSE(provider->canSplit(entryFrom(ten, ten.addSecs(119))));
    EXPECT_TRUE(provider->canSplit(entryFrom(ten, ten.addSecs(120))));

    setWorkspace({});
    EXPECT_FALSE(provider->canSplit(entryFrom(ten, ten.addSecs(600))));
}

TEST_F(Permissions, RowActionsOfLockedAndRequestedEntries) {
    setWorkspace({Feature::splitTimeEntry});
    TimeEntry locked = entryFrom(QDateTime::currentDateTimeUtc().addSecs(-3600), QDateTime::currentDateTimeUtc());
    locked.isLocked = true;
    TimeEntry requested = locked;
    requested.isLocked = false;
    requested.approvalRequestId = QStringLiteral("request-1");

    EXPECT_FALSE(provider->canDuplicate(locked));
    EXPECT_FALSE(provider->canSplit(locked));
    EXPECT_FALSE(provider->canDelete(locked));
    for (const auto &roles : {noRoles, admin}) {
        setRoles(roles);
        EXPECT_FALSE(provider->canDuplicate(requested));
        EXPECT_FALSE(provider->canSplit(requested));
        EXPECT_FALSE(provider->canDelete(requested));
        EXPECT_TRUE(provider->canContinue(requested));
    }
    EXPECT_TRUE(provider->canDuplicate(locked));
    EXPECT_TRUE(provider->canSplit(locked));
    EXPECT_TRUE(provider->canDelete(locked));

    // Stopwatch-only workspaces offer neither duplicates nor splits, but deleting stays.
    setWorkspace({Feature::splitTimeEntry, Feature::disableManualMode},
                 [](Workspace::Settings &s) { s.timeTrackingMode = TimeTrackingMode::stopwatchOnly; });
    EXPECT_FALSE(provider->canDuplicate(locked));
    EXPECT_FALSE(provider->canSplit(locked));
    EXPECT_TRUE(provider->canDelete(locked));

    provider->setIsSpecificRegion(true);
    provider->setWasRegionalEverAllowed(false);
    EXPECT_FALSE(provider->canDelete(locked));
}

} // namespace
} // namespace hv::test
