/*
 * Drives the settings sheet's selectWorkspace against a local service with two front ends and
 * checks the requests made, the session, the alerts and the sheet afterwards. The fixture opens
 * the sheet and clears the request log, so what a test finds there comes from its own steps. A
 * switch runs as a chain: exchange on the session's front end, then boot, login, user and
 * workspace on the target's, then synchronisation and the survey check. Since it runs
 * asynchronously, tests wait for its last visible effect, and let some time pass before they
 * assert that something did not happen. Failures are compared through a snapshot of the session
 * taken before the choice.
 */
#include "Scenes/Settings/SettingsTestSupport.h"
#include <QFileInfo>

#include "Networking/NetworkSettings.h"
#include "Scenes/Auth/AuthCoordinator.h"
#include "Services/RunningTimeEntryManager.h"
#include "Storage/PersistentContainer.h"

#include <QApplication>
#include <QSignalSpy>

#include <algorithm>

namespace hv::test {
namespace {

// Sent to the session's current front end. switchRequests() also takes the first request to this
// path as the start of a switch.
const QString exchangePath = QStringLiteral("/write/v1/vuro/exchange-native");
// Sent to the target workspace's front end, with the old tokens in the body.
const QString loginPath = QStringLiteral("/write/v1/vuro/login/exchange-native");

// The session as a switch may change it.
struct SessionState {
    // The address in use and the saved one are held apart, so a switch that changed one without
    // the other would show.
    QString baseURL;
    QString savedBaseURL;
    QString accessToken;
    QString refreshToken;
    QString credentialsUserId;
    QString userId;
    QString workspaceId;
    std::optional<QString> storedWorkspaceId;

    // Compares every field, so a field added here joins the before-and-after checks by itself, as
    // long as state() fills it in the same position.
    friend bool operator==(const SessionState &, const SessionState &) = default;
};

// Each test starts with the sheet open, the network settings saved and an empty request log. The
// helpers read the live session and that log, so their results change while a switch runs.
class WorkspaceSwitching : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // state() reads the saved settings as well as the live ones, so they are written before a
        // test takes its first snapshot.
        session->networkManager()->saveSettings();
        makeSheet()->show();
        // Lets requests caused by opening the sheet arrive before the log is cleared. Cleared too
        // early, they would be counted as part of the test.
        settle(100);
        service.clearRequests();
    }

    // Takes copies, so a snapshot from before a switch can be compared with one from after it.
    // With no saved settings savedBaseURL is empty.
    SessionState state() const {
        const auto saved = networkSettings();
        return {session->networkManager()->settings().baseURL,
                saved ? saved->baseURL : QString(),
                session->authInfo().accessToken,
                session->authInfo().refreshToken,
                session->authInfo().userId,
                session->user().id,
                session->workspace().id,
                defaults->stringForKey(QString::fromLatin1(DataProvider::workspaceIdKey))};
    }

    // "front METHOD path" of each request of a switch's own steps, "A" for the session's front end and "B" for
    // the other, from the exchange on.
    QStringList switchRequests(const QString &workspaceId) const {
        // Used as a filter; the order of the result comes from the service's log, not from this
        // list.
        const QStringList steps{exchangePath, QStringLiteral("/web/boot"), loginPath,
                                QStringLiteral("/api/v1/users/user-1"),
                                QStringLiteral("/api/v1/workspaces/") + workspaceId};
        QStringList lines;
        bool started = false;
        for (const RecordedRequest &request : service.requests()) {
            // Once true it stays true, and the exchange itself is included. A log of GET user-1,
            // POST exchange, GET /web/boot gives two lines, for the exchange and the boot, because
            // the earlier user request comes before the start.
            started = started || request.path == exchangePath;
            if (started && steps.contains(request.path)) {
                lines << QStringLiteral("%1 %2 %3")
                             .arg(request.frontend == service.frontendURL() ? QStringLiteral("A") : QStringLiteral("B"),
                                  QString::fromLatin1(request.method), request.path);
            }
        }
        return lines;
    }

    // True once the survey request for this workspace is in the log. The survey is checked after
    // the synchronisation, even a failed one, so tests wait on this as the end of a switch;
    // clearRequests() makes it false again.
    bool surveyChecked(const QString &workspaceId) const {
        return !requestsTo(QStringLiteral("/api/v1/workspaces/%1/short-survey").arg(workspaceId)).isEmpty();
    }

