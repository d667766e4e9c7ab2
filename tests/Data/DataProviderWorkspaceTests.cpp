/*
 * Follows the workspace as the provider fetches, stores and publishes it, together with the
 * organizations, the regional flag and the break project and task that depend on it. Most tests
 * first put records into the local database or the service model, run one provider call and then
 * compare the database with the published workspace, since the two can differ on purpose. Several
 * tests depend on timing: an answer that arrives after the session has ended, a slow answer
 * overtaken by a reload, and background fetches that can only be observed by polling.
 */
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

namespace hv::test {
namespace {

// Counts the requests to update the tracking views, which the tests of the regional flag use to
// tell a completed refresh from a failed one.
class WorkspaceState : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::trackingViewsShouldUpdate,
                                                        [this](const Notification &) { ++trackingUpdates; });
    }

    // The workspace and its settings are separate records and are both added. The name becomes
    // "Stored w1" for the id w1, so it differs from what the service sends. Nothing is published;
    // a test that needs that has to call setWorkspace() itself.
    Workspace storedWorkspace(const QString &id) {
        Workspace workspace;
        workspace.id = id;
        workspace.name = QStringLiteral("Stored ") + id;
        workspace.settings.id = QStringLiteral("settings-") + id;
        workspace.settings.workspaceId = id;
        EXPECT_TRUE(provider->dbAdapter().add(workspace));
        EXPECT_TRUE(provider->dbAdapter().add(workspace.settings));
        return workspace;
    }

    void setRegion(const QString &regionName) {
        NetworkSettings settings = provider->networkManager()->settings();
        settings.regionName = regionName;
        provider->networkManager()->setSettings(settings);
    }

    // Breaks on or off, with the break project and task the workspace names.
    void setBreaks(bool enabled, std::optional<QString> projectId, std::optional<QString> taskId) {
        // The argument switches just the BREAKS feature. The workspace's own setting is on in
        // either case, so a "breaks off" result comes from the missing feature alone.
        setFeatures(enabled ? QStringList{QStringLiteral("BREAKS")} : QStringList());
        Workspace workspace = provider->workspace();
        workspace.settings.breaksEnabled = true;
        workspace.settings.breakProjectId = std::move(projectId);
        workspace.settings.breakTaskId = std::move(taskId);
        provider->setWorkspace(workspace);
    }

    int trackingUpdates = 0;
    QObject observer;
};

