/*
 * Checks the logger from the call to its outlets: the system log, the buffer in memory with the
 * file it is flushed to, and the crash reporter's recent messages. Lines pass through a queue, so
 * the tests call waitForPendingWork before they look, and two of the system logs below block that
 * queue on purpose. The logger is one per process, so the fixture empties its buffer, removes its
 * file and installs a recording system log for each test. Tests that compute exact sizes or texts
 * also fix the clock, because the time is part of the line.
 */
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/CrashReporter.h"
#include "Platform/SystemLog.h"
#include "support/CoroutineTest.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using hv::Logger;

namespace {

// Keeps what the logger hands to the system log. The logger may write from another thread, so a
// test holds the public mutex while it reads entries.
class RecordingSystemLog : public hv::SystemLog {
public:
    void write(Type type, const QString &entry) override {
        const std::lock_guard lock(mutex);
        entries.append({type, entry});
    }
    std::mutex mutex;
    QList<std::pair<Type, QString>> entries;
};

// Holds the logger's queue at its next line until opened, as a busy machine holds it.
class GatedSystemLog : public hv::SystemLog {
public:
    void write(Type, const QString &) override {
        std::unique_lock lock(mutex);
        // The predicate covers both orders: if open ran first the wait ends at once, and a
        // spurious wakeup goes back to waiting. Nothing sets isOpen back, so later lines pass
        // straight through.
        opened.wait(lock, [this] { return isOpen; });
    }
    void open() {
        {
            // Setting the flag under the mutex keeps the notification from falling between a
            // writer's check and its wait, where it would be lost.
            const std::lock_guard lock(mutex);
            isOpen = true;
        }
        opened.notify_all();
    }
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
};

QString logPath() {
    return *hv::applicationDirectory() + "/Logs/hourvane_log.log";
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the tests.
QByteArray fileContents() {
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first wait brings the lines logged so far into the buffer; the second lasts until the flush
// has been carried out.
void flushAndWait() {
    Logger::waitForPendingWork();
    Logger::flush();
    Logger::waitForPendingWork();
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        hv::SystemLog::setInstance(&systemLog);
        // The logger is one per process: start each test from an empty buffer and no file.
        flushAndWait();
        QFile::remove(logPath());
        // Clears whatever stands at the log's path, even a folder, which QFile::remove leaves in
        // place.
        QDir(*hv::applicationDirectory() + "/Logs").removeRecursively();
        // If the first flush could not write, its lines are still buffered. This one moves them to
        // a new file, which the next line deletes.
        flushAndWait();
        QFile::remove(logPath());
    }
    void TearDown() override {
        // Queued lines may still be on their way to systemLog, a member about to be destroyed, so
        // the queue is drained before the instance is reset.
        Logger::waitForPendingWork();
        hv::SystemLog::setInstance(nullptr);
        hv::Clock::reset();
    }
    RecordingSystemLog systemLog;
};

} // namespace

TEST_F(LoggerTest, OneCallMakesOneLineAndReachesEverySink) {
    hv::Clock::setSource([] { return QDateTime::fromMSecsSinceEpoch(1714731342123, Qt::UTC); });
    // Taken once and passed to log, so the expected texts can use the very line number that the
    // logger gets.
    const auto location = std::source_location::current();
    Logger::log("first\nsecond\rthird", Logger::Level::warning, location);
    Logger::waitForPendingWork();

    // GoogleTest puts the body of a test into a method of this name, and that is what the source
    // location reports.
    const QString function = "TestBody";
    // The buffer's line has the line feed written as a backslash and an n, which keeps one call on
    // one line. The system log and the crash reporter get the message with its real line feed.
    const QString expected =
        QString::fromUtf8("\U0001F7E1 [") +
        QDateTime::fromMSecsSinceEpoch(1714731342123, Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm:ss.zzz") +
        "] LoggerTests." + function + "[" + QString::number(location.line()) + "]: first\\nsecond\rthird";
    // The carriage return stays inside the file's line but splits it for the reader.
    EXPECT_EQ(Logger::logLines(), QStringList({expected.section('\r', 0, 0), "third", ""}));

    {
        const std::lock_guard lock(systemLog.mutex);
        ASSERT_EQ(systemLog.entries.size(), 1);
        // A warning goes out under the default type, while debug, info and error each have a type
        // of their own.
        EXPECT_EQ(systemLog.entries[0].first, hv::SystemLog::Type::defaultType);
        EXPECT_EQ(systemLog.entries[0].second,
                  "LoggerTests." + function + "[" + QString::number(location.line()) + "]: first\nsecond\rthird");
    }
    EXPECT_EQ(hv::CrashReporter::shared().recentMessages().constLast(), "first\nsecond\rthird");
}

TEST_F(LoggerTest, LevelsHaveTheirMarksAndSystemTypes) {
    Logger::log("d", Logger::Level::debug);
    Logger::log("i", Logger::Level::info);
    // An error object needs no level: it is logged as an error, with its message as the text.
    Logger::log(hv::HourvaneError(hv::HourvaneError::Kind::noInternetConnection));
    const QStringList lines = Logger::logLines();
    Logger::waitForPendingWork();
    const QStringList all = Logger::logLines();
    // Three lines give four pieces, since the text after the final line feed is an empty one.
    ASSERT_EQ(all.size(), 4);
    EXPECT_TRUE(all[0].startsWith(QString::fromUtf8("\u26AA\uFE0F [")));
    EXPECT_TRUE(all[1].startsWith(QString::fromUtf8("\U0001F535 [")));
    EXPECT_TRUE(all[2].startsWith(QString::fromUtf8("\U0001F534 [")));
    EXPECT_TRUE(all[2].endsWith("]: No internet connection"));
    const std::lock_guard lock(systemLog.mutex);
    ASSERT_EQ(systemLog.entries.size(), 3);
    EXPECT_EQ(systemLog.entries[0].first, hv::SystemLog::Type::debug);
    EXPECT_EQ(systemLog.entries[1].first, hv::SystemLog::Type::info);
    EXPECT_EQ(systemLog.entries[2].first, hv::SystemLog::Type::error);
}

TEST_F(LoggerTest, FlushMovesTheBufferToTheFileAndAppends) {
    QDir().mkpath(*hv::applicationDirectory() + "/Logs");
    QFile existing(logPath());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier run\n");
    existing.close();

    Logger::log("now", Logger::Level::info);
    Logger::waitForPendingWork();
    // Logging alone does not touch the file; the new line is still in the buffer.
    EXPECT_EQ(fileContents(), "earlier run\n");
    flushAndWait();

    const QByteArray contents = fileContents();
    EXPECT_TRUE(contents.startsWith("earlier run\n"));
    EXPECT_TRUE(contents.endsWith("]: now\n"));
    // Right after a flush the buffer is empty: the lines are the file's alone.
    EXPECT_EQ(Logger::logLines().join('\n').toUtf8(), contents);
    EXPECT_EQ(Logger::logFileURL(), logPath());
}

// A reader right after a flush sees the lines logged before it, however far behind the logger's queue is.
TEST_F(LoggerTest, AReadRightAfterAFlushSeesTheFlushedFile) {
    const std::pair<QString, std::function<QString()>> readers[] = {
        {"logFileURL", [] { return Logger::logFileURL().value_or(QString()); }},
        {"logLines", [] { return Logger::logLines().join('\n'); }},
    };
    for (const auto &[name, read] : readers) {
        GatedSystemLog gated;
        hv::SystemLog::setInstance(&gated);
        Logger::log("held for " + name, Logger::Level::info);
        Logger::flush();
        // The gate is opened from another thread because the read is expected to block this one.
        // The line and the flush behind it are still held when the read begins, so a reader that
        // did not wait would return before the file is written.
        std::jthread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            gated.open();
        });
        const QString answer = read();
        // Checked before the test does any waiting of its own, which would hide a reader that
        // returned too early.
        EXPECT_TRUE(fileContents().endsWith(("]: held for " + name + "\n").toUtf8())) << name.toStdString();
        opener.join();
        // The gate dies at the end of this pass, so both the opener and the queue must be done
        // with it by then.
        Logger::waitForPendingWork();
        hv::SystemLog::setInstance(&systemLog);
        // One reader answers with the path, the other with the text, so either form passes.
        EXPECT_TRUE(answer == logPath() || answer.contains("]: held for " + name)) << name.toStdString();
    }
}

