#pragma once

#include "Models/TimeEntryAutocomplete.h"
#include "Scenes/TimerBar/TimeTrackerRunningState.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace hv {

class DataProvider;

// The timer bar's model: what it shows, and the start, stop and discard of the running entry, whose outcomes it
// announces for the bar to react to. It keeps no timer and no subscription: the bar and the main screen tell it
// when to refresh. Every assignment is announced, also one that changes nothing. The main screen owns it, so it
// outlives the bar: an operation runs to its end without one. Main thread only.
class TimeTrackerRunningViewStore : public QObject {
    Q_OBJECT

public:
    // Between the two reloads of a stop.
    static constexpr double stopPause = 0.3;

    // Idle in timer mode, not disabled.
    explicit TimeTrackerRunningViewStore(DataProvider &provider, QObject *parent = nullptr);

    // A start, stop, discard or continue is under way; the bar's controls are disabled meanwhile. The one who
    // sets it clears it on every path of its operation.
    bool isDisabled() const { return m_isDisabled; }
    void setDisabled(bool disabled);

    const TimeTrackerRunningState &state() const { return m_state; }
    void setState(TimeTrackerRunningState state);
    // The mode the current state carries, running or not.
    TimeTrackerRunningMode mode() const { return m_state.mode(); }

    DataProvider &provider() const { return m_provider; }

    // Rebuilds the state from the running-entry manager's entry, keeping the mode, and has the menus refresh
    // their timer items; one assignment per call.
    void refreshState();

    // The operations on the running entry; each is ignored while one is under way. Each marks the store disabled
    // before it awaits anything and clears the mark on every path of its task. A failure the service explains is
    // shown as an alert.
    void start(TimeTrackerRunningMode mode, const QString &description,
               const std::optional<TimeEntry::Autocomplete> &autocomplete);
    // An entry that has not begun yet is not stopped: says why and answers true, leaving everything as it is.
    bool refusesStopBeforeTheStart() const;
    void stop();
    void discard();

    // The elapsed time as the bar shows it: hours, minutes and seconds, whatever duration format the workspace
    // has chosen.
    static QString elapsedTime(double seconds, const DataProvider &provider);

signals:
    void isDisabledChanged(bool disabled);
    void stateChanged();
    // A stop that a missing required field refused: the entry runs on, to be completed in the editor.
    void stopNeedsRequiredFields(const TimeEntry &running);
    // The list should show what a stop changed; a stop asks twice, the second time after its pause.
    void reloadRequested();
    // The running entry was discarded.
    void discarded();

private:
    // What an operation's task holds, weakly: the task may outlive the store, and the provider with the session.
    struct Operation {
        QPointer<TimeTrackerRunningViewStore> store;
        QPointer<DataProvider> provider;
    };
    // Marks the store disabled, before anything is awaited.
    Operation beginOperation();
    static QCoro::Task<> runStart(Operation operation, TimeEntry entry);
    static QCoro::Task<> runStop(Operation operation);
    static QCoro::Task<> runDiscard(Operation operation);

    DataProvider &m_provider;
    bool m_isDisabled = false;
    TimeTrackerRunningState m_state = TimeTrackerRunningState::default_(TimeTrackerRunningMode::timer);
};

// The holder through which the main screen owns the bar's store for its whole life, so the bar's state outlives
// the bar itself.
class TimeTrackerRunningViewStoreContainer {
public:
    explicit TimeTrackerRunningViewStoreContainer(DataProvider &provider)
        : m_store(std::make_unique<TimeTrackerRunningViewStore>(provider)) {}

    TimeTrackerRunningViewStore &store() const { return *m_store; }

private:
    std::unique_ptr<TimeTrackerRunningViewStore> m_store;
};

} // namespace hv
