#include "ShellTestSupport.h"

#include "BuildInfo.h"
#include "Networking/LogCapture.h"
#include "Scenes/Shell/MenuController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace hv::test {
namespace {

class Maintenance : public ::testing::Test {
protected:
    void SetUp() override {
        own = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u'/' +
              QString::fromUtf8(BuildInfo::bundleIdentifier);
        QDir(own).removeRecursively();
        QFile::remove(own);
        cache = own + QStringLiteral("/WebKit");
        AlertService::shared().setPresenter(&alerts);
    }
    void TearDown() override {
        AlertService::shared().setPresenter(nullptr);
        QFile::remove(own);
        QDir(own).removeRecursively();
    }

    static void write(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The save panel the command opened.
    static QFileDialog *panel() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    MenuController menus;
    AnsweringAlerts alerts;
    QString own;
    QString cache;
};

TEST_F(Maintenance, ClearingTheCacheEmptiesTheFolderEachTimeAndCreatesNoneThatWasNotThere) {
    LogCapture log;
    menus.clearCache();
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Directory does not exist at: ") + cache));
    EXPECT_FALSE(QFileInfo::exists(cache));

    write(cache + QStringLiteral("/Cache/data_0"), "cached");
    for (int run = 0; run < 2; ++run) {
        menus.clearCache();
        EXPECT_TRUE(QFileInfo(cache).isDir());
        EXPECT_TRUE(QDir(cache).isEmpty());
    }
    EXPECT_TRUE(log.messages(SystemLog::Type::error).filter(QStringLiteral("Error deleting")).isEmpty());
}

TEST_F(Maintenance, ClearingTheCacheFollowsNoLink) {
    QTemporaryDir elsewhere;
    write(elsewhere.filePath(QStringLiteral("keep.txt")), "someone else's");
    // A link in the cache folder's place goes itself; what it points at stays.
    QDir().mkpath(own);
    ASSERT_TRUE(QFile::link(elsewhere.path(), cache));
    menus.clearCache();
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(QFileInfo(cache).isDir());
    EXPECT_FALSE(QFileInfo(cache).isSymLink());

    // Through a linked folder of ours nothing is touched.
    QDir(own).removeRecursively();
    write(elsewhere.filePath(QStringLiteral("WebKit/keep.txt")), "someone else's");
    ASSERT_TRUE(QFile::link(elsewhere.path(), own));
    LogCapture log;
    menus.clearCache();
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("WebKit/keep.txt"))));
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Directory does not exist at: ") + cache));
}

TEST_F(Maintenance, TheExportedLogReplacesAnOldFileAndEndsWithTheLatestLine) {
    QTemporaryDir target;
    const QString chosen = target.filePath(QString::fromUtf8(MenuController::logFileName));
    write(chosen, "an old export");
    Logger::log(QStringLiteral("written just before the export"), Logger::Level::info);
    menus.getLogFileAction();
    QFileDialog *dialog = panel();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectFile(chosen);
    // As the panel ends once the user has confirmed the replacement.
    static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    QFile copy(chosen);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray text = copy.readAll();
    EXPECT_FALSE(text.contains("an old export"));
    EXPECT_TRUE(text.contains("written just before the export"));
}

// Never the working directory, wherever the program was started from.
TEST_F(Maintenance, TheLogPanelStartsInTheDocumentsFolderOrElseAtHome) {
    const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
    ASSERT_NE(QDir(documents).canonicalPath(), QDir::current().canonicalPath());
    for (const bool hasDocuments : {true, false}) {
        SCOPED_TRACE(hasDocuments);
        if (hasDocuments) {
            QDir().mkpath(documents);
        } else {
            QDir(documents).removeRecursively();
        }
        menus.getLogFileAction();
        QFileDialog *dialog = panel();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().canonicalPath(),
                  hasDocuments ? QDir(documents).canonicalPath() : QDir::home().canonicalPath());
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
                  QString::fromUtf8(MenuController::logFileName));
        dialog->reject();
        settle(20);
    }
}

TEST_F(Maintenance, ACancelledExportWritesNothing) {
    QTemporaryDir target;
    menus.getLogFileAction();
    QFileDialog *dialog = panel();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(target.filePath(QString::fromUtf8(MenuController::logFileName)));
    dialog->reject();
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

TEST_F(Maintenance, AResetCancelledChangesNothing) {
    UserDefaults::shared().setObject(true, QStringLiteral("maintenanceKept"));
    alerts.answer = QStringLiteral("Cancel");
    menus.resetData();
    settle(100);
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Reset Hourvane"));
    EXPECT_EQ(alerts.alerts[0].message,
              QStringLiteral("You are about to log out, reset preferences to default, and lose your unsynchronized "
                             "entries."));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, (QStringList{"Ok", "Cancel"}));
    EXPECT_TRUE(UserDefaults::shared().object(QStringLiteral("maintenanceKept")));
    UserDefaults::shared().removeObject(QStringLiteral("maintenanceKept"));
}

} // namespace
} // namespace hv::test
