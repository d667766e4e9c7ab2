#pragma once

#include "Scenes/_Components/GroupBoxSection.h"

namespace hv {

class DataProvider;
class GroupBoxRow;
class PreferencesMinutesField;
class StyledTextLabel;

// The Timer tab's idle-time section: the switch of idle detection and, while it is on, the threshold in
// minutes. Both are read from the session's idle manager once, and every change goes to the manager at once,
// which stores it and starts or restarts detection as its rules say. Where the session tells no idle time, a
// line under the switch says so.
class PreferencesTimerIdleTimeSection : public GroupBoxSection {
    Q_OBJECT
public:
    explicit PreferencesTimerIdleTimeSection(DataProvider &provider, QWidget *parent = nullptr);

    GroupBoxRow *switchRow() const { return m_switchRow; }
    // The description and the minutes field, shown while detection is on.
    QWidget *thresholdRow() const { return m_thresholdRow; }
    PreferencesMinutesField *minutesField() const { return m_minutes; }
    // Shown only where idle time cannot be detected.
    StyledTextLabel *unavailableNote() const { return m_unavailableNote; }

private:
    QWidget *makeThresholdRow(DataProvider &provider, double interval);
    void showAvailability();

    GroupBoxRow *m_switchRow = nullptr;
    QWidget *m_thresholdRow = nullptr;
    PreferencesMinutesField *m_minutes = nullptr;
    StyledTextLabel *m_unavailableNote = nullptr;
};

} // namespace hv
