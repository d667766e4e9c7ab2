#include "ShellTestSupport.h"

#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "Networking/WebSocketManager.h"
#include "Services/RemindersManager.h"
#include "Services/RunningTimeEntryManager.h"

#include <QCoroTimer>

namespace hv::test {
namespace {

using SessionStart = ShellTest;

// Loads from the credential store at each call, so a check sees what was persisted and not what
// the controller remembers. The result is empty when nothing is stored.
std::optional<AuthInfo> storedCredentials() {
    return await(AuthInfo::load()).authInfo;
}

TEST_F(SessionStart, ASignInShowsTheMainStateInTheAccountsFirstWorkspace) {
    // With the user a member of two workspaces, opening w1 is a real choice; with a single
    // workspace the check below could not fail.
    model.addWorkspace(QStringLiteral("w2"), QStringLiteral("Second"), QStringLiteral("org-1"))
        .memberIds.append(QString::fromLatin1(StandInService::userId));
    // RecordingMenu starts out with values that already satisfy sessionItemsOn, so the items are
    // first switched off to make the later check prove a change.
    controller->showAuth();
    ASSERT_TRUE(menu.sessionItemsOff());

    await(controller->startSession(signInResult()));

    ASSERT_TRUE(controller->isMainState());
    EXPECT_EQ(controller->dataProvider()->workspace().id, QStringLiteral("w1"));
    EXPECT_EQ(controller->dataProvider()->user().email, QString::fromLatin1(StandInService::userEmail));
    EXPECT_TRUE(menu.sessionItemsOn());
    EXPECT_EQ(menu.provider, controller->dataProvider());
    EXPECT_EQ(storedCredentials()->accessToken, accessToken);
    // The change feed opens once the first synchronisation has run.
    EXPECT_TRUE(spinUntil([this] { return !service.feedConnections().isEmpty(); }));
}

TEST_F(SessionStart, OpensTheWorkspaceTheSignInNamed) {
    model.addWorkspace(QStringLiteral("w2"), QStringLiteral("Second"), QStringLiteral("org-1"))
        .memberIds.append(QString::fromLatin1(StandInService::userId));
    // The two workspaces are the same as in the test above; the only difference is the id in the
    // result, which must win over the first workspace.
    await(controller->startSession(signInResult(QStringLiteral("w2"))));
    ASSERT_TRUE(controller->isMainState());
    EXPECT_EQ(controller->dataProvider()->workspace().id, QStringLiteral("w2"));
}

TEST_F(SessionStart, AnAccountWithoutWorkspacesFailsAndTheSignInStays) {
    service.on("GET", QStringLiteral("/api/v1/workspaces/"), Answer::json(QJsonArray()));
    controller->showAuth();
    // Kept to compare identity at the end: the same pointer means that the failed start left the
    // sign-in in place and did not build a new one.
    const AuthCoordinator *signIn = controller->authCoordinator();
    try {
        await(controller->startSession(signInResult()));
        // Reached only if startSession did not throw. The failure is not fatal, so the coordinator
        // is still compared below.
        ADD_FAILURE() << "the session started";
    } catch (const HourvaneError &error) {
        EXPECT_EQ(error.kind(), HourvaneError::Kind::somethingWentWrong);
    }
    EXPECT_EQ(controller->authCoordinator(), signIn);
}

// The session ends before its first synchronisation has run: the old provider's task registers no feed.
TEST_F(SessionStart, ASessionSignedOutAtOnceNeverOpensItsChangeFeed) {
    // The synchronisation's reload is slow, so the sign-out comes while it waits.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full"),
               Answer::json(QJsonObject{{QStringLiteral("timeEntriesList"), QJsonArray()}}).delayed(300));
    await(controller->startSession(signInResult()));
    controller->logOut();
    // Long past the slow answer, after which an unguarded task would go on to the feed.
    settle(1000);
    EXPECT_TRUE(service.feedConnections().isEmpty());
    EXPECT_FALSE(controller->isMainState());
}

// Header totals kept by an earlier session are not shown in the next one.
TEST_F(SessionStart, ForgetsTheHeaderTotalsOfTheEarlierSession) {
    // Written through a separate store object on the shared defaults before the session starts, so
    // the new provider would find this total if the start did not clear it.
    TimeTrackerHeaderStore(UserDefaults::shared()).setPeriodDurationMap({{QStringLiteral("2026-12-01"), 3600}});
    await(controller->startSession(signInResult()));
    EXPECT_TRUE(controller->dataProvider()->timeTrackerHeaderStore().periodDurationMap().isEmpty());
}

using SignOut = ShellTest;

// Both rounds use the same controller, so the second also shows that a session can follow a
// completed sign-out. They differ only in whether the stored records go.
TEST_F(SignOut, EndsTheSessionInOrderAndClearsTheStoreOnlyWhenAsked) {
    for (const bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "clearing" : "keeping");
        // showFixtureSession moves the provider out of the fixture, so each round needs a new one.
        provider = makeProvider(clear ? QStringLiteral("-clear") : QStringLiteral("-keep"));
        DataProvider &session = showFixtureSession();
        const TimeEntry stored = localEntry(QStringLiteral("e1"), -600, -60);
        session.dbAdapter().add(stored, std::nullopt);
        // These values differ from what the sign-out must leave behind, so each reset is visible
        // in the checks below.
        session.setOrganizations({Organization{}});
        session.setWasRegionalEverAllowed(true);
        AppSharedData::setIsAutomaticTimeZoneEnabled(false);
        runningTimeEntryManager(session).setRunning(localEntry(QStringLiteral("run"), -30, std::nullopt));
        RemindersManager::Config reminding = reminderManager(session).config();
        reminding.isEnabled = true;
        reminderManager(session).update(reminding);
        // Without a loop running now, finding it stopped after the sign-out would prove nothing.
        ASSERT_TRUE(reminderManager(session).isLoopRunning());
        // Holds no ownership and turns null when the provider is destroyed, so it can show the
        // session alive during the revocation and gone after it.
        const QPointer<DataProvider> ended(&session);
        // Drops the requests of the previous round; its revocation would otherwise satisfy the
        // wait below at once.
        service.clearRequests();

        controller->logOut(nullptr, clear);
        EXPECT_FALSE(controller->isMainState());
        ASSERT_NE(controller->authCoordinator(), nullptr);
        EXPECT_TRUE(menu.sessionItemsOff());
        EXPECT_TRUE(AppSharedData::isAutomaticTimeZoneEnabled());
        // The revocation still holds the provider, which is how its end can be read here.
        ASSERT_TRUE(ended);
        EXPECT_TRUE(ended->organizations().isEmpty());
        EXPECT_FALSE(ended->wasRegionalEverAllowed());
        EXPECT_FALSE(runningTimeEntryManager(*ended).isRunning());
        EXPECT_FALSE(reminderManager(*ended).isLoopRunning());
        // With clear true the store must be empty; with clear false the entry e1 must still be
        // there, so isEmpty has to equal clear.
        EXPECT_EQ(ended->storedTimeEntries().isEmpty(), clear);

        // The request's arrival is only the middle of the sign-out: settle then gives the answer
        // time to come back, the credentials time to go and the provider time to be released.
        EXPECT_TRUE(spinUntil([this] { return !service.requestsTo("/write/v1/auth/tokens").isEmpty(); }));
        settle();
        EXPECT_FALSE(storedCredentials());
        EXPECT_FALSE(ended);
    }
}

