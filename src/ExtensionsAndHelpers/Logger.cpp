#include "ExtensionsAndHelpers/Logger.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/NetworkLog.h"
#include "ExtensionsAndHelpers/SerialQueue.h"
#include "Platform/CrashReporter.h"
#include "Platform/SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <cstdio>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace hv {

namespace {

struct LevelInfo {
    const char *mark;
    SystemLog::Type type;
};

LevelInfo info(Logger::Level level) {
    switch (level) {
    case Logger::Level::debug:
        return {"\u26AA\uFE0F", SystemLog::Type::debug};
    case Logger::Level::info:
        return {"\U0001F535", SystemLog::Type::info};
    case Logger::Level::warning:
        return {"\U0001F7E1", SystemLog::Type::defaultType};
    case Logger::Level::error:
        return {"\U0001F534", SystemLog::Type::error};
    }
    return {"", SystemLog::Type::defaultType};
}

QString baseName(const char *file) {
    const QString name = QFileInfo(QString::fromUtf8(file)).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

// Where the bracketed group that ends just before `end` opens, counting nested brackets; 0 when it never does.
qsizetype groupStart(QStringView text, qsizetype end, QChar open, QChar close) {
    int depth = 0;
    for (qsizetype i = end - 1; i >= 0; --i) {
        if (text.at(i) == close) {
            ++depth;
        } else if (text.at(i) == open && --depth == 0) {
            return i;
        }
    }
    return 0;
}

// Where the last occurrence of the separator lies outside every bracket, or -1.
qsizetype lastOutsideBrackets(QStringView text, QStringView separator) {
    int depth = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == ')' || c == '>' || c == ']') {
            ++depth;
        } else if (c == '(' || c == '<' || c == '[') {
            --depth;
        } else if (depth == 0 && text.mid(i).startsWith(separator)) {
            return i;
        }
    }
    return -1;
}

// The UTF-8 size of one UTF-16 code unit; the two halves of a surrogate pair make four bytes together.
qsizetype utf8Size(QChar unit) {
    if (unit.unicode() < 0x80) {
        return 1;
    }
    if (unit.unicode() < 0x800 || unit.isSurrogate()) {
        return 2;
    }
    return 3;
}

// The UTF-8 size of the shortest run of whole characters at the front of the text that is at least `atLeast`
// bytes long; none when the text ends first. A boundary is trusted only with a character after it, because the
// next character decides whether it is one ("\u26AA" then "\uFE0F" is one character).
std::optional<qsizetype> wholeCharactersCut(const QString &text, qsizetype atLeast, bool textIsAll) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    qsizetype bytes = 0;
    for (qsizetype next = boundaries.toNextBoundary(); next >= 0; next = boundaries.toNextBoundary()) {
        if (next == text.size() && !textIsAll) {
            return std::nullopt;
        }
        for (; position < next; ++position) {
            bytes += utf8Size(text.at(position));
        }
        if (bytes >= atLeast) {
            return bytes;
        }
    }
    return std::nullopt;
}

// The buffer holds whole lines until it is full; then the oldest characters go, cut at a character boundary as
// a reader sees it, so that no stray accent or variation selector is left at the front.
void trimFront(QByteArray &buffer) {
    const qsizetype excess = buffer.size() - Logger::maxLogSize;
    if (excess <= 0) {
        return;
    }
    // Only the front is decoded: a little more than the excess, more when one character runs past it.
    for (qsizetype window = excess + 64;; window *= 2) {
        qsizetype end = qMin(window, buffer.size());
        while (end < buffer.size() && (uchar(buffer.at(end)) & 0xC0) == 0x80) {
            ++end;
        }
        const QString front = QString::fromUtf8(buffer.constData(), end);
        if (const auto cut = wholeCharactersCut(front, excess, end == buffer.size())) {
            buffer.remove(0, *cut);
            return;
        }
        if (end == buffer.size()) {
            buffer.clear();
            return;
        }
    }
}

