#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NetworkLog.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/Printers.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

namespace {

using hv::Endpoint;
using hv::Logger;
using hv::test::Answer;

QDateTime inSeconds(qint64 seconds) {
    return QDateTime::currentDateTimeUtc().addSecs(seconds);
}

// Everything an item holds, as one text, to look for a credential anywhere in it.
QString everything(const Logger::NetworkItem &item) {
    QString text = item.url + item.httpMethod + QString::fromLatin1(item.requestData.value_or(QByteArray())) +
                   QString::fromLatin1(item.responseData);
    for (const auto *headers : {&item.requestHeaders, &item.responseHeaders}) {
        for (auto it = headers->cbegin(); it != headers->cend(); ++it) {
            text += it.key() + it.value();
        }
    }
    return text;
}

TEST(NetworkRecording, EachExchangeIsRecordedWithItsCredentialsMasked) {
    hv::test::StandInService service;
    hv::test::FakeCredentials credentials;
    hv::NetworkManager client(hv::test::settingsFor(service));
    client.setTokenProvider(credentials.provider());
    client.setRecordsExchanges(true);
    service.on("POST", "/write/v1/user", Answer::json(QJsonObject{{"id", "user-1"}}));
    const QString expired = service.issueAccessToken(inSeconds(-10));
    const QString refreshToken = service.issueRefreshToken(inSeconds(3600));
    credentials.accessToken = expired;
    credentials.refreshToken = refreshToken;
    Logger::clearNetworkItems();

    hv::test::await(client.request(
        Endpoint{.method = Endpoint::Method::post, .path = "/user", .body = QByteArray(R"({"name":"Ada"})")}));

    const QList<Logger::NetworkItem> items = Logger::networkItems();
    ASSERT_EQ(items.size(), 2);
    const Logger::NetworkItem &refresh = items[0];
    EXPECT_EQ(refresh.httpMethod, "POST");
    EXPECT_TRUE(refresh.url.endsWith("/write/v1/auth/token/refresh")) << refresh.url.toStdString();
    EXPECT_EQ(refresh.statusCode, 200);
    EXPECT_EQ(refresh.requestData, QByteArray(R"({"refreshToken":"********"})"));
    EXPECT_TRUE(refresh.responseData.contains(R"("token":"********")"));

    const Logger::NetworkItem &call = items[1];
    EXPECT_TRUE(call.url.endsWith("/write/v1/user")) << call.url.toStdString();
    EXPECT_EQ(call.requestHeaders.value("X-Auth-Token"), hv::NetworkLog::maskedValue);
    EXPECT_EQ(call.requestData, QByteArray(R"({"name":"Ada"})"));
    EXPECT_EQ(call.responseData, QByteArray(R"({"id":"user-1"})"));
    EXPECT_FALSE(call.responseHeaders.isEmpty());
    EXPECT_NE(items[0].id, items[1].id);

    for (const QString &secret :
         {expired, refreshToken, service.lastIssuedAccessToken, service.lastIssuedRefreshToken}) {
        for (const Logger::NetworkItem &item : items) {
            EXPECT_FALSE(everything(item).contains(secret));
        }
    }

    // The production service's client records nothing.
    Logger::clearNetworkItems();
    client.setRecordsExchanges(false);
    hv::test::await(client.request(Endpoint{.method = Endpoint::Method::post, .path = "/user"}));
    EXPECT_TRUE(Logger::networkItems().isEmpty());
}

} // namespace