    // The store the sheet's session had, opened again.
    std::unique_ptr<CoreDataDBAdapter> reopenedStore(const QString &storeFile) const {
        // The adapter is given the name without its prefix: a base name of Hourvane_user-1 loses
        // nine characters and leaves user-1. The file must carry that prefix, as the cut does not
        // check it.
        return std::make_unique<CoreDataDBAdapter>(
            QFileInfo(storeFile).completeBaseName().mid(QStringLiteral("Hourvane_").size()));
    }
};

TEST_F(WorkspaceSwitching, APlainSwitchMovesTheSessionToTheOtherFrontEndInOrderAndKeepsTheSheetOpen) {
    // With showSurvey true the controller gets a sheet at the end of the switch, which is what the
    // wait below looks for.
    model.surveys.insert(QStringLiteral("w2"), QJsonObject{{"showSurvey", true},
                                                           {"primaryGoalOptions", QJsonArray()},
                                                           {"teamSizeOptions", QJsonArray()},
                                                           {"billingModelOptions", QJsonArray()}});
    int consentNotices = 0;
    NotificationCenter::defaultCenter().addObserver(sheet, NotificationName::hideScreenRecordingConsentInformation,
                                                    [&](const Notification &) { ++consentNotices; });
    // Created before the switch, as a spy records only signals sent after its construction.
    QSignalSpy rebuilt(&sheet->store(), &SettingsStore::organizationsChanged);
    // A copy rather than a reference, because the switch replaces the session's tokens and the old
    // values are needed below.
    const AuthInfo before = session->authInfo();

    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->sheet().has_value(); }, 15000));

    // The steps of the switch, then the new workspace's synchronisation on its own front end.
    const QStringList requests = switchRequests(QStringLiteral("w2"));
    // The filter passes five paths, so a sixth line must be a repeat of one of them, made by the
    // synchronisation that follows the five steps.
    ASSERT_GE(requests.size(), 6);
    EXPECT_EQ(requests.mid(0, 5), (QStringList{"A POST " + exchangePath, "B GET /web/boot", "B POST " + loginPath,
                                               "B GET /api/v1/users/user-1", "B GET /api/v1/workspaces/w2"}));
    const RecordedRequest exchange = requestsTo(exchangePath).first();
    EXPECT_EQ(exchange.query, QByteArray("workspaceId=w2"));
    // The whole object is compared, so an extra key in the body would fail too. The old token
    // travels here and not in the header.
    EXPECT_EQ(exchange.jsonBody(), (QJsonObject{{"hourvaneAccessToken", before.accessToken}}));
    EXPECT_FALSE(exchange.header("X-Auth-Token"));
    const QJsonObject login = requestsTo(loginPath).first().jsonBody();
    EXPECT_EQ(login.value("localAuthToken").toString(), before.accessToken);
    EXPECT_EQ(login.value("localRefreshToken").toString(), before.refreshToken);
    EXPECT_FALSE(requestsTo(loginPath).first().header("X-Auth-Token"));

    // The session after it.
    const SessionState after = state();
    EXPECT_EQ(after.baseURL, service.otherFrontendURL() + "/api/v1");
    EXPECT_EQ(after.savedBaseURL, after.baseURL);
    EXPECT_NE(after.accessToken, before.accessToken);
    EXPECT_NE(after.refreshToken, before.refreshToken);
    EXPECT_EQ(after.credentialsUserId, QStringLiteral("user-1"));
    // The new token goes to the new server alone.
    for (const RecordedRequest &request : service.requests()) {
        // A request with no token or the old one compares unequal and is passed over; what is
        // checked is that the new token never reached the old front end.
        if (request.header("X-Auth-Token") == after.accessToken.toLatin1()) {
            EXPECT_EQ(request.frontend, service.otherFrontendURL()) << request.path.toStdString();
        }
    }
    // The user may be asked for on both front ends, so the first request on the new one is looked
    // up rather than the first of the list.
    const QList<RecordedRequest> users = requestsTo(QStringLiteral("/api/v1/users/user-1"));
    const auto fetchedThere = std::find_if(users.cbegin(), users.cend(), [this](const RecordedRequest &request) {
        return request.frontend == service.otherFrontendURL();
    });
    ASSERT_NE(fetchedThere, users.cend());
    EXPECT_EQ(fetchedThere->header("X-Auth-Token"), after.accessToken.toLatin1());
    EXPECT_EQ(after.workspaceId, QStringLiteral("w2"));
    EXPECT_EQ(after.storedWorkspaceId, QStringLiteral("w2"));
    EXPECT_EQ(session->workspace().name, QStringLiteral("Field Team"));
    EXPECT_TRUE(session->dbAdapter().getWorkspace(QStringLiteral("w2")));
    EXPECT_TRUE(session->dbAdapter().getUser(QStringLiteral("user-1")));
    // The store is named after the user, who stays the same, so the new workspace is kept in the
    // same file.
    EXPECT_EQ(QFileInfo(session->dbAdapter().persistentContainer().storeFilePath()).completeBaseName(),
              QStringLiteral("Hourvane_user-1"));
    EXPECT_EQ(consentNotices, 1);
    // The stored credentials are polled because they may be written later than the session
    // changes. Until both tokens match, or while nothing can be loaded, the condition is false and
    // the wait goes on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<AuthInfo> saved = await(AuthInfo::load(*defaults)).authInfo;
            return saved && saved->accessToken == after.accessToken && saved->refreshToken == after.refreshToken;
        },
        5000));

    // The sheet stays, with the new workspace as the current one; the survey of the new workspace is up.
    EXPECT_TRUE(sheet->isVisible());
    // At least one rebuild, not exactly one, as the synchronisation may cause more.
    EXPECT_GE(rebuilt.size(), 1);
    EXPECT_EQ(sheet->dropdown()->comboBox()->stringValue(), QStringLiteral("Field Team"));
    EXPECT_TRUE(controller->isMainState());
    // The session is moved in place: the controller still holds the provider it had before, so
    // pointers to it stay valid across a switch.
    EXPECT_EQ(controller->dataProvider(), session);
    EXPECT_TRUE(std::holds_alternative<SurveySheet>(*controller->sheet()));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// The picker is disabled while the switch runs, which takes the keyboard from it: it comes back when the switch