TEST_F(LoggerTest, BufferAndFileStayWithinTheCap) {
    const QString message(990, 'x');
    // 2100 messages of at least 991 characters make more than two million bytes even before marks
    // and times are added. The test needs that total to exceed the cap.
    for (int i = 0; i < 2100; ++i) {
        Logger::log(message + QString::number(i), Logger::Level::info);
    }
    Logger::waitForPendingWork();
    const QStringList buffered = Logger::logLines();
    qint64 size = 0;
    for (const QString &line : buffered) {
        // The cap counts UTF-8 bytes, not characters: the blue mark alone takes four. The 1 stands
        // for the line feed at which logLines split the text.
        size += line.toUtf8().size() + 1;
    }
    EXPECT_LE(size - 1, Logger::maxLogSize); // the last piece is the empty text after the final line feed
    // A lower bound as well, so that a trim which threw away far more than needed would fail.
    EXPECT_GT(size, Logger::maxLogSize - 2000);
    // The last piece is empty, so the newest line is the one before it; the trim must take from
    // the old end.
    EXPECT_TRUE(buffered[buffered.size() - 2].endsWith("x2099"));

    flushAndWait();
    // The file is already near the cap, and 100 more lines add over 99,000 bytes, so the next
    // flush has to shorten the old contents to make room.
    for (int i = 0; i < 100; ++i) {
        Logger::log(message, Logger::Level::info);
    }
    flushAndWait();
    const QByteArray contents = fileContents();
    // The file is cut to the byte, not to whole lines, so its first line may be a fragment.
    EXPECT_EQ(contents.size(), Logger::maxLogSize);
    EXPECT_TRUE(contents.endsWith(message.toUtf8() + '\n'));
}

