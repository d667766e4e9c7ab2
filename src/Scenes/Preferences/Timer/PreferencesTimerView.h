#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace hv {

class DataProvider;
class GroupBoxRow;
class GroupBoxSection;
class PreferencesTimerDefaultProjectSection;
class PreferencesTimerIdleTimeSection;
class PreferencesTimerPomodoroSection;
class PreferencesTimerReminderSection;

// The Timer tab of the preferences window: a scrolling page, 500 points wide and at most 550 high, stacking
// the reminder, Pomodoro and default-project sections, the six switches that stop and start the timer by themselves,
// and the idle-time section outside the application-store edition. Every change is stored at once by the section or
// switch that made it.
//
// While the workspace is locked nothing on the page reacts. The lock is read each time the tab is shown, and
// only then: a lock that ends while the tab is shown frees it when the tab is shown again.
class PreferencesTimerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabWidth = 500;
    static constexpr int maximumTabHeight = 550;

    explicit PreferencesTimerView(DataProvider &provider, GlobalSettings::AppType appType = GlobalSettings::appType,
                                  QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The sections from top to bottom.
    QList<GroupBoxSection *> sections() const;
    PreferencesTimerReminderSection *reminderSection() const { return m_reminders; }
    PreferencesTimerPomodoroSection *pomodoroSection() const { return m_pomodoro; }
    PreferencesTimerDefaultProjectSection *defaultProjectSection() const { return m_defaultProject; }
    GroupBoxSection *automationSection() const { return m_automation; }
    // None in the application-store edition.
    PreferencesTimerIdleTimeSection *idleTimeSection() const { return m_idleTime; }
    // The six switches, in their order.
    const QList<GroupBoxRow *> &automationRows() const { return m_automationRows; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    // Whether the page is locked, as the last showing found the workspace.
    bool isLocked() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    GroupBoxSection *makeAutomationSection();

    QPointer<DataProvider> m_provider;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    PreferencesTimerReminderSection *m_reminders = nullptr;
    PreferencesTimerPomodoroSection *m_pomodoro = nullptr;
    PreferencesTimerDefaultProjectSection *m_defaultProject = nullptr;
    GroupBoxSection *m_automation = nullptr;
    PreferencesTimerIdleTimeSection *m_idleTime = nullptr;
    QList<GroupBoxRow *> m_automationRows;
};

} // namespace hv
