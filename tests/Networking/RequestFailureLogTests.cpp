/*
 * Checks the log line that a failed request leaves behind: it names the source file, the operation
 * and the line that asked, followed by the path and the messages. A coroutine in the test plays
 * the calling operation, and a second failure comes from the client's own token refresh. Both are
 * read back twice, from the capture and from the lines the logger keeps.
 */
#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/LogCapture.h"
#include "Networking/NetworkTestSupport.h"
#include "support/CoroutineTest.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using hv::Endpoint;
using hv::HourvaneError;
using hv::NetworkManager;
using hv::test::Answer;

namespace {

struct Page {
    QString value;
    static Page fromJson(const QJsonObject &object) { return {hv::JsonReader(object).string("value")}; }
};

// An operation written as the REST operations are: a coroutine that asks for one endpoint.
int requestLine = 0;
// The name of this coroutine is part of the expected log text, so renaming it means changing the
// expectations too. The client is held by reference across the wait and must outlive the task.
QCoro::Task<Page> getTimeEntries(NetworkManager &client, int page) {
    const Endpoint endpoint{.method = Endpoint::Method::get,
                            .path = QStringLiteral("/workspaces/w1/entries/%1").arg(page)};
    // The stored number must be that of the request itself, so the request has to stay on the very
    // next line.
    requestLine = __LINE__ + 1;
    co_return co_await client.request<Page>(endpoint);
}

// The error lines of the log written since the capture began, as the log file holds them.
QStringList errorLines(const QStringList &lines) {
    QStringList errors;
    for (const QString &line : lines) {
        if (line.startsWith(QString::fromUtf8("\U0001F534 ["))) {
            errors.append(line);
        }
    }
    return errors;
}

} // namespace

TEST(RequestFailureLog, TheLineNamesTheCallingOperationByItsBareName) {
    hv::test::StandInService service;
    hv::test::FakeCredentials credentials;
    credentials.accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600));
    NetworkManager client(hv::test::settingsFor(service));
    client.setTokenProvider(credentials.provider());
    service.on("GET", "/api/v1/workspaces/w1/entries/2", Answer::error(400, 501, "Invalid page"));

    hv::test::LogCapture log;
    // The logger may already hold error lines from before this test, so their number is noted here
    // and skipped with mid(before) below.
    const int before = int(errorLines(hv::Logger::logLines()).size());
    EXPECT_THROW(hv::test::await(getTimeEntries(client, 2)), HourvaneError);
    EXPECT_THROW(hv::test::await(client.refreshToken(QStringLiteral("not a refresh token"))), HourvaneError);

    const QStringList entries = log.entries();
    // The path and the messages are joined with " / ", which picks the failures out of the other
    // entries.
    const QStringList failures = entries.filter(QStringLiteral(" / "));
    ASSERT_EQ(failures.size(), 2) << entries.join('\n').toStdString();
    EXPECT_EQ(failures[0], QStringLiteral("RequestFailureLogTests.getTimeEntries[%1]: /workspaces/w1/entries/2 / "
                                          "Invalid page / Invalid page")
                               .arg(requestLine));
    // A request of the client's own names the operation that asked for it, not the pipeline.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^TokenOperations\\.refreshToken\\[\\d+\\]: /auth/token/refresh / "))
                    .match(failures[1])
                    .hasMatch())
        << failures[1].toStdString();

    const QStringList lines = errorLines(hv::Logger::logLines()).mid(before);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    // Anchored at both ends, the pattern allows nothing but the mark, a time stamp to the
    // millisecond and the same text as the captured entry.
    const QRegularExpression format(
        QString::fromUtf8("^\U0001F534 \\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] "
                          "RequestFailureLogTests\\.getTimeEntries\\[%1\\]: "
                          "/workspaces/w1/entries/2 / Invalid page / Invalid page$")
            .arg(requestLine));
    EXPECT_TRUE(format.match(lines[0]).hasMatch()) << lines[0].toStdString();
}
