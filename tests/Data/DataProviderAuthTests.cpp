/*
 * Exercises the token check with an access token that is already expired, so that validation has
 * to try a refresh. The cases cover being offline, several checks at once, a refused or failing
 * refresh, and no refresh token at all. Besides the outcome for the caller, they check what is
 * saved and that the captured log holds no token text.
 */
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/Launch.h"

namespace hv::test {
namespace {

class Authentication : public DataProviderTest {
protected:
    // A provider whose access token expired a minute ago.
    void expireAccessToken(const QString &refresh) {
        // A negative lifetime puts the expiry in the past. Both fixture members are set before
        // makeProvider runs, because the provider takes its credentials from them.
        accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(-60));
        refreshToken = refresh;
        provider = makeProvider(QStringLiteral("-expired"));
    }

    static QString refreshPath() { return QStringLiteral("/write/v1/auth/token/refresh"); }
};

TEST_F(Authentication, OfflineNothingIsChecked) {
    expireAccessToken(refreshToken);
    setReachable(false);
    // Offline, the expired token is no error: the check returns normally and leaves the token for
    // a later check.
    await(provider->validateAuthentication());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Authentication, ConcurrentChecksShareOneRefreshWhoseTokensAreSaved) {
    expireAccessToken(refreshToken);
    // The delay holds the first refresh open while the other two checks start. With an immediate
    // answer they could find a fresh token and prove nothing about sharing.
    service.refreshDelayMs = 100;
    int finished = 0;
    for (int i = 0; i < 3; ++i) {
        launch(
            [&]() -> QCoro::Task<> {
                co_await provider->validateAuthentication();
                ++finished;
            },
            nullptr);
    }
    ASSERT_TRUE(spinUntil([&] { return finished == 3; }));

    EXPECT_EQ(service.refreshCount(), 1);
    EXPECT_EQ(provider->authInfo().accessToken, service.lastIssuedAccessToken);
    // The tokens are read back from storage as well, since a refresh kept only in memory would be
    // lost with the provider.
    const AuthInfo::Loaded saved = await(AuthInfo::load(*defaults));
    ASSERT_TRUE(saved.authInfo);
    EXPECT_EQ(saved.authInfo->accessToken, service.lastIssuedAccessToken);
    EXPECT_EQ(saved.authInfo->refreshToken, service.lastIssuedRefreshToken);
}

TEST_F(Authentication, OnlyErrorsThatRequireASignInGetThrough) {
    LogCapture log;
    expireAccessToken(refreshToken);
    service.on("POST", refreshPath(), Answer::error(401, 4017, QStringLiteral("Invalid token")), false);
    const HourvaneError refused = failure(provider->validateAuthentication());
    EXPECT_TRUE(refused.isServerError(HourvaneError::Server::invalidToken));

    // This failure does not call for a new sign-in, so validateAuthentication swallows it and the
    // await below ends normally, unlike the refusal above.
    service.on("POST", refreshPath(), Answer::error(500, 501, QStringLiteral("Service busy")), false);
    await(provider->validateAuthentication());

    const QStringList messages = log.messages();
    // Both failures are logged, including the swallowed one, which leaves no other trace.
    EXPECT_EQ(messages.count(QStringLiteral("TOKEN: AppSharedData: Problem with token")), 2);
    for (const QString &message : messages) {
        EXPECT_FALSE(message.contains(accessToken)) << message.toStdString();
        EXPECT_FALSE(message.contains(refreshToken)) << message.toStdString();
        EXPECT_FALSE(message.contains(QString::fromLatin1(StandInService::userEmail))) << message.toStdString();
    }
}

TEST_F(Authentication, AMissingRefreshTokenIsReportedWithoutAnyTokenText) {
    LogCapture log;
    expireAccessToken(QString());
    const HourvaneError error = failure(provider->validateAuthentication());
    EXPECT_TRUE(error.requiresSignIn());
    EXPECT_TRUE(log.messages().contains(QStringLiteral("TOKEN: Refresh token: no token saved")));
    const QStringList accessLines = log.messages().filter(QStringLiteral("TOKEN: Access token: "));
    ASSERT_EQ(accessLines.size(), 1);
    EXPECT_FALSE(accessLines.first().contains(accessToken));
    // The log still tells an expired token from an absent one: an access token is there, so its
    // line differs from the one for nothing saved.
    EXPECT_NE(accessLines.first(), QStringLiteral("TOKEN: Access token: no token saved"));
}

TEST_F(Authentication, TheMakerExchangeTokenIsOfTheVuroKind) {
    const Token token = await(provider->vuroExchangeToken(QStringLiteral("w1")));
    EXPECT_EQ(token.kind(), Token::Kind::vuro);
    EXPECT_FALSE(token.value().isEmpty());
}

} // namespace
} // namespace hv::test
