#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/LogCapture.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/Printers.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

using hv::Endpoint;
using hv::HourvaneError;
using hv::NetworkManager;
using hv::test::Answer;

namespace {

const QString refreshPath = "/write/v1/auth/token/refresh";
const QString userPath = "/api/v1/user";
// The endpoint's path leaves out the /api/v1 prefix that the service sees in userPath.
const Endpoint user{.method = Endpoint::Method::get, .path = "/user"};

QDateTime inSeconds(qint64 seconds) {
    return QDateTime::currentDateTimeUtc().addSecs(seconds);
}

class TokenRefresh : public ::testing::Test {
protected:
    TokenRefresh() : client(hv::test::settingsFor(service)) {
        client.setTokenProvider(credentials.provider());
        service.on("GET", userPath, Answer::json(QJsonObject{{"id", "user-1"}}));
    }
    // The sleep scale is not a member of the fixture and would carry over into later tests, so it
    // is set back to 1 after each.
    ~TokenRefresh() override { hv::setSleepScale(1); }

    // Sends `count` authorised calls at once and waits for all of them.
    QList<std::optional<HourvaneError>> sendTogether(int count) {
        // A success is noted as an empty optional, so the list grows by one however a call ends,
        // and its size tells when all are done. The outcomes stand in the order of completion, not
        // of sending.
        QList<std::optional<HourvaneError>> outcomes;
        for (int i = 0; i < count; ++i) {
            hv::launch(
                [this, &outcomes]() -> QCoro::Task<> {
                    try {
                        co_await client.request(user);
                        outcomes.append(std::nullopt);
                    } catch (const HourvaneError &error) {
                        outcomes.append(error);
                    }
                },
                nullptr);
        }
        EXPECT_TRUE(hv::test::spinUntil([&] { return outcomes.size() == count; }));
        return outcomes;
    }

    hv::test::StandInService service;
    hv::test::FakeCredentials credentials;
    NetworkManager client;
};

} // namespace

TEST_F(TokenRefresh, AUsableTokenIsUsedAsItIs) {
    // The token with two seconds left shows that no margin is kept before the expiry, and the one
    // without an expiry is never taken as expired.
    for (const QString &token : {service.issueAccessToken(inSeconds(3600)), service.issueAccessToken(inSeconds(2)),
                                 service.issueAccessTokenWithoutExpiry()}) {
        credentials.accessToken = token;
        EXPECT_EQ(hv::test::await(client.ensureValidToken()), token);
    }
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(credentials.updates.isEmpty());
}

TEST_F(TokenRefresh, CallsIssuedTogetherWithAnExpiredTokenShareOneRefresh) {
    credentials.accessToken = service.issueAccessToken(inSeconds(-10));
    const QString oldRefreshToken = service.issueRefreshToken(inSeconds(3600));
    credentials.refreshToken = oldRefreshToken;
    // Holds the refresh open for 100 ms so that the other calls arrive while it is still running.
    // With an instant answer they might simply find the renewed token, and the count of one would
    // say little about sharing.
    service.refreshDelayMs = 100;

    const auto outcomes = sendTogether(5);
    EXPECT_EQ(outcomes, QList<std::optional<HourvaneError>>(5, std::nullopt));
    EXPECT_EQ(service.refreshCount(), 1);
    ASSERT_EQ(service.requestsTo(refreshPath).size(), 1);
    const hv::test::RecordedRequest refresh = service.requestsTo(refreshPath)[0];
    EXPECT_EQ(refresh.header("X-Auth-Token"), std::nullopt);
    EXPECT_EQ(refresh.jsonBody(), (QJsonObject{{"refreshToken", oldRefreshToken}}));

    const auto calls = service.requestsTo(userPath);
    ASSERT_EQ(calls.size(), 5);
    for (const auto &call : calls) {
        // All five calls waited for the renewal: none went out with the expired token.
        EXPECT_EQ(call.header("X-Auth-Token"), service.lastIssuedAccessToken.toLatin1());
    }
    ASSERT_EQ(credentials.updates.size(), 1);
    EXPECT_EQ(credentials.updates[0].accessToken, service.lastIssuedAccessToken);
    EXPECT_EQ(credentials.updates[0].refreshToken, service.lastIssuedRefreshToken);
    EXPECT_EQ(credentials.updates[0].userId, "user-1");

    // The renewed token now serves without a further refresh.
    hv::test::await(client.request(user));
    EXPECT_EQ(service.refreshCount(), 1);
}

