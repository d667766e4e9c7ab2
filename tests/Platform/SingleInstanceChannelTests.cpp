#include "Platform/SingleInstanceChannel.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using hv::SingleInstanceChannel;

namespace {

constexpr uid_t nobody = 65534;

mode_t modeOf(const QString &path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

bool makeFolder(const QString &path, mode_t mode) {
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

TEST(SingleInstanceChannel, ItsFolderIsAFolderOfOursThatNobodyElseMayEnter) {
    QTemporaryDir root;
    const QString made = root.filePath("made");
    EXPECT_TRUE(SingleInstanceChannel::privateFolder(made));
    EXPECT_EQ(modeOf(made), 0700u);
    EXPECT_TRUE(SingleInstanceChannel::privateFolder(made));

    const std::pair<const char *, mode_t> opened[] = {{"group", 0750}, {"others", 0705}, {"shared", 01777}};
    for (const auto &[name, mode] : opened) {
        ASSERT_TRUE(makeFolder(root.filePath(name), mode)) << name;
        EXPECT_FALSE(SingleInstanceChannel::privateFolder(root.filePath(name))) << name;
    }
    ASSERT_TRUE(QFile::link(made, root.filePath("link")));
    EXPECT_FALSE(SingleInstanceChannel::privateFolder(root.filePath("link")));
    QFile file(root.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(SingleInstanceChannel::privateFolder(file.fileName()));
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

// What a server hears from a second start, as "received N": the server listens as the user given, and the
// socket file is handed to nobody when asked.
QString heardBy(const QString &path, const char *user, bool fileOfNobody) {
    QProcess server;
    server.start(QStringLiteral(HV_FOREIGN_LISTENER_PROBE), {path, QString::fromLatin1(user)});
    if (!server.waitForReadyRead(30000) || server.readLine().trimmed() != "listening") {
        ADD_FAILURE() << "the server did not start: " << server.readAllStandardError().toStdString();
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
    EXPECT_TRUE(channel.listen());
    EXPECT_TRUE(stranger.waitForFinished(30000));
    EXPECT_EQ(stranger.readAll().trimmed(), "received 0");
    // Ours, now, is one.
    SingleInstanceChannel second(path);
    EXPECT_FALSE(second.listen());
}

TEST(SingleInstanceChannel, AMessageIsOneLineOfTextsAndAnythingElseIsRefused) {
    const QStringList arguments{"com.norvo.hourvane://oauth?code=c", "two\nlines", QString::fromUtf8("\u00e9")};
    const QByteArray written = SingleInstanceChannel::message(arguments);
    EXPECT_EQ(written.count('\n'), 1);
    EXPECT_EQ(SingleInstanceChannel::readMessage(written), arguments);
    EXPECT_EQ(SingleInstanceChannel::readMessage(R"(["a", 1, null, {"b": "c"}, "d"])"), (QStringList{"a", "d"}));
    for (const char *refused : {"", "{\"a\":\"b\"}", "\"a\"", "[\"a\"", "not json"}) {
        EXPECT_EQ(SingleInstanceChannel::readMessage(refused), std::nullopt) << refused;
    }
}

} // namespace