TEST_F(SignOut, AnExpiredTokenIsNotSentAndTheSignOutCompletesLocally) {
    // The token is already 60 seconds past its expiry when the session is shown.
    accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(-60));
    provider = makeProvider(QStringLiteral("-expired"));
    showFixtureSession();
    controller->logOut(nullptr, true);
    settle();
    // Checked after settle, because a request sent by detached work would not have shown up right
    // after logOut.
    EXPECT_TRUE(service.requestsTo("/write/v1/auth/tokens").isEmpty());
    EXPECT_FALSE(storedCredentials());
    EXPECT_FALSE(controller->isMainState());
}

TEST_F(SignOut, WhileSignedOutStillForgetsTheCredentialsAndMakesANewSignIn) {
    controller->showAuth();
    const AuthCoordinator *before = controller->authCoordinator();
    // No session is shown, so credentials are saved by hand to give the sign-out something to
    // remove.
    await(AuthInfo::save(AuthInfo(accessToken, refreshToken, QStringLiteral("user-1"))));
    controller->logOut();
    settle();
    EXPECT_NE(controller->authCoordinator(), before);
    EXPECT_FALSE(storedCredentials());
}

TEST_F(SignOut, AsksFirstOnlyWhenUnsynchronisedDataWouldBeLost) {
    // The expected question and the expected run are separate columns, because the action also
    // runs when nothing is asked.
    struct Row {
        const char *name;
        std::function<void(DataProvider &)> prepare;
        QString answer;
        bool asks;
        bool runs;
    };
    // The first row answers Cancel and still expects the action to run: a question shown by
    // mistake would stop it and fail the row twice.
    const QList<Row> rows{
        {"nothing changed offline", [](DataProvider &) {}, "Cancel", false, true},
        {"the running entry was created offline",
         [](DataProvider &p) {
             // Goes in through the running entry manager and without an OfflineStatus, so this row
             // covers a source of unsynchronised data other than the changed entry of the last
             // row.
             runningTimeEntryManager(p).setRunning(localEntry(QStringLiteral("local:1"), -30, std::nullopt));
         },
         "Cancel", true, false},
        {"an entry changed offline, confirmed",
         [](DataProvider &p) { p.dbAdapter().add(localEntry(QStringLiteral("e2"), -600, -60), OfflineStatus::update); },
         "Ok", true, true},
    };
    int serial = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        provider = makeProvider(QStringLiteral("-confirm") + QString::number(++serial));
        row.prepare(showFixtureSession());
        // The presenter keeps its alerts across rows, and exactly one is expected per question.
        alerts.alerts.clear();
        alerts.answer = row.answer;
        bool ran = false;
        // The action only sets a flag, so the session stays signed in and the next row replaces it
        // with its own.
        controller->confirmLogOut([&ran] { ran = true; });
        settle(50);
        EXPECT_EQ(!alerts.alerts.isEmpty(), row.asks);
        if (row.asks) {
            // Fatal, because the lines below index the first alert.
            ASSERT_EQ(alerts.alerts.size(), 1);
            EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Log out"));
            EXPECT_EQ(alerts.alerts[0].message,
                      QStringLiteral("All unsynchronized data will be lost. Do you want to proceed?"));
            EXPECT_EQ(alerts.alerts[0].buttonTitles, (QStringList{"Ok", "Cancel"}));
        }
        EXPECT_EQ(ran, row.runs);
    }
}

