#include "Platform/LoginItem.h"

#include "Platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// What desktop-file-validate says of the entry; empty when it accepts it or is not installed.
QString validationErrors(const QByteArray &contents) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) {
        return {};
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("norvo.HourvaneDesktopHelper.desktop"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        return QStringLiteral("cannot write");
    }
    file.close();
    QProcess validate;
    validate.start(validator, {path});
    if (!validate.waitForFinished(20000)) {
        return QStringLiteral("no answer");
    }
    return validate.exitCode() == 0 ? QString() : QString::fromUtf8(validate.readAllStandardOutput());
}

// The Exec line as the desktop reads it back: the string escapes undone, then the quoting.
QString execProgram(const QByteArray &contents) {
    QString exec;
    for (const QByteArray &line : contents.split('\n')) {
        if (line.startsWith("Exec=")) {
            exec = QString::fromUtf8(line.mid(5));
        }
    }
    QString unescaped;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        unescaped += (exec[i] == u'\\' && i + 1 < exec.size()) ? exec[++i] : exec[i];
    }
    QString program;
    for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
        if (unescaped[i] == u'\\') {
            ++i;
        }
        program += unescaped[i];
    }
    return program;
}

// An executable stand-in of the helper at the path, made with its folders.
bool makeProgram(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile program(path);
    return program.open(QIODevice::WriteOnly) && program.write("#!/bin/sh\n") > 0 &&
           program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The helper at a path of the test's, and beside the test program again afterwards.
class LoginItemHelperPath : public ::testing::Test {
protected:
    void TearDown() override {
        LoginItem::setHelperPathForTesting(std::nullopt);
        QFile::remove(LoginItem::entryPath());
    }
    QTemporaryDir folder;
};

// A folder name with every character the format reserves still names the helper, in a valid entry.
TEST(LoginItem, TheEntryNamesTheHelperByItsAbsolutePathWhateverItsCharacters) {
    for (const QString &path : {QStringLiteral("/opt/hourvane/HourvaneDesktopHelperSA"),
                                QStringLiteral("/home/a b/\"q\" $HOME `x` \\ 100/HourvaneDesktopHelperSA")}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QByteArray> contents = LoginItem::entryContents(path);
        ASSERT_TRUE(contents);
        EXPECT_EQ(validationErrors(*contents), QString());
        EXPECT_EQ(execProgram(*contents), path);
        const auto entry = DesktopEntry::parse(QStringLiteral("helper"), *contents, {});
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, QStringLiteral("Hourvane Desktop"));
    }
    // A percent sign must be doubled in the entry, and GLib's desktops then look for a program of the doubled name.
    for (const char *path : {"relative/HourvaneDesktopHelperSA", "/a\nb/HourvaneDesktopHelperSA",
                             "/opt/100%/HourvaneDesktopHelperSA", "/opt/%f/HourvaneDesktopHelperSA"}) {
        EXPECT_FALSE(LoginItem::entryContents(QString::fromUtf8(path))) << path;
    }
}

TEST_F(LoginItemHelperPath, IsWrittenInTheUsersAutostartFolderAndRemoved) {
    const QString autostart = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/autostart");
    EXPECT_EQ(LoginItem::entryPath(), autostart + QStringLiteral("/norvo.HourvaneDesktopHelper.desktop"));
    EXPECT_EQ(LoginItem::helperPath(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/HourvaneDesktopHelperSA"));
    const QString helper = folder.filePath(QStringLiteral("HourvaneDesktopHelperSA"));
    ASSERT_TRUE(makeProgram(helper));
    LoginItem::setHelperPathForTesting(helper);
    EXPECT_EQ(LoginItem::helperPath(), helper);
    EXPECT_EQ(LoginItem::setEnabled(true), std::nullopt);
    EXPECT_TRUE(LoginItem::isRegistered());
    QFile entry(LoginItem::entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), LoginItem::entryContents(LoginItem::helperPath()));
    entry.close();
    EXPECT_EQ(LoginItem::setEnabled(false), std::nullopt);
    EXPECT_FALSE(LoginItem::isRegistered());
    // Already gone: nothing to do, nothing failed.
    EXPECT_EQ(LoginItem::setEnabled(false), std::nullopt);
}

// No entry that would start nothing, or that a desktop would refuse: the failure says which.
TEST_F(LoginItemHelperPath, IsWrittenOnlyForAHelperThatIsThereAndThatAnEntryCanName) {
    const QString helper = folder.filePath(QStringLiteral("bin/HourvaneDesktopHelperSA"));
    QFile notAProgram(folder.filePath(QStringLiteral("plain/HourvaneDesktopHelperSA")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(notAProgram).absolutePath()));
    ASSERT_TRUE(notAProgram.open(QIODevice::WriteOnly));
    notAProgram.close();
    const QString percent = folder.filePath(QStringLiteral("100%/HourvaneDesktopHelperSA"));
    ASSERT_TRUE(makeProgram(percent));
    const struct {
        QString helper;
        bool helperMissing;
    } refused[] = {
        {helper, true},
        {notAProgram.fileName(), true},
        {folder.path(), true},
        {percent, false},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.helper.toStdString());
        LoginItem::setHelperPathForTesting(c.helper);
        const std::optional<LoginItem::Failure> failure = LoginItem::setEnabled(true);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->helperMissing, c.helperMissing);
        EXPECT_TRUE(failure->description.contains(c.helper)) << failure->description.toStdString();
        EXPECT_FALSE(QFile::exists(LoginItem::entryPath()));
        EXPECT_FALSE(LoginItem::isRegistered());
    }
    // Registered, then the helper goes: the entry no longer counts, and is not written again.
    ASSERT_TRUE(makeProgram(helper));
    LoginItem::setHelperPathForTesting(helper);
    ASSERT_EQ(LoginItem::setEnabled(true), std::nullopt);
    EXPECT_TRUE(LoginItem::isRegistered());
    ASSERT_TRUE(QFile::remove(helper));
    EXPECT_FALSE(LoginItem::isRegistered());
    EXPECT_TRUE(LoginItem::setEnabled(true));
}

TEST_F(LoginItemHelperPath, AFolderThatCannotBeMadeIsReported) {
    const QString helper = folder.filePath(QStringLiteral("HourvaneDesktopHelperSA"));
    ASSERT_TRUE(makeProgram(helper));
    LoginItem::setHelperPathForTesting(helper);
    const QString autostart = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/autostart");
    QDir(autostart).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(autostart).absolutePath()));
    QFile blocker(autostart);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::optional<LoginItem::Failure> failure = LoginItem::setEnabled(true);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->helperMissing);
    EXPECT_FALSE(LoginItem::isRegistered());
    QFile::remove(autostart);
}

} // namespace
} // namespace hv::test
