#pragma once

#include "Scenes/_Components/GroupBoxSection.h"

namespace hv {

class DataProvider;
class GroupBoxRow;
class PreferencesMinutesField;

// The Timer tab's Pomodoro section: the Pomodoro switch, and while it is on the session length and the break
// switch, and while both are on the break length. The four values are read from the running-entry manager once;
// each change goes to the manager at once, and its ticker follows from its next tick. Hidden rows keep their
// values.
class PreferencesTimerPomodoroSection : public GroupBoxSection {
    Q_OBJECT
public:
    explicit PreferencesTimerPomodoroSection(DataProvider &provider, QWidget *parent = nullptr);

    GroupBoxRow *timerRow() const { return m_timerRow; }
    GroupBoxRow *sessionRow() const { return m_sessionRow; }
    GroupBoxRow *breakRow() const { return m_breakRow; }
    GroupBoxRow *breakSessionRow() const { return m_breakSessionRow; }
    PreferencesMinutesField *sessionField() const { return m_sessionField; }
    PreferencesMinutesField *breakField() const { return m_breakField; }

private:
    GroupBoxRow *minutesRow(const char *titleKey, PreferencesMinutesField *field);
    void showRows();

    GroupBoxRow *m_timerRow = nullptr;
    GroupBoxRow *m_sessionRow = nullptr;
    GroupBoxRow *m_breakRow = nullptr;
    GroupBoxRow *m_breakSessionRow = nullptr;
    PreferencesMinutesField *m_sessionField = nullptr;
    PreferencesMinutesField *m_breakField = nullptr;
};

} // namespace hv
