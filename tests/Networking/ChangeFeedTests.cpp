#include "Networking/WebSocketManager.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/LogCapture.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/Printers.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/WebSocketConnectionPath.h"
#include "support/CoroutineTest.h"
#include "support/FakeNetworkMonitor.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QWebSocket>
#include <gtest/gtest.h>

using hv::WebSocketManager;
using hv::test::StandInService;

namespace {

// The data provider as the feed sees it, counting what it is asked to do.
class FakeProvider final : public hv::WebSocketProvider {
public:
    // The client is borrowed, not owned. The fixture declares it before the provider, so it
    // outlives this pointer.
    explicit FakeProvider(hv::NetworkManager *client) : m_client(client) {}

    QString accessToken() const override { return token; }
    QString userEmail() const override { return email; }
    QString workspaceId() const override { return workspace; }
    hv::NetworkManager *networkManager() const override { return m_client; }

    QCoro::Task<> validateAuthentication() override {
        // The count goes up before the error is thrown, here and in the calls below, so a test can
        // wait for a call that fails.
        ++validations;
        if (validationError) {
            throw *validationError;
        }
        co_return;
    }
    QCoro::Task<> synchronize() override {
        ++synchronizations;
        co_return;
    }
    QCoro::Task<> reloadTimeEntries() override {
        ++entryReloads;
        if (reloadFails) {
            throw hv::HourvaneError::server(hv::HourvaneError::Server::requestTimeOut, "offline");
        }
        co_return;
    }
    QCoro::Task<hv::User> fetchUser() override {
        ++userReloads;
        if (userFails) {
            throw hv::HourvaneError(hv::HourvaneError::Kind::noTokenSaved);
        }
        co_return hv::User{};
    }
    void updateBreakProjectAndTask() override { ++breakRefreshes; }

    QString token;
    QString email = StandInService::userEmail;
    // The workspace that messages are matched against: one naming "ws-2" is for somebody else.
    QString workspace = "ws-1";
    std::optional<hv::HourvaneError> validationError;
    bool reloadFails = false;
    bool userFails = false;
    int validations = 0, synchronizations = 0, entryReloads = 0, userReloads = 0, breakRefreshes = 0;

private:
    hv::NetworkManager *m_client;
};

// Answers every alert with its first button, recording it.
class RecordingPresenter final : public hv::AlertPresenter {
public:
    std::optional<int> runModal(const hv::Alert &alert) override {
        alerts.append(alert);
        return 0;
    }
    QList<hv::Alert> alerts;
};

class FakeController final : public hv::MainWindowControllerHooks {
public:
    bool isMainState() const override { return true; }
    // Both ways of signing out write to the same list, so a test does not depend on which one the
    // feed uses.
    void logOut(bool deleteLocalData) override { logOuts.append(deleteLocalData); }
    QCoro::Task<> logOutAndWait(bool deleteLocalData) override {
        logOuts.append(deleteLocalData);
        co_return;
    }
    void updateAppIcon() override {}
    QList<bool> logOuts;
};

// A session whose every timer runs at a hundredth of its time: the 120-second watchdog takes 1.2 s.
class ChangeFeed : public ::testing::Test {
protected:
    static constexpr double scale = 0.01;

