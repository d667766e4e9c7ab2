#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(FileManager, ApplicationDirectoryIsNamedByTheIdentifier) {
    const auto folder = hv::applicationDirectory();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, qEnvironmentVariable("XDG_DATA_HOME") + "/norvo.HourvaneDesktop");
}

TEST(FileManager, CreateFileMakesFoldersOnceAndLeavesAnExistingFile) {
    QTemporaryDir root;
    const QString path = root.path() + "/a/b/file.txt";
    EXPECT_EQ(hv::createFile(path, QByteArray("first"), true), path);
    EXPECT_EQ(hv::createFile(path, QByteArray("second"), true), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "first");

    // Without intermediate folders, a missing parent, or a folder that already exists, fails.
    EXPECT_EQ(hv::createFile(root.path() + "/x/y/file", std::nullopt, false), std::nullopt);
    EXPECT_EQ(hv::createFile(path, std::nullopt, false), std::nullopt);
}

mode_t modeOf(const QString &path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

TEST(FileManager, KeepingFilesPrivateClosesTheProgramsFoldersAndWhatItMakesFromThenOn) {
    const QString data = *hv::applicationDirectory();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Folders of an earlier start, readable by everyone.
    for (const QString &folder : {data, cache}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    const mode_t before = ::umask(022);
    hv::keepFilesPrivate();
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(cache), 0700u);
    const auto log = hv::createFile(data + "/Logs/hourvane_log.log", QByteArray("line"), true);
    QFile cached(cache + "/NetworkManager/entry");
    EXPECT_TRUE(QDir().mkpath(cache + "/NetworkManager") && cached.open(QIODevice::WriteOnly));
    ::umask(before);
    ASSERT_TRUE(log);
    EXPECT_EQ(modeOf(data + "/Logs"), 0700u);
    EXPECT_EQ(modeOf(*log), 0600u);
    EXPECT_EQ(modeOf(cache + "/NetworkManager"), 0700u);
    EXPECT_EQ(modeOf(cached.fileName()), 0600u);
}

TEST(FileManager, TruncateKeepsTheLastBytes) {
    QTemporaryDir root;
    const auto sized = [&](const QByteArray &content) {
        auto file = std::make_unique<QFile>(root.path() + "/f" + QString::number(content.size()));
        EXPECT_TRUE(file->open(QIODevice::ReadWrite));
        file->write(content);
        return file;
    };
    auto large = sized("abcdefghijklmnopqrstuvwxy"); // 25 bytes, handle at its end
    hv::truncate(*large, 10);
    EXPECT_EQ(large->pos(), 10);
    large->seek(0);
    EXPECT_EQ(large->readAll(), "pqrstuvwxy");

    auto small = sized("12345678");
    hv::truncate(*small, 10);
    small->seek(0);
    EXPECT_EQ(small->readAll(), "12345678");
}

TEST(FileManager, TruncateReportsAFailingStep) {
    QTemporaryDir root;
    QFile writer(root.path() + "/f");
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write("0123456789");
    writer.close();
    QFile readOnly(root.path() + "/f");
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    readOnly.seek(10);
    // Reading the tail works, writing it back through a read-only handle does not.
    EXPECT_THROW(hv::truncate(readOnly, 4), hv::HourvaneError);
}
