#include "Networking/NetworkManager.h"
#include "Networking/Printers.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/LogCapture.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/ReachabilityManager.h"
#include "support/CoroutineTest.h"
#include "support/FakeNetworkMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

using hv::Endpoint;
using hv::HourvaneError;
using hv::NetworkManager;
using hv::test::Answer;
using Method = Endpoint::Method;
using Server = HourvaneError::Server;

namespace {

// A result record of the kind the REST operations decode.
struct Probe {
    QString value;
    static Probe fromJson(const QJsonObject &object) { return {hv::JsonReader(object).string("value")}; }
};

// Exactly one of the two is set after run(): the value on success, the error when a HourvaneError
// was thrown.
struct Outcome {
    std::optional<QString> value;
    std::optional<HourvaneError> error;
};

// Waits for one request and records how it ended. An exception of another type is not caught here
// and so fails the test that called.
template <typename T> Outcome run(NetworkManager &client, const Endpoint &endpoint) {
    try {
        // The choice must be made at compile time, because a request without a result has no value
        // member to read.
        if constexpr (std::is_void_v<T>) {
            hv::test::await(client.request(endpoint));
            // An empty but present string marks the success, so a call without a result can still
            // be told from a failed one.
            return {QString(), std::nullopt};
        } else {
            return {hv::test::await(client.request<T>(endpoint)).value, std::nullopt};
        }
    } catch (const HourvaneError &error) {
        return {std::nullopt, error};
    }
}

// A port on this machine that nobody listens on: it was just freed, so a connection to it is refused.
quint16 closedPort() {
    // Port 0 lets the system pick a free port, and the server gives it up again when it goes out
    // of scope at the return. The result is 0 if listening fails.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return server.serverPort();
}

class RequestPipeline : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, which the list relies on: the
    // monitor pointer is set before reachability takes ownership of it, and the service exists
    // before the client asks for settings that point to it.
    RequestPipeline()
        : monitor(new hv::test::FakeNetworkMonitor), reachability(std::unique_ptr<hv::NetworkMonitor>(monitor)),
          client(hv::test::settingsFor(service)) {
        // One hour for the access token and thirty days for the refresh token are far longer than
        // a test takes, so no case runs into an expired one.
        credentials.accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600));
        credentials.refreshToken = service.issueRefreshToken(QDateTime::currentDateTimeUtc().addDays(30));
        client.setTokenProvider(credentials.provider());
        client.setReachability(&reachability);
    }
    // A failed ASSERT leaves a test before its own reset, so the scale, which other tests share,
    // is restored here.
    ~RequestPipeline() override { hv::setSleepScale(1); }

    // Destruction runs from the last member to the first, so the client goes before the
    // reachability manager, the credentials and the service it works with. Keep the client last.
    hv::test::StandInService service;
    hv::test::FakeCredentials credentials;
    // Not owned: reachability deletes the fake, and the pointer only lets a test set what the fake
    // answers.
    hv::test::FakeNetworkMonitor *monitor;
    hv::ReachabilityManager reachability;
    NetworkManager client;
};

// Endpoints are authorised by default, so this call carries the access token.
const Endpoint probe{.method = Method::get, .path = "/probe"};
// The path as the service sees it: reads arrive under "/api/v1", while the writes below arrive
// under "/write/v1".
const QString probePath = "/api/v1/probe";

} // namespace

