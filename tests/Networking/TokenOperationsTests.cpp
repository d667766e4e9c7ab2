#include "Networking/OperationsFixture.h"
#include "Networking/Printers.h"

#include "Networking/LogCapture.h"

#include <QJsonArray>

using hv::HourvaneError;
using hv::NetworkManager;
using hv::Token;
using hv::test::Answer;
using Server = HourvaneError::Server;

namespace {

class TokenOperations : public hv::test::Operations {
protected:
    // A negative count gives a time in the past, which is how the tests make expired tokens.
    QDateTime inSeconds(qint64 seconds) const { return QDateTime::currentDateTimeUtc().addSecs(seconds); }
    // Registers the token with the service's model, which maps it to the email. The text is
    // derived from the email, so a second call for the same email puts the same token back, as
    // happens on each pass of the sign-up loop.
    QString exchangeTokenFor(const QString &email) {
        model.exchangeTokens.insert("exchange-" + email, email);
        return "exchange-" + email;
    }
};

const QJsonArray vuroTerms{QJsonObject{{"term", "Vuro"}}};

} // namespace

TEST_F(TokenOperations, TheAccountStepsOfASignUpSendTheExchangeToken) {
    const QString token = exchangeTokenFor("new@example.com");
    const auto access = hv::test::await(client.acceptTerms(token, "New Person", "New Org"));
    EXPECT_EQ(last().path, "/write/v1/auth/terms");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"exchangeToken", token},
                                              {"userName", "New Person"},
                                              {"organizationName", "New Org"},
                                              {"terms", vuroTerms}}));
    EXPECT_EQ(access.user.email, "new@example.com");
    // The first acceptTerms used the token up, so the same token is refused the second time.
    EXPECT_TRUE(failure(client.acceptTerms(token, "Again", "Org")).isServerError(Server::invalidToken));

    const QStringList languages = NetworkManager::preferredLanguages();
    // The expected language follows the machine's own preference, with "en" when there is none, so
    // the test does not depend on the locale it runs under.
    const QString lang = languages.isEmpty() ? "en" : languages.first();
    struct Case {
        bool terms;
        QStringList keys;
    };
    // Without accepted terms the "terms" key has to be absent altogether, not empty or null. The
    // names are listed alphabetically, the order in which QJsonObject keeps its keys.
    for (const Case &c : {Case{false, {"lang", "limboTokenRequest", "vuroOrganizationId", "workspaceName"}},
                          Case{true, {"lang", "limboTokenRequest", "terms", "vuroOrganizationId", "workspaceName"}}}) {
        const QString signUp = exchangeTokenFor("signup@example.com");
        hv::test::await(client.signUpVuroAccount(signUp, "org-1", "Fresh Workspace", c.terms));
        EXPECT_EQ(last().path, "/write/v1/auth/signup-vuro-account");
        EXPECT_EQ(keys(last().jsonBody()), c.keys);
        EXPECT_EQ(last().jsonBody()["lang"], lang);
        EXPECT_EQ(last().jsonBody()["limboTokenRequest"], (QJsonObject{{"exchangeToken", signUp}}));
        if (c.terms) {
            EXPECT_EQ(last().jsonBody()["terms"], vuroTerms);
        }
    }

    const QString organization = exchangeTokenFor("org@example.com");
    hv::test::await(client.createVuroOrganization(organization, "Org Name"));
    // Here, as in the sign-up, the exchange token is nested under limboTokenRequest, while
    // acceptTerms sends it at the top level.
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"vuroOrganizationName", "Org Name"},
                                              {"limboTokenRequest", QJsonObject{{"exchangeToken", organization}}}}));
    EXPECT_EQ(model.organizations.last().name, "Org Name");
}

