#pragma once

#include "Models/Project.h"
#include "Models/WorkspaceLocalPreferences.h"
#include "Scenes/_Components/GroupBoxSection.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class QButtonGroup;
class QRadioButton;

namespace hv {

class DataProvider;
class GroupBoxRow;
class PopoverInfoButton;
class ProjectDropdownView;

// The Timer tab's section for the project that new time entries of the current workspace receive: none (the
// switch off), the last project used, or one specific project confirmed with the service. The choice lives in
// the local store only; the service is only read.
//
// Work that waits for the service (the last-used project, the check of a stored project, the fetch of a picked
// one) stores its outcome only while it still answers the user's latest choice: a later change of the switch,
// the radio rows or the picker makes it store nothing. A failed check of the stored project at the section's
// first showing locks the option rows for the rest of the section's life; the switch stays usable.
class PreferencesTimerDefaultProjectSection : public GroupBoxSection {
    Q_OBJECT
public:
    enum class Selection { last, specific };

    static constexpr int pickerWidth = 250;

    explicit PreferencesTimerDefaultProjectSection(DataProvider &provider, QWidget *parent = nullptr);
    ~PreferencesTimerDefaultProjectSection() override;

    bool isOn() const { return m_enabled; }
    Selection selection() const { return m_selection; }
    const std::optional<Project> &selected() const { return m_selected; }
    // The option rows are locked after a failed check of the stored project.
    bool isLocked() const { return m_disabled; }
    // Whether work it started still waits for its answer.
    bool isBusy() const { return m_running > 0; }

    GroupBoxRow *switchRow() const { return m_switchRow; }
    QWidget *lastUsedRow() const { return m_lastUsedRow; }
    QWidget *specificRow() const { return m_specificRow; }
    QRadioButton *lastUsedRadio() const { return m_lastUsedRadio; }
    QRadioButton *specificRadio() const { return m_specificRadio; }
    PopoverInfoButton *infoButton() const { return m_infoButton; }
    ProjectDropdownView *picker() const { return m_picker; }

signals:
    // All work it started has ended.
    void settled();

private:
    QWidget *makeLastUsedRow(DataProvider &provider);
    QWidget *makeSpecificRow(DataProvider &provider);

    void enabledChanged(bool on);
    void selectionChanged(Selection selection);
    void refreshLastUsed();
    void apply(const std::optional<Project> &project);
    void projectPicked(const std::optional<Project> &project);
    void restoreState();
    // The stored project was confirmed, or the check found it gone.
    void showConfirmedChoice();

    void store(const WorkspaceLocalPreferences::DefaultProject &choice);
    // Every change of the user's choice makes the work started before it stale.
    void newChoice() { ++m_choice; }
    std::function<bool()> stillChosen() const;
    // Starts the work with the count of running work raised until it ends.
    void run(std::function<QCoro::Task<>()> work);
    void showState();

    QPointer<DataProvider> m_provider;
    bool m_enabled;
    Selection m_selection = Selection::last;
    std::optional<Project> m_selected;
    bool m_disabled = false;
    quint64 m_choice = 0;
    int m_running = 0;
    GroupBoxRow *m_switchRow = nullptr;
    QWidget *m_lastUsedRow = nullptr;
    QWidget *m_specificRow = nullptr;
    QRadioButton *m_lastUsedRadio = nullptr;
    QRadioButton *m_specificRadio = nullptr;
    QButtonGroup *m_radios = nullptr;
    PopoverInfoButton *m_infoButton = nullptr;
    ProjectDropdownView *m_picker = nullptr;
};

} // namespace hv
