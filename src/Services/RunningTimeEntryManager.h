#pragma once

#include "ExtensionsAndHelpers/TaskHandle.h"
#include "ExtensionsAndHelpers/UserDefaultStorage.h"
#include "Models/TimeEntry.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;

// The one time entry that runs for the signed-in user, and the only road by which it is started, stopped,
// continued and discarded. Holding an entry drives a tick once a second (EntryCounterFiredNotification, the
// application icon, the status item), screenshots and idle detection; the Pomodoro phases are measured on the held
// entry at each tick. Main thread only.
//
// Start, stop, continue and discard never overlap: one asked for while another is under way is refused with the
// cancelled error, which shows nothing, so a hot key, the menu and a notification action that all ask at once make
// one running entry, never two. setRunning() and clearRunning() (the provider's reloads, the idle prompt) are
// never refused.
//
// The managers that come later (screenshots, idle detection) and the shell's status item connect to the signals
// below; the application icon goes through MainWindowControllerHooks.
class RunningTimeEntryManager : public QObject {
    Q_OBJECT

public:
    // The phase of the Pomodoro timer; none while the focus phase of the held entry is measured, or nothing runs.
    enum class PomodoroState {
        focusFinished, // the held entry passed the focus time; the focus notice was shown (not for a break entry)
        break_,        // a break entry started by a stop at the end of the focus phase runs
        breakFinished  // the break entry passed the break time; its stop is under way
    };

    static constexpr const char *pomodoroTimerEnabledKey = "pomodoroTimerEnabled";
    static constexpr const char *pomodoroTimerTimeKey = "pomodoroTimerTime";
    static constexpr const char *pomodoroBreakEnabledKey = "pomodoroBreakEnabled";
    static constexpr const char *pomodoroBreakTimeKey = "pomodoroBreakTime";
    // Both Pomodoro notices share it, so a later one replaces an earlier one.
    static constexpr const char *pomodoroRequestIdentifier = "PomodoroTimerFinished";
    static constexpr const char *focusFinishedCategory = "POMODORO_EXPIRED";
    static constexpr const char *breakFinishedCategory = "POMODORO_BREAK_EXPIRED";

    // A child of the provider, holding it weakly; use runningTimeEntryManager(provider), which also installs it
    // in the provider. The Pomodoro settings are read from the provider's defaults once, here.
    explicit RunningTimeEntryManager(DataProvider &provider);
    ~RunningTimeEntryManager() override;

    // True while an entry is held, ticking or frozen by stopTimer().
    bool isRunning() const { return m_entry.has_value(); }
    const std::optional<TimeEntry> &entry() const { return m_entry; }
    bool isTicking() const { return m_timer.has_value(); }
    std::optional<PomodoroState> pomodoro() const { return m_pomodoro; }

    // Holds a running entry and (re)starts the tick; the same entry again only replaces the held data.
    void setRunning(const TimeEntry &entry);
    // Drops the entry, the tick and the phase; stops screenshots and idle detection.
    void clearRunning();
    // Freezes the tick; the entry stays held.
    void stopTimer();
    void resetPomodoro() { m_pomodoro.reset(); }

    // Creates the entry and makes the created one running; a failed create adopts the service's running entry.
    QCoro::Task<TimeEntry> start(TimeEntry entry);
    // Ends the held entry: the stopped entry, or the break entry that the end of a Pomodoro focus phase starts.
    // An entry that cannot be ended on the service is ended in the store for the next synchronisation.
    QCoro::Task<TimeEntry> stop();
    // A new running entry like the given one; the held one ends.
    QCoro::Task<TimeEntry> continue_(TimeEntry entry);
    // Deletes the held entry, offering its undo with onRestore; the running state is cleared in every case.
    QCoro::Task<TimeEntry> discard(std::function<void()> onRestore = {});

    // The Pomodoro settings; every assignment is stored at once.
    bool pomodoroTimerEnabled() const { return m_pomodoroTimerEnabled.wrappedValue(); }
    void setPomodoroTimerEnabled(bool enabled) { m_pomodoroTimerEnabled.setWrappedValue(enabled); }
    // Minutes of the focus phase.
    double pomodoroTimerTime() const { return m_pomodoroTimerTime.wrappedValue(); }
    void setPomodoroTimerTime(double minutes) { m_pomodoroTimerTime.setWrappedValue(minutes); }
    bool pomodoroBreakEnabled() const { return m_pomodoroBreakEnabled.wrappedValue(); }
    void setPomodoroBreakEnabled(bool enabled) { m_pomodoroBreakEnabled.setWrappedValue(enabled); }
    // Minutes of the break phase.
    double pomodoroBreakTime() const { return m_pomodoroBreakTime.wrappedValue(); }
    void setPomodoroBreakTime(double minutes) { m_pomodoroBreakTime.setWrappedValue(minutes); }

signals:
    // An entry became the running one, or none runs any more: the screenshot manager starts or stops capturing.
    void startTakingScreenshots();
    void stopTakingScreenshots();
    // A start or continue went through: the screenshot manager warns when capture is not permitted.
    void checkScreenRecordingPermission();
    // Idle detection follows the running state.
    void updateIdleMonitoring();
    void stopIdleMonitoring();
    // The status item redraws its title and menu from the running state.
    void updateStatusItem();

private:
    class Exclusive;
    struct Started {
        TimeEntry entry;
        bool created; // false when the service's running entry was adopted instead
    };

    DataProvider &requireProvider(const char *operation) const;
    QCoro::Task<Started> create(TimeEntry entry);
    QCoro::Task<TimeEntry> startBreak(TimeEntry stopped);
    // Keeps an entry that the service did not take in the store, for the next synchronisation.
    void keepForSynchronization(const TimeEntry &entry);
    void startTicking();
    void onTimer();
    void redrawIndicators();

    // The Pomodoro's share of the tick, and what it starts.
    void stepPomodoro(double elapsed, const TimeEntry &held);
    void launchEndOfBreak();
    QCoro::Task<> endBreak();
    void notifyFocusFinished(int minutes);
    void notifyBreakFinished(int minutes);
    void notifyPomodoro(const char *bodyFormatKey, const char *category, int minutes);

    QPointer<DataProvider> m_provider;
    std::optional<TimeEntry> m_entry;
    std::optional<TaskHandle> m_timer;
    std::optional<PomodoroState> m_pomodoro;
    UserDefaultStorage<bool> m_pomodoroTimerEnabled;
    UserDefaultStorage<double> m_pomodoroTimerTime;
    UserDefaultStorage<bool> m_pomodoroBreakEnabled;
    UserDefaultStorage<double> m_pomodoroBreakTime;
    bool m_operationUnderWay = false;
};

// The provider's running-entry manager, made on first use and installed in the provider, which then hands it
// the running entries it loads. The shell calls it when it creates the provider.
RunningTimeEntryManager &runningTimeEntryManager(DataProvider &provider);

} // namespace hv
