#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "Models/TimeEntry.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class NotificationCenter;

// What the sleep, wake and lock handling needs of the signed-in session: its change feed, automatic tracker,
// idle detection, running entry, workspace, synchronisation and store. The application shell installs an
// implementation over the session's data provider; tests use a fake.
class DeviceLifecycleProvider {
public:
    virtual ~DeviceLifecycleProvider() = default;

    // Drops the change feed's connection and registers a new one; a service that counted as unreachable is
    // asked again at once.
    virtual void reconnectChangeFeed() = 0;
    virtual void resumeAutotrackerAfterWake() = 0;
    virtual void pauseAutotrackerBeforeSleep() = 0;
    // The two steps of idle detection: mark the session idle when the running entry and the input idle time
    // exceed the threshold, then open the idle prompt for the time away.
    virtual void checkIdleTime() = 0;
    virtual void registerActivity() = 0;

    virtual std::optional<TimeEntry> runningEntry() const = 0;
    // No entry runs any more; the ticking stops at once.
    virtual void clearRunning() = 0;
    // Whether the current workspace takes screenshots, the only kind in which the stop preferences act.
    virtual bool screenshotsEnabled() const = 0;
    virtual bool isReachable() const = 0;

    virtual QCoro::Task<> synchronize() = 0;
    // None when the entry has every field the workspace requires.
    virtual std::optional<HourvaneError> checkRequiredFields(const TimeEntry &entry) const = 0;
    virtual QCoro::Task<TimeEntry> updateTimeEntry(TimeEntry entry) = 0;
    virtual QCoro::Task<> deleteTimeEntry(TimeEntry entry) = 0;
    // Keeps the entry in the local store with the change the next synchronisation sends.
    virtual void storeOffline(const TimeEntry &entry, OfflineStatus status) = 0;
};

// The main screen's reaction to the machine's sleep, wake, power-off and screen lock, while the screen lives:
// it reconnects the change feed, pauses and resumes the automatic tracker, evaluates idle time, synchronises,
// and stops or starts the timer as the user's preferences say.
//
// - Display wake: reconnect, resume the tracker and, with "shouldStartTimerOnWakeUp", the start sequence.
// - Screen unlock: reconnect and the start sequence, whose start of a timer "shouldStartTimerOnUnlock" decides.
// - Sleep: pause the tracker and, with "shouldStopTimerWhenSleep", the stop sequence; power off and lock: the
//   stop sequence with "shouldStopTimerWhenPowerOff" and "shouldStopTimerWhenLock".
// - The start sequence evaluates idle time, synchronises (a failure is ignored) and then posts startTimerClicked
//   when its preference is on and nothing runs. One runs at a time: an event that arrives meanwhile is dropped.
// - The stop sequence acts only in workspaces with screenshots: it ends the running entry now and clears it
//   before any network traffic, then sends it, or keeps it in the store when offline. When the service does not
//   take the stopped entry, it is kept in the store with its end for the next synchronisation, so the time
//   asleep is never counted as work. An entry that lacks a required field is deleted on the service and kept as
//   a new local entry; when the deletion fails, the entry is kept under its own identifier instead, so no second
//   entry appears at the next synchronisation.
class DeviceLifecycleHandlerModifier : public QObject {
    Q_OBJECT
public:
    DeviceLifecycleHandlerModifier(QObject *view, std::shared_ptr<DeviceLifecycleProvider> provider,
                                   NotificationCenter &workspace, NotificationCenter &distributed);

    bool wakeNoteReceivedAndInSyncInProgress() const { return m_wakeNoteReceivedAndInSyncInProgress; }

    void displaysDidWake();
    void systemWillSleep();
    void systemWillPowerOff();
    void screenUnlocked();
    void screenLocked();

private:
    void runStartSequence(std::function<bool()> condition);
    void runStopSequence();

    std::shared_ptr<DeviceLifecycleProvider> m_provider;
    bool m_wakeNoteReceivedAndInSyncInProgress = false;
};

// Attaches the handling to the view for its lifetime, on the system's workspace and distributed centres.
DeviceLifecycleHandlerModifier *deviceLifecycleHandler(QObject *view,
                                                       std::shared_ptr<DeviceLifecycleProvider> provider);

} // namespace hv
