#include "ExtensionsAndHelpers/NetworkLog.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9.c2lnbmF0dXJl");

Logger::NetworkItem itemWith(QByteArray request, QByteArray response) {
    Logger::NetworkItem item;
    item.id = QUuid::createUuid();
    item.url = QStringLiteral("https://api.example.test/v1/user");
    item.httpMethod = QStringLiteral("POST");
    item.statusCode = 200;
    item.requestData = std::move(request);
    item.responseData = std::move(response);
    return item;
}

TEST(NetworkLog, MasksEveryCredentialAndLeavesTheRestByteForByte) {
    const struct {
        QByteArray body;
        QByteArray masked;
    } bodies[] = {
        {R"({"refreshToken":"opaque-1"})", R"({"refreshToken":"********"})"},
        {R"({"token" : "a\"b", "name":"Ada"})", R"({"token" : "********", "name":"Ada"})"},
        {R"({"limboTokenRequest":{"hourvaneAccessToken":"x"},"exchangeToken":"y","localRefreshToken":"z"})",
         R"({"limboTokenRequest":{"hourvaneAccessToken":"********"},"exchangeToken":"********","localRefreshToken":"********"})"},
        {R"({"code":"123456","authorizationCode":"abc","count":3})",
         R"({"code":"********","authorizationCode":"********","count":3})"},
        // An error body's numeric code is no credential.
        {R"({"code":429030,"message":"slow down"})", R"({"code":429030,"message":"slow down"})"},
        {"Bearer " + jwt.toLatin1() + " rest", "Bearer ******** rest"},
        {R"({"email":"a@b.c","password":"hunter2","newPassword":"p","client_secret":"s"})",
         R"({"email":"a@b.c","password":"********","newPassword":"********","client_secret":"********"})"},
        {R"({"invitationCode":"inv-1","verificationCode":"v","countryCode":"DE"})",
         R"({"invitationCode":"********","verificationCode":"********","countryCode":"DE"})"},
        // A form body, and an address inside a JSON body.
        {"grant_type=refresh_token&refresh_token=opaque&password=p%20w",
         "grant_type=refresh_token&refresh_token=********&password=********"},
        {R"({"url":"https://x.test/cb?code=c1&state=s"})", R"({"url":"https://x.test/cb?code=********&state=s"})"},
        // Bytes that are not text stay as they were.
        {QByteArray("\xff\xd8\xff\x00\x10token", 10), QByteArray("\xff\xd8\xff\x00\x10token", 10)},
        {"", ""},
    };
    for (const auto &[body, masked] : bodies) {
        const Logger::NetworkItem item = NetworkLog::masked(itemWith(body, body));
        EXPECT_EQ(item.requestData, std::optional(masked)) << body.toStdString();
        EXPECT_EQ(item.responseData, masked) << body.toStdString();
    }

    const struct {
        QString url;
        QString masked;
    } urls[] = {
        {"https://api.example.test/auth/verification/code/validate?email=a%40b.c&code=1234&x=1",
         "https://api.example.test/auth/verification/code/validate?email=a%40b.c&code=********&x=1"},
        {"https://app.example.test/settings?token=opaque&exchangeToken=e",
         "https://app.example.test/settings?token=********&exchangeToken=********"},
        {"https://x.test/cb#access_token=t&state=s", "https://x.test/cb#********"},
        {"https://api.example.test/v1/invitations/AbC-123?includeForExisting=true",
         "https://api.example.test/v1/invitations/********?includeForExisting=true"},
        {"https://api.example.test/v1/invitations/regions", "https://api.example.test/v1/invitations/regions"},
        {"https://x.test/?t=" + jwt, "https://x.test/?t=********"},
    };
    for (const auto &[url, maskedUrl] : urls) {
        Logger::NetworkItem item = itemWith({}, {});
        item.url = url;
        item.responseHeaders = {{"Location", url}};
        const Logger::NetworkItem masked = NetworkLog::masked(item);
        EXPECT_EQ(masked.url, maskedUrl);
        EXPECT_EQ(masked.responseHeaders.value("Location"), maskedUrl);
    }

    Logger::NetworkItem item = itemWith({}, {});
    item.requestData.reset();
    item.requestHeaders = {{"X-Auth-Token", "opaque-access"}, {"Accept", "application/json"}};
    item.responseHeaders = {{"x-auth-token", jwt}, {"Content-Type", "text/html; charset=utf-8"}};
    const Logger::NetworkItem masked = NetworkLog::masked(item);
    EXPECT_EQ(masked.requestHeaders,
              (QMap<QString, QString>{{"X-Auth-Token", "********"}, {"Accept", "application/json"}}));
    EXPECT_EQ(masked.responseHeaders,
              (QMap<QString, QString>{{"x-auth-token", "********"}, {"Content-Type", "text/html; charset=utf-8"}}));
    EXPECT_EQ(masked.requestData, std::nullopt);
    EXPECT_EQ(masked.id, item.id);

    // Every header that carries a credential or what a signature ties to one, in any case, both ways.
    Logger::NetworkItem credentials = itemWith({}, {});
    credentials.requestHeaders = {{"Signature", "c2lnbmVk"},           {"request-id", "0b6d6d1e-5f0c"},
                                  {"X-Auth-Checksum", "9f86d08"},      {"Cookie", "session=abc"},
                                  {"AUTHORIZATION", "Basic YTpi"},     {"Proxy-Authorization", "Basic cDpx"},
                                  {"Content-Type", "application/json"}};
    credentials.responseHeaders = {{"Set-Cookie", "session=def; HttpOnly"}, {"Request-Id-Echo", "kept"}};
    const Logger::NetworkItem maskedCredentials = NetworkLog::masked(credentials);
    EXPECT_EQ(maskedCredentials.requestHeaders, (QMap<QString, QString>{{"Signature", "********"},
                                                                        {"request-id", "********"},
                                                                        {"X-Auth-Checksum", "********"},
                                                                        {"Cookie", "********"},
                                                                        {"AUTHORIZATION", "********"},
                                                                        {"Proxy-Authorization", "********"},
                                                                        {"Content-Type", "application/json"}}));
    EXPECT_EQ(maskedCredentials.responseHeaders,
              (QMap<QString, QString>{{"Set-Cookie", "********"}, {"Request-Id-Echo", "kept"}}));
}

TEST(NetworkLog, KeepsTheLatestExchangesInOrder) {
    NetworkLog log;
    for (int i = 0; i < NetworkLog::capacity + 20; ++i) {
        Logger::NetworkItem item = itemWith({}, {});
        item.statusCode = i;
        log.record(item);
    }
    ASSERT_EQ(log.items().size(), NetworkLog::capacity);
    EXPECT_EQ(log.items().first().statusCode, 20);
    EXPECT_EQ(log.items().last().statusCode, NetworkLog::capacity + 19);
}

TEST(NetworkLog, TheLoggerRecordsMaskedItemsAndAReadSeesAClearQueuedBefore) {
    Logger::clearNetworkItems();
    Logger::NetworkItem item = itemWith(R"({"refreshToken":"r"})", "{}");
    Logger::logNetwork(item);
    const QList<Logger::NetworkItem> items = Logger::networkItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0], NetworkLog::masked(item));
    Logger::clearNetworkItems();
    EXPECT_TRUE(Logger::networkItems().isEmpty());
}

} // namespace
} // namespace hv
