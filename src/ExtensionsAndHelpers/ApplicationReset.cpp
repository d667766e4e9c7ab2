#include "ExtensionsAndHelpers/ApplicationReset.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "ExtensionsAndHelpers/UserDefaults.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroThread>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace hv {

namespace {

// Tells a waiting reset that the sign-out, or the user's reading of an alert, has finished, also when that
// happens before the reset waits.
class SignOutCompletion : public QObject {
    Q_OBJECT
public:
    bool isFinished() const { return m_finished; }
    void finish() {
        m_finished = true;
        emit finished();
    }

signals:
    void finished();

private:
    bool m_finished = false;
};

struct Seams {
    applicationReset::StartDetached startDetached;
    applicationReset::Exit exit;
    applicationReset::FailureReporter reporter;
};

Seams &seams() {
    static Seams held;
    return held;
}

bool resetRunning = false;

struct OwnFolder {
    QStandardPaths::StandardLocation base;
    QString name;
};

QList<OwnFolder> ownFolders() {
    const QString identifier = QString::fromUtf8(BuildInfo::bundleIdentifier);
    return {{QStandardPaths::GenericDataLocation, identifier},
            {QStandardPaths::GenericDataLocation, QStringLiteral("Hourvane Desktop")},
            {QStandardPaths::GenericCacheLocation, identifier}};
}

bool isSingleName(const QString &name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains('/');
}

std::filesystem::path fileSystemPath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Removes the entry of that name directly inside the base folder; gives the reason when it could not. A base
// or an entry that does not exist leaves nothing to remove.
std::optional<QString> removeOwnFolder(const QString &base, const QString &name) {
    namespace fs = std::filesystem;
    if (base.isEmpty()) {
        return std::nullopt;
    }
    if (!isSingleName(name) || !QFileInfo(base).isAbsolute()) {
        return QStringLiteral("not a folder name of its own inside an absolute folder");
    }
    std::error_code error;
    // The user's data or cache folder may itself be a link; it is resolved so that the name is taken in the
    // folder it stands for. Nothing below it is resolved.
    const fs::path folder = fs::canonical(fileSystemPath(base), error);
    if (error) {
        return error == std::errc::no_such_file_or_directory ? std::nullopt
                                                             : std::optional(QString::fromStdString(error.message()));
    }
    const fs::path target = folder / fileSystemPath(name);
    const fs::file_status status = fs::symlink_status(target, error);
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (error) {
        return QString::fromStdString(error.message());
    }
    // A link is removed itself; links met inside the folder are removed, never followed.
    fs::remove_all(target, error);
    if (error) {
        return QString::fromStdString(error.message());
    }
    return std::nullopt;
}

struct RemovalOutcome {
    QStringList foldersLeft;
    bool preferencesLeft = false;
};

// Runs on a thread of its own: the application's folders may hold many cached files.
RemovalOutcome removeFoldersAndPreferences() {
    RemovalOutcome outcome;
    for (const OwnFolder &own : ownFolders()) {
        const QString base = QStandardPaths::writableLocation(own.base);
        if (const auto reason = removeOwnFolder(base, own.name)) {
            const QString path = base + '/' + own.name;
            Logger::log(QStringLiteral("Removing %1 failed: %2").arg(path, *reason), Logger::Level::error);
            outcome.foldersLeft << path;
        }
    }
    UserDefaults &defaults = UserDefaults::shared();
    defaults.removePersistentDomain();
    if (QFileInfo::exists(defaults.filePath())) {
        Logger::log(QStringLiteral("The preferences file %1 is still there after the reset").arg(defaults.filePath()),
                    Logger::Level::error);
        outcome.preferencesLeft = true;
    }
    return outcome;
}

QCoro::Task<> signOut() {
    MainWindowControllerHooks *controller = MainWindowControllerHooks::instance();
    if (!controller) {
        co_return;
    }
    const auto completion = std::make_shared<SignOutCompletion>();
    launch(
        [controller, completion]() -> QCoro::Task<> {
            try {
                co_await controller->logOutAndWait(true);
            } catch (...) {
                completion->finish();
                throw;
            }
            completion->finish();
        },
        nullptr);
    if (completion->isFinished()) {
        co_return;
    }
    const auto timeout =
        std::chrono::milliseconds(qint64(std::ceil(applicationReset::signOutTimeout * sleepScale() * 1000.0)));
    if (!co_await qCoro(completion.get(), &SignOutCompletion::finished, timeout)) {
        Logger::log(QStringLiteral("The sign-out did not finish within %1 seconds; the reset goes on without it")
                        .arg(applicationReset::signOutTimeout),
                    Logger::Level::warning);
    }
}

// Shows what could not be reset and waits until the user has closed the alert.
QCoro::Task<> alertFailures(QStringList failures) {
    const auto closed = std::make_shared<SignOutCompletion>();
    AlertService::shared().show(localized("The reset is not complete"), failures.join('\n'),
                                AlertService::Action::ok([closed] { closed->finish(); }));
    if (!closed->isFinished()) {
        co_await qCoro(closed.get(), &SignOutCompletion::finished);
    }
}

QCoro::Task<> report(QStringList failures) {
    const applicationReset::FailureReporter reporter = seams().reporter ? seams().reporter : alertFailures;
    try {
        co_await reporter(std::move(failures));
    } catch (const std::exception &error) {
        Logger::log(QStringLiteral("Showing what could not be reset failed: %1").arg(QString::fromUtf8(error.what())),
                    Logger::Level::error);
    }
}

QCoro::Task<> runReset() {
    co_await signOut();

    Logger::log(QStringLiteral("Resetting the application"), Logger::Level::info);
    // The desktop keeps no privacy permissions per application, so there are none to withdraw.
    Logger::log(QStringLiteral("No privacy permissions to reset on this system"), Logger::Level::info);
    // The log is written before its folder goes, and nothing of it is written again into the removed folder.
    Logger::flush();
    Logger::waitForPendingWork();

    RemovalOutcome outcome;
    std::unique_ptr<QThread> worker(QThread::create([&outcome] { outcome = removeFoldersAndPreferences(); }));
    worker->start();
    co_await qCoro(worker.get()).waitForFinished();

    QStringList failures;
    for (const QString &folder : outcome.foldersLeft) {
        failures << stringWithFormat(localized("The folder %@ could not be removed."), {folder});
    }
    if (outcome.preferencesLeft) {
        failures << localized("The preferences could not be deleted.");
    }
    if (!failures.isEmpty()) {
        co_await report(failures);
    }
    if (!relaunchApplication()) {
        const QStringList notStarted{
            localized("Hourvane Desktop could not be started again. Start it yourself to finish the reset.")};
        co_await report(notStarted);
    }
}

} // namespace