TEST_F(RequestPipeline, AnswersAreJudgedByBodyThenStatusThenCaptchaThenFailureStatus) {
    // The captcha demand needs exactly this header value. The row that puts a "0" in front of it
    // is an ordinary answer and still yields its record.
    const QByteArray marker = hv::BuildInfo::captchaMarker;
    struct Case {
        const char *name;
        Answer answer;
        std::optional<QString> value;
        std::optional<HourvaneError> error;
    };
    // The rows where two rules could apply fix their order. An error body wins over the status,
    // both under 200 and under 429, and the captcha header wins over a record that would decode.
    // With several codes in one body the most specific counts, so 429030 is chosen over 4017. Code
    // 1036 is the exception: its body is decoded as the result despite the status 403. A record
    // under 503 is still a failure.
    const Case cases[] = {
        {"a record", Answer::json(QJsonObject{{"value", "ok"}}), "ok", std::nullopt},
        {"an error body under 200", Answer::error(200, 4017, "x"), std::nullopt,
         HourvaneError::server(Server::invalidToken, "x")},
        {"the most specific code", Answer::error(400, 4017, "limited", 401, 429030), std::nullopt,
         HourvaneError::server(Server::tooManyRequestsFeedbackForm, "limited")},
        {"a code the client does not know", Answer::error(400, 777, "odd"), std::nullopt,
         HourvaneError::unknown("odd")},
        {"429 without an error body", Answer::json(QJsonObject{}, 429), std::nullopt,
         HourvaneError::server(Server::tooManyRequests, hv::localized("Too many attempts."))},
        {"429 with an error body", Answer::error(429, 1000, "body wins"), std::nullopt,
         HourvaneError::server(Server::authenticationFailed, "body wins")},
        {"the captcha demand", Answer::json(QJsonObject{{"value", "ok"}}).withHeader("x-auth-checksum", marker),
         std::nullopt, HourvaneError(HourvaneError::Kind::serverCaptchaInputException)},
        {"another checksum", Answer::json(QJsonObject{{"value", "ok"}}).withHeader("X-Auth-Checksum", "0" + marker),
         "ok", std::nullopt},
        {"the sub-domain verification is the result",
         Answer::json(QJsonObject{{"code", 1036}, {"message", "verify"}, {"value", "token"}}, 403), "token",
         std::nullopt},
        {"a record that does not read", Answer::json(QJsonObject{{"other", 1}}), std::nullopt,
         HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON)},
        {"a failure status without an error body", Answer::json(QJsonObject{{"value", "ok"}}, 503), std::nullopt,
         HourvaneError::unknown(
             hv::stringWithFormat(hv::localized("The server answered with the status %d."), {"503"}))},
    };
    for (const Case &c : cases) {
        // Each pass registers its answer for the same path, in place of the one before.
        service.on("GET", probePath, c.answer);
        const Outcome outcome = run<Probe>(client, probe);
        // Both halves are compared, so a case also fails when it ends with a value where an error
        // was due, or the reverse.
        EXPECT_EQ(outcome.value, c.value) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name << ": " << (outcome.error ? outcome.error->what() : "");
    }
}

TEST_F(RequestPipeline, CallsWithoutAResultSucceedOnlyWhenTheAnswerDoes) {
    struct Case {
        Answer answer;
        bool succeeds;
    };
    // There is no record to decode here, so the status and a possible error body decide alone: any
    // JSON object under a good status succeeds, and a body that is no JSON does not hide the 500.
    const Case cases[] = {
        {Answer::empty(204), true},
        {Answer::json(QJsonObject{{"anything", true}}), true},
        // A push that the service refused must never count as sent: the offline replay would drop the row.
        {Answer{.status = 500, .body = "<html>Internal error</html>"}, false},
        {Answer::empty(404), false},
        {Answer::error(400, 501, "bad input"), false},
    };
    for (const Case &c : cases) {
        // A delete is a write, so its answer is registered under the write address and not under
        // "/api/v1".
        service.on("DELETE", "/write/v1/entries/1", c.answer);
        const Outcome outcome = run<void>(client, {.method = Method::delete_, .path = "/entries/1"});
        EXPECT_EQ(!outcome.error, c.succeeds) << c.answer.status;
    }
}

TEST_F(RequestPipeline, EachFailureIsLoggedOnceWithThePath) {
    hv::test::LogCapture log;
    service.on("GET", probePath, Answer::json(QJsonObject{{"other", 1}}));
    EXPECT_EQ(run<Probe>(client, probe).error, HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON));
    service.on("GET", probePath, Answer::error(400, 4017, "Invalid"));
    // The outcome is dropped on purpose; this call is made for the line it leaves in the log.
    run<Probe>(client, probe);

    const QStringList errors = log.messages(hv::SystemLog::Type::error);
    ASSERT_EQ(errors.size(), 2) << errors.join('\n').toStdString();
    // The line for a record that does not read must name the field at fault: the answer held only
    // "other", so "value" is what is missing.
    EXPECT_TRUE(errors[0].startsWith("/probe / ") && errors[0].contains("value")) << errors[0].toStdString();
    EXPECT_EQ(errors[1], "/probe / Invalid / Invalid");
    // Each call leaves one line with its path, whether or not it fails later.
    EXPECT_EQ(log.messages(hv::SystemLog::Type::info), QStringList({"NW: /probe", "NW: /probe"}));
    // The token that authorised the calls appears nowhere.
    EXPECT_FALSE(log.contains(*credentials.accessToken));
}

