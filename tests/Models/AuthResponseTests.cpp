/*
 * Decodes sign-in answers from JSON text and checks which kind of AuthResponse comes out, together
 * with the token and payload read from it. Successful and failing answers go through one small
 * decode helper, and failures must surface as a HourvaneError of a single kind. The kinds are told
 * apart by their keys alone, so several cases mix keys of more than one kind to pin down which
 * wins. The closing test covers the way back, from a Token to the key it is given among the
 * parameters.
 */
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Models/AuthInfo.h"
#include "Models/AuthResponse.h"
#include "Models/Token.h"

#include <gtest/gtest.h>

using hv::AuthResponse;
using hv::HourvaneError;
using hv::Token;

namespace {

AuthResponse decode(const char *json) {
    return AuthResponse::fromJsonData(QByteArray(json));
}

// An exception of another type is not caught here; it leaves the helper and ends the calling test
// as failed, so the remaining inputs of its loop are not tried. The JSON is part of each message
// because the callers run many inputs through this one place.
void expectFitsNoKind(const char *json) {
    try {
        decode(json);
        ADD_FAILURE() << json << " decoded";
    } catch (const HourvaneError &error) {
        EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON) << json;
    }
}

} // namespace

TEST(AuthResponseTest, AFlatObjectWithTokensAndUserIsAFullSignIn) {
    const AuthResponse response =
        decode(R"({"token": "access-1", "refreshToken": "refresh-1", "id": "user-7", "email": "ana@example.test",
                   "name": "Ana", "exchangeToken": "ignored", "extra": 3})");
    const auto access = response.accessPayload();
    // Stops the test when there is no payload, since the lines below dereference it.
    ASSERT_TRUE(access);
    EXPECT_EQ(access->token, "access-1");
    EXPECT_EQ(access->refreshToken, "refresh-1");
    // The aggregate takes identifier, name, then e-mail, which is not the order of the keys in the
    // JSON above. All three are strings, so swapping two of them would still compile.
    EXPECT_EQ(access->user, (AuthResponse::Access::User{"user-7", "Ana", "ana@example.test"}));
    EXPECT_EQ(response.token(), Token::access("access-1"));

    // The credentials keep the user's identifier, not the name or e-mail.
    const hv::AuthInfo info(*access);
    EXPECT_EQ(info.accessToken, "access-1");
    EXPECT_EQ(info.refreshToken, "refresh-1");
    EXPECT_EQ(info.userId, "user-7");
}

TEST(AuthResponseTest, EachOtherKindIsReadFromItsOwnKeys) {
    struct Case {
        const char *json;
        AuthResponse expected;
        Token token;
    };
    // A missing "defaultUsername" and a null one both give nullopt. In the last row four of the
    // five sign-in keys are present, yet the answer decodes as an exchange because "exchangeToken"
    // is there too.
    const QList<Case> cases{
        {R"({"specificEndpointAccessToken": "s"})", AuthResponse::SpecificAccess{"s"}, Token::specificAccess("s")},
        {R"({"exchangeToken": "x"})", AuthResponse::Exchange{"x", std::nullopt}, Token::exchange("x")},
        {R"({"exchangeToken": "x", "defaultUsername": null})", AuthResponse::Exchange{"x", std::nullopt},
         Token::exchange("x")},
        {R"({"exchangeToken": "x", "defaultUsername": "ana"})", AuthResponse::Exchange{"x", QStringLiteral("ana")},
         Token::exchange("x")},
        {R"({"subdomainVerificationToken": "t", "email": "ana@example.test"})",
         AuthResponse::SubdomainVerification{"t", "ana@example.test"}, Token::subdomainVerification("t")},
        // Without "name" it is no full sign-in; the next kind that fits wins.
        {R"({"token": "a", "refreshToken": "r", "id": "u", "email": "e", "exchangeToken": "x"})",
         AuthResponse::Exchange{"x", std::nullopt}, Token::exchange("x")},
    };
    for (const Case &c : cases) {
        const AuthResponse response = decode(c.json);
        EXPECT_EQ(response, c.expected) << c.json;
        EXPECT_EQ(response.token(), c.token) << c.json;
        EXPECT_FALSE(response.accessPayload()) << c.json;
    }
}

TEST(AuthResponseTest, AnAnswerThatFitsNoKindFails) {
    // A key of the wrong type counts like a missing one: the numeric id spoils the full sign-in.
    // An optional key is no exception, as "defaultUsername": 5 fails the exchange instead of being
    // read as absent.
    for (const char *json : {
             R"({"token": "a", "refreshToken": "r", "id": "u", "email": "e"})", // no name
             R"({"token": "a", "refreshToken": "r", "id": 7, "email": "e", "name": "n"})",
             R"({"specificEndpointAccessToken": null})", R"({"exchangeToken": "x", "defaultUsername": 5})",
             R"({"subdomainVerificationToken": "t"})", R"({})", R"([{"exchangeToken": "x"}])", R"("exchangeToken")",
             R"({"exchangeToken": )", // not JSON at all
         }) {
        expectFitsNoKind(json);
    }
}

TEST(AuthResponseTest, APayloadDecodedOnItsOwnIsStrict) {
    // Calling the payload's own fromJson leaves no other kind to fall back on, so the first
    // missing or mistyped key throws.
    const auto access = AuthResponse::Access::fromJson(
        {{"token", "a"}, {"refreshToken", "r"}, {"id", "u"}, {"email", "e"}, {"name", "n"}});
    EXPECT_EQ(access.user.email, "e");
    EXPECT_THROW(AuthResponse::Access::fromJson({{"token", "a"}, {"refreshToken", "r"}, {"id", "u"}, {"email", "e"}}),
                 HourvaneError);
    EXPECT_THROW(AuthResponse::SubdomainVerification::fromJson({{"subdomainVerificationToken", "t"}, {"email", 1}}),
                 HourvaneError);
}

TEST(TokenTest, EachKindGoesBackUnderItsOwnKey) {
    const QList<std::pair<Token, QString>> cases{
        {Token::access("t1"), "hourvaneAccessToken"},
        {Token::specificAccess("t2"), "hourvaneAccessSpecificEndpointToken"},
        {Token::exchange("t3"), "exchangeToken"},
        {Token::vuro("t4"), "vuroExchangeToken"},
        {Token::subdomainVerification("t5"), "subdomainVerificationToken"},
    };
    for (const auto &[token, key] : cases) {
        // Compares the whole map, so an additional parameter would fail as well as a wrong key.
        EXPECT_EQ(token.parameters(), (QMap<QString, QString>{{key, token.value()}})) << key.toStdString();
    }
    // A response's token goes back under the key of its kind.
    EXPECT_EQ(decode(R"({"exchangeToken": "x"})").token().parameters(),
              (QMap<QString, QString>{{"exchangeToken", "x"}}));
}