QCoro::Task<> resetHourvane() {
    if (resetRunning) {
        Logger::log(QStringLiteral("A reset is already running"), Logger::Level::info);
        co_return;
    }
    resetRunning = true;
    try {
        co_await runReset();
    } catch (const std::exception &error) {
        Logger::log(QStringLiteral("The reset failed: %1").arg(QString::fromUtf8(error.what())), Logger::Level::error);
    }
    resetRunning = false;
}

bool relaunchApplication() {
    const QString program = QCoreApplication::applicationFilePath();
    const applicationReset::StartDetached start =
        seams().startDetached ? seams().startDetached : [](const QString &path, const QStringList &arguments) {
            return QProcess::startDetached(path, arguments);
        };
    if (program.isEmpty() || !start(program, {})) {
        Logger::log(QStringLiteral("Starting %1 anew failed").arg(program), Logger::Level::error);
        return false;
    }
    Logger::log(QStringLiteral("Started anew; this instance ends"), Logger::Level::info);
    // The lines reach the system log before the process is gone.
    Logger::waitForPendingWork();
    if (seams().exit) {
        seams().exit();
    } else {
        std::_Exit(EXIT_SUCCESS);
    }
    return true;
}

namespace applicationReset {

void setStartDetached(StartDetached start) {
    seams().startDetached = std::move(start);
}

void setExit(Exit exit) {
    seams().exit = std::move(exit);
}

void setFailureReporter(FailureReporter reporter) {
    seams().reporter = std::move(reporter);
}

QStringList folders() {
    QStringList paths;
    for (const OwnFolder &own : ownFolders()) {
        const QString base = QStandardPaths::writableLocation(own.base);
        if (!base.isEmpty()) {
            paths << base + '/' + own.name;
        }
    }
    return paths;
}

} // namespace applicationReset

} // namespace hv

#include "ApplicationReset.moc"