    // The members are built in the order of their declaration: the client needs the running
    // service for its settings, and the provider needs the client.
    ChangeFeed() : client(hv::test::settingsFor(service)), provider(&client), reachability(makeReachability()) {
        // Has to come before a test makes a manager, because the watchdog already runs from its
        // construction.
        hv::setSleepScale(scale);
        provider.token = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600));
        hv::AlertService::shared().setPresenter(&presenter);
        hv::MainWindowControllerHooks::install(&controller);
        hv::NotificationCenter::defaultCenter().addObserver(&observerContext, hv::NotificationName::refreshUI,
                                                            [this](const hv::Notification &) { ++refreshes; });
    }
    ~ChangeFeed() override {
        // The manager goes first, while the presenter, the window hooks and the short timers are
        // still in place. Ended later, it could act on hooks that are gone or wait at full length.
        manager.reset();
        // A path left behind would reach the next test, and one of them begins by asserting that
        // there is none.
        hv::setWebSocketConnectionPath(std::nullopt);
        hv::MainWindowControllerHooks::uninstall(&controller);
        hv::AlertService::shared().setPresenter(nullptr);
        hv::setSleepScale(1);
    }

    std::unique_ptr<hv::ReachabilityManager> makeReachability() {
        auto fake = std::make_unique<hv::test::FakeNetworkMonitor>();
        // The plain pointer has to be read before the move, which empties the unique_ptr. From
        // then on the ReachabilityManager owns the monitor, and the pointer is valid only as long
        // as it lives.
        monitor = fake.get();
        return std::make_unique<hv::ReachabilityManager>(std::move(fake));
    }

    WebSocketManager &make() {
        // The new manager is built before the old one is destroyed, and a reference returned by an
        // earlier call is dangling afterwards.
        manager = std::make_unique<WebSocketManager>(&provider, reachability.get());
        return *manager;
    }

    // Registers and waits until the service has accepted the token frame.
    WebSocketManager &connected() {
        make().registerConnection();
        // gtest's ASSERT macros need a function that returns void, so a wait that runs out is
        // reported here and the test carries on.
        EXPECT_TRUE(hv::test::spinUntil([&] { return service.openFeedConnections().size() == 1; }));
        // The service can see the connection before the manager has noticed it, so both ends are
        // waited for.
        EXPECT_TRUE(hv::test::spinUntil([&] { return manager->isConnected(); }));
        return *manager;
    }

    // Starts with an empty entity list, because a message without that list is dropped. The extra
    // members go in last and can replace the defaults, even the kind itself.
    static QJsonObject message(const QString &kind, const QJsonObject &extra = {}) {
        QJsonObject object{{"message", kind}, {"entityIdentifiers", QJsonArray()}};
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            object.insert(it.key(), it.value());
        }
        return object;
    }
    static QString text(const QJsonObject &object) {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    StandInService service;
    hv::NetworkManager client;
    FakeProvider provider;
    // Must stay declared before reachability, whose initializer sets it through
    // makeReachability(). Declared after it, the nullptr here would wipe the pointer out again.
    hv::test::FakeNetworkMonitor *monitor = nullptr;
    std::unique_ptr<hv::ReachabilityManager> reachability;
    RecordingPresenter presenter;
    FakeController controller;
    QObject observerContext;
    int refreshes = 0;
    std::unique_ptr<WebSocketManager> manager;
};

// The "@" of the e-mail address is escaped as %40. The eight characters are captured because they
// change from one connection to the next, which is how a test tells two paths apart.
const QRegularExpression pathShape("^/stand-in-client/user%40example\\.com/([A-Za-z0-9]{8})/mac/v2$");

} // namespace

TEST_F(ChangeFeed, ConnectsToItsPathAndAuthenticatesWithTheTokenFrame) {
    connected();
    const auto connection = service.feedConnections().at(0);
    EXPECT_TRUE(pathShape.match(connection->path).hasMatch()) << connection->path.toStdString();
    EXPECT_TRUE(connection->authenticated);
    ASSERT_TRUE(hv::webSocketConnectionPath());
    // The stored path leaves off the version, which only the socket's address carries. The short
    // form is what requests send in their header and what a message's connectionId is compared
    // with.
    EXPECT_EQ(*hv::webSocketConnectionPath() + "/v2", connection->path);

    // Authorised requests name the connection.
    service.on("GET", "/api/v1/user", hv::test::Answer::empty(204));
    hv::test::FakeCredentials credentials;
    credentials.accessToken = provider.token;
    client.setTokenProvider(credentials.provider());
    hv::test::await(client.request(hv::Endpoint{.method = hv::Endpoint::Method::get, .path = "/user"}));
    EXPECT_EQ(service.requestsTo("/api/v1/user").at(0).header("socket-connection-id"),
              hv::webSocketConnectionPath()->toLatin1());
}

TEST_F(ChangeFeed, ATokenTheServiceRefusesClosesTheConnectionAndTheFeedTriesAgain) {
    provider.token = "stale";
    make().registerConnection();
    // At least two and not exactly two: the token stays stale, so further attempts may follow
    // before the count is read.
    ASSERT_TRUE(hv::test::spinUntil([&] { return service.feedConnections().size() >= 2; }));
    // This is code 1008 of the WebSocket protocol.
    EXPECT_EQ(service.feedConnections().at(0)->closeCode, int(QWebSocketProtocol::CloseCodePolicyViolated));
    EXPECT_TRUE(service.openFeedConnections().isEmpty());
}