TEST_F(TokenOperations, ExchangeTokensAreReadUnderEitherKey) {
    // The refresh token travels in the body and no X-Auth-Token header goes with it, whereas the
    // workspace exchange further down sends the access token in that header.
    const auto exchanged = hv::test::await(client.exchangeToken(*credentials.refreshToken));
    EXPECT_EQ(last().path, "/write/v1/auth/token/exchange");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"refreshToken", *credentials.refreshToken}}));
    EXPECT_EQ(last().header("X-Auth-Token"), std::nullopt);
    EXPECT_TRUE(model.exchangeTokens.contains(exchanged.exchangeToken));

    // The workspace exchange answers under "token".
    const auto workspace = hv::test::await(client.getVuroExchangeToken("w1"));
    EXPECT_EQ(last().path, "/api/v1/vuro/exchange");
    EXPECT_EQ(last().query, "workspaceId=w1");
    EXPECT_EQ(last().header("X-Auth-Token"), credentials.accessToken->toLatin1());
    EXPECT_TRUE(model.exchangeTokens.contains(workspace.exchangeToken));

    struct Case {
        QJsonObject body;
        std::optional<QString> token;
    };
    // exchangeToken wins over token, and a null exchangeToken counts as missing. A value of the
    // wrong type does not: {"exchangeToken": 5, "token": "plain"} fails instead of falling back to
    // "plain".
    const Case cases[] = {
        {{{"token", "plain"}}, "plain"},
        {{{"exchangeToken", "preferred"}, {"token", "plain"}}, "preferred"},
        {{{"exchangeToken", QJsonValue::Null}, {"token", "plain"}}, "plain"},
        {{}, std::nullopt},
        {{{"exchangeToken", 5}, {"token", "plain"}}, std::nullopt},
        {{{"token", true}}, std::nullopt},
    };
    for (const Case &c : cases) {
        service.on("POST", "/write/v1/auth/token/exchange", Answer::json(c.body), false);
        try {
            // If a body that should fail were read after all, this comparison would report it,
            // because a string never equals an empty optional.
            EXPECT_EQ(hv::test::await(client.exchangeToken("r")).exchangeToken, c.token);
        } catch (const HourvaneError &error) {
            EXPECT_EQ(c.token, std::nullopt);
            EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
        }
    }
}

TEST_F(TokenOperations, TheNativeExchangeAndItsSignIn) {
    // The access token is handed in here and goes into the body; the header stays unset.
    const Token vuro = hv::test::await(client.exchangeNative("w1", Token::access(*credentials.accessToken)));
    EXPECT_EQ(vuro.kind(), Token::Kind::vuro);
    EXPECT_EQ(last().path, "/write/v1/vuro/exchange-native");
    EXPECT_EQ(last().query, "workspaceId=w1");
    EXPECT_EQ(last().header("X-Auth-Token"), std::nullopt);
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"hourvaneAccessToken", *credentials.accessToken}}));

    // Arguments left as nullopt add no key to the body, so only vuroExchangeToken is sent.
    const auto access = hv::test::await(client.loginWithVuroExchange(vuro.value(), std::nullopt, std::nullopt));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"vuroExchangeToken", vuro.value()}}));
    EXPECT_EQ(access.user.id, "user-1");
    // The service refuses this local token, but the request is still recorded, so its body can be
    // checked afterwards.
    EXPECT_TRUE(failure(client.loginWithVuroExchange(vuro.value(), "local", std::nullopt))
                    .isServerError(Server::authenticationFailed));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"vuroExchangeToken", vuro.value()}, {"localAuthToken", "local"}}));

    // With the session's token, checked (and here renewed) first.
    credentials.accessToken = service.issueAccessToken(inSeconds(-5));
    // The access token ran out five seconds ago, so this overload refreshes first and exchanges
    // second. The last request is therefore the exchange, and its body must carry the renewed
    // token, not the expired one.
    const Token second = hv::test::await(client.exchangeNative("w1"));
    EXPECT_EQ(service.refreshCount(), 1);
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"hourvaneAccessToken", service.lastIssuedAccessToken}}));
    EXPECT_TRUE(model.vuroExchangeTokens.contains(second.value()));

    credentials.accessToken.reset();
    // Cleared so that the empty list below proves that neither an exchange nor a refresh was sent
    // without an access token.
    service.clearRequests();
    EXPECT_EQ(failure(client.exchangeNative("w1")).kind(), HourvaneError::Kind::noTokenSaved);
    EXPECT_TRUE(service.requests().isEmpty());
}