TEST_F(RequestPipeline, TransferFailuresBecomeTheServicesErrors) {
    hv::setSleepScale(0.005); // the 60-second timeout becomes 300 ms
    // The answer is held back for 3000 ms, ten times the shortened timeout, so the timeout comes
    // first.
    service.on("GET", probePath, Answer::json(QJsonObject{{"value", "late"}}).delayed(3000));
    const Outcome late = run<Probe>(client, probe);
    ASSERT_TRUE(late.error);
    // The message is taken from the error itself, so its wording cannot make the comparison fail;
    // the kind and the code are what is tested.
    EXPECT_EQ(*late.error, HourvaneError::server(Server::requestTimeOut, late.error->message()));
    // The normal scale must be back before the next request, or its failure could come from the
    // short timeout instead of the dropped connection.
    hv::setSleepScale(1);

    service.on("GET", probePath, Answer::droppedConnection());
    const Outcome dropped = run<Probe>(client, probe);
    ASSERT_TRUE(dropped.error);
    EXPECT_TRUE(dropped.error->isServerError(Server::requestTimeOut)) << dropped.error->what();

    hv::NetworkSettings nowhere = hv::test::settingsFor(service);
    // No request can be built from this base, so nothing is sent, and the failure must be of the
    // unknown kind instead of looking like a lost connection.
    nowhere.baseURL = "not an address";
    client.setSettings(nowhere);
    EXPECT_EQ(run<Probe>(client, probe).error->kind(), HourvaneError::Kind::unknown);
}

// A peer on the service's port that answers, but not in HTTP: Qt reports it as a closed connection, yet it is a
// fault of its own and no reason to work offline. A connection that really closes stays a lost one.
TEST_F(RequestPipeline, AGarbledAnswerIsNoLostConnection) {
    QTcpServer garbling;
    ASSERT_TRUE(garbling.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&garbling, &QTcpServer::newConnection, [&] {
        // One signal may stand for several waiting connections, so they are taken until
        // nextPendingConnection() returns null. The sockets belong to the server and are deleted
        // with it.
        while (QTcpSocket *peer = garbling.nextPendingConnection()) {
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] {
                // The request is read first and then answered with a line that is no HTTP status
                // line, which makes the answer garbled rather than missing.
                peer->readAll();
                peer->write("SSH-2.0-Listener\r\n");
            });
        }
    });
    hv::NetworkSettings garbled = hv::test::settingsFor(service);
    garbled.baseURL = "http://127.0.0.1:" + QString::number(garbling.serverPort());
    // Writes have an address of their own, so it must be redirected as well, or the write case
    // would reach the ordinary service.
    garbled.writeEndpointURL = garbled.baseURL;
    const Endpoint write{.method = Method::post, .path = "/probe", .body = QByteArray("{}")};
    struct Case {
        const char *name;
        bool garbledPeer;
        Endpoint endpoint;
    };
    for (const Case &c :
         {Case{"a read from a garbling peer", true, probe}, Case{"a write to a garbling peer", true, write},
          Case{"a dropped read", false, probe}, Case{"a dropped write", false, write}}) {
        // For the dropped cases the client is pointed back at the service, whose answers
        // registered below close the connection without a reply.
        client.setSettings(c.garbledPeer ? garbled : hv::test::settingsFor(service));
        service.on("GET", probePath, Answer::droppedConnection());
        service.on("POST", "/write/v1/probe", Answer::droppedConnection());
        const Outcome outcome = run<Probe>(client, c.endpoint);
        ASSERT_TRUE(outcome.error) << c.name;
        if (c.garbledPeer) {
            EXPECT_EQ(outcome.error->kind(), HourvaneError::Kind::unknown) << c.name << ": " << outcome.error->what();
            // The cause separates the two faults: transport stands for a lost connection, and a
            // peer that did answer must not be given it.
            EXPECT_NE(outcome.error->cause(), HourvaneError::Cause::transport) << c.name;
        } else {
            EXPECT_TRUE(outcome.error->isServerError(Server::requestTimeOut))
                << c.name << ": " << outcome.error->what();
            EXPECT_EQ(outcome.error->cause(), HourvaneError::Cause::transport) << c.name;
        }
    }
}