void printToStandardOutput(const QString &text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Whether the open file is still the one at its path, and not one removed or replaced since it was opened.
bool isFileAtPath(const QFile &file) {
    struct stat opened {};
    struct stat atPath {};
    return ::fstat(file.handle(), &opened) == 0 &&
           ::stat(QFile::encodeName(file.fileName()).constData(), &atPath) == 0 && opened.st_dev == atPath.st_dev &&
           opened.st_ino == atPath.st_ino;
}

std::optional<QString> logFilePath() {
    const auto folder = applicationDirectory();
    if (!folder) {
        return std::nullopt;
    }
    return *folder + QStringLiteral("/Logs/hourvane_log.log");
}

// Everything below is touched only from the file queue.
struct FileState {
    QByteArray buffer;
    std::unique_ptr<QFile> handle;

    void append(const QByteArray &line) {
        buffer.append(line);
        trimFront(buffer);
    }

    void open() {
        const auto path = logFilePath();
        if (!path || !createFile(*path, std::nullopt, true)) {
            return;
        }
        auto file = std::make_unique<QFile>(*path);
        if (!file->open(QIODevice::ReadWrite)) {
            return;
        }
        file->seek(file->size());
        handle = std::move(file);
    }

    void flush() {
        // A log file removed while the application runs is made anew instead of writing into the void.
        if (handle && !isFileAtPath(*handle)) {
            handle.reset();
        }
        if (!handle) {
            open();
        }
        if (!handle) {
            printToStandardOutput(QStringLiteral("\"Creating log file handle failed. Won't do file logging.\""));
            return;
        }
        try {
            if (handle->write(buffer) != buffer.size()) {
                throw HourvaneError::unknown(QStringLiteral("Writing the log file failed: ") + handle->errorString());
            }
            if (!handle->flush() || ::fsync(handle->handle()) != 0) {
                throw HourvaneError::unknown(QStringLiteral("Synchronising the log file failed: ") +
                                             handle->errorString());
            }
            truncate(*handle, Logger::maxLogSize);
            buffer.clear();
        } catch (const HourvaneError &error) {
            // The buffer stays, so the next flush, with a new handle, writes it again.
            printToStandardOutput(error.message());
            handle.reset();
        }
    }

    QStringList lines() const {
        QString text;
        if (const auto path = logFilePath()) {
            QFile file(*path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray content = file.readAll();
                QStringDecoder decoder(QStringDecoder::Utf8);
                const QString decoded = decoder.decode(content);
                if (!decoder.hasError()) {
                    text = decoded;
                }
            }
        }
        text += QString::fromUtf8(buffer);
        static const QRegularExpression newline(QStringLiteral("[\n\v\f\r\u0085\u2028\u2029]"));
        return text.split(newline);
    }
};

// Declared so that the logger queue is torn down first: it drains into the file queue, which drains last.
struct State {
    FileState file;
    NetworkLog networkLog;
    SerialQueue fileQueue{"hourvane.logger.file.queue"};
    SerialQueue dataQueue{"hourvane.logger.data.queue"};
    SerialQueue loggerQueue{"hourvane.logger.queue"};
};

State &state() {
    static State instance;
    return instance;
}

// The lines that the queues hold at most: a flood of lines faster than the sinks take them costs bounded
// memory. The lines past it are dropped and counted, and one line says how many went.
class Backlog {
public:
    enum class Admission { taken, dropped, droppedFirst };

    static constexpr qsizetype maximum = 10'000;

    Admission admit() {
        const std::lock_guard lock(m_mutex);
        if (m_pending < maximum) {
            ++m_pending;
            return Admission::taken;
        }
        return m_dropped++ == 0 ? Admission::droppedFirst : Admission::dropped;
    }
    void release() {
        const std::lock_guard lock(m_mutex);
        --m_pending;
    }
    qint64 takeDropped() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_dropped, 0);
    }

private:
    std::mutex m_mutex;
    qsizetype m_pending = 0;
    qint64 m_dropped = 0;
};

// Never destroyed: the queues still run their last items while static objects are torn down.
Backlog &backlog() {
    static auto *const instance = new Backlog;
    return *instance;
}

// On the logger's queue: the line to the system log, the file's buffer and the crash reporter. A line that the
// backlog took leaves it once it is in the buffer.
void writeToSinks(const QString &message, Logger::Level level, const char *file, const char *function, int line,
                  bool fromBacklog) {
    const QString base = baseName(file);
    const QString name = Logger::functionName(QString::fromUtf8(function));
    SystemLog::instance().write(info(level).type,
                                base + '.' + name + '[' + QString::number(line) + QStringLiteral("]: ") + message);
    const QByteArray formatted = Logger::formatLine(level, Clock::now(), base, name, line, message).toUtf8();
    state().fileQueue.async([formatted, fromBacklog] {
        state().file.append(formatted);
        if (fromBacklog) {
            backlog().release();
        }
    });
    CrashReporter::shared().log(message);
}

} // namespace

