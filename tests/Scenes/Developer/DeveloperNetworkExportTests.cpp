/*
 * Pins down the text an exported network exchange turns into, the file name suggested for it and
 * the document that carries both. One test spells out the full layout of an exchange, and the next
 * relies on its line positions to vary status, host, headers and bodies. Joined exports are then
 * compared with the same formatter's output for single exchanges. Reading back is strict: what
 * cannot be read as UTF-8 text throws.
 */
#include "Scenes/Developer/DeveloperNetworkExport.h"

#include "DeveloperTestSupport.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

using namespace developerNetwork;

// 39 en dashes of three UTF-8 bytes each, which is where the 117 bytes checked below come from.
const QString sep = QString(39, QChar(0x2013));

TEST(NetworkLogExport, OneExchangeIsWrittenPieceByPiece) {
    Logger::NetworkItem item = networkItem(QStringLiteral("https://api.example.test/v1/user?x=1"));
    // Given with Content-Type first but expected with Accept first, so the headers are sorted on
    // output.
    item.requestHeaders = {{"Content-Type", "application/json"}, {"Accept", "*/*"}};
    item.responseHeaders = {{"Content-Length", "2"}};
    // An empty body still takes up a line: after the rule under "Request Body (0 bytes)" the first
    // empty string is the body and the second is the gap before the next section.
    const QStringList expected{"200 OK",
                               "",
                               "GET",
                               "https://api.example.test/v1/user?x=1",
                               "",
                               "URLSessionDataTask",
                               sep,
                               "Host: api.example.test",
                               QStringLiteral("Date: \u2013"),
                               "",
                               "Request Headers (2)",
                               sep,
                               "Accept: */*",
                               "Content-Type: application/json",
                               "",
                               "Request Body (0 bytes)",
                               sep,
                               "",
                               "",
                               "Response Headers (1)",
                               sep,
                               "Content-Length: 2",
                               "",
                               "Response Body (2 bytes)",
                               sep,
                               "{}"};
    EXPECT_EQ(formatItem(item), expected.join('\n'));
    EXPECT_EQ(sep.toUtf8().size(), 117);
}

TEST(NetworkLogExport, StatusHostHeadersAndBodiesFollowTheirRules) {
    // The reason phrase is in capitals, and 599, which has no phrase of its own, falls back to one
    // for its class. The host line leaves out the port and stays empty for an address that has no
    // host or is not a URL.
    const struct {
        qint64 status;
        QString url;
        QString statusLine;
        QString hostLine;
    } cases[] = {
        {201, "http://127.0.0.1:8080/write", "201 CREATED", "Host: 127.0.0.1"},
        {404, "https://a.test/missing", "404 NOT FOUND", "Host: a.test"},
        {500, "not a url at all", "500 INTERNAL SERVER ERROR", "Host: "},
        {204, "mailto:someone@example.test", "204 NO CONTENT", "Host: "},
        {599, "", "599 SERVER ERROR", "Host: "},
    };
    for (const auto &c : cases) {
        const QStringList lines = formatItem(networkItem(c.url, c.status)).split('\n');
        EXPECT_EQ(lines[0], c.statusLine) << c.url.toStdString();
        EXPECT_EQ(lines[7], c.hostLine) << c.url.toStdString();
    }

    // No request headers; headers in code-point order; an image body counted but not written.
    Logger::NetworkItem item = networkItem("https://a.test/logo.png");
    // In code-point order capitals come before small letters, so "Content-Type" precedes
    // "accept-encoding". The line break inside the Accept value is written unchanged.
    item.responseHeaders = {{"accept-encoding", "gzip"}, {"Content-Type", "image/png"}, {"Accept", "x\ny"}};
    item.requestData = QByteArray();
    // Ten bytes that are not text: the title counts them, and the export ends right after the
    // rule.
    item.responseData = QByteArray("\x89PNG\r\n\x1a\n\xff\xfe", 10);
    const QString text = formatItem(item);
    // With no headers, the rule is followed by an empty section and then the usual gap, hence
    // three newlines in a row.
    EXPECT_TRUE(text.contains("Request Headers (0)\n" + sep + "\n\n\nRequest Body (0 bytes)"));
    EXPECT_TRUE(text.contains("Accept: x\ny\nContent-Type: image/png\naccept-encoding: gzip\n\nResponse Body"));
    EXPECT_TRUE(text.endsWith("Response Body (10 bytes)\n" + sep + "\n"));
}

