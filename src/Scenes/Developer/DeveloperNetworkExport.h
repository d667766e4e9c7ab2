#pragma once

#include "ExtensionsAndHelpers/Logger.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// The plain-text export of the network log: the text of one exchange, of several, the document handed to the
// save panel and the file names it suggests. Pure text building on recorded exchanges.
namespace hv::developerNetwork {

// The header entries by name: by Unicode scalar values, after canonical composition where `composed` is set (the
// export), of the names as they are otherwise (the detail view). Upper-case ASCII sorts before lower-case.
QList<std::pair<QString, QString>> sortedHeaders(const QMap<QString, QString> &headers, bool composed);

// The standard English reason phrase of an HTTP status code ("Not Found"); for a code without one, the phrase of
// its class.
QString reasonPhrase(qint64 statusCode);

// The bytes as UTF-8 text; empty for bytes that are absent, empty or not valid UTF-8.
QString utf8Text(const std::optional<QByteArray> &bytes);

// The export text of one exchange: status line, method, url, the fixed title, host and date lines, then the
// request and response headers and bodies, each section titled and underlined. No line feed at the end.
QString formatItem(const Logger::NetworkItem &item);
// The texts of the exchanges in order, between each two an empty line, 50 "=" and an empty line.
QString joinedItems(const QList<Logger::NetworkItem> &items);
// joinedItems() built on the thread pool, for the whole log.
QCoro::Task<QString> formatExport(QList<Logger::NetworkItem> items);

// The file name suggested for the export of one exchange: the prefix, the address's host and path with every
// character but letters, digits, ".", "-" and "_" as "_" (no query, no scheme), ".txt"; cut to the 255 bytes a
// file name may hold on the usual file systems.
QString exportName(const Logger::NetworkItem &item);

// Reading a file that holds no UTF-8 text fails with this error (the code of a corrupt file on reading).
class FileReadCorruptError : public std::exception {
public:
    static constexpr int code = 259;
    const char *what() const noexcept override;
};

// The document of a network-log export: the whole text of the file and the name suggested for it.
struct ExportFileDocument {
    static inline const QString defaultName = QStringLiteral("hourvane_networking_logs.txt");

    QString formattedText;
    QString name;

    explicit ExportFileDocument(QString text, std::optional<QString> name = std::nullopt);

    // Exactly the UTF-8 bytes of the text: no byte-order mark, no line feed added.
    QByteArray fileContents() const;
    // The text of the file at the path and its name; throws FileReadCorruptError when the file cannot be read
    // or is not UTF-8.
    static ExportFileDocument read(const QString &path);

    friend bool operator==(const ExportFileDocument &, const ExportFileDocument &) = default;
};

} // namespace hv::developerNetwork