TEST_F(WorkspaceState, AReloadedWorkspaceIsTheOnlyOneStored) {
    // A record of another workspace and an outdated one of w1: the reload must remove the first,
    // with its settings, and replace the second.
    storedWorkspace(QStringLiteral("w-old"));
    storedWorkspace(QStringLiteral("w1"));
    model.workspaces[QStringLiteral("w1")].json.insert(QStringLiteral("name"), QStringLiteral("Renamed Studio"));

    const Workspace fetched = await(provider->fetchWorkspace());

    EXPECT_EQ(fetched.name, QStringLiteral("Renamed Studio"));
    EXPECT_EQ(provider->workspace().name, QStringLiteral("Renamed Studio"));
    ASSERT_TRUE(provider->dbAdapter().getWorkspace(QStringLiteral("w1")));
    EXPECT_EQ(provider->dbAdapter().getWorkspace(QStringLiteral("w1"))->name, QStringLiteral("Renamed Studio"));
    EXPECT_FALSE(provider->dbAdapter().getWorkspace(QStringLiteral("w-old")));
    EXPECT_FALSE(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w-old")));
    EXPECT_EQ(defaults->stringForKey(QString::fromLatin1(DataProvider::workspaceIdKey)), QStringLiteral("w1"));
}

// A sign-out while the answer is on its way: the answer changes nothing, however long the provider lives on.
TEST_F(WorkspaceState, AnAnswerAfterTheSessionEndedWritesNothing) {
    storedWorkspace(QStringLiteral("w1"));
    model.workspaces[QStringLiteral("w1")].json.insert(QStringLiteral("name"), QStringLiteral("Renamed Studio"));
    const std::optional<QString> published = provider->workspace().name;

    // A QCoro task starts running when it is called, so the request is under way before the
    // session ends on the next line. No event loop runs in between, so the answer cannot have been
    // handled yet.
    QCoro::Task<Workspace> fetching = provider->fetchWorkspace();
    provider->endSession();

    EXPECT_EQ(failure(std::move(fetching)).kind(), HourvaneError::Kind::cancelled);
    EXPECT_EQ(provider->workspace().name, published);
    EXPECT_EQ(provider->dbAdapter().getWorkspace(QStringLiteral("w1"))->name, QStringLiteral("Stored w1"));
}

TEST_F(WorkspaceState, OfflineTheStoredWorkspaceIsReturnedAndNotPublished) {
    setReachable(false);
    EXPECT_EQ(failure(provider->fetchWorkspace()).kind(), HourvaneError::Kind::noInternetConnection);

    // The stored name differs from the published one, so the checks show that the database
    // answered and that its copy was not published.
    storedWorkspace(QStringLiteral("w1"));
    const auto published = provider->workspace().name;
    EXPECT_EQ(await(provider->fetchWorkspace()).name, QStringLiteral("Stored w1"));
    EXPECT_EQ(provider->workspace().name, published);
    EXPECT_TRUE(service.requests().isEmpty());
}

// A reload of the workspace keeps the working days it does not carry; days answered while it was under way reach
// the settings it stored, not the ones it replaced.
TEST_F(WorkspaceState, AReloadKeepsTheWorkingDaysUntilTheirOwnAnswerReplacesThem) {
    const QList<DayOfTheWeek> known{DayOfTheWeek::monday, DayOfTheWeek::tuesday};
    Workspace workspace = storedWorkspace(QStringLiteral("w1"));
    workspace.settings.workingDays = known;
    ASSERT_TRUE(provider->dbAdapter().add(workspace.settings));
    provider->setWorkspace(workspace);
    // The delay makes the working days arrive after the workspace, although they are requested
    // first. The isReady() check below confirms that order; without it the test would prove
    // nothing.
    service.on("GET", QStringLiteral("/api/v1/users/user-1/workspaces/w1/working-days"),
               Answer::json(QJsonArray{QStringLiteral("FRIDAY")}).delayed(2000));

    QCoro::Task<QList<DayOfTheWeek>> answering = provider->fetchWorkingDays();
    const Workspace fetched = await(provider->fetchWorkspace());

    ASSERT_FALSE(answering.isReady());
    EXPECT_EQ(fetched.settings.workingDays, known);
    EXPECT_EQ(provider->workspace().settings.workingDays, known);
    EXPECT_EQ(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w1"))->workingDays, known);

    // The late answer has to reach both the published workspace and the stored settings, which the
    // reload has replaced in the meantime.
    await(std::move(answering));
    const QList<DayOfTheWeek> answered{DayOfTheWeek::friday};
    EXPECT_EQ(provider->workspace().settings.workingDays, answered);
    EXPECT_EQ(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w1"))->workingDays, answered);
}

TEST_F(WorkspaceState, OrganisationsListOnlyJoinedWorkspacesAndSurviveOffline) {
    const QString email = QString::fromLatin1(StandInService::userEmail);
    // The two invitations cover different cases. w3 lies in org-1 next to the joined w1, so just
    // the workspace is left out; org-2 has nothing but an invited workspace, so the whole
    // organization is left out.
    model.addWorkspace(QStringLiteral("w3"), QStringLiteral("Invited Studio"), QStringLiteral("org-1"));
    model.addInvitation(QStringLiteral("w3"), email);
    model.addOrganization(QStringLiteral("org-2"), QStringLiteral("Only Invited"));
    model.addWorkspace(QStringLiteral("w2"), QStringLiteral("Elsewhere"), QStringLiteral("org-2"));
    model.addInvitation(QStringLiteral("w2"), email);

    const QList<Organization> organizations = await(provider->fetchOrganizations());

    ASSERT_EQ(organizations.size(), 1);
    EXPECT_EQ(organizations.first().id, QStringLiteral("org-1"));
    EXPECT_TRUE(organizations.first().isAdmin);
    EXPECT_EQ(idsOf(organizations.first().workspaces), QStringList{QStringLiteral("w1")});
    EXPECT_EQ(provider->organizations(), organizations);

    // A later session offline still knows them.
    provider = makeProvider(QStringLiteral("-later"));
    setReachable(false);
    service.clearRequests();
    EXPECT_EQ(await(provider->fetchOrganizations()), organizations);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(WorkspaceState, TheRegionalFlagIsAskedOnlyInsideASpecificRegion) {
    model.workspaces[QStringLiteral("w1")].wasRegionalEverAllowed = true;
    const QString path = QStringLiteral("/api/v1/workspaces/w1/payments/was-regional-ever-allowed");
    struct Case {
        const char *region;
        bool expectedSpecific;
        bool expectedAllowed;
    };
    // The comparison is case-sensitive: "global" and an empty name are no specific region, while
    // "Global" counts as one.
    const QList<Case> cases{{"", false, false}, {"global", false, false}, {"Global", true, true}, {"eu", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.region);
        service.clearRequests();
        // Starts from the opposite of the expected value, so that each row shows the refresh
        // setting the flag. Outside a specific region it becomes false without a request, even
        // though the service would say true.
        provider->setWasRegionalEverAllowed(!c.expectedAllowed);
        const int updates = trackingUpdates;
        setRegion(QString::fromLatin1(c.region));

        await(provider->refreshWasRegionalEverAllowed());

        EXPECT_EQ(provider->isSpecificRegion(), c.expectedSpecific);
        EXPECT_EQ(provider->wasRegionalEverAllowed(), c.expectedAllowed);
        EXPECT_EQ(requestsTo(path).size(), c.expectedSpecific ? 1 : 0);
        EXPECT_EQ(trackingUpdates, updates + 1);
    }
}

TEST_F(WorkspaceState, TheRegionIsReadEvenWhenTheFlagCannotBeAsked) {
    provider->setWasRegionalEverAllowed(true);
    setRegion(QStringLiteral("eu"));
    setReachable(false);
    // The call fails because the flag needs the network, yet the region has already been taken
    // from the network settings by then.
    EXPECT_EQ(failure(provider->refreshWasRegionalEverAllowed()).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_TRUE(provider->isSpecificRegion());

    setReachable(true);
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/payments/was-regional-ever-allowed"),
               Answer::error(500, 3000, QStringLiteral("Payments are unavailable")));
    // The refresh under "global" needs no request and succeeds despite the failing answer, which
    // moves the provider out of the specific region before "eu" is tried again.
    setRegion(QStringLiteral("global"));
    await(provider->refreshWasRegionalEverAllowed());
    setRegion(QStringLiteral("eu"));
    provider->setWasRegionalEverAllowed(true);
    EXPECT_EQ(failure(provider->refreshWasRegionalEverAllowed()).message(), QStringLiteral("Payments are unavailable"));
    EXPECT_TRUE(provider->wasRegionalEverAllowed());
    // Three refreshes ran and one of them succeeded, so a failed refresh posts no update. It also
    // leaves the flag at its former value.
    EXPECT_EQ(trackingUpdates, 1);
}

TEST_F(WorkspaceState, TheBreakRefreshFetchesWhatTheStoreLacks) {
    const QString projectId =
        model.addProject(QStringLiteral("w1"), QStringLiteral("Breaks")).value(QStringLiteral("id")).toString();
    const QString taskId =
        model.addTask(QStringLiteral("w1"), projectId, QStringLiteral("Lunch")).value(QStringLiteral("id")).toString();
    // The project is fetched under its own id, whereas the task goes through a shared path for
    // lists of ids. The requests can therefore be counted separately.
    const QString projectPath = QStringLiteral("/api/v1/workspaces/w1/projects/") + projectId;
    const QString taskPath = QStringLiteral("/api/v1/workspaces/w1/projects/taskIds");
    struct Case {
        const char *name;
        bool breaksEnabled;
        bool withProjectId;
        bool projectStored;
        bool withTaskId;
        int expectedProjectFetches;
        int expectedTaskFetches;
    };
    const QList<Case> cases{
        {"breaks off", false, true, false, true, 0, 0},
        {"no break project", true, false, false, true, 0, 0},
        {"both missing", true, true, false, true, 1, 1},
        {"only the project missing, no break task", true, true, false, false, 1, 0},
        {"project stored, task missing", true, true, true, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one provider, so what an earlier row fetched would otherwise hide a
        // missing project or task.
        provider->dbAdapter().deleteAllProjects();
        provider->dbAdapter().deleteAllTasks();
        if (c.projectStored) {
            // Fetching the project is what stores it. This must happen before the requests are
            // cleared, or it would be counted as a fetch by the refresh.
            await(provider->fetchProject(projectId));
        }
        service.clearRequests();
        setBreaks(c.breaksEnabled, c.withProjectId ? std::optional(projectId) : std::nullopt,
                  c.withTaskId ? std::optional(taskId) : std::nullopt);

        // The refresh hands back nothing to await, so its outcome has to be polled for.
        provider->refreshBreakProjectAndTask();

        EXPECT_TRUE(spinUntil([&] {
            return bool(provider->project(projectId)) == (c.projectStored || c.expectedProjectFetches > 0) &&
                   bool(provider->task(taskId)) == (c.expectedTaskFetches > 0);
        }));
        // Where nothing should be fetched, the condition above is true at once. The extra wait
        // gives an unwanted or repeated request time to show up before the counts are compared.
        spinFor(100);
        EXPECT_EQ(requestsTo(projectPath).size(), c.expectedProjectFetches);
        EXPECT_EQ(requestsTo(taskPath).size(), c.expectedTaskFetches);
    }
}

TEST_F(WorkspaceState, AFailedBreakFetchReachesNobody) {
    setBreaks(true, QStringLiteral("project-gone"), QStringLiteral("task-gone"));
    // The capture has to exist before the refresh starts, so that it sees whatever the background
    // fetches log.
    LogCapture log;
    provider->refreshBreakProjectAndTask();
    // Waits for both requests, which also shows that the missing project does not keep the task
    // from being asked for.
    EXPECT_TRUE(spinUntil([&] {
        return !requestsTo(QStringLiteral("/api/v1/workspaces/w1/projects/project-gone")).isEmpty() &&
               !requestsTo(QStringLiteral("/api/v1/workspaces/w1/projects/taskIds")).isEmpty();
    }));
    spinFor(100);
    EXPECT_FALSE(provider->project(QStringLiteral("project-gone")));
    EXPECT_FALSE(provider->task(QStringLiteral("task-gone")));
    // The launches log what escapes a background task, under the name of the function that started it.
    for (const QString &entry : log.entries()) {
        EXPECT_FALSE(entry.contains(QStringLiteral("refreshBreakProjectAndTask"))) << entry.toStdString();
    }
}

} // namespace
} // namespace hv::test
