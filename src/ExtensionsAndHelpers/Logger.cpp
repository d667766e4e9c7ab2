#include "ExtensionsAndHelpers/Logger.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "Platform/CrashReporter.h"
#include "Platform/SystemLog.h"
#include "ExtensionsAndHelpers/SerialQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// The buffer holds whole lines until it is full; then the oldest bytes go, cut at a character boundary.
void trimFront(QByteArray &buffer) {
    if (buffer.size() <= Logger::maxLogSize) {
        return;
    }
    qsizetype cut = buffer.size() - Logger::maxLogSize;
    while (cut < buffer.size() && (uchar(buffer.at(cut)) & 0xC0) == 0x80) {
        ++cut;
    }
    buffer.remove(0, cut);
}

void printToStandardOutput(const QString &text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Whether the open file is still the one at its path, and not one removed or replaced since it was opened.
bool isFileAtPath(const QFile &file) {
    struct stat opened {};
    struct stat atPath {};
    return ::fstat(file.handle(), &opened) == 0 && ::stat(QFile::encodeName(file.fileName()).constData(), &atPath) == 0 &&
           opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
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
    QList<Logger::NetworkItem> networkItems;
    SerialQueue fileQueue{"hourvane.logger.file.queue"};
    SerialQueue dataQueue{"hourvane.logger.data.queue"};
    SerialQueue loggerQueue{"hourvane.logger.queue"};
};

State &state() {
    static State instance;
    return instance;
}

} // namespace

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
    state().loggerQueue.async([message, level, file, function, line] {
        const QString base = baseName(file);
        const QString functionName = QString::fromUtf8(function);
        SystemLog::instance().write(info(level).type,
                                    base + '.' + functionName + '[' + QString::number(line) + QStringLiteral("]: ") +
                                        message);
        const QByteArray formatted = formatLine(level, Clock::now(), base, functionName, line, message).toUtf8();
        state().fileQueue.async([formatted] { state().file.append(formatted); });
        CrashReporter::shared().log(message);
    });
}

void Logger::log(const HourvaneError &error, const std::source_location &location) {
    log(error.message(), Level::error, location);
}

void Logger::flush() {
    state().fileQueue.async([] { state().file.flush(); });
}

QStringList Logger::logLines() {
    QStringList result;
    state().fileQueue.sync([&] { result = state().file.lines(); });
    return result;
}

std::optional<QString> Logger::logFileURL() {
    std::optional<QString> result;
    state().fileQueue.sync([&] { result = logFilePath(); });
    return result;
}

void Logger::waitForPendingWork() {
    state().loggerQueue.sync([] {});
    state().fileQueue.sync([] {});
}

QList<Logger::NetworkItem> Logger::networkItems() {
    QList<NetworkItem> result;
    state().dataQueue.sync([&] { result = state().networkItems; });
    return result;
}

void Logger::clearNetworkItems() {
    state().dataQueue.async([] {
        state().networkItems.clear();
        state().networkItems.squeeze();
    });
}

void Logger::logNetwork(const QNetworkRequest &, const QNetworkReply &, const QByteArray &) {}

} // namespace hv