TEST_F(RequestPipeline, AnOfflineMachineFailsLikeATimeOut) {
    const QString refusing = "http://127.0.0.1:" + QString::number(closedPort());
    struct Case {
        const char *name;
        QString baseURL;
        hv::ConnectionKind network;
        std::optional<Server> server;
    };
    // The first two rows use the same refused port and differ only in what the monitor says: a
    // refusal on a working network is an unknown fault, and offline it counts as a time-out. In
    // the third row the system's own error is enough, although the monitor reports wifi.
    const Case cases[] = {
        {"a refused connection on a working network", refusing, hv::ConnectionKind::wifi, std::nullopt},
        {"a refused connection while offline", refusing, hv::ConnectionKind::none, Server::requestTimeOut},
        // No TCP connection goes to a multicast address: the system answers that the network is unreachable.
        {"an unreachable network", "https://224.0.0.1:9", hv::ConnectionKind::wifi, Server::requestTimeOut},
    };
    for (const Case &c : cases) {
        hv::NetworkSettings nowhere = hv::test::settingsFor(service);
        nowhere.baseURL = c.baseURL;
        client.setSettings(nowhere);
        // Only the live answer changes here. Monitoring was never started, so the stored status
        // gets no update and could not tell the first two rows apart.
        monitor->kind = c.network;
        const Outcome outcome = run<Probe>(client, probe);
        ASSERT_TRUE(outcome.error) << c.name;
        if (c.server) {
            EXPECT_TRUE(outcome.error->isServerError(*c.server)) << c.name << ": " << outcome.error->what();
        } else {
            EXPECT_EQ(outcome.error->kind(), HourvaneError::Kind::unknown) << c.name << ": " << outcome.error->what();
        }
    }
}

TEST_F(RequestPipeline, CredentialsNeverFollowARedirectToAnotherOrigin) {
    // Another server on this machine, on its own port: another origin.
    hv::test::StandInService elsewhere;
    // The other server would answer these calls if they reached it, so a failure comes from the
    // client's refusal and not from a missing page.
    elsewhere.on("GET", probePath, Answer::json(QJsonObject{{"value", "elsewhere"}}), false);
    elsewhere.on("POST", "/write/v1/auth/token/refresh", Answer::json(QJsonObject{}), false);
    service.on("GET", "/api/v1/moved", Answer::json(QJsonObject{{"value", "moved"}}));
    const auto redirect = [](int status, const QString &location) {
        return Answer::empty(status).withHeader("Location", location.toUtf8());
    };
    // The secret is in the body here, not in a header. A 307 asks for the same method and body
    // again, so following it would hand the secret to the other server, and removing the token
    // field would not help.
    const Endpoint refresh{.method = Method::post,
                           .path = "/auth/token/refresh",
                           .isAuthorized = false,
                           .carriesCredential = true,
                           .body = QByteArray(R"({"refreshToken":"secret"})")};
    struct Case {
        const char *name;
        Endpoint endpoint;
        QString answeredPath;
        Answer answer;
        std::optional<QString> value;
    };
    // A case without an expected value must fail. Only the last two redirects may be followed: one
    // stays within the origin, the other carries no credential.
    const Case cases[] = {
        {"an authorised call sent elsewhere", probe, probePath, redirect(302, elsewhere.readBaseURL() + "/probe"),
         std::nullopt},
        {"a credential in the body sent elsewhere", refresh, "/write/v1/auth/token/refresh",
         redirect(307, elsewhere.writeBaseURL() + "/auth/token/refresh"), std::nullopt},
        {"an authorised call moved within its origin", probe, probePath,
         redirect(302, service.readBaseURL() + "/moved"), "moved"},
        {"a call without a credential sent elsewhere",
         {.path = "/probe", .isAuthorized = false},
         probePath,
         redirect(302, elsewhere.readBaseURL() + "/probe"),
         "elsewhere"},
    };
    for (const Case &c : cases) {
        service.on(c.endpoint.method == Method::get ? "GET" : "POST", c.answeredPath, c.answer, false);
        // Without this, requests recorded in an earlier case would be judged again under the name
        // of this one.
        elsewhere.clearRequests();
        const Outcome outcome =
            c.endpoint.method == Method::get ? run<Probe>(client, c.endpoint) : run<void>(client, c.endpoint);
        EXPECT_EQ(outcome.value, c.value) << c.name;
        if (outcome.error) {
            EXPECT_EQ(outcome.error->kind(), HourvaneError::Kind::unknown) << c.name << ": " << outcome.error->what();
        }
        // The list need not be empty, since the last case does arrive there. What counts is that
        // no token field and no secret came along.
        for (const hv::test::RecordedRequest &request : elsewhere.requests()) {
            EXPECT_FALSE(request.header("X-Auth-Token")) << c.name;
            EXPECT_FALSE(request.body.contains("secret")) << c.name;
        }
    }
}

