#pragma once

#include "Scenes/TimerBar/TimeTrackerRunningState.h"

#include <QObject>

#include <memory>

namespace hv {

class DataProvider;

// The timer bar's model: what it shows and whether an operation on the running entry is under way. It does no
// work of its own (no timer, no subscription): the bar and the main screen tell it when to refresh. Every
// assignment is announced, also one that changes nothing. Main thread only.
class TimeTrackerRunningViewStore : public QObject {
    Q_OBJECT

public:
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

    // The elapsed time as the bar shows it: hours, minutes and seconds, whatever duration format the workspace
    // has chosen.
    static QString elapsedTime(double seconds, const DataProvider &provider);

signals:
    void isDisabledChanged(bool disabled);
    void stateChanged();

private:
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
