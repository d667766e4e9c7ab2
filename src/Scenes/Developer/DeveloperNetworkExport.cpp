/*
 * Turns recorded HTTP exchanges into plain text, suggests file names for them and moves such text
 * to and from files. formatItem() lays out one exchange, taking its headers through
 * sortedHeaders() and its bodies through utf8Text(); joinedItems() strings several together, and
 * formatExport() does the same away from the calling thread. The functions share only constants
 * and keep nothing between calls, which is what lets the formatting run in the background.
 */
#include "Scenes/Developer/DeveloperNetworkExport.h"

#include "Scenes/Developer/BackgroundWork.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace hv::developerNetwork {

namespace {

// 39 EN DASHES.
const QString separator = QString(39, QChar(0x2013));
const QString joiner = QStringLiteral("\n\n") + QString(50, u'=') + QStringLiteral("\n\n");
const QString singleExportPrefix = QStringLiteral("hourvane_networking_log_");

QString host(const QString &url) {
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() ? parsed.host() : QString();
}

QString statusLine(qint64 statusCode) {
    if (statusCode == 200) {
        return QStringLiteral("200 OK");
    }
    // The phrase is put in capitals: 404 gives "404 NOT FOUND", and 299, which has no phrase of
    // its own, gives "299 SUCCESS".
    return QString::number(statusCode) + u' ' + reasonPhrase(statusCode).toUpper();
}

QString headerLines(const QMap<QString, QString> &headers) {
    QStringList lines;
    for (const auto &[name, value] : sortedHeaders(headers, true)) {
        lines.append(name + QStringLiteral(": ") + value);
    }
    return lines.join(u'\n');
}

} // namespace

// Sorts by a separate key and returns the names as they were recorded. The map's own order will
// not do, because QString compares UTF-16 units: a character beyond U+FFFF is stored as surrogates
// and would come before U+FF21, while by scalar value it comes after.
QList<std::pair<QString, QString>> sortedHeaders(const QMap<QString, QString> &headers, bool composed) {
    QList<std::pair<QList<uint>, std::pair<QString, QString>>> keyed;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString name = composed ? it.key().normalized(QString::NormalizationForm_C) : it.key();
        keyed.append({name.toUcs4(), {it.key(), it.value()}});
    }
    // The keys compare element by element and a prefix comes first, so "Accept" precedes
    // "Accept-Encoding".
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<std::pair<QString, QString>> result;
    for (auto &entry : keyed) {
        result.append(std::move(entry.second));
    }
    return result;
}