// ends, instead of being nowhere until Tab.
TEST_F(WorkspaceSwitching, TheKeyboardIsBackOnThePickerAfterTheSwitch) {
    // Key presses and focus changes need an active window, so this comes before the Tab loop.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QWidget *field = nullptr;
    // Tabs until the focus is inside the picker and keeps that exact widget. Twenty presses bound
    // the loop if the picker cannot be reached.
    for (int press = 0; press < 20 && !field; ++press) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        field = sheet->dropdown()->isAncestorOf(focused) ? focused : nullptr;
    }
    ASSERT_NE(field, nullptr);
    // Without this flag the test would also pass if the picker had kept the focus throughout.
    bool lost = false;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged, sheet, [&](QWidget *, QWidget *now) { lost = lost || now != field; });
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w5")));
    // The end of the switch is awaited first. The picker has the focus at the start as well, so
    // the focus check alone could succeed before the switch began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return surveyChecked(QStringLiteral("w5")); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 5000));
    EXPECT_TRUE(lost) << "the switch took the keyboard away meanwhile";
    // The handler writes to a local variable, so it is removed before that goes out of scope.
    QObject::disconnect(watch);
}

// w5 lives on the session's own front end, so each step is marked A and the address stays as it
// was. The full chain runs all the same, with no shortcut for an unchanged server.
TEST_F(WorkspaceSwitching, ASwitchOnTheSameFrontEndStillBootsAndExchanges) {
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w5")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surveyChecked(QStringLiteral("w5")); }, 15000));
    EXPECT_EQ(switchRequests(QStringLiteral("w5")).mid(0, 5),
              (QStringList{"A POST " + exchangePath, "A GET /web/boot", "A POST " + loginPath,
                           "A GET /api/v1/users/user-1", "A GET /api/v1/workspaces/w5"}));
    EXPECT_EQ(state().baseURL, service.frontendURL() + "/api/v1");
    EXPECT_EQ(state().workspaceId, QStringLiteral("w5"));
}

