#pragma once

#include "Models/Project.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/Workspace.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;

// The idle prompt's state: the running entry as the prompt found it, the idle span, the user's corrections and
// the four answers that settle the span. An answer that talks to the service runs as a task of its own: the
// prompt may close (and this state go with it) while one still runs, so the task keeps what it needs and writes
// into the state only while it lives. Every change, a workspace's settings included, is announced by changed().
// Main thread only.
class IdleTimeState : public QObject {
    Q_OBJECT
public:
    // What the user may change of the running entry.
    struct Corrections {
        QString description;
        std::optional<Project> project;
        std::optional<Project::Task> task;
        QList<Tag> tags;
    };

    IdleTimeState(DataProvider &provider, TimeEntry timeEntry, QDateTime idleStartDate, double idleDuration,
                  std::function<void()> onDismiss, QObject *parent = nullptr);

    // None once the session has ended.
    DataProvider *provider() const { return m_provider; }
    const TimeEntry &timeEntry() const { return m_timeEntry; }
    const Corrections &corrections() const { return m_corrections; }
    bool isLoading() const { return m_isLoading; }
    // Whole minutes, truncated.
    int idleMinutes() const;
    bool areRequiredFieldsFilled(const std::optional<Workspace::Settings> &settings) const;
    // The discards and the add; "Keep idle time" is held back only while loading.
    bool isActionDisabled() const;

    // The entries the answers send.
    TimeEntry stoppedEntry() const;
    TimeEntry correctedEntry() const;
    static TimeEntry idleEntry(const TimeEntry &stopped);
    // Whether the corrections differ from the entry as the prompt found it.
    bool hasChanges() const;

    // The answers.
    void discardIdleTime(bool shouldStop);
    void keepIdleTime();
    void addIdleTimeAsNewEntry();

    // The user's edits, as the controls make them.
    void setDescription(const QString &description);
    // Any choice of a project, the same one too, clears the task.
    void setProject(const std::optional<Project> &project);
    void setTask(const std::optional<Project::Task> &task);
    void setTags(const QList<Tag> &tags);
    // Takes out every chosen tag of that id.
    void removeTag(const Tag &tag);

    // Set by the answers' tasks, on every path of their work.
    void setLoading(bool isLoading);

signals:
    void changed();

private:
    TimeEntry applyingCorrections(const TimeEntry &entry) const;

    QPointer<DataProvider> m_provider;
    const TimeEntry m_timeEntry;
    const QDateTime m_idleStartDate;
    const double m_idleDuration;
    std::function<void()> m_onDismiss;
    Corrections m_corrections;
    bool m_isLoading = false;
};

} // namespace hv