using MenuState = ShellTest;

TEST_F(MenuState, FollowsTheStateAndAWorkspaceWithoutManualMode) {
    controller->showAuth();
    EXPECT_TRUE(menu.sessionItemsOff());
    EXPECT_EQ(menu.provider, nullptr);

    // The feature and the workspace's mode are both set before the session is shown, so the menu
    // is computed from them when the main state appears.
    setFeatures({QStringLiteral("DISABLE_MANUAL_MODE")});
    Workspace workspace = provider->workspace();
    workspace.settings.timeTrackingMode = TimeTrackingMode::stopwatchOnly;
    provider->setWorkspace(workspace);
    DataProvider &session = showFixtureSession();
    // sessionItemsOn leaves newTimer out, so it holds even though that item is disabled here;
    // sessionItemsOff does include it.
    EXPECT_TRUE(menu.sessionItemsOn());
    ASSERT_TRUE(session.isManualModeDisabled());
    EXPECT_FALSE(menu.newTimer);
    // The recorded value is an optional that starts empty, so this also fails if the controller
    // never set it.
    EXPECT_EQ(statusItem.startStopEnabled, true);

    controller->logOut();
    EXPECT_TRUE(menu.sessionItemsOff());
    EXPECT_EQ(statusItem.startStopEnabled, false);
}

} // namespace
} // namespace hv::test

namespace hv::test {
namespace {

using SignOutHooks = ShellTest;

// The application reset waits for the sign-out to have removed the server's tokens, the credentials and the
// stored records; the sign-outs of the session's own work run once that work has returned.
TEST_F(SignOutHooks, TheWaitingSignOutEndsWithTokensCredentialsAndRecordsGone) {
    DataProvider &session = showFixtureSession();
    session.dbAdapter().add(localEntry(QStringLiteral("e1"), -600, -60), std::nullopt);
    const QPointer<DataProvider> ended(&session);
    // The hooks must lead to the fixture's controller, or the sign-out below would act on
    // something else.
    ASSERT_EQ(MainWindowControllerHooks::instance(), controller.get());

    // Resumes only when the whole sign-out is done, which is why the checks follow without the
    // settle that logOut needs.
    await(MainWindowControllerHooks::instance()->logOutAndWait(true));
    EXPECT_EQ(service.requestsTo("/write/v1/auth/tokens").size(), 1);
    EXPECT_FALSE(storedCredentials());
    EXPECT_FALSE(controller->isMainState());
    EXPECT_FALSE(ended);
}

TEST_F(SignOutHooks, TheQueuedSignOutRunsAfterItsCaller) {
    showFixtureSession();
    MainWindowControllerHooks::instance()->logOut(false);
    // The call has only queued the sign-out. The session is still shown until the event loop runs,
    // so a caller inside the session's own work can return first.
    EXPECT_TRUE(controller->isMainState());
    settle(20);
    EXPECT_FALSE(controller->isMainState());
}

} // namespace
} // namespace hv::test