TEST_F(ChangeFeed, AManagerThatIsNeverRegisteredConnectsAfterTheWatchdogAndTheWait) {
    QElapsedTimer elapsed;
    // The clock starts before make(), since the watchdog runs from construction.
    elapsed.start();
    make();
    // The expected delay is 121 × 1000 × 0.01 = 1210 ms, and the check below allows 20 ms less for
    // timers that fire a little early.
    ASSERT_TRUE(hv::test::spinUntil([&] { return service.feedConnections().size() == 1; }, 10000));
    // 120 s and the 1 s wait, scaled.
    EXPECT_GE(elapsed.elapsed(), qint64(121 * 1000 * scale) - 20);
}

TEST_F(ChangeFeed, AQuietButHealthyFeedStaysOpenOnItsOwnPings) {
    connected();
    // Three watchdog periods without a message from the service.
    hv::test::spinFor(int(3 * WebSocketManager::inactivityInterval * 1000 * scale));
    // One connection in total shows that the feed did not drop and come back in the meantime,
    // which isConnected() alone would not reveal.
    EXPECT_EQ(service.feedConnections().size(), 1);
    EXPECT_TRUE(manager->isConnected());
}

TEST_F(ChangeFeed, OneDropMakesOneDelayedReconnectionOnANewPath) {
    connected();
    const QString firstPath = service.feedConnections().at(0)->path;
    QElapsedTimer elapsed;
    elapsed.start();
    service.dropFeedConnections();
    ASSERT_TRUE(hv::test::spinUntil([&] { return service.openFeedConnections().size() == 1; }));
    // 1 s to 6 s, scaled.
    EXPECT_GE(elapsed.elapsed(), qint64(1000 * scale) - 5);
    // The limits come to 10 − 5 = 5 ms and 60 + 1000 = 1060 ms; the added second leaves room for
    // making the connection itself.
    EXPECT_LE(elapsed.elapsed(), qint64(6000 * scale) + 1000);
    // 8000 × 0.01 = 80 ms is longer than the greatest delay of 60 ms, so a second reconnection for
    // the same drop would appear as a third connection.
    hv::test::spinFor(int(8000 * scale));
    EXPECT_EQ(service.feedConnections().size(), 2);
    const QString secondPath = service.feedConnections().at(1)->path;
    EXPECT_TRUE(pathShape.match(secondPath).hasMatch());
    EXPECT_NE(pathShape.match(secondPath).captured(1), pathShape.match(firstPath).captured(1));
}

TEST_F(ChangeFeed, DisconnectClosesNormallyAndNothingReconnectsAfterIt) {
    connected();
    manager->disconnect();
    // The path is gone as soon as disconnect() returns, while the close code reaches the service
    // later and has to be waited for.
    EXPECT_EQ(hv::webSocketConnectionPath(), std::nullopt);
    ASSERT_TRUE(hv::test::spinUntil([&] { return service.feedConnections().at(0)->closeCode.has_value(); }));
    EXPECT_EQ(service.feedConnections().at(0)->closeCode, 1000);
    // Past the watchdog and any reconnection delay: the ended session stays disconnected.
    hv::test::spinFor(int(2 * WebSocketManager::inactivityInterval * 1000 * scale));
    EXPECT_EQ(service.feedConnections().size(), 1);

    // The end is not final: registering again opens a new connection on the same manager.
    manager->registerConnection();
    EXPECT_TRUE(hv::test::spinUntil([&] { return service.openFeedConnections().size() == 1; }));
}

TEST_F(ChangeFeed, ReconnectForgetsThePathAtOnceAndRegistersAfterTheWait) {
    connected();
    manager->reconnect();
    EXPECT_EQ(hv::webSocketConnectionPath(), std::nullopt);
    // The total of two is needed as well. Just after reconnect() the old connection may still
    // count as open, and one open connection could be that one.
    ASSERT_TRUE(hv::test::spinUntil(
        [&] { return service.openFeedConnections().size() == 1 && service.feedConnections().size() == 2; }));
    EXPECT_TRUE(hv::webSocketConnectionPath().has_value());
}

