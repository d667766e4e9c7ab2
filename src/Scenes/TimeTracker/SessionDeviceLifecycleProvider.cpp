/*
 * Forwards the requests of the sleep and wake handling to the session's provider, or to a manager
 * reached through it, and keeps no state besides its share of that provider. Plain calls go
 * straight through, while the coroutines first take a share of their own. The provider given to
 * the constructor must not be null, as it is used unchecked.
 */
#include "Scenes/TimeTracker/SessionDeviceLifecycleProvider.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/WebSocketManager.h"
#include "Services/AutotrackerManager.h"
#include "Services/IdleTimeManager.h"
#include "Services/RunningTimeEntryManager.h"

namespace hv {

SessionDeviceLifecycleProvider::SessionDeviceLifecycleProvider(std::shared_ptr<DataProvider> provider)
    : m_provider(std::move(provider)) {}

void SessionDeviceLifecycleProvider::reconnectChangeFeed() {
    m_provider->webSocketManager().reconnect();
    // After a sleep the way to the service may be open again; the paced check need not be waited for.
    ReachabilityManager &reachability = m_provider->reachability();
    // The check is started as a task of its own, so this call returns without knowing its result.
    if (reachability.isServiceUnreachable()) {
        launch([&reachability] { return reachability.checkService(); }, m_provider.get());
    }
}

void SessionDeviceLifecycleProvider::resumeAutotrackerAfterWake() {
    // The tracker comes as a pointer that may be null; waking then has nothing to resume, and
    // sleeping below nothing to suspend.
    if (AutotrackerManager *tracker = m_provider->autotrackerManager()) {
        tracker->resumeAfterWake();
    }
}

void SessionDeviceLifecycleProvider::pauseAutotrackerBeforeSleep() {
    if (AutotrackerManager *tracker = m_provider->autotrackerManager()) {
        tracker->suspendForSleep();
    }
}

void SessionDeviceLifecycleProvider::checkIdleTime() {
    idleTimeManager(*m_provider).checkIdleTime();
}

void SessionDeviceLifecycleProvider::registerActivity() {
    idleTimeManager(*m_provider).handleUserActivity();
}

std::optional<TimeEntry> SessionDeviceLifecycleProvider::runningEntry() const {
    return runningTimeEntryManager(*m_provider).entry();
}

void SessionDeviceLifecycleProvider::clearRunning() {
    runningTimeEntryManager(*m_provider).clearRunning();
}

bool SessionDeviceLifecycleProvider::screenshotsEnabled() const {
    return m_provider->workspace().settings.screenshotsEnabled;
}

bool SessionDeviceLifecycleProvider::isReachable() const {
    return m_provider->reachability().isReachable();
}

QCoro::Task<> SessionDeviceLifecycleProvider::synchronize() {
    // The copy lives in the coroutine's frame and keeps the provider alive until the wait ends,
    // even if this object is destroyed meanwhile. For the same reason no member is read after the
    // first suspension, here and in the two coroutines below.
    const std::shared_ptr<DataProvider> provider = m_provider;
    QCoro::Task<> synchronizing = provider->synchronize();
    co_await std::move(synchronizing);
}

std::optional<HourvaneError> SessionDeviceLifecycleProvider::checkRequiredFields(const TimeEntry &entry) const {
    return m_provider->checkRequiredFields(entry);
}

QCoro::Task<TimeEntry> SessionDeviceLifecycleProvider::updateTimeEntry(TimeEntry entry) {
    const std::shared_ptr<DataProvider> provider = m_provider;
    // The entry is taken by value, so the frame owns it and may move it on; a reference could
    // outlive the caller's entry.
    QCoro::Task<TimeEntry> updating = provider->updateTimeEntry(std::move(entry));
    TimeEntry updated = co_await std::move(updating);
    co_return updated;
}

QCoro::Task<> SessionDeviceLifecycleProvider::deleteTimeEntry(TimeEntry entry) {
    const std::shared_ptr<DataProvider> provider = m_provider;
    // The entry the provider answers with is dropped: the caller learns only that the deletion
    // ended, or gets its exception.
    QCoro::Task<TimeEntry> deleting = provider->deleteTimeEntry(std::move(entry));
    (void)co_await std::move(deleting);
}

void SessionDeviceLifecycleProvider::storeOffline(const TimeEntry &entry, OfflineStatus status) {
    m_provider->storeOffline(entry, status);
}

} // namespace hv