// The refresh token alone decides whether a revocation is sent. An access token that is expired or
// absent does not prevent it, and a valid one without a refresh token does not cause it.
TEST_F(TokenOperations, SignOutRevokesTheTokensWheneverARefreshTokenIsStored) {
    struct Case {
        const char *name;
        std::optional<QString> access;
        bool hasRefresh;
        bool sent;
    };
    const Case cases[] = {
        {"valid tokens", service.issueAccessToken(inSeconds(3600)), true, true},
        {"an expired access token", service.issueAccessToken(inSeconds(-60)), true, true},
        {"no access token", std::nullopt, true, true},
        {"no refresh token", service.issueAccessToken(inSeconds(3600)), false, false},
    };
    for (const Case &c : cases) {
        // A new capture for each case, so the entries searched at the end of the pass belong to
        // that case's tokens.
        hv::test::LogCapture log;
        service.clearRequests();
        // Issued on every pass, since the passes that send a revocation end with the service
        // refusing their token. It is made even for the case that does not store it.
        const QString refresh = service.issueRefreshToken(inSeconds(3600));
        credentials.accessToken = c.access;
        credentials.refreshToken = c.hasRefresh ? std::optional(refresh) : std::nullopt;
        hv::test::await(client.deleteServerTokens());
        ASSERT_EQ(service.requestsTo("/write/v1/auth/tokens").size(), c.sent ? 1 : 0) << c.name;
        // The count of all requests next to the count of revocations shows that an expired access
        // token is not renewed first: the DELETE is the only request.
        EXPECT_EQ(service.requests().size(), c.sent ? 1 : 0) << c.name;
        if (c.sent) {
            EXPECT_EQ(last().method, "DELETE");
            // A missing access token is sent as an empty text, so the "token" key is present in
            // each revocation.
            EXPECT_EQ(last().jsonBody(), (QJsonObject{{"token", c.access.value_or("")}, {"refreshToken", refresh}}));
            // The service no longer renews the session.
            EXPECT_TRUE(failure(client.refreshToken(refresh)).isServerError(Server::authenticationFailed));
        }
        for (const QString &entry : log.entries()) {
            EXPECT_FALSE(entry.contains(refresh)) << entry.toStdString();
            // Without an access token there is nothing to search for, and the optional must not be
            // read.
            EXPECT_FALSE(c.access && entry.contains(*c.access)) << entry.toStdString();
        }
    }
}

TEST_F(TokenOperations, ARefusedRevocationIsLoggedAndTheSignOutGoesOn) {
    hv::test::LogCapture log;
    const QString refresh = service.issueRefreshToken(inSeconds(3600));
    // Marking the token as revoked beforehand makes the service answer the revocation with an
    // authentication failure.
    model.revokedTokens.insert(refresh);
    credentials.refreshToken = refresh;
    // Await would throw here and fail the test if deleteServerTokens passed the refusal on; the
    // log line is the only trace it leaves.
    hv::test::await(client.deleteServerTokens());
    EXPECT_EQ(service.requestsTo("/write/v1/auth/tokens").size(), 1);
    EXPECT_TRUE(log.contains("TOKEN: Revoking the session's tokens failed: Authentication failed"));
    for (const QString &entry : log.entries()) {
        EXPECT_FALSE(entry.contains(refresh)) << entry.toStdString();
        EXPECT_FALSE(entry.contains(*credentials.accessToken)) << entry.toStdString();
    }

    // The plain revocation passes the refusal on.
    EXPECT_TRUE(failure(client.deleteTokens("a", refresh)).isServerError(Server::authenticationFailed));
}

TEST_F(TokenOperations, UsageEventsGoToTheAnalyticsServerAsOneList) {
    // An empty list is still sent, as the bare array "[]" and not wrapped in an object.
    hv::test::await(client.uploadAnalyticsEvents({}));
    EXPECT_EQ(last().path, "/analytics/v1/events/apps");
    EXPECT_EQ(last().body, "[]");
    EXPECT_EQ(last().header("X-Auth-Token"), credentials.accessToken->toLatin1());
    hv::test::await(client.uploadAnalyticsEvents({QJsonObject{{"event", "a"}}, QJsonObject{{"event", "b"}}}));
    EXPECT_EQ(model.analyticsBatches.last(), (QJsonArray{QJsonObject{{"event", "a"}}, QJsonObject{{"event", "b"}}}));
}