QString reasonPhrase(qint64 statusCode) {
    // Built once, on the first call. The language guards this initialisation against simultaneous
    // first calls, which matters because exports are formatted on other threads.
    static const QHash<qint64, QString> phrases{
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        {103, "Early Hints"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {208, "Already Reported"},
        {226, "IM Used"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Content"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {425, "Too Early"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    if (const auto found = phrases.constFind(statusCode); found != phrases.cend()) {
        return *found;
    }
    // Integer division leaves the class: 299 / 100 is 2 and 499 / 100 is 4. The default branch
    // takes the 5xx codes and also whatever lies outside 100 to 599, such as 0.
    switch (statusCode / 100) {
    case 1:
        return QStringLiteral("Informational");
    case 2:
        return QStringLiteral("Success");
    case 3:
        return QStringLiteral("Redirection");
    case 4:
        return QStringLiteral("Client Error");
    default:
        return QStringLiteral("Server Error");
    }
}

QString utf8Text(const std::optional<QByteArray> &bytes) {
    if (!bytes || bytes->isEmpty()) {
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString does the decoding, so the error flag has a meaning only after this
    // line. One invalid sequence discards the whole text, not just the bad bytes.
    QString text = decoder.decode(*bytes);
    return decoder.hasError() ? QString() : text;
}

// No section is left out when it is empty: its title, a count of 0 and the underline remain. The
// Date line holds a fixed dash, not the item's timestamp. Body sizes count the raw bytes, so a
// body of the three bytes FF FE 00 is titled "(3 bytes)" with no text below, as it is not UTF-8.
QString formatItem(const Logger::NetworkItem &item) {
    const qsizetype requestBytes = item.requestData ? item.requestData->size() : 0;
    return statusLine(item.statusCode) + QStringLiteral("\n\n") + item.httpMethod + u'\n' + item.url +
           QStringLiteral("\n\nURLSessionDataTask\n") + separator + QStringLiteral("\nHost: ") + host(item.url) +
           QStringLiteral("\nDate: \u2013\n\nRequest Headers (") + QString::number(item.requestHeaders.size()) +
           QStringLiteral(")\n") + separator + u'\n' + headerLines(item.requestHeaders) +
           QStringLiteral("\n\nRequest Body (") + QString::number(requestBytes) + QStringLiteral(" bytes)\n") +
           separator + u'\n' + utf8Text(item.requestData) + QStringLiteral("\n\nResponse Headers (") +
           QString::number(item.responseHeaders.size()) + QStringLiteral(")\n") + separator + u'\n' +
           headerLines(item.responseHeaders) + QStringLiteral("\n\nResponse Body (") +
           QString::number(item.responseData.size()) + QStringLiteral(" bytes)\n") + separator + u'\n' +
           utf8Text(item.responseData);
}

QString joinedItems(const QList<Logger::NetworkItem> &items) {
    QStringList texts;
    texts.reserve(items.size());
    for (const Logger::NetworkItem &item : items) {
        texts.append(formatItem(item));
    }
    // The joiner stands only between texts, so a single exchange reads just as formatItem() gives
    // it and an empty list gives an empty string.
    return texts.join(joiner);
}

// The list is taken by value because a coroutine can outlive the caller's argument once it is
// suspended. It is then moved into the background function, which owns it while formatting.
QCoro::Task<QString> formatExport(QList<Logger::NetworkItem> items) {
    QFuture<QString> text = inBackground([items = std::move(items)] { return joinedItems(items); });
    co_return co_await text;
}

QString exportName(const Logger::NetworkItem &item) {
    // ext4, XFS and Btrfs hold names of up to 255 bytes; the name below is ASCII, a byte a character.
    constexpr qsizetype nameLimit = 255;
    const QString suffix = QStringLiteral(".txt");
    // Parsed tolerantly, unlike in host(), since a rough address is good enough for a name. If no
    // host comes out, the whole recorded address is used instead.
    const QUrl parsed(item.url);
    // The host in its ASCII form, so that a name in another script stays within the byte count.
    const QString place = parsed.isValid() && !parsed.host().isEmpty()
                              ? parsed.host(QUrl::FullyEncoded) + parsed.path(QUrl::FullyEncoded)
                              : item.url;
    QString stem;
    for (const QChar c : place) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'-' || c == u'_';
        const QChar shown = kept ? c : u'_';
        // An underscore is added only after some other character, so runs shrink to one and none
        // leads: "/a//b" gives "a_b".
        if (shown != u'_' || (!stem.isEmpty() && !stem.endsWith(u'_'))) {
            stem += shown;
        }
    }
    // The prefix takes 24 characters and the suffix 4, which leaves 255 - 24 - 4 = 227 for the
    // stem.
    stem = stem.left(nameLimit - singleExportPrefix.size() - suffix.size());
    // This follows the cut because the cut itself can leave an underscore or dot at the end. A
    // stem that is empty by now gives the bare prefix and ".txt".
    while (stem.endsWith(u'_') || stem.endsWith(u'.')) {
        stem.chop(1);
    }
    return singleExportPrefix + stem + suffix;
}

const char *FileReadCorruptError::what() const noexcept {
    return "The file couldn't be opened because it isn't in the correct format.";
}

// Inside the initialiser the parameter hides the member of the same name, so the test and the move
// concern the optional. Only an absent name brings in the default; an empty string passed in is
// kept.
ExportFileDocument::ExportFileDocument(QString text, std::optional<QString> name)
    : formattedText(std::move(text)), name(name ? std::move(*name) : defaultName) {}

QByteArray ExportFileDocument::fileContents() const {
    return formattedText.toUtf8();
}

ExportFileDocument ExportFileDocument::read(const QString &path) {
    QFile file(path);
    // A directory or a missing path is refused here, with the same error as a file that cannot be
    // opened.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw FileReadCorruptError();
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    // Where utf8Text() answers bad bytes with an empty string, reading a file throws, so the
    // caller can tell a bad file from an empty one.
    if (decoder.hasError()) {
        throw FileReadCorruptError();
    }
    const QString fileName = QFileInfo(path).fileName();
    return ExportFileDocument(std::move(text), fileName.isEmpty() ? std::nullopt : std::optional(fileName));
}

} // namespace hv::developerNetwork
