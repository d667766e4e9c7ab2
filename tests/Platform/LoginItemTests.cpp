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
        if (unescaped[i] == u'\\' || (unescaped[i] == u'%' && unescaped[i + 1] == u'%')) {
            ++i;
        }
        program += unescaped[i];
    }
    return program;
}

// A folder name with every character the format reserves still names the helper, in a valid entry.
TEST(LoginItem, TheEntryNamesTheHelperByItsAbsolutePathWhateverItsCharacters) {
    for (const QString &path : {QStringLiteral("/opt/hourvane/HourvaneDesktopHelperSA"),
                                QStringLiteral("/home/a b/\"q\" $HOME `x` \\ 100%/HourvaneDesktopHelperSA")}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QByteArray> contents = LoginItem::entryContents(path);
        ASSERT_TRUE(contents);
        EXPECT_EQ(validationErrors(*contents), QString());
        EXPECT_EQ(execProgram(*contents), path);
        const auto entry = DesktopEntry::parse(QStringLiteral("helper"), *contents, {});
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, QStringLiteral("Hourvane Desktop"));
    }
    EXPECT_FALSE(LoginItem::entryContents(QStringLiteral("relative/HourvaneDesktopHelperSA")));
    EXPECT_FALSE(LoginItem::entryContents(QStringLiteral("/a\nb/HourvaneDesktopHelperSA")));
}

TEST(LoginItem, IsWrittenInTheUsersAutostartFolderAndRemoved) {
    const QString autostart = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/autostart");
    EXPECT_EQ(LoginItem::entryPath(), autostart + QStringLiteral("/norvo.HourvaneDesktopHelper.desktop"));
    EXPECT_EQ(LoginItem::helperPath(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/HourvaneDesktopHelperSA"));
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

TEST(LoginItem, AFolderThatCannotBeMadeIsReported) {
    const QString autostart = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/autostart");
    QDir(autostart).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(autostart).absolutePath()));
    QFile blocker(autostart);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(LoginItem::setEnabled(true));
    EXPECT_FALSE(LoginItem::isRegistered());
    QFile::remove(autostart);
}

} // namespace
} // namespace hv::test
