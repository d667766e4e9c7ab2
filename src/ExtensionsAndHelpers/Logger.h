#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/RawValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <source_location>

namespace hv {

// The one logging facility: every call reaches the system log, the crash reporter and the log file.
// Never put tokens, passwords, sign-in codes or other credentials into a message.
class Logger {
public:
    enum class Level { debug, info, warning, error };

    struct NetworkItem {
        QUuid id;
        QDateTime timestamp;
        QString url;
        QString httpMethod;
        qint64 statusCode = 0;
        QMap<QString, QString> requestHeaders;
        QMap<QString, QString> responseHeaders;
        std::optional<QByteArray> requestData;
        QByteArray responseData;
        friend bool operator==(const NetworkItem &, const NetworkItem &) = default;
    };

    static constexpr qint64 maxLogSize = 2'000'000;

    // Returns at once; the formatting and all writing happen on the logger's own queues.
    static void log(const QString &message, Level level,
                    const std::source_location &location = std::source_location::current());
    static void log(const HourvaneError &error, const std::source_location &location = std::source_location::current());

    // Submits the write of the lines logged so far to the log file and returns at once.
    static void flush();
    // The lines of the log file followed by those still buffered; waits for the file queue.
    static QStringList logLines();
    // Where the log file lies; waits for the file queue, so a flush submitted before has finished.
    static std::optional<QString> logFileURL();
    // Waits until every line logged so far is in the buffer (and a flush submitted before has run).
    static void waitForPendingWork();

    // The last exchanges of the network client, oldest first, each masked as it was recorded (NetworkLog); waits
    // for the data queue.
    static QList<NetworkItem> networkItems();
    static void clearNetworkItems();
    // Queues the record of one exchange and returns at once; the masking runs on the data queue.
    static void logNetwork(NetworkItem item);

    // The bare name of the function of a signature as the compiler spells it ("getTimeEntries" for a member
    // coroutine of any class and parameters); a lambda is named after the function it is written in.
    static QString functionName(QStringView signature);
    // The pieces of one log line, as written to the file (line feeds escaped, one line feed at the end).
    static QString formatLine(Level level, const QDateTime &time, const QString &file, const QString &function,
                              int line, const QString &message);
};

template <> struct RawValues<Logger::Level> {
    static constexpr std::array cases{std::pair{Logger::Level::debug, "debug"}, std::pair{Logger::Level::info, "info"},
                                      std::pair{Logger::Level::warning, "warning"},
                                      std::pair{Logger::Level::error, "error"}};
};

} // namespace hv
