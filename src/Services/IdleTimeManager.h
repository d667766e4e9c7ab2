#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "ExtensionsAndHelpers/TaskHandle.h"
#include "ExtensionsAndHelpers/UserDefaultStorage.h"
#include "Models/TimeEntry.h"
#include "Platform/InputActivityMonitor.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class DataProvider;

// The window that asks the user what to do with an idle span. The idle-time screens implement it and install
// its factory; the manager only makes it and brings it to the front. The prompt calls
// IdleTimeManager::clearWindowController() when it closes.
class IdleTimePrompt : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Shows the window in front of every other application's, and gives it the focus.
    virtual void showInFront() = 0;
    // One of the prompt's answers is under way; it closes the prompt itself when it ends.
    virtual bool isAnswering() const { return false; }
    using Factory = std::function<IdleTimePrompt *(DataProvider &provider, const TimeEntry &timeEntry,
                                                   const QDateTime &idleStartDate, double idleDuration)>;
    // The process's factory; without one no prompt opens. Tests install their own and uninstall it ({}).
    static void setFactory(Factory factory);
    static const Factory &factory();
};

// Idle detection of the session: while an entry runs and the user's switch is on, the session's input idle time
// is checked once a second; when it exceeds the threshold the manager waits for the user's return (a drop of the
// idle time, never a key read, heard promptly while it waits) and then, online, reloads the entries and opens the
// idle prompt for the span.
//
// Thresholds are strict: an entry that has run exactly the threshold is not tested, and an idle time of exactly
// the threshold is no idleness. Input closer than half a second to the last accepted input is ignored. Every
// time is read through Clock and the check runs on the task timer. Nothing happens in the application-store
// edition. Main thread only.
class IdleTimeManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char *idleModeEnabledKey = "idleModeEnabled";
    static constexpr const char *idleModeTimeKey = "idleModeTime";

    // A child of the provider, holding it weakly; use idleTimeManager(provider). Reads the settings, writes
    // nothing, and starts monitoring when an entry already runs.
    explicit IdleTimeManager(DataProvider &provider, GlobalSettings::AppType appType = GlobalSettings::appType);
    ~IdleTimeManager() override;

    // The settings; every assignment is stored and then re-applied, also of the value already held.
    bool enabled() const { return m_enabled.wrappedValue(); }
    void setEnabled(bool enabled);
    // The threshold in minutes.
    double interval() const { return m_interval.wrappedValue(); }
    void setInterval(double minutes);

    void updateMonitoring();
    void startMonitoring();
    void stopMonitoring();
    void installEventMonitors(InputActivityMonitor::Hearing hearing = InputActivityMonitor::Hearing::ordinary);
    void removeEventMonitors();
    void startTimer();
    void stopTimer();
    // The check of each second.
    void checkIdleTime();
    // The user pressed a key or moved the pointer.
    void handleUserActivity();
    void showIdleWindow(const TimeEntry &timeEntry, const QDateTime &idleStartDate, double idleDuration);

    // The open prompt; the prompt clears it when it closes.
    IdleTimePrompt *windowController() const { return m_windowController; }
    void clearWindowController();
    // The running entry changed: a prompt about an entry that no longer runs (stopped or discarded here or on
    // another device) has nothing left to answer and closes.
    void closePromptOfEndedEntry();

    bool areEventMonitorsInstalled() const { return bool(m_eventMonitor); }
    bool isTimerRunning() const { return m_timer.has_value(); }
    const QDateTime &lastActivity() const { return m_lastActivity; }
    bool shouldShowWindow() const { return m_shouldShowWindow; }

private:
    double threshold() const { return interval() * 60.0; }
    std::optional<TimeEntry> runningEntry() const;
    QCoro::Task<> confirmIdleSpan(QDateTime idleStart, double idleDuration);

    QPointer<DataProvider> m_provider;
    const GlobalSettings::AppType m_appType;
    UserDefaultStorage<bool> m_enabled;
    UserDefaultStorage<double> m_interval;
    // On Linux one monitor of the session's input stands for the monitors of other applications and of this one.
    std::unique_ptr<QObject> m_eventMonitor;
    std::optional<TaskHandle> m_timer;
    QDateTime m_lastActivity;
    bool m_shouldShowWindow = false;
    bool m_unavailableLogged = false;
    QPointer<IdleTimePrompt> m_windowController;
    QString m_promptEntryId;
};

// The provider's idle detection, made on first use; it follows the running-entry manager from then on.
IdleTimeManager &idleTimeManager(DataProvider &provider);

} // namespace hv