TEST_F(LoggerTest, ABufferOfExactlyTheCapIsKeptWhole) {
    const auto location = std::source_location::current();
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    hv::Clock::setSource([time] { return time; });
    // Formats a line as the logger would, to learn its size in bytes without logging it. With the
    // time and the location fixed, the size depends on the message alone.
    const auto lineSize = [&](const QString &message) {
        return Logger::formatLine(Logger::Level::info, time, "LoggerTests",
                                  Logger::functionName(QString::fromUtf8(location.function_name())),
                                  int(location.line()), message)
            .toUtf8()
            .size();
    };
    const qint64 oneLine = lineSize(QString(1000, 'a'));
    const qint64 count = Logger::maxLogSize / oneLine;
    for (qint64 i = 0; i < count; ++i) {
        Logger::log(QString(1000, 'a'), Logger::Level::info, location);
    }
    const qint64 rest = Logger::maxLogSize - count * oneLine;
    const qint64 overhead = lineSize(QString());
    // An empty message still costs the overhead of mark, time and place; a gap smaller than that
    // could not be filled by any line.
    ASSERT_GT(rest, overhead);
    // Fills the gap to the byte, as each b is one byte: with 200 bytes left and an overhead of 60,
    // the message would have 140 letters.
    Logger::log(QString(rest - overhead, 'b'), Logger::Level::info, location);
    Logger::waitForPendingWork();
    const QStringList exact = Logger::logLines();
    // The oldest line still begins with its mark, so nothing was cut at exactly the cap.
    EXPECT_TRUE(exact.first().startsWith(QString::fromUtf8("\U0001F535 [")));

    // Even an empty message adds its overhead, which takes the buffer past the cap and costs the
    // oldest line its beginning.
    Logger::log(QString(), Logger::Level::info, location);
    Logger::waitForPendingWork();
    EXPECT_FALSE(Logger::logLines().first().startsWith(QString::fromUtf8("\U0001F535 [")));
}

