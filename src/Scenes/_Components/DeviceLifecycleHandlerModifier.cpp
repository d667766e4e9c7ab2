/*
 * Turns system events into calls on the session's provider and, where the preferences allow, into
 * a start or stop of the timer. The constructor connects each notification to one handler, and the
 * handlers share runStartSequence and runStopSequence. Both sequences do their immediate work
 * first and leave the network traffic to a launched coroutine, which holds the provider by shared
 * pointer and so does not need the handler to stay alive.
 */
#include "Scenes/_Components/DeviceLifecycleHandlerModifier.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/View.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/OfflineId.h"

#include <QPointer>

namespace hv {

namespace {

void postRefresh() {
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
}

// The stopped entry as the next synchronisation must send it: a creation when the service never had it.
void keepStopped(DeviceLifecycleProvider &provider, const TimeEntry &entry) {
    provider.storeOffline(entry, entry.hasLocalId() ? OfflineStatus::create : OfflineStatus::update);
}

// The parameters are taken by value because the coroutine's frame must own them while it is
// suspended.
QCoro::Task<> sendStopped(std::shared_ptr<DeviceLifecycleProvider> provider, TimeEntry entry) {
    // checkRequiredFields returns an error when a field is missing, so the negation selects the
    // complete entry, which is sent as a plain update.
    if (!provider->checkRequiredFields(entry)) {
        try {
            co_await provider->updateTimeEntry(entry);
        } catch (...) {
            keepStopped(*provider, entry);
        }
        postRefresh();
        co_return;
    }
    // The flag keeps the two outcomes apart: only a confirmed deletion may give the entry a new
    // identifier, since otherwise the old entry and its copy would both exist.
    bool deleted = true;
    try {
        co_await provider->deleteTimeEntry(entry);
    } catch (...) {
        deleted = false;
    }
    if (deleted) {
        TimeEntry copy = entry;
        copy.id = generateOfflineId();
        provider->storeOffline(copy, OfflineStatus::create);
    } else {
        keepStopped(*provider, entry);
    }
    // The refresh is posted after the store has been written, so views that reload on it find the
    // stopped entry.
    postRefresh();
}

} // namespace

DeviceLifecycleHandlerModifier::DeviceLifecycleHandlerModifier(QObject *view,
                                                               std::shared_ptr<DeviceLifecycleProvider> provider,
                                                               NotificationCenter &workspace,
                                                               NotificationCenter &distributed)
    : QObject(view), m_provider(std::move(provider)) {
    // The centre is a parameter because sleep, wake and power-off arrive on the workspace centre,
    // but lock and unlock on the distributed one.
    const auto on = [this](NotificationCenter &center, const QString &name,
                           void (DeviceLifecycleHandlerModifier::*handler)()) {
        onReceiveOnMainActor(this, name, center, [this, handler](const Notification &) { (this->*handler)(); });
    };
    on(workspace, NotificationName::screensDidWake, &DeviceLifecycleHandlerModifier::displaysDidWake);
    on(workspace, NotificationName::willSleep, &DeviceLifecycleHandlerModifier::systemWillSleep);
    on(workspace, NotificationName::willPowerOff, &DeviceLifecycleHandlerModifier::systemWillPowerOff);
    on(distributed, NotificationName::screenIsUnlocked, &DeviceLifecycleHandlerModifier::screenUnlocked);
    on(distributed, NotificationName::screenIsLocked, &DeviceLifecycleHandlerModifier::screenLocked);
}

void DeviceLifecycleHandlerModifier::displaysDidWake() {
    m_provider->reconnectChangeFeed();
    m_provider->resumeAutotrackerAfterWake();
    // With the preference off, a display wake skips the idle check and the synchronisation too.
    // The preference is passed on as a function so that it is read again after the
    // synchronisation.
    if (AppSharedData::shouldStartTimerOnWakeUp()) {
        runStartSequence(&AppSharedData::shouldStartTimerOnWakeUp);
    }
}

void DeviceLifecycleHandlerModifier::systemWillSleep() {
    m_provider->pauseAutotrackerBeforeSleep();
    if (AppSharedData::shouldStopTimerWhenSleep()) {
        runStopSequence();
    }
}

void DeviceLifecycleHandlerModifier::systemWillPowerOff() {
    if (AppSharedData::shouldStopTimerWhenPowerOff()) {
        runStopSequence();
    }
}

void DeviceLifecycleHandlerModifier::screenUnlocked() {
    m_provider->reconnectChangeFeed();
    // Unlike on display wake, the sequence runs whatever the preference says; the preference only
    // decides at the end whether the timer starts.
    runStartSequence(&AppSharedData::shouldStartTimerOnUnlock);
}

void DeviceLifecycleHandlerModifier::screenLocked() {
    if (AppSharedData::shouldStopTimerWhenLock()) {
        runStopSequence();
    }
}

void DeviceLifecycleHandlerModifier::runStartSequence(std::function<bool()> condition) {
    if (m_wakeNoteReceivedAndInSyncInProgress) {
        return;
    }
    // Set before the launch, so an unlock that follows a display wake during the synchronisation
    // only reconnects the feed.
    m_wakeNoteReceivedAndInSyncInProgress = true;
    m_provider->checkIdleTime();
    m_provider->registerActivity();
    launch(
        [self = QPointer(this), provider = m_provider, condition = std::move(condition)]() -> QCoro::Task<> {
            try {
                co_await provider->synchronize();
            } catch (...) {
                // The start decision is made all the same.
            }
            // The running entry is looked up only now because the synchronisation may have brought
            // in one started elsewhere.
            if (condition() && !provider->runningEntry()) {
                NotificationCenter::defaultCenter().post(NotificationName::startTimerClicked);
            }
            // The view may have gone during the synchronisation and taken this object with it; the
            // guarded pointer is then null.
            if (self) {
                self->m_wakeNoteReceivedAndInSyncInProgress = false;
            }
        },
        nullptr);
}

void DeviceLifecycleHandlerModifier::runStopSequence() {
    std::optional<TimeEntry> entry = m_provider->runningEntry();
    if (!entry || !m_provider->screenshotsEnabled()) {
        return;
    }
    // The end is set on a local copy, which outlives clearRunning. A sleep right after a lock
    // finds nothing running and returns above, so the entry is not stopped twice.
    entry->setEndToNow();
    m_provider->clearRunning();
    if (m_provider->isReachable()) {
        launch([provider = m_provider, entry = *entry] { return sendStopped(provider, entry); }, nullptr);
    } else {
        // Offline, the entry is stored before this call returns, with no coroutine that sleep or
        // power-off could interrupt.
        keepStopped(*m_provider, *entry);
        postRefresh();
    }
}

DeviceLifecycleHandlerModifier *deviceLifecycleHandler(QObject *view,
                                                       std::shared_ptr<DeviceLifecycleProvider> provider) {
    // The view becomes the parent and deletes the handler, so the caller does not own the returned
    // pointer.
    return new DeviceLifecycleHandlerModifier(view, std::move(provider), NotificationCenter::workspaceCenter(),
                                              NotificationCenter::distributedCenter());
}

} // namespace hv
