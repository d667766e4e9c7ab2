/*
 * Serves the upkeep items of the help menu: resetting the application, emptying the web view cache
 * and saving a copy of the log. The reset waits for an alert and the copy for a file dialog, so
 * both methods return before their work is done and finish it in callbacks. Failures in the cache
 * and log steps are logged and not shown to the user.
 */
#include "Scenes/Shell/MenuController.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/ApplicationReset.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/Developer/ExportSavePanel.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace hv {

namespace {

namespace fs = std::filesystem;

// Uses the byte encoding of file names, so that non-ASCII letters reach std::filesystem as they
// are on disk; displayPath is the way back, for messages.
fs::path fileSystemPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString displayPath(const fs::path &path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace

void MenuController::resetData() {
    // Nothing is reset until OK is chosen.
    AlertService::shared().show(
        localized("Reset Hourvane"),
        localized("You are about to log out, reset preferences to default, and lose your unsynchronized entries."),
        AlertService::Action::ok([] { launch([] { return resetHourvane(); }, nullptr); }),
        AlertService::Action::cancel());
}

// Only the cache folder of our own web views is taken, by its own name below the application's cache folder;
// a link on the way is not followed, and a link in its place is removed itself.
void MenuController::clearCache() {
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (caches.isEmpty()) {
        Logger::log(QStringLiteral("Could not find Caches directory."), Logger::Level::error);
        return;
    }
    const QString identifier = QString::fromUtf8(BuildInfo::bundleIdentifier);
    if (identifier.isEmpty()) {
        Logger::log(QStringLiteral("Could not find bundle identifier."), Logger::Level::error);
        return;
    }
    std::error_code error;
    const fs::path own = fileSystemPath(caches) / fileSystemPath(identifier);
    const fs::path folder = own / webViewCacheName;
    // symlink_status reports on a link itself, not on its target. A linked identifier folder
    // therefore ends the method, while a dangling link in place of the web view folder still
    // counts as existing and goes on to remove_all.
    const bool linked = fs::is_symlink(fs::symlink_status(own, error));
    if (linked || !fs::exists(fs::symlink_status(folder, error))) {
        Logger::log(QStringLiteral("Directory does not exist at: ") + displayPath(folder), Logger::Level::error);
        return;
    }
    fs::remove_all(folder, error);
    // The folder is made again, empty, only after a complete removal, so that error still holds
    // the removal's failure when it is logged below.
    if (!error) {
        fs::create_directories(folder, error);
    }
    if (error) {
        Logger::log(QStringLiteral("Error deleting WebKit folder: ") + QString::fromStdString(error.message()),
                    Logger::Level::error);
    }
}

void MenuController::getLogFileAction() {
    QWidget *parent = m_windowController ? m_windowController->window() : nullptr;
    auto *panel = new QFileDialog(parent);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setOption(QFileDialog::ShowDirsOnly, false);
    panel->setDirectory(exportSavePanel::startFolder());
    panel->selectFile(QString::fromUtf8(logFileName));
    panel->setWindowModality(Qt::ApplicationModal);
    controlTheme::follow(panel);
    // The write runs on the logger's queue while the panel is up; the log's path is asked for on that queue too,
    // after it.
    Logger::flush();
    // open() returns at once and the copy happens here, when the dialog ends. With this as the
    // context, the handler is not called once the controller is gone.
    connect(panel, &QFileDialog::finished, this, [panel](int result) {
        if (result != QDialog::Accepted) {
            return;
        }
        const std::optional<QString> log = Logger::logFileURL();
        const QStringList chosen = panel->selectedFiles();
        if (!log || chosen.isEmpty() || chosen.first().isEmpty()) {
            Logger::log(QStringLiteral("ERROR FILE URL"), Logger::Level::error);
            return;
        }
        const QString &target = chosen.first();
        // QFile::copy refuses a target that exists, so a file of that name has to go first.
        if (QFile::exists(target)) {
            QFile::remove(target);
        }
        QFile source(*log);
        if (!source.copy(target)) {
            Logger::log(QStringLiteral("ERROR COPY FILE ") + source.errorString(), Logger::Level::error);
        }
    });
    panel->open();
}

} // namespace hv