// Fails the switch at each step in turn. The rows share one session, so every row also relies on
// the one before having left it unchanged.
TEST_F(WorkspaceSwitching, EachFailureShowsItsAlertAndLeavesTheSessionAsItWas) {
    struct Row {
        const char *name;
        QByteArray method;
        QString path;
        Answer answer;
        QString title;
        QString message;
        // Where the workspace lives, when not on the other front end.
        QString url = {};
    };
    // Only the locked workspace shows the server's own message; the other rows show the general
    // one. The unreachable row has no path, so no route is set for it and its url makes the
    // failure.
    const QList<Row> rows{
        {"the exchange: the workspace is being transferred", "POST", exchangePath,
         Answer::error(400, 4023, "Moving to another region"), "Workspace locked", "Moving to another region"},
        {"the other front end cannot be reached",
         {},
         {},
         {},
         "Something went wrong",
         "Workspace couldn't be set",
         "http://127.0.0.1:1"},
        {"the sign-in there", "POST", loginPath, Answer::error(400, 501, "Exchange refused"), "Something went wrong",
         "Workspace couldn't be set"},
        {"the user", "GET", "/api/v1/users/user-1", Answer::error(500, 500, "Internal error"), "Something went wrong",
         "Workspace couldn't be set"},
        {"the workspace", "GET", "/api/v1/workspaces/w2", Answer::error(500, 500, "Internal error"),
         "Something went wrong", "Workspace couldn't be set"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const SessionState before = state();
        // The wait below ends at the first alert, so one left from the previous row would end it
        // at once.
        alerts.alerts.clear();
        service.clearRequests();
        if (!row.path.isEmpty()) {
            // The failure where the step goes; the session's own front end answers as usual.
            service.on(row.method, row.path,
                       StandInService::Route{[this, row](const RecordedRequest &request) {
                                                 // The exchange runs on the session's own front end,
                                                 // so its row fails there. The other rows fail on the
                                                 // target's alone: with the user row, GET user-1 on A
                                                 // gets its usual answer and on B the 500. The row is
                                                 // captured by copy, as the route is held by the
                                                 // service.
                                                 if (row.path == exchangePath ||
                                                     request.frontend == service.otherFrontendURL()) {
                                                     return row.answer;
                                                 }
                                                 // The value is taken without a check, so a path
                                                 // added to the table must be one that
                                                 // answerAccountRequest answers.
                                                 return answerAccountRequest(service, request).value();
                                             },
                                             false});
        }
        Organization::Workspace target = heldWorkspace(QStringLiteral("w2"));
        if (!row.url.isEmpty()) {
            target.url = row.url;
        }
        QSignalSpy rebuilt(&sheet->store(), &SettingsStore::organizationsChanged);
        sheet->store().selectWorkspace(target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 15000));
        EXPECT_EQ(alerts.alerts[0].title, row.title);
        EXPECT_EQ(alerts.alerts[0].message, row.message);
        EXPECT_EQ(alerts.alerts[0].buttonTitles, QStringList{"Ok"});
        // A late change to the session or a late survey request would come after the alert, so
        // some time passes before both are ruled out.
        settle(200);
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(surveyChecked(QStringLiteral("w2")));
        EXPECT_TRUE(controller->isMainState());
        if (!row.path.isEmpty()) {
            // Taken away again so that the next row fails at its own step and not at this one.
            service.remove(row.method, row.path);
        }
    }
}

TEST_F(WorkspaceSwitching, ASuspendedAccountsOkSignsOutAndKeepsTheLocalData) {
    // Puts a record in the local store that can be looked for after the sign-out; finding it
    // proves the data was kept.
    session->dbAdapter().add(session->workspace());
    // Read while the session is still signed in, since the file is opened by this path afterwards.
    const QString store = session->dbAdapter().persistentContainer().storeFilePath();
    // Code 406 at the sign-in step ends in a sign-out, unlike the 501 in the failure table, which
    // leaves the session in place.
    service.on("POST", loginPath, Answer::error(406, 406, "Your account is suspended"), false);
    alerts.answer = QStringLiteral("Ok");
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isMainState(); }, 15000));
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("You've been logged out"));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Your account is suspended"));
    settle(200);
    EXPECT_TRUE(reopenedStore(store)->getWorkspace(QStringLiteral("w1")));
}

