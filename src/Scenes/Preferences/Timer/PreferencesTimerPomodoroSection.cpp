/*
 * Reads the four Pomodoro values once to build the rows, then lets two independent reactions
 * follow each flip of a switch. One, given to the row as its handler, writes the value to the
 * running-entry manager; the other, connected to the toggle, recomputes which rows are visible.
 * The minutes fields have only the writing half.
 */
#include "Scenes/Preferences/Timer/PreferencesTimerPomodoroSection.h"

#include "Data/DataProvider.h"
#include "Scenes/Preferences/Timer/PreferencesMinutesField.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Services/RunningTimeEntryManager.h"

#include <QAbstractButton>
#include <QPointer>

namespace hv {

PreferencesTimerPomodoroSection::PreferencesTimerPomodoroSection(DataProvider &provider, QWidget *parent)
    : GroupBoxSection(Qt::AlignHCenter, parent) {
    const RunningTimeEntryManager &manager = runningTimeEntryManager(provider);
    const bool timerEnabled = manager.pomodoroTimerEnabled();
    const double timerTime = manager.pomodoroTimerTime();
    const bool breakEnabled = manager.pomodoroBreakEnabled();
    const double breakTime = manager.pomodoroBreakTime();
    const NumberFormat numberFormat = provider.numberFormat();
    // Each handler reaches the manager anew: it lives as long as the session, which may end first.
    const QPointer<DataProvider> session(&provider);
    // Wraps a setter call into a handler of one value. Both lambdas are generic, so the same
    // wrapper serves the switches' bool and the fields' double. Once the session has gone, the
    // value is dropped.
    const auto toManager = [session](auto apply) {
        return [session, apply](auto value) {
            if (session) {
                apply(runningTimeEntryManager(*session), value);
            }
        };
    };

    m_timerRow = GroupBoxRow::toggleRow(
        GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Pomodoro timer"), std::nullopt, false, timerEnabled,
        toManager([](RunningTimeEntryManager &running, bool on) { running.setPomodoroTimerEnabled(on); }));
    m_sessionField = new PreferencesMinutesField(timerTime, numberFormat);
    connect(m_sessionField, &PreferencesMinutesField::minutesChanged, this,
            toManager([](RunningTimeEntryManager &running, double minutes) { running.setPomodoroTimerTime(minutes); }));
    m_sessionRow = minutesRow("Pomodoro session", m_sessionField);
    m_breakRow = GroupBoxRow::toggleRow(
        GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Pomodoro break"), std::nullopt, false, breakEnabled,
        toManager([](RunningTimeEntryManager &running, bool on) { running.setPomodoroBreakEnabled(on); }));
    m_breakField = new PreferencesMinutesField(breakTime, numberFormat);
    connect(m_breakField, &PreferencesMinutesField::minutesChanged, this,
            toManager([](RunningTimeEntryManager &running, double minutes) { running.setPomodoroBreakTime(minutes); }));
    m_breakSessionRow = minutesRow("Pomodoro break session", m_breakField);

    for (GroupBoxRow *row : {m_timerRow, m_sessionRow, m_breakRow, m_breakSessionRow}) {
        addChild(row);
    }
    for (GroupBoxRow *row : {m_timerRow, m_breakRow}) {
        connect(row->toggle(), &QAbstractButton::toggled, this, &PreferencesTimerPomodoroSection::showRows);
    }
    // The switches got their first state before the connections above were made, so the first
    // visibility has to be set by hand, after all four rows exist.
    showRows();
}

GroupBoxRow *PreferencesTimerPomodoroSection::minutesRow(const char *titleKey, PreferencesMinutesField *field) {
    return new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QString::fromLatin1(titleKey)),
                           std::nullopt, false, field);
}

// Goes by the switches on screen, not by the manager, so it still works after the session has
// ended. With the timer off and the break on, the three lower rows are hidden; turning the timer
// on brings back all three, as the break switch has stayed checked.
void PreferencesTimerPomodoroSection::showRows() {
    const bool timer = m_timerRow->toggle()->isChecked();
    m_sessionRow->setVisible(timer);
    m_breakRow->setVisible(timer);
    m_breakSessionRow->setVisible(timer && m_breakRow->toggle()->isChecked());
}

} // namespace hv