QString Logger::functionName(QStringView signature) {
    // Template arguments ("[with T = int]") and the return type go, and a lambda is named after its function.
    if (const qsizetype with = signature.indexOf(QLatin1String(" [with ")); with >= 0) {
        signature = signature.left(with);
    }
    if (const qsizetype lambda = signature.indexOf(QLatin1String("::<lambda")); lambda >= 0) {
        signature = signature.left(lambda);
    }
    // The parameter list is the last bracketed group; only qualifiers such as "const" follow it.
    if (const qsizetype close = signature.lastIndexOf(QLatin1Char(')')); close >= 0) {
        signature = signature.left(groupStart(signature, close + 1, QLatin1Char('('), QLatin1Char(')')));
    }
    // An operator's own brackets ("operator<", "operator()") would read as a group.
    for (const QLatin1String start : {QLatin1String("::operator"), QLatin1String(" operator")}) {
        if (const qsizetype keyword = signature.lastIndexOf(start); keyword >= 0) {
            return signature.mid(signature.indexOf(QLatin1String("operator"), keyword)).toString();
        }
    }
    if (const qsizetype scope = lastOutsideBrackets(signature, u"::"); scope >= 0) {
        signature = signature.mid(scope + 2);
    }
    if (const qsizetype space = lastOutsideBrackets(signature, u" "); space >= 0) {
        signature = signature.mid(space + 1);
    }
    while (signature.startsWith(QLatin1Char('*')) || signature.startsWith(QLatin1Char('&'))) {
        signature = signature.mid(1);
    }
    if (signature.endsWith(QLatin1Char('>'))) {
        signature = signature.left(groupStart(signature, signature.size(), QLatin1Char('<'), QLatin1Char('>')));
    }
    return signature.toString();
}

QString Logger::formatLine(Level level, const QDateTime &time, const QString &file, const QString &function, int line,
                           const QString &message) {
    QString text = QString::fromUtf8(info(level).mark) + QStringLiteral(" [") +
                   time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("] ") +
                   file + '.' + function + '[' + QString::number(line) + QStringLiteral("]: ") + message;
    text.replace('\n', QStringLiteral("\\n"));
    text += '\n';
    return text;
}

void Logger::log(const QString &message, Level level, const std::source_location &location) {
    const char *file = location.file_name();
    const char *function = location.function_name();
    const int line = int(location.line());
    switch (backlog().admit()) {
    case Backlog::Admission::taken:
        state().loggerQueue.async(
            [message, level, file, function, line] { writeToSinks(message, level, file, function, line, true); });
        return;
    case Backlog::Admission::droppedFirst:
        // Runs after the lines before the first drop, and counts every drop until then.
        state().loggerQueue.async([] {
            const auto here = std::source_location::current();
            writeToSinks(QStringLiteral("%1 log lines were dropped: they came faster than the log could take them")
                             .arg(backlog().takeDropped()),
                         Level::warning, here.file_name(), here.function_name(), int(here.line()), false);
        });
        return;
    case Backlog::Admission::dropped:
        return;
    }
}

void Logger::log(const HourvaneError &error, const std::source_location &location) {
    log(error.message(), Level::error, location);
}

// Through the logger's queue, so that the lines logged before the call are in the buffer when it is written.
void Logger::flush() {
    state().loggerQueue.async([] { state().fileQueue.async([] { state().file.flush(); }); });
}

// A flush reaches the file queue through the logger's queue: a reader waits for both, in that order.
QStringList Logger::logLines() {
    QStringList result;
    state().loggerQueue.sync([] {});
    state().fileQueue.sync([&] { result = state().file.lines(); });
    return result;
}

std::optional<QString> Logger::logFileURL() {
    std::optional<QString> result;
    state().loggerQueue.sync([] {});
    state().fileQueue.sync([&] { result = logFilePath(); });
    return result;
}

void Logger::waitForPendingWork() {
    state().loggerQueue.sync([] {});
    state().fileQueue.sync([] {});
}

QList<Logger::NetworkItem> Logger::networkItems() {
    QList<NetworkItem> result;
    state().dataQueue.sync([&] { result = state().networkLog.items(); });
    return result;
}

void Logger::clearNetworkItems() {
    state().dataQueue.async([] { state().networkLog.clear(); });
}

void Logger::logNetwork(NetworkItem item) {
    state().dataQueue.async([item = std::move(item)]() mutable { state().networkLog.record(std::move(item)); });
}

} // namespace hv