TEST_F(LoggerTest, TheTrimRemovesWholeCharactersOnly) {
    const auto location = std::source_location::current();
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    hv::Clock::setSource([time] { return time; });
    const auto lineSize = [&](Logger::Level level, const QString &message) {
        return Logger::formatLine(level, time, "LoggerTests",
                                  Logger::functionName(QString::fromUtf8(location.function_name())),
                                  int(location.line()), message)
            .toUtf8()
            .size();
    };
    // Logs a message and returns the bytes its line takes, so that size can be a running total
    // without reading the log back.
    const auto log = [&](Logger::Level level, const QString &message) {
        Logger::log(message, level, location);
        return lineSize(level, message);
    };
    // The oldest line, then a debug line, whose mark is one character of two code points.
    const qint64 oldest = log(Logger::Level::info, QString(100, 'a'));
    qint64 size = oldest + log(Logger::Level::debug, "debug");
    const qint64 overhead = lineSize(Logger::Level::info, QString());
    const QString filler(1000, 'f');
    // Another filler is added just while at least the overhead stays free after it. The line that
    // closes the gap can therefore still be built, at worst with an empty message.
    while (Logger::maxLogSize - size - lineSize(Logger::Level::info, filler) >= overhead) {
        size += log(Logger::Level::info, filler);
    }
    // Brings the buffer to the cap exactly. The line logged after it is oldest + 3 bytes long, so
    // at least that many bytes must go from the front.
    log(Logger::Level::info, QString(Logger::maxLogSize - size - overhead, 'b'));
    // Three bytes too many past the oldest line: the first code point of the mark.
    log(Logger::Level::info, QString(oldest + 3 - overhead, 'c'));
    Logger::waitForPendingWork();

    const QStringList lines = Logger::logLines();
    // The mark is U+26AA followed by U+FE0F, three bytes each. A cut after oldest + 3 bytes would
    // fall between them and leave a stray variation selector, so the line has to start at the
    // space behind the mark.
    EXPECT_TRUE(lines.first().startsWith(" [1970-01-01")) << lines.first().left(12).toStdString();
    qint64 kept = 0;
    for (const QString &line : lines) {
        kept += line.toUtf8().size() + 1;
    }
    // The whole six-byte mark went where three bytes were too many.
    EXPECT_EQ(kept - 1, Logger::maxLogSize - 3);
}

TEST_F(LoggerTest, AFailedOpenOrWriteKeepsTheBufferForTheNextFlush) {
    Logger::log("kept", Logger::Level::info);
    // A folder where the file should be: the handle cannot be opened.
    QDir().mkpath(logPath());
    flushAndWait();
    EXPECT_TRUE(Logger::logLines().join('\n').contains("]: kept"));

    // A file that takes no data: the write fails and the handle is dropped.
    QDir(logPath()).removeRecursively();
    // On Linux /dev/full can be opened, but writing to it fails for lack of space, which gives a
    // failure later than the one above.
    ASSERT_TRUE(QFile::link("/dev/full", logPath()));
    flushAndWait();
    // Removes the link, not the device it points to, so the next flush can create an ordinary
    // file.
    QFile::remove(logPath());
    Logger::log("later", Logger::Level::info);
    flushAndWait();

    const QByteArray contents = fileContents();
    // This line was logged before two failed flushes and must still arrive, ahead of the one
    // logged after them.
    EXPECT_TRUE(contents.contains("]: kept\n"));
    EXPECT_TRUE(contents.endsWith("]: later\n"));
}

namespace {

struct Service {
    QCoro::Task<int> getTimeEntries(const QString &, int page) const {
        Logger::log("from a coroutine", Logger::Level::info);
        co_return page;
    }
    void logFromALambda() const {
        // Called on the spot, the lambda logs from a function nested in this method; the log has
        // to name the method, not operator().
        [](int) { Logger::log("from a lambda", Logger::Level::info); }(1);
    }
};

} // namespace

// A system log that holds the logger's queue until it is let go, as a journal that has fallen behind does.
class HeldSystemLog : public RecordingSystemLog {
public:
    // Passing through held is the gate: the call blocks while the test has it locked and goes on
    // once it is free. The mutex around entries is a separate one, taken afterwards by the base
    // class.
    void write(Type type, const QString &entry) override {
        { const std::lock_guard hold(held); }
        RecordingSystemLog::write(type, entry);
    }
    std::mutex held;
};