TEST(NetworkLogExport, ExchangesAreJoinedByOneRuleInTheirOrder) {
    const Logger::NetworkItem first = networkItem("https://a.test/1");
    const Logger::NetworkItem second = networkItem("https://a.test/2", 404);
    // The joiner goes only between exchanges, so a single one is written without it and an empty
    // list gives empty text.
    const QString joiner = "\n\n" + QString(50, '=') + "\n\n";
    EXPECT_EQ(await(formatExport({first, second})), formatItem(first) + joiner + formatItem(second));
    EXPECT_EQ(await(formatExport({second})), formatItem(second));
    EXPECT_EQ(await(formatExport({})), QString());
}

// The suggested name is one a file system takes: the host and the path, no separators, no query, and never longer
// than a file name may be.
TEST(NetworkLogExport, OneExchangeIsSuggestedAShortNameFromItsHostAndPath) {
    // In the first case the host "a.test" and the path "/v1/user" become "a.test_v1_user": slashes
    // turn into underscores and the query is dropped. Ports and trailing slashes vanish too. A
    // non-ASCII host appears in its Punycode form, a space in a path as "_20", and text that is no
    // address is used whole with its spaces replaced.
    const struct {
        const char *url;
        const char *name;
    } cases[] = {
        {"https://a.test/v1/user?q=1", "hourvane_networking_log_a.test_v1_user.txt"},
        {"https://api.example.com/", "hourvane_networking_log_api.example.com.txt"},
        {"http://127.0.0.1:4711/write/v1/time-entries/7/",
         "hourvane_networking_log_127.0.0.1_write_v1_time-entries_7.txt"},
        {"https://b\u00fccher.example/a b", "hourvane_networking_log_xn--bcher-kva.example_a_20b.txt"},
        {"no address at all", "hourvane_networking_log_no_address_at_all.txt"},
    };
    for (const auto &row : cases) {
        EXPECT_EQ(exportName(networkItem(QString::fromUtf8(row.url))), QString::fromLatin1(row.name)) << row.url;
    }
    // A path of 1000 letters has to be cut to fit 255 bytes, a common limit for file names. The
    // cut falls before the extension, so the name still ends in ".txt".
    const QString name = exportName(networkItem(QStringLiteral("https://a.test/") + QString(1000, u'x')));
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.startsWith(QStringLiteral("hourvane_networking_log_a.test_xxx")));
    EXPECT_TRUE(name.endsWith(QStringLiteral("x.txt")));
}

TEST(NetworkLogExport, TheDocumentWritesItsTextAndReadsBackOnlyUtf8) {
    // A document given only its text gets the general name for a whole log.
    EXPECT_EQ(ExportFileDocument("x").name, "hourvane_networking_logs.txt");
    const ExportFileDocument document(QStringLiteral("caf\u00e9 \u2013"), QStringLiteral("one.txt"));
    EXPECT_EQ(document.name, "one.txt");
    EXPECT_EQ(document.fileContents(), QByteArray("caf\xc3\xa9 \xe2\x80\x93"));

    QTemporaryDir folder;
    const QString written = folder.filePath("written.txt");
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document.fileContents());
    file.close();
    // The name comes from the file that was read, so "one.txt" is not restored and the expected
    // document carries "written.txt".
    EXPECT_EQ(ExportFileDocument::read(written), ExportFileDocument(document.formattedText, "written.txt"));

    const QString corrupt = folder.filePath("corrupt.txt");
    QFile bad(corrupt);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\xff\xfe\xfd");
    bad.close();
    // Invalid UTF-8, a missing file and a folder in place of a file all end in the same error and
    // code.
    for (const QString &path : {corrupt, folder.filePath("missing.txt"), folder.path()}) {
        try {
            ExportFileDocument::read(path);
            // Reached only if `read` returned without throwing.
            ADD_FAILURE() << path.toStdString();
        } catch (const FileReadCorruptError &error) {
            EXPECT_EQ(error.code, 259);
        }
    }
}

} // namespace
} // namespace hv::test
