#pragma once

#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectStore.h"
#include "Scenes/_Components/GroupBoxSection.h"

#include <optional>

class QButtonGroup;
class QRadioButton;

namespace hv {

class DataProvider;
class GroupBoxRow;
class PopoverInfoButton;
class ProjectDropdownView;

// The Timer tab's section for the project that new time entries of the current workspace receive: the switch,
// the two option rows and the picker of its store (which says what each choice does). The store checks the stored
// choice when the section first shows; its lock disables the option rows, never the switch.
class PreferencesTimerDefaultProjectSection : public GroupBoxSection {
    Q_OBJECT
public:
    using Selection = PreferencesTimerDefaultProjectStore::Selection;

    static constexpr int pickerWidth = 250;

    explicit PreferencesTimerDefaultProjectSection(DataProvider &provider, QWidget *parent = nullptr);
    ~PreferencesTimerDefaultProjectSection() override;

    PreferencesTimerDefaultProjectStore &store() const { return *m_store; }
    bool isOn() const { return m_store->isOn(); }
    Selection selection() const { return m_store->selection(); }
    const std::optional<Project> &selected() const { return m_store->selected(); }
    // The option rows are locked after a failed check of the stored project.
    bool isLocked() const { return m_store->isLocked(); }
    // Whether work it started still waits for its answer.
    bool isBusy() const { return m_store->isBusy(); }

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

    void showState();

    PreferencesTimerDefaultProjectStore *m_store;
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