TEST_F(ChangeFeed, WithoutAnAddressThePathIsKeptButNoSocketOpens) {
    hv::test::LogCapture log;
    // A blank address and an unencrypted ws one are both turned down before a socket is made.
    for (const QString &address : {QString("  "), QString("ws://feed.example.com")}) {
        hv::NetworkSettings settings = hv::test::settingsFor(service);
        settings.websocketURL = address;
        // The settings have to be in place before registering, which is when the address matters.
        // make() then starts the second address with a fresh manager.
        client.setSettings(settings);
        make().registerConnection();
        EXPECT_TRUE(hv::webSocketConnectionPath().has_value());
        EXPECT_FALSE(manager->hasSocket());
    }
    if (hv::ServerConfigurationManager::environment() != hv::ServerConfigurationManager::Environment::dev) {
        EXPECT_TRUE(log.contains("not encrypted"));
    }
    hv::test::spinFor(50);
    EXPECT_TRUE(service.feedConnections().isEmpty());
}

TEST_F(ChangeFeed, MessagesReachTheProviderUnlessTheyAreEchoesOrForAnotherWorkspace) {
    connected();
    const QString own = *hv::webSocketConnectionPath();
    struct Case {
        const char *name;
        QJsonObject message;
        // The expected calls to the provider, in the order in which the cases list their four
        // numbers.
        int entryReloads, synchronizations, userReloads, breakRefreshes;
    };
    const QJsonArray otherWorkspace{QJsonObject{{"id", "ws-2"}, {"type", "WorkspaceId"}}};
    // Only an entity typed exactly "WorkspaceId" ties a message to a workspace: with the id "ws-2"
    // the message is dropped, but spelt "workspaceId" the same id is ignored and the reload
    // happens. A missing type, a missing entity list or a kind that is not a string drops the
    // message, even when the id is our own.
    const Case cases[] = {
        {"an entry update", message("TIME_ENTRY_UPDATED"), 1, 0, 0, 0},
        {"another client's change", message("TIME_ENTRY_CREATED", {{"connectionId", "/other/path"}}), 1, 0, 0, 0},
        {"our own echo", message("TIME_ENTRY_CREATED", {{"connectionId", own}}), 0, 0, 0, 0},
        {"another workspace", message("TIME_ENTRY_DELETED", {{"entityIdentifiers", otherWorkspace}}), 0, 0, 0, 0},
        {"our workspace",
         message("TIME_ENTRY_DELETED",
                 {{"entityIdentifiers", QJsonArray{QJsonObject{{"id", "ws-1"}, {"type", "WorkspaceId"}}}}}),
         1, 0, 0, 0},
        {"a type in another spelling",
         message("TAG_DELETED",
                 {{"entityIdentifiers", QJsonArray{QJsonObject{{"id", "ws-2"}, {"type", "workspaceId"}}}}}),
         1, 0, 0, 0},
        {"an entity without a type",
         message("TAG_DELETED", {{"entityIdentifiers", QJsonArray{QJsonObject{{"id", "ws-1"}}}}}), 0, 0, 0, 0},
        {"no entity list", QJsonObject{{"message", "TIME_ENTRY_UPDATED"}}, 0, 0, 0, 0},
        {"a number as the kind", message("x", {{"message", 7}}), 0, 0, 0, 0},
        {"a kind the client does not know", message("SOMETHING_NEW"), 0, 0, 0, 0},
        {"the workspace settings", message("WORKSPACE_SETTINGS_UPDATED_V1"), 0, 1, 0, 0},
        {"a custom field", message("CUSTOM_FIELD_UPDATED"), 0, 1, 0, 0},
        {"the admin permission", message("CHANGED_ADMIN_PERMISSION"), 0, 1, 0, 0},
        {"the user settings", message("USER_SETTINGS_UPDATED"), 0, 0, 1, 0},
        {"a project update", message("PROJECT_UPDATED"), 0, 0, 0, 1},
        {"a new project", message("PROJECT_CREATED"), 0, 0, 0, 0},
        {"a client update", message("CLIENT_UPDATED"), 0, 0, 0, 0},
        {"a project deletion", message("PROJECT_DELETED"), 1, 0, 0, 0},
        {"the active workspace", message("ACTIVE_WORKSPACE_CHANGED"), 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The counters run on through the loop, so each case is judged by the difference from
        // these values.
        const int reloads = provider.entryReloads, syncs = provider.synchronizations, users = provider.userReloads,
                  breaks = provider.breakRefreshes, validations = provider.validations;
        service.sendFeedMessage(text(c.message));
        // Messages that end up dropped have their token checked too, so this count shows that the
        // message has arrived.
        ASSERT_TRUE(hv::test::spinUntil([&] { return provider.validations == validations + 1; })) << c.name;
        // The action comes after the check. The pause gives a wanted call time to run and an
        // unwanted one time to show.
        hv::test::spinFor(20);
        EXPECT_EQ(provider.entryReloads - reloads, c.entryReloads) << c.name;
        EXPECT_EQ(provider.synchronizations - syncs, c.synchronizations) << c.name;
        EXPECT_EQ(provider.userReloads - users, c.userReloads) << c.name;
        EXPECT_EQ(provider.breakRefreshes - breaks, c.breakRefreshes) << c.name;
    }
    EXPECT_TRUE(presenter.alerts.isEmpty());
}

TEST_F(ChangeFeed, ReloadsPostRefreshUIEvenWhenTheyFailButAUserThatFailsDoesNot) {
    WebSocketManager &feed = make();
    // receive() below hands the text over directly, so the socket need not be open. Registering is
    // still needed because it sets the path, without which a message that names no sender is
    // dropped.
    feed.registerConnection();
    provider.reloadFails = true;
    feed.receive(text(message("TIME_ENTRY_STOPPED")));
    ASSERT_TRUE(hv::test::spinUntil([&] { return refreshes == 1; }));
    feed.receive(text(message("USER_SETTINGS_UPDATED")));
    ASSERT_TRUE(hv::test::spinUntil([&] { return refreshes == 2; }));
    provider.userFails = true;
    feed.receive(text(message("USER_SETTINGS_UPDATED")));
    // The failing fetch is the second one, so a count of two shows that it ran. The refresh count
    // must then stay where the first fetch left it.
    ASSERT_TRUE(hv::test::spinUntil([&] { return provider.userReloads == 2; }));
    hv::test::spinFor(30);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ChangeFeed, WithoutARegisteredConnectionAMessageWithoutSenderIsTakenForOurOwn) {
    WebSocketManager &feed = make();
    ASSERT_EQ(hv::webSocketConnectionPath(), std::nullopt);
    // Neither the message nor the client has a connection path here, and two missing paths count
    // as the same sender. The message is therefore checked and then dropped as an echo.
    feed.receive(text(message("TIME_ENTRY_UPDATED")));
    ASSERT_TRUE(hv::test::spinUntil([&] { return provider.validations == 1; }));
    hv::test::spinFor(20);
    EXPECT_EQ(provider.entryReloads, 0);
}

TEST_F(ChangeFeed, OfflineMessagesAreCheckedButDropped) {
    WebSocketManager &feed = make();
    feed.registerConnection();
    // Switched off only after registering, so the path is set and the message cannot be dropped as
    // an echo. Being offline is then the one reason left.
    monitor->kind = hv::ConnectionKind::none;
    feed.receive(text(message("TIME_ENTRY_UPDATED")));
    ASSERT_TRUE(hv::test::spinUntil([&] { return provider.validations == 1; }));
    hv::test::spinFor(20);
    EXPECT_EQ(provider.entryReloads, 0);
}

TEST_F(ChangeFeed, AFailedTokenCheckIsShownAndStopsTheMessage) {
    WebSocketManager &feed = make();
    feed.registerConnection();
    provider.validationError = hv::HourvaneError::server(hv::HourvaneError::Server::badRequest, "Check failed");
    feed.receive(text(message("TIME_ENTRY_UPDATED")));
    // Waits for the alert and not for the validation count, which goes up before the error is
    // thrown and so before the alert is shown.
    ASSERT_TRUE(hv::test::spinUntil([&] { return !presenter.alerts.isEmpty(); }));
    EXPECT_EQ(presenter.alerts[0].message, "Check failed");
    EXPECT_EQ(provider.entryReloads, 0);
}

TEST_F(ChangeFeed, ALockedWorkspaceShowsItsBodyAndTheOnlyButtonSignsOut) {
    WebSocketManager &feed = make();
    feed.registerConnection();
    const QJsonObject payload{{"workspaceId", "ws-1"},
                              {"workspaceName", "Acme"},
                              {"body", "Acme moves to a new owner."},
                              {"startTime", "now"}};
    // The payload is a string that itself holds JSON, so the inner text() encodes it once and the
    // message around it encodes it again.
    feed.process(text(message("WORKSPACE_LOCKED_FOR_TRANSFER", {{"payload", text(payload)}})));
    ASSERT_TRUE(hv::test::spinUntil([&] { return !presenter.alerts.isEmpty(); }));
    EXPECT_EQ(presenter.alerts[0].title, hv::localized("Workspace locked"));
    EXPECT_EQ(presenter.alerts[0].message, "Acme moves to a new owner.");
    EXPECT_EQ(presenter.alerts[0].buttonTitles, QStringList{hv::localized("Log out")});
    // The presenter answers with button 0, which signs out. The recorded false is deleteLocalData,
    // so the sign-out does not ask for local data to be removed.
    ASSERT_TRUE(hv::test::spinUntil([&] { return !controller.logOuts.isEmpty(); }));
    EXPECT_EQ(controller.logOuts, QList<bool>{false});

    QJsonObject incomplete = payload;
    // startTime has to be present even though "now" is accepted as its value. Neither this payload
    // nor a message without any payload shows an alert, so the count stays at one.
    incomplete.remove("startTime");
    feed.process(text(message("WORKSPACE_LOCKED_FOR_TRANSFER", {{"payload", text(incomplete)}})));
    feed.process(text(message("WORKSPACE_LOCKED_FOR_TRANSFER")));
    hv::test::spinFor(50);
    EXPECT_EQ(presenter.alerts.size(), 1);
}

TEST_F(ChangeFeed, TheLogShowsNeitherAddressesNorCredentials) {
    hv::test::LogCapture log;
    WebSocketManager &feed = make();
    // The address has a dot and a plus in its local part, and the whole of it must be replaced,
    // not just the piece next to the "@".
    const QString withAddress = text(message("TIME_ENTRY_UPDATED", {{"payload", "by first.last+x@mail.example.org"}}));
    feed.receive(withAddress);
    EXPECT_TRUE(log.contains("WS: Received websocket message: "));
    EXPECT_TRUE(log.contains("by [user_email]"));
    EXPECT_FALSE(log.contains("mail.example.org"));
    // "x@y" has no dot after the "@" and is not taken for an address.
    EXPECT_EQ(WebSocketManager::redactingEmails("a@b.co and c.d@e-f.example.com, not x@y"),
              "[user_email] and [user_email], not x@y");
    // The escaped "%40" counts as an "@" too, which matters because connection paths carry the
    // address in that form.
    EXPECT_EQ(WebSocketManager::redactingEmails(R"({"connectionId":"/stand-in-client/demo%40hourvane.localhost/7"})"),
              R"({"connectionId":"/stand-in-client/[user_email]/7"})");

    // Header names are matched without regard to case, so "cookie" is hidden like "Set-Cookie". An
    // ordinary header such as Server keeps its value.
    const QString headers = WebSocketManager::redactedHeaderList({{"Set-Cookie", "session=1"},
                                                                  {"cookie", "a=b"},
                                                                  {"Authorization", "Bearer t"},
                                                                  {"X-Auth-Token", "t"},
                                                                  {"Server", "stand-in"}});
    // The token "t" is looked for with its quotes, since a bare t also occurs in header names.
    for (const char *secret : {"session=1", "a=b", "Bearer", "\"t\""}) {
        EXPECT_FALSE(headers.contains(secret)) << headers.toStdString();
    }
    EXPECT_TRUE(headers.contains("\"Server\": \"stand-in\""));
    EXPECT_EQ(WebSocketManager::redactedHeaderList({}), "[:]");

    // Connecting sends the token frame while the log is still being captured. It also replaces the
    // manager, so feed must not be used from here on.
    connected();
    EXPECT_FALSE(log.contains(provider.token));
}
