#pragma once

#include "Models/Project.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/Workspace.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <source_location>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace hv {

class DataProvider;
class GroupBoxRow;
class HourvaneBaseTextField;
class LoaderModifier;
class PillScrollView;
class ProjectDropdownView;
class TagDropdownView;
class TaskDropdownView;

// The content of the idle prompt: how long the user was idle, the running entry's description, project, task and
// tags to correct, and the four answers that settle the idle span. The answers that talk to the service run as
// tasks of their own: the prompt may close (and this view go) while one still runs, so a task keeps what it needs
// and touches the view only while it lives. Main thread only.
class IdleTimeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 382;

    // What the user may change of the running entry.
    struct Corrections {
        QString description;
        std::optional<Project> project;
        std::optional<Project::Task> task;
        QList<Tag> tags;
    };

    IdleTimeView(DataProvider &provider, TimeEntry timeEntry, QDateTime idleStartDate, double idleDuration,
                 std::function<void()> onDismiss, QWidget *parent = nullptr);
    ~IdleTimeView() override;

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

    QLabel *titleLabel() const { return m_title; }
    QLabel *questionLabel() const { return m_question; }
    HourvaneBaseTextField *descriptionField() const { return m_descriptionField; }
    GroupBoxRow *projectRow() const { return m_projectRow; }
    GroupBoxRow *taskRow() const { return m_taskRow; }
    GroupBoxRow *tagRow() const { return m_tagRow; }
    ProjectDropdownView *projectPicker() const { return m_projectPicker; }
    // None while no project is chosen.
    TaskDropdownView *taskPicker() const;
    TagDropdownView *tagPicker() const { return m_tagPicker; }
    PillScrollView *pills() const { return m_pills; }
    QPushButton *discardButton() const { return m_discard; }
    QPushButton *discardAndContinueButton() const { return m_discardAndContinue; }
    QPushButton *keepButton() const { return m_keep; }
    QPushButton *addButton() const { return m_add; }
    LoaderModifier *loader() const { return m_loader; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Any state of the view changed: a correction or the loading flag.
    void changed();

private:
    // What a task needs after the view may have gone.
    struct Context {
        QPointer<IdleTimeView> view;
        QPointer<DataProvider> provider;
        std::function<void()> onDismiss;
    };
    Context context();
    static void setLoading(const Context &context, bool isLoading);
    static void report(const std::exception_ptr &failure);
    static bool isGone(const std::exception_ptr &failure);
    static QCoro::Task<bool> synchronizeQuietly(Context context);
    static QCoro::Task<> forgetGoneEntry(Context context, QString entryId);
    static QCoro::Task<> answerFailed(Context context, std::exception_ptr failure, QString entryId);

    static QCoro::Task<bool> endStopped(Context context, TimeEntry stopped);
    static QCoro::Task<> discard(Context context, TimeEntry stopped, bool shouldStop);
    static QCoro::Task<> keep(Context context, TimeEntry corrected, std::source_location location);
    static QCoro::Task<> add(Context context, TimeEntry stopped);

    TimeEntry applyingCorrections(const TimeEntry &entry) const;
    QWidget *makeSection();
    QWidget *makeActions();
    void makeTaskPicker();
    void reload();

    QPointer<DataProvider> m_provider;
    const TimeEntry m_timeEntry;
    const QDateTime m_idleStartDate;
    const double m_idleDuration;
    std::function<void()> m_onDismiss;
    Corrections m_corrections;
    bool m_isLoading = false;

    QWidget *m_stack = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_question = nullptr;
    HourvaneBaseTextField *m_descriptionField = nullptr;
    GroupBoxRow *m_projectRow = nullptr;
    GroupBoxRow *m_taskRow = nullptr;
    QVBoxLayout *m_taskSlot = nullptr;
    GroupBoxRow *m_tagRow = nullptr;
    ProjectDropdownView *m_projectPicker = nullptr;
    QPointer<TaskDropdownView> m_taskPicker;
    TagDropdownView *m_tagPicker = nullptr;
    PillScrollView *m_pills = nullptr;
    QPushButton *m_discard = nullptr;
    QPushButton *m_discardAndContinue = nullptr;
    QPushButton *m_keep = nullptr;
    QPushButton *m_add = nullptr;
    LoaderModifier *m_loader = nullptr;
};

} // namespace hv