// By the time the synchronisation fails the session has already moved, so the switch stands: w2 is
// current, no alert appears, and the steps after the synchronisation still run.
TEST_F(WorkspaceSwitching, AFailedSynchronisationAfterTheSwitchStillRebuildsTheListAndChecksTheSurvey) {
    service.on("POST", QStringLiteral("/api/v1/users/memberships"), Answer::error(500, 500, "down"), false);
    QSignalSpy rebuilt(&sheet->store(), &SettingsStore::organizationsChanged);
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surveyChecked(QStringLiteral("w2")); }, 15000));
    EXPECT_EQ(state().workspaceId, QStringLiteral("w2"));
    EXPECT_GE(rebuilt.size(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(WorkspaceSwitching, AnAddressNoSignInWouldUseGetsNoRequestAndNoToken) {
    Organization::Workspace elsewhere = heldWorkspace(QStringLiteral("w2"));
    elsewhere.url = QStringLiteral("https://collector.example.net");
    const SessionState before = state();
    sheet->store().selectWorkspace(elsewhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 15000));
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Something went wrong"));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Workspace couldn't be set"));
    // The exchange would go to the session's own front end, yet even that is not made: the address
    // is refused before the first step.
    EXPECT_TRUE(requestsTo(exchangePath).isEmpty());
    EXPECT_TRUE(requestsTo(loginPath).isEmpty());
    EXPECT_EQ(state(), before);
}

// A workspace whose server may not have the session's tokens is refused first: no synchronisation of the old
// workspace and no question about the changes it could not send come before the refusal.
TEST_F(WorkspaceSwitching, TheHostIsCheckedBeforeTheSynchronisationAndTheQuestion) {
    // The refused entry and the unsent one below give the question a reason to appear. Without
    // them its absence would prove nothing.
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"), Answer::error(500, 500, "down"),
               false);
    session->dbAdapter().add(localEntry(QStringLiteral("local:1"), -3600, -1800), OfflineStatus::create);
    Organization::Workspace elsewhere = heldWorkspace(QStringLiteral("w2"));
    elsewhere.url = QStringLiteral("https://collector.example.net");
    sheet->store().selectWorkspace(elsewhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 15000));
    settle(300);
    // Exactly one alert after the pause: the refusal, with no question before or after it.
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Workspace couldn't be set"));
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/v1/users/memberships")).isEmpty()) << "no synchronisation first";
    EXPECT_FALSE(sheet->store().isSwitching());
}

// Two quick choices make one switch; the sheet says it is switching until the switch has ended.
TEST_F(WorkspaceSwitching, OneSwitchAtATimeAndTheSheetShowsIt) {
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w2")));
    // Called before the event loop turns again. The second choice is dropped, not queued: w2 is
    // current at the end and one exchange was made.
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w3")));
    // The flag is waited for, as it need not be set by the time selectWorkspace returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->store().isSwitching(); }, 5000));
    EXPECT_EQ(sheet->captionLabel()->text(), QStringLiteral("Switching workspace…"));
    EXPECT_FALSE(sheet->dropdown()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->store().isSwitching(); }, 15000));
    // Time for a queued second switch to show itself, if there were one.
    settle(300);
    EXPECT_EQ(state().workspaceId, QStringLiteral("w2"));
    EXPECT_EQ(requestsTo(exchangePath).size(), 1);
    EXPECT_EQ(sheet->captionLabel()->text(), QStringLiteral("Workspace"));
    EXPECT_TRUE(sheet->dropdown()->isEnabled());
}

