#pragma once

#include "Models/Project.h"
#include "Models/WorkspaceLocalPreferences.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;

// The default project of new time entries in the current workspace: none (the switch off), the last project used,
// or one specific project confirmed with the service. The choice lives in the local store only; the service is
// only read.
//
// Work that waits for the service (the last-used project, the check of a stored project, the fetch of a picked
// one) stores its outcome only while it still answers the user's latest choice: a later change of the switch,
// the selection or the pick makes it store nothing; a store that has gone leaves the user's last choice as it was
// made. A failed check of the stored project at the first showing locks the options for the rest of the store's
// life; the switch stays usable. Main thread only.
class PreferencesTimerDefaultProjectStore : public QObject {
    Q_OBJECT
public:
    enum class Selection { last, specific };

    explicit PreferencesTimerDefaultProjectStore(DataProvider &provider, QObject *parent = nullptr);

    // None once the session has ended.
    DataProvider *provider() const { return m_provider; }
    bool isOn() const { return m_enabled; }
    Selection selection() const { return m_selection; }
    const std::optional<Project> &selected() const { return m_selected; }
    // The options are locked after a failed check of the stored project.
    bool isLocked() const { return m_locked; }
    // Whether work it started still waits for its answer.
    bool isBusy() const { return m_running > 0; }

    // The user's changes.
    void setOn(bool on);
    void select(Selection selection);
    void pick(const std::optional<Project> &project);
    // Brings the stored choice up to date with the service, as the section first shows.
    void restore();

signals:
    void changed();
    // The project the picker is to show, set by the store rather than picked by the user.
    void selectedRestored(const std::optional<Project> &project);
    // All work it started has ended.
    void settled();

private:
    void refreshLastUsed();
    void apply(const std::optional<Project> &project);
    void showSelected(const std::optional<Project> &project);
    // The stored project was confirmed, or the check found it gone.
    void confirmChoice();
    void lock();

    void store(const WorkspaceLocalPreferences::DefaultProject &choice);
    // Every change of the user's choice makes the work started before it stale.
    void newChoice() { ++m_choice; }
    std::function<bool()> stillChosen() const;
    // Starts the work with the count of running work raised until it ends.
    void run(std::function<QCoro::Task<>()> work);

    QPointer<DataProvider> m_provider;
    bool m_enabled;
    Selection m_selection = Selection::last;
    std::optional<Project> m_selected;
    bool m_locked = false;
    quint64 m_choice = 0;
    int m_running = 0;
};

} // namespace hv
