#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

namespace {

void post(const QString &name) {
    NotificationCenter::defaultCenter().post(name);
}

} // namespace

QCoro::Task<> DataProvider::synchronize() {
    QCoro::Task<> run = m_synchronizationConfig.executor.execute([this] { return _synchronize(); });
    co_await std::move(run);
}

// Only the reload decides the outcome: a push that failed shows in the records that keep their offline marks,
// and the next run tries them again.
QCoro::Task<> DataProvider::_synchronize() {
    const SessionGuard guard(this);
    post(NotificationName::syncInProgress);
    // A service that stopped answering is asked again first: the user's Sync is the surest sign to try.
    if (m_reachability->isServiceUnreachable()) {
        QCoro::Task<bool> check = m_reachability->checkService();
        co_await std::move(check);
        guard.check();
    }
    // Without the network nothing can be pushed, and the reload answers from the store; a session restored
    // offline must not end up at the sign-in for that.
    const bool reachable = isReachable();
    if (reachable) {
        QCoro::Task<> pushes = pushOfflineChanges();
        co_await std::move(pushes);
        guard.check();
    }
    std::optional<HourvaneError> failure;
    try {
        QCoro::Task<> reload = boot();
        co_await std::move(reload);
    } catch (const HourvaneError &error) {
        failure = error;
    }
    guard.check();
    if (failure) {
        Logger::log(QStringLiteral("Fail: reload all data."), Logger::Level::error);
        post(NotificationName::refreshUI);
        post(NotificationName::syncFinished);
        if (reachable || failure->kind() != HourvaneError::Kind::noInternetConnection) {
            throw *failure;
        }
        co_return;
    }
    Logger::log(QStringLiteral("Success: reload all data."), Logger::Level::info);
    if (m_services.updateTimerMenuItems) {
        m_services.updateTimerMenuItems();
    }
    if (isWorkspaceLocked()) {
        switchOffForLockedWorkspace();
    }
    post(NotificationName::refreshUI);
    post(NotificationName::syncFinished);
}

// Each pass awaits the one before: projects name clients, tasks name projects, and entries name all of them,
// so every reference is a service id by the time the entries go. The first pass that fails ends the pushes.
QCoro::Task<> DataProvider::pushOfflineChanges() {
    const SessionGuard guard(this);
    try {
        QCoro::Task<> regional = refreshWasRegionalEverAllowed();
        co_await std::move(regional);
    } catch (const std::exception &) {
        // The regional flag only refines what the reload shows.
    }
    guard.check();
    try {
        QCoro::Task<> clients = syncClients(m_dbAdapter->getClients(OfflineStatus::create));
        co_await std::move(clients);
        guard.check();
        QCoro::Task<> projects = syncProjects(m_dbAdapter->getProjects(OfflineStatus::create));
        co_await std::move(projects);
        guard.check();
        QCoro::Task<> tasks = syncTasks(m_dbAdapter->getTasks(OfflineStatus::create));
        co_await std::move(tasks);
        guard.check();
        QCoro::Task<> tags = syncTags(m_dbAdapter->getTags(OfflineStatus::create));
        co_await std::move(tags);
        guard.check();
        QCoro::Task<> entries = syncTimeEntries();
        co_await std::move(entries);
        guard.check();
    } catch (const HourvaneError &error) {
        if (error.kind() == HourvaneError::Kind::cancelled) {
            throw;
        }
        co_return;
    }
    QCoro::Task<> timeZone = syncTimeZone();
    co_await std::move(timeZone);
    guard.check();
    launch([this] { return syncScreenshots(); }, this);
}

QCoro::Task<> DataProvider::syncTimeZone() {
    QString timeZone;
    if (timeViewMode() == TimeViewMode::aggregatedTimeView) {
        timeZone = QString::fromUtf8(TimeZone::current().id());
    } else {
        const std::optional<User> stored = m_dbAdapter->getUser(m_user.id);
        if (!stored) {
            co_return;
        }
        timeZone = stored->settings.timeZone;
    }
    try {
        QCoro::Task<User> update = updateTimeZone(timeZone);
        co_await std::move(update);
    } catch (const std::exception &) {
        // The zone goes again with the next synchronisation.
    }
}

// In the order the managers expect: detection first, so that nothing it reports reaches a reminder or a timer
// that is about to be switched off.
void DataProvider::switchOffForLockedWorkspace() {
    for (const std::function<void()> *disable : {&m_services.disableIdleDetection, &m_services.disableReminders,
                                                 &m_services.disablePomodoroTimer, &m_services.disablePomodoroBreak}) {
        if (*disable) {
            (*disable)();
        }
    }
    AppSharedData::setShouldStopTimerWhenLock(false);
    AppSharedData::setShouldStartTimerOnUnlock(false);
    AppSharedData::setShouldStopTimerWhenSleep(false);
    AppSharedData::setShouldStopTimerWhenPowerOff(false);
    AppSharedData::setShouldStartTimerOnWakeUp(false);
    AppSharedData::setStartStopTimerGlobalShortcut(false);
}

} // namespace hv