TEST_F(WorkspaceSwitching, UnsentChangesAreSentFirstAndWhatStaysUnsentIsAskedAbout) {
    // The service refuses every new entry, so an entry made offline stays unsent through the synchronisation.
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"), Answer::error(500, 500, "down"),
               false);
    // Cancel has to come first: it leaves w1 current for the second round, while Ok moves the
    // session to w2.
    for (const char *answer : {"Cancel", "Ok"}) {
        SCOPED_TRACE(answer);
        alerts.alerts.clear();
        alerts.answer = QString::fromLatin1(answer);
        // Cleared in each round, so the synchronisation and the missing exchange checked below
        // belong to this answer.
        service.clearRequests();
        session->dbAdapter().add(localEntry(QStringLiteral("local:1"), -3600, -1800), OfflineStatus::create);
        sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w2")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 15000));
        EXPECT_FALSE(requestsTo(QStringLiteral("/api/v1/users/memberships")).isEmpty())
            << "the old workspace was synchronised before the question";
        EXPECT_EQ(alerts.alerts[0].message,
                  QStringLiteral("All unsynchronized data will be lost. Do you want to proceed?"));
        const bool proceeds = QString::fromLatin1(answer) == QStringLiteral("Ok");
        if (proceeds) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return state().workspaceId == QStringLiteral("w2"); }, 15000));
        } else {
            settle(300);
            EXPECT_TRUE(requestsTo(exchangePath).isEmpty());
            EXPECT_EQ(state().workspaceId, QStringLiteral("w1"));
        }
    }
}

// w4 needs a new sign-in, so the question comes before any contact with a server. After Cancel
// neither the boot nor the exchange has been sent.
TEST_F(WorkspaceSwitching, ASingleSignOnWorkspaceAsksFirstAndCancelChangesNothing) {
    alerts.answer = QStringLiteral("Cancel");
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w4")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 5000));
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Switch workspace?"));
    EXPECT_EQ(alerts.alerts[0].message,
              QStringLiteral("Switching workspaces will log you out. To proceed, you will have to log in again."));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, (QStringList{"Proceed", "Cancel"}));
    settle(300);
    EXPECT_TRUE(controller->isMainState());
    EXPECT_TRUE(requestsTo(QStringLiteral("/web/boot")).isEmpty());
    EXPECT_TRUE(requestsTo(exchangePath).isEmpty());
}

// Unlike the suspended account, whose records stay, this sign-out empties the store: w1 is added
// first and must be gone when the file is opened again.
TEST_F(WorkspaceSwitching, ProceedingSignsOutClearingTheLocalDataAndOpensTheSubdomainStep) {
    session->dbAdapter().add(session->workspace());
    const QString store = session->dbAdapter().persistentContainer().storeFilePath();
    alerts.answer = QStringLiteral("Proceed");
    sheet->store().selectWorkspace(heldWorkspace(QStringLiteral("w4")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isMainState(); }, 15000));
    AuthCoordinator *signIn = controller->authCoordinator();
    ASSERT_NE(signIn, nullptr);
    // The redirect carries the chosen workspace, the user's email and a provider already set to
    // the new front end, so the sign-in opens at the step for w4.
    ASSERT_TRUE(signIn->redirect());
    const AuthCoordinator::SubdomainNavItem &step = signIn->redirect()->subdomain;
    EXPECT_EQ(step.workspace.id, QStringLiteral("w4"));
    EXPECT_EQ(step.info.email, QString::fromLatin1(StandInService::userEmail));
    EXPECT_TRUE(step.info.hasAcceptedTerms);
    EXPECT_EQ(step.provider->networkManager().settings().baseURL, service.otherFrontendURL() + "/api/v1");
    EXPECT_EQ(requestsTo(QStringLiteral("/web/boot")).first().frontend, service.otherFrontendURL());
    settle(200);
    EXPECT_FALSE(reopenedStore(store)->getWorkspace(QStringLiteral("w1")));
}

// The new front end is booted before the sign-out, so a failed boot leaves the session and its
// provider in place.
TEST_F(WorkspaceSwitching, AReloginWhoseFrontEndCannotBeReachedShowsTheErrorAndStaysSignedIn) {
    Organization::Workspace secure = heldWorkspace(QStringLiteral("w4"));
    secure.url = QStringLiteral("http://127.0.0.1:1");
    alerts.answer = QStringLiteral("Proceed");
    sheet->store().selectWorkspace(secure);
    // Two alerts are expected, in order: the question, answered with Proceed, then the error at
    // index 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.alerts.size() == 2; }, 15000));
    EXPECT_EQ(alerts.alerts[1].title, QStringLiteral("Something went wrong"));
    EXPECT_EQ(alerts.alerts[1].buttonTitles, QStringList{"Ok"});
    settle(200);
    EXPECT_TRUE(controller->isMainState());
    EXPECT_EQ(controller->dataProvider(), session);
}

} // namespace
} // namespace hv::test
