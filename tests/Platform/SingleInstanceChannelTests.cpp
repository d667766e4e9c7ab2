/*
 * Checks where the single-instance channel puts its socket, whom it accepts at the other end and
 * how its messages are encoded, and also tests the lock on the data store. A folder qualifies only
 * if it belongs to the user and is closed to everyone else; failing that, the channel looks
 * elsewhere or gets no name. Checks that involve another user need root and are left out without
 * it. Those about a foreign server run a separate listener program, which prints "listening" when
 * ready and "received N" at the end.
 */
#include "BuildInfo.h"
#include "Platform/SingleInstanceChannel.h"
#include "Platform/StoreLock.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using hv::SingleInstanceChannel;

namespace {

// Serves as both user and group for chown. Giving a file away takes root, so each use is reached
// only when running as root.
constexpr uid_t nobody = 65534;

// lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
// permission, setuid, setgid and sticky bits.
mode_t modeOf(const QString &path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

// The umask cuts the mode given to mkdir, so chmod sets the exact one: under umask 022, mkdir
// alone would turn 0777 into 0755. A folder that already exists makes this fail.
bool makeFolder(const QString &path, mode_t mode) {
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

TEST(SingleInstanceChannel, ItsFolderIsAFolderOfOursThatNobodyElseMayEnter) {
    QTemporaryDir root;
    const QString made = root.filePath("made");
    EXPECT_TRUE(SingleInstanceChannel::privateFolder(made));
    EXPECT_EQ(modeOf(made), 0700u);
    // The folder now exists from the first call and must be accepted again, as on every later
    // start.
    EXPECT_TRUE(SingleInstanceChannel::privateFolder(made));

    // One opening each: 0750 lets the group in, 0705 everyone outside it, and 01777 is the usual
    // mode of a shared temporary folder, whose sticky bit is not enough.
    const std::pair<const char *, mode_t> opened[] = {{"group", 0750}, {"others", 0705}, {"shared", 01777}};
    for (const auto &[name, mode] : opened) {
        ASSERT_TRUE(makeFolder(root.filePath(name), mode)) << name;
        EXPECT_FALSE(SingleInstanceChannel::privateFolder(root.filePath(name))) << name;
    }
    ASSERT_TRUE(QFile::link(made, root.filePath("link")));
    // The target itself qualifies; the link is refused all the same, since it could be pointed
    // elsewhere.
    EXPECT_FALSE(SingleInstanceChannel::privateFolder(root.filePath("link")));
    QFile file(root.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(SingleInstanceChannel::privateFolder(file.fileName()));
    // Only the last folder of a path is created, not a missing parent.
    EXPECT_FALSE(SingleInstanceChannel::privateFolder(root.filePath("missing/parent")));

    if (::getuid() == 0) {
        // Made by someone else before us, as anyone may in the shared temporary folder.
        const QString taken = root.filePath("taken");
        ASSERT_TRUE(makeFolder(taken, 0700));
        ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), nobody, nobody), 0);
        EXPECT_FALSE(SingleInstanceChannel::privateFolder(taken));
    }
}

TEST(SingleInstanceChannel, TheDefaultSocketLiesInAPrivateFolder) {
    const std::optional<QString> name = SingleInstanceChannel::defaultName();
    ASSERT_TRUE(name);
    const QString folder = QFileInfo(*name).absolutePath();
    EXPECT_EQ(modeOf(folder) & 077, 0u);
    EXPECT_TRUE(SingleInstanceChannel::privateFolder(folder));
}

// Sets an environment variable for one test, or unsets it (nullptr), and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const char *value) : m_name(name), m_old(qgetenv(name)) {
        // A variable set to nothing and one not set both read as empty; this flag lets the
        // destructor tell them apart.
        m_wasSet = qEnvironmentVariableIsSet(name);
        value ? qputenv(name, value) : qunsetenv(name);
    }
    ~ScopedVariable() { m_wasSet ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char *m_name;
    QByteArray m_old;
    bool m_wasSet = false;
};

// Without a runtime folder from the session, every name another user can take first in the shared temporary
// folder is taken; the channel still has a private folder, and none in that temporary folder.
TEST(SingleInstanceChannel, NamesTakenFirstInTheTemporaryFolderLeaveTheChannelItsFolder) {
    // Declared before the variables, so the environment is restored before the folder is deleted.
    QTemporaryDir temporary;
    const ScopedVariable tmp("TMPDIR", QFile::encodeName(temporary.path()).constData());
    const ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const QString ownName = QString::fromUtf8(hv::BuildInfo::bundleIdentifier) + u'-' + QString::number(::getuid());
    const passwd *user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // The second name is the one Qt falls back to for the runtime folder when XDG_RUNTIME_DIR is
    // not set.
    for (const QString &name : {ownName, QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name)}) {
        const QString taken = temporary.filePath(name);
        ASSERT_TRUE(makeFolder(taken, 01777)) << name.toStdString();
        // Without root the folder stays ours, and its open mode alone must disqualify it.
        if (::getuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), nobody, nobody), 0);
        }
    }
    const std::optional<QString> name = SingleInstanceChannel::defaultName();
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->startsWith(temporary.path())) << name->toStdString();
    EXPECT_TRUE(name->startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)))
        << name->toStdString();
    EXPECT_TRUE(SingleInstanceChannel::privateFolder(QFileInfo(*name).absolutePath()));

    // A cache folder that others may write to is no place for it.
    const QString cache = temporary.filePath("cache");
    ASSERT_TRUE(makeFolder(cache, 0777));
    const ScopedVariable cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache).constData());
    // With the cache folder open to others as well, no place is left, and the result is no name
    // rather than a name in an open folder.
    EXPECT_EQ(SingleInstanceChannel::defaultName(), std::nullopt);
}