TEST_F(RequestPipeline, AClientDroppedWhileWaitingEndsItsRequestAsCancelled) {
    // An answer that comes far later than the caller may wait.
    service.on("GET", probePath, Answer::json(QJsonObject{{"value", "late"}}).delayed(30'000));
    // The client is held by a pointer so that the test can destroy it in the middle of its
    // request.
    auto owned = std::make_unique<NetworkManager>(hv::test::settingsFor(service));
    owned->setTokenProvider(credentials.provider());
    std::optional<HourvaneError> error;
    // The coroutine uses the test's locals by reference, so they must stay alive until it has
    // ended.
    hv::launch(
        [&]() -> QCoro::Task<> {
            try {
                co_await owned->request<Probe>(probe);
            } catch (const HourvaneError &e) {
                error = e;
            }
        },
        nullptr);
    // Once the service has recorded the request, the client is certain to be waiting for the
    // answer; dropping it earlier could end a request that was never sent.
    ASSERT_TRUE(hv::test::spinUntil([&] { return service.requests().size() == 1; }));
    QElapsedTimer sinceDropped;
    sinceDropped.start();
    owned.reset();
    ASSERT_TRUE(hv::test::spinUntil([&] { return error.has_value(); }, 1000));
    // The answer is due only after thirty seconds, so an end within one second comes from the drop
    // and not from the service.
    EXPECT_LT(sinceDropped.elapsed(), 1000);
    EXPECT_EQ(error->kind(), HourvaneError::Kind::cancelled);
}

namespace {

// The threads of this process that carry the name Qt gives its transfer thread, "QNetworkAccessManager thread",
// as the system keeps it: cut to fifteen bytes.
int transferThreads() {
    int count = 0;
    // Linux lists each thread of the process as a directory here, with the thread's name in its
    // file "comm". Where there is no such directory the list is empty and the count is 0.
    for (const QFileInfo &task : QDir("/proc/self/task").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(task.filePath() + "/comm");
        // A thread may end between the listing and the opening, and is then skipped. The fourteen
        // bytes compared fit into the fifteen that are kept, and a prefix also ignores the line
        // break that ends the file.
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QNetworkAccess")) {
            ++count;
        }
    }
    return count;
}

} // namespace

// The transfer thread reports through the application object: it must end with the application's loop, before
// that object is destroyed, and not race its destruction (a crash as a test process ends).
TEST_F(RequestPipeline, TheTransferThreadEndsWithTheApplicationsLoop) {
    service.on("GET", probePath, Answer::json(QJsonObject{{"value", "first"}}));
    ASSERT_EQ(run<Probe>(client, probe).value, std::optional<QString>("first"));
    // The first request has started the thread. Without this check, the wait for a count of 0
    // below could pass without showing anything.
    ASSERT_GE(transferThreads(), 1);

    // A quit() called before the loop runs has no effect, so it is queued with a zero timer and
    // carried out on the loop's first turn.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    // The thread may need a moment to finish after exec() has returned, so the count is awaited
    // instead of read once.
    EXPECT_TRUE(hv::test::spinUntil([] { return transferThreads() == 0; }));

    // Work after the loop (a later test, a last request) gets a manager of its own again.
    service.on("GET", probePath, Answer::json(QJsonObject{{"value", "again"}}));
    // This is the same client as before the loop, so it must not hold on to the transfer manager
    // that ended with it.
    EXPECT_EQ(run<Probe>(client, probe).value, std::optional<QString>("again"));
}