TEST_F(TokenRefresh, ATokenThatIsNoJwtIsRenewedBeforeUse) {
    // A token that cannot be decoded has no readable expiry and counts as expired, so it is
    // replaced instead of being sent.
    credentials.accessToken = "opaque-session-token";
    credentials.refreshToken = service.issueRefreshToken(inSeconds(3600));
    EXPECT_EQ(hv::test::await(client.ensureValidToken()), service.lastIssuedAccessToken);
    EXPECT_EQ(service.refreshCount(), 1);
}

TEST_F(TokenRefresh, MissingOrUnusableTokensFailBeforeAnythingIsSent) {
    hv::test::LogCapture log;
    struct Case {
        std::optional<QString> access;
        std::optional<QString> refresh;
        HourvaneError::Kind kind;
    };
    // A missing access token is noTokenSaved even though a good refresh token is there. With an
    // expired access token, a refresh token that is missing, expired or undecodable gives
    // tokenExpired, found out without asking the service.
    const Case cases[] = {
        {std::nullopt, service.issueRefreshToken(inSeconds(3600)), HourvaneError::Kind::noTokenSaved},
        {service.issueAccessToken(inSeconds(-1)), std::nullopt, HourvaneError::Kind::tokenExpired},
        {service.issueAccessToken(inSeconds(-1)), service.issueRefreshToken(inSeconds(-1)),
         HourvaneError::Kind::tokenExpired},
        {service.issueAccessToken(inSeconds(-1)), QString("not-a-jwt"), HourvaneError::Kind::tokenExpired},
    };
    for (const Case &c : cases) {
        credentials.accessToken = c.access;
        credentials.refreshToken = c.refresh;
        try {
            hv::test::await(client.request(user));
            // Without this a call that went through would pass unnoticed, as the expectations
            // stand in the catch.
            ADD_FAILURE() << "the call succeeded";
        } catch (const HourvaneError &error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_TRUE(error.requiresSignIn());
        }
    }
    // Checked once after the loop, so it covers all four cases: neither a refresh nor the call
    // itself was sent.
    EXPECT_TRUE(service.requests().isEmpty());
    for (const QString &message : log.messages()) {
        EXPECT_FALSE(message.startsWith("NW: ")) << message.toStdString();
    }
    // A client without a provider has no tokens at all.
    NetworkManager bare(hv::test::settingsFor(service));
    EXPECT_THROW(hv::test::await(bare.ensureValidToken()), HourvaneError);
}

TEST_F(TokenRefresh, AFailedRefreshReachesEveryWaiterAndTheNextCallChecksAgain) {
    credentials.accessToken = service.issueAccessToken(inSeconds(-10));
    const QString refreshToken = service.issueRefreshToken(inSeconds(3600));
    credentials.refreshToken = refreshToken;
    hv::setSleepScale(0.005); // the 60-second timeout becomes 300 ms
    // Ten times the shortened timeout of 300 ms, so the client gives up well before the answer
    // comes.
    service.refreshDelayMs = 3000;

    const auto outcomes = sendTogether(3);
    ASSERT_EQ(outcomes.size(), 3);
    for (const auto &outcome : outcomes) {
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->isServerError(HourvaneError::Server::requestTimeOut)) << outcome->what();
        // The waiters receive the error of the one shared refresh, so the outcomes are equal and
        // not merely of the same kind.
        EXPECT_EQ(*outcome, *outcomes[0]);
    }
    EXPECT_TRUE(credentials.updates.isEmpty());
    // A timeout leaves the stored refresh token in place; the next call needs it to try again.
    EXPECT_EQ(credentials.refreshToken, refreshToken);
    EXPECT_TRUE(service.requestsTo(userPath).isEmpty());

    // The timed-out refresh may never have reached the service on a loaded machine; the new tokens can only come
    // from a refresh of the next call.
    service.refreshDelayMs = 0;
    hv::test::await(client.request(user));
    EXPECT_FALSE(service.requestsTo(refreshPath).isEmpty());
    EXPECT_EQ(credentials.updates.size(), 1);
}

// isTokenExpired needs neither a client nor a request: it reads the token's own expiry. No expiry
// means usable, and a text that does not decode means expired.
TEST_F(TokenRefresh, TheExpiryRuleIsTheJwtsOwn) {
    EXPECT_FALSE(NetworkManager::isTokenExpired(service.issueAccessToken(inSeconds(60))));
    EXPECT_FALSE(NetworkManager::isTokenExpired(service.issueAccessTokenWithoutExpiry()));
    EXPECT_TRUE(NetworkManager::isTokenExpired(service.issueAccessToken(inSeconds(-1))));
    EXPECT_TRUE(NetworkManager::isTokenExpired("opaque"));
}