TEST(StoreLock, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    QTemporaryDir folder;
    const QString path = folder.filePath("data/instance.lock");
    {
        // The data folder does not exist yet, so taking the lock has to create it.
        const hv::StoreLock first(path);
        EXPECT_EQ(first.state(), hv::StoreLock::State::held);
        const hv::StoreLock second(path);
        EXPECT_EQ(second.state(), hv::StoreLock::State::heldElsewhere);
        // Another process is kept out as well.
        EXPECT_EQ(QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")}), 1);
    }
    EXPECT_EQ(hv::StoreLock(path).state(), hv::StoreLock::State::held);

    QFile file(folder.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A regular file stands where the folder should be. That is reported as unavailable, distinct
    // from a lock that someone else holds.
    EXPECT_EQ(hv::StoreLock(file.fileName() + QStringLiteral("/instance.lock")).state(),
              hv::StoreLock::State::unavailable);
}

// What a server hears from a second start, as "received N": the server listens as the user given, and the
// socket file is handed to nobody when asked.
QString heardBy(const QString &path, const char *user, bool fileOfNobody) {
    QProcess server;
    server.start(QStringLiteral(HV_FOREIGN_LISTENER_PROBE), {path, QString::fromLatin1(user)});
    // The server must be listening before the steps below, which need its socket file to exist.
    // Reading the line here also leaves only the "received" line for the end.
    if (!server.waitForReadyRead(30000) || server.readLine().trimmed() != "listening") {
        ADD_FAILURE() << "the server did not start: " << server.readAllStandardError().toStdString();
        // The empty text also differs from "received 0", so a caller's EXPECT_NE would pass; the
        // failure added above is what fails the test.
        return QString();
    }
    if (fileOfNobody) {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    }
    // The server never confirms, so even a message it took ends unconfirmed.
    EXPECT_FALSE(SingleInstanceChannel::forward({"com.norvo.hourvane://oauth?code=secret&state=s"}, path, 2000));
    EXPECT_TRUE(server.waitForFinished(30000));
    return QString::fromUtf8(server.readAll().trimmed());
}

TEST(SingleInstanceChannel, ASecondStartWritesOnlyToAServerOfOursBehindASocketFileOfOurs) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "a server of another user needs root to start";
    }
    QTemporaryDir folder;
    // One thing is foreign at a time: first the user the server runs as, then the owner of the
    // socket file. Either is enough to hold the message back; with both ours, something must
    // arrive.
    EXPECT_EQ(heardBy(folder.filePath("nobody-listens"), "nobody", false), "received 0");
    EXPECT_EQ(heardBy(folder.filePath("file-of-nobody"), "root", true), "received 0");
    EXPECT_NE(heardBy(folder.filePath("ours"), "root", false), "received 0");
}

// A server of someone else's where ours would listen is no running instance: the channel is taken.
TEST(SingleInstanceChannel, AServerOfAnotherUserIsNoInstanceOfOurs) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "a server of another user needs root to start";
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("channel");
    QProcess stranger;
    stranger.start(QStringLiteral(HV_FOREIGN_LISTENER_PROBE), {path, "nobody"});
    ASSERT_TRUE(stranger.waitForReadyRead(30000));
    ASSERT_EQ(stranger.readLine().trimmed(), "listening");
    SingleInstanceChannel channel(path);
    // Succeeds although the stranger still listens at this path; its count of 0 below shows that
    // nothing was sent to it.
    EXPECT_TRUE(channel.listen());
    EXPECT_TRUE(stranger.waitForFinished(30000));
    EXPECT_EQ(stranger.readAll().trimmed(), "received 0");
    // Ours, now, is one.
    SingleInstanceChannel second(path);
    // The first channel is still alive and belongs to the same user, so this one must not take its
    // place.
    EXPECT_FALSE(second.listen());
}

TEST(SingleInstanceChannel, AMessageIsOneLineOfTextsAndAnythingElseIsRefused) {
    const QStringList arguments{"com.norvo.hourvane://oauth?code=c", "two\nlines", QString::fromUtf8("\u00e9")};
    const QByteArray written = SingleInstanceChannel::message(arguments);
    // The newline inside the second argument must be written escaped, leaving the one that ends
    // the message.
    EXPECT_EQ(written.count('\n'), 1);
    EXPECT_EQ(SingleInstanceChannel::readMessage(written), arguments);
    // The strings at the top level are kept in order; the number, the null and the object are
    // passed over, along with the strings inside the object.
    EXPECT_EQ(SingleInstanceChannel::readMessage(R"(["a", 1, null, {"b": "c"}, "d"])"), (QStringList{"a", "d"}));
    // Empty input, an object, a bare string, an unclosed array and plain text give no result at
    // all, which is not the same as an empty list.
    for (const char *refused : {"", "{\"a\":\"b\"}", "\"a\"", "[\"a\"", "not json"}) {
        EXPECT_EQ(SingleInstanceChannel::readMessage(refused), std::nullopt) << refused;
    }
}

} // namespace
