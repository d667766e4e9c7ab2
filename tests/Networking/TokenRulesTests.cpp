#include "Networking/JWT.h"
#include "Networking/Printers.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "stand-in/StandInService.h"

#include <gtest/gtest.h>

using hv::JWT;

namespace {

// Joins header, claims and a third part with dots, the first two in unpadded base64url as JWTs
// require. The third part is the same fixed text whatever the claims are.
QString token(const QByteArray &claims) {
    const auto part = [](const QByteArray &json) {
        return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.' + part(claims) + QStringLiteral(".c2lnbmF0dXJl");
}

} // namespace

TEST(TokenRules, ExpiryIsTheExpClaimWithoutAMargin) {
    // The moment is passed to expired(), so the outcome does not depend on the clock.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    struct Case {
        QByteArray claims;
        bool expired;
    };
    // A token is expired from the very second of its exp: 1700000000 equals now and is expired. An
    // exp given as text is ignored, so "1" means no expiry and not a moment long past.
    const Case cases[] = {
        {R"({"exp":1700000001})", false}, // one second left is still usable
        {R"({"exp":1700000000})", true},  {R"({"exp":1699999999.5})", true},
        {R"({"sub":"u"})", false}, // no expiry: usable for ever
        {R"({"exp":"1"})", false},
    };
    for (const Case &c : cases) {
        const auto jwt = JWT::decode(token(c.claims));
        ASSERT_TRUE(jwt) << c.claims.toStdString();
        EXPECT_EQ(jwt->expired(now), c.expired) << c.claims.toStdString();
    }
}

// Found by fuzzing: a claim past what a 64-bit count of milliseconds holds was converted all the same.
TEST(TokenRules, AnExpiryOutsideTheRangeOfDatesIsNone) {
    // The last value is one second past the farthest accepted expiry, 8640000000000 seconds. In
    // milliseconds it would still fit 64 bits, so the limit is that of dates, not of the integer.
    for (const QByteArray claims : {R"({"exp":1e300})", R"({"exp":-1e300})", R"({"exp":8640000000001})"}) {
        const auto jwt = JWT::decode(token(claims));
        ASSERT_TRUE(jwt) << claims.toStdString();
        EXPECT_EQ(jwt->expiresAt(), std::nullopt) << claims.toStdString();
    }
    const auto farthest = JWT::decode(token(R"({"exp":8640000000000})"))->expiresAt();
    ASSERT_TRUE(farthest);
    EXPECT_EQ(farthest->toMSecsSinceEpoch(), 8'640'000'000'000'000);
}

TEST(TokenRules, TextsThatAreNoJwtDoNotDecode) {
    // Wrong numbers of parts, claims that are an array instead of an object, and a header starting
    // with '!', which is outside the base64url alphabet. The claims {} are fine in themselves, so
    // that last text fails by its header.
    const QString texts[] = {QStringLiteral("opaque-session-token"),
                             QString(),
                             QStringLiteral("a.b"),
                             QStringLiteral("a.b.c.d"),
                             token("[1,2]"),
                             token("{}").replace(0, 1, u'!')};
    for (const QString &text : texts) {
        EXPECT_EQ(JWT::decode(text), std::nullopt) << text.toStdString();
    }
}

TEST(TokenRules, TheServiceTokensCarryTheirExpiry) {
    hv::test::StandInService service;
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const auto jwt = JWT::decode(service.issueAccessToken(expiry));
    ASSERT_TRUE(jwt);
    EXPECT_EQ(jwt->expiresAt(), expiry);
    // A token issued without an expiry still decodes; only its expiresAt is empty.
    EXPECT_EQ(JWT::decode(service.issueAccessTokenWithoutExpiry())->expiresAt(), std::nullopt);
}