TEST_F(LoggerTest, AFloodBeyondTheBacklogIsDroppedAndCountedInALineOfItsOwn) {
    HeldSystemLog slow;
    hv::SystemLog::setInstance(&slow);
    // Locked before the first line is logged, so the queue stops there and the rest of the flood
    // piles up behind it.
    slow.held.lock();
    constexpr int flood = 50'000;
    for (int i = 0; i < flood; ++i) {
        Logger::log(QString::number(i), Logger::Level::info);
    }
    slow.held.unlock();
    Logger::waitForPendingWork();
    // Once the backlog has drained, lines are taken again.
    Logger::log("after", Logger::Level::info);
    Logger::waitForPendingWork();
    hv::SystemLog::setInstance(&systemLog);

    const std::lock_guard lock(slow.mutex);
    // At least one line of the flood, the count of the dropped ones, and "after".
    ASSERT_GE(slow.entries.size(), 3);
    // The first lines, in order, then the count of the rest, then the line after the flood.
    const qsizetype taken = slow.entries.size() - 2;
    EXPECT_LT(taken, flood / 2);
    // Each message is its own number, so entry i must end in i. That shows the kept lines have no
    // gap and that the drops all came after them.
    for (qsizetype i = 0; i < taken; ++i) {
        ASSERT_TRUE(slow.entries[i].second.endsWith("]: " + QString::number(i)))
            << slow.entries[i].second.toStdString();
    }
    const QString count = slow.entries[taken].second;
    EXPECT_EQ(slow.entries[taken].first, hv::SystemLog::Type::defaultType);
    // Kept and dropped lines must add up to the flood: with 10,000 taken, the text has to say
    // 40,000.
    EXPECT_TRUE(count.endsWith(QString::number(flood - taken) +
                               " log lines were dropped: they came faster than the log could take them"))
        << count.toStdString();
    EXPECT_TRUE(slow.entries.constLast().second.endsWith("]: after"));
    EXPECT_TRUE(Logger::logLines().join('\n').contains(" log lines were dropped"));
}

TEST_F(LoggerTest, LinesNameTheBareFunction) {
    const Service service;
    EXPECT_EQ(hv::test::await(service.getTimeEntries("w1", 2)), 2);
    service.logFromALambda();
    Logger::waitForPendingWork();
    {
        const std::lock_guard lock(systemLog.mutex);
        ASSERT_EQ(systemLog.entries.size(), 2);
        EXPECT_TRUE(systemLog.entries[0].second.startsWith("LoggerTests.getTimeEntries["))
            << systemLog.entries[0].second.toStdString();
        EXPECT_TRUE(systemLog.entries[1].second.startsWith("LoggerTests.logFromALambda["))
            << systemLog.entries[1].second.toStdString();
    }
    EXPECT_TRUE(Logger::logLines().first().contains("] LoggerTests.getTimeEntries["))
        << Logger::logLines().first().toStdString();

    // Spellings of a function that a source location might give. The name wanted is the one before
    // the last parameter list of the function itself: not misled by the void(int) inside an
    // argument, the bracketed T = int behind, or the <int> after f. The word operator counts only
    // as a whole word, so cooperatorName stays in one piece, and for g the list of the enclosing f
    // is passed over.
    const std::pair<const char *, const char *> signatures[] = {
        {"std::vector<int>* hv::NetworkManager::plain(std::function<void(int)>) const noexcept", "plain"},
        {"T hv::tf(T) [with T = int]", "tf"},
        {"int main()", "main"},
        {"bool hv::operator<(const A&, const A&)", "operator<"},
        {"void hv::X::operator()(int) const", "operator()"},
        {"hv::X::operator bool() const", "operator bool"},
        {"hv::cooperatorName()", "cooperatorName"},
        {"QCoro::Task<std::optional<QString> > hv::{anonymous}::readTokens(hv::Keychain&)", "readTokens"},
        {"void (anonymous namespace)::f<int>(int)", "f"},
        {"void f()::Local::g()", "g"},
    };
    for (const auto &[signature, name] : signatures) {
        EXPECT_EQ(Logger::functionName(QString::fromUtf8(signature)), name) << signature;
    }
}
