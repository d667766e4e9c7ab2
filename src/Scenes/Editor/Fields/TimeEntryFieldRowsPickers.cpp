// The project and task rows, their pickers and what a choice, a create request or a picked description
// suggestion does to the working copy.
#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/_Components/GroupBoxRow.h"

#include <QVBoxLayout>

namespace hv {

namespace {

const GroupBoxRow::Horizontal pickerRowLayout{16, 64};

// A holder for a picker, which decides when it is made whether it offers its create row: a picker made inside a
// disabled holder offers none.
QWidget *pickerHolder(bool enabled, QVBoxLayout **layout) {
    auto *holder = new QWidget;
    holder->setEnabled(enabled);
    *layout = new QVBoxLayout(holder);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return holder;
}

// Records are compared by id, and no record equals no record. A project that was merely renamed
// therefore counts as the same choice.
template <typename T> std::optional<QString> idOf(const std::optional<T> &record) {
    return record ? std::optional(record->id) : std::nullopt;
}

} // namespace

// The project row is complete after this, but the task row gets just an empty holder: a task
// picker needs a project, so reloadTaskRow() makes it later. This has to run before
// reloadDetailRows(), which uses both rows and the project picker without checking them.
void TimeEntryFieldRows::makeDetailRows() {
    // The titles are worked out by closures that the rows keep, so they hold a guarded pointer and
    // give an empty title once the provider is gone.
    const QPointer<DataProvider> provider = m_provider;
    QVBoxLayout *projectLayout = nullptr;
    QWidget *projectHolder = pickerHolder(!m_editor.isReadOnly(), &projectLayout);
    m_projectPicker = new ProjectDropdownView(
        m_provider, stringWithFormat(localized("No {project}"), {m_provider->projectLabel()}), m_item.project.get(),
        [this](HourvaneComboBox *comboBox) {
            m_references.projectCombobox = comboBox;
            // Focusing and opening the list wait for focusDelay. The combo box may be deleted in
            // the meantime, so the timer's closure holds it through a QPointer and checks it
            // first.
            if (m_editor.focusProjectInitially) {
                timer(
                    focusDelay, false,
                    [comboBox = QPointer(comboBox)] {
                        if (comboBox) {
                            comboBox->focus();
                            comboBox->dropdown()->toggle();
                        }
                    },
                    comboBox);
            }
        },
        [this](HourvaneDropdown::AddProposal proposal) { proposeProject(std::move(proposal)); }, projectHolder);
    projectLayout->addWidget(m_projectPicker);
    connect(m_projectPicker, &ProjectDropdownView::selectedChanged, this,
            [this](const std::optional<Project> &project) { selectProject(project); });
    m_projectRow = new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title{[provider] {
                                       return provider ? capitalizedWords(provider->projectLabel()) : QString();
                                   }},
                                   std::nullopt, m_provider->workspace().settings.forceProjects, projectHolder);

    QVBoxLayout *taskLayout = nullptr;
    QWidget *taskHolder = pickerHolder(!m_editor.isReadOnly(), &taskLayout);
    // Kept so that reloadTaskRow() can put each new task picker into the same holder.
    m_taskSlot = taskLayout;
    m_taskRow = new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title{[provider] {
                                    return provider ? capitalizedWords(provider->taskLabel()) : QString();
                                }},
                                std::nullopt, m_provider->workspace().settings.forceTasks, taskHolder);
}

// Brings the rows in line with the working copy and the workspace settings. Values flow from the
// bindings to the widgets here; the opposite way goes through selectProject() and selectTask().
void TimeEntryFieldRows::reloadDetailRows() {
    const Workspace::Settings &settings = m_provider->workspace().settings;
    const bool enabled = !m_editor.isReadOnly();
    const std::optional<Project> project = m_item.project.get();
    if (idOf(m_projectPicker->selected()) != idOf(project)) {
        m_projectPicker->setSelected(project);
    }
    m_projectPicker->setLabel(stringWithFormat(localized("No {project}"), {m_provider->projectLabel()}));
    m_projectRow->setRequired(settings.forceProjects);
    m_projectRow->setEnabled(enabled);
    // The holder was enabled or disabled by its own setEnabled() call. Qt does not lift such an
    // explicit disable when the parent is enabled, so the content has to be set along with its
    // row.
    m_projectRow->content()->setEnabled(enabled);
    reloadTaskRow();
    m_taskRow->setRequired(settings.forceTasks);
    m_taskRow->setEnabled(enabled);
    m_taskRow->content()->setEnabled(enabled);
}

// There are three cases: without a project the row is hidden and its picker deleted; with a
// project that the picker does not serve a new picker is made; otherwise the present picker gets
// the current task and label.
void TimeEntryFieldRows::reloadTaskRow() {
    const std::optional<Project> project = m_item.project.get();
    m_taskRow->setVisible(project.has_value());
    if (!project) {
        delete m_taskPicker;
        return;
    }
    // A picker serves one project: another project gets a picker of its own, with its own list.
    if (!m_taskPicker || m_taskPicker->project().id != project->id) {
        delete m_taskPicker;
        // This must come before the picker is made, because the picker reads the holder's state at
        // that moment. The caller updates the same state after this method returns, which would be
        // too late for a new picker.
        m_taskRow->content()->setEnabled(!m_editor.isReadOnly());
        // The closure below captures this by value and so keeps its own copy of the project. A
        // create request then names the project the picker was made for, even after the local
        // variable is gone.
        const Project &taskProject = *project;
        m_taskPicker = new TaskDropdownView(
            m_provider, stringWithFormat(localized("No {task}"), {m_provider->taskLabel()}), m_item.task.get(),
            taskProject, [this](HourvaneComboBox *comboBox) { m_references.taskCombobox = comboBox; },
            [this, taskProject](HourvaneDropdown::AddProposal proposal) {
                proposeTask(std::move(proposal), taskProject);
            },
            m_taskRow->content());
        m_taskSlot->addWidget(m_taskPicker);
        connect(m_taskPicker, &TaskDropdownView::selectedChanged, this,
                [this](const std::optional<Project::Task> &task) { selectTask(task); });
        // The new picker was given the current task and label when it was made, so there is
        // nothing left to update.
        return;
    }
    const std::optional<Project::Task> task = m_item.task.get();
    if (idOf(m_taskPicker->selected()) != idOf(task)) {
        m_taskPicker->setSelected(task);
    }
    m_taskPicker->setLabel(stringWithFormat(localized("No {task}"), {m_provider->taskLabel()}));
}

// A project choice resets what depended on the old project, the task and the custom fields, before
// the rows are reloaded, so that the reload reads a consistent working copy.
void TimeEntryFieldRows::selectProject(const std::optional<Project> &project) {
    if (!m_provider) {
        return;
    }
    // Raising the counters makes the tickets of a running suggestion look-up stale. If it holds
    // project ticket 3 and the counter moves to 4, its result no longer counts.
    ++m_projectChoices;
    ++m_taskChoices;
    m_item.project.set(project);
    m_item.task.set(std::nullopt);
    // Every field starts again from the new project's default: values entered for the old one do not carry over.
    QList<CustomFieldPresentation> presentations;
    for (const CustomField &field : m_provider->customFields()) {
        // A field for which no presentation can be made for this project is left out, so the list
        // may be shorter than the provider's.
        if (auto presentation = CustomFieldPresentation::make(field, true, idOf(project))) {
            presentations << *presentation;
        }
    }
    m_item.customFields.set(presentations);
    // Clearing the project leaves the billable flag as it stands, since there is no project to
    // take it from.
    if (project) {
        m_item.billable.set(project->billable);
    }
    reload();
    // The reference is named by its member, not by a combo box, because a new project brings a new
    // task picker with a combo box of its own.
    focusLater(&TimeEntryReferences::taskCombobox);
    m_provider->track(DataAnalyticsEvent::addNewProject());
}

void TimeEntryFieldRows::selectTask(const std::optional<Project::Task> &task) {
    if (!m_provider) {
        return;
    }
    // The task counter alone is enough to stop a running look-up, which needs both of its tickets
    // to match.
    ++m_taskChoices;
    m_item.task.set(task);
    // With task billing enabled the task's flag replaces the one taken from the project. Clearing
    // the task keeps the present flag.
    if (task && m_provider->isTaskBillableEnabled()) {
        m_item.billable.set(task->billable);
    }
    reload();
    focusLater(&TimeEntryReferences::tagCombobox);
}

// Returns true when the request has to stop, after telling the user why, so callers go on only
// when it returns false. Having no provider counts as being offline.
bool TimeEntryFieldRows::offlineRefusal(const QString &message) {
    if (m_provider && m_provider->reachability().isReachable()) {
        return false;
    }
    AlertService::shared().show(localized("No internet connection"), message, AlertService::Action::ok());
    return true;
}

void TimeEntryFieldRows::proposeProject(HourvaneDropdown::AddProposal proposal) {
    if (!offlineRefusal(stringWithFormat(localized("Can't add project while offline"), {m_provider->projectLabel()})) &&
        m_editor.propose) {
        m_editor.propose(ProjectAddProposal{std::move(proposal)});
    }
}

void TimeEntryFieldRows::proposeTask(HourvaneDropdown::AddProposal proposal, const Project &project) {
    if (!offlineRefusal(stringWithFormat(localized("Can't add task while offline"), {m_provider->taskLabel()})) &&
        m_editor.propose) {
        m_editor.propose(TaskAddProposal{std::move(proposal), project});
    }
}

// Description, billable flag and tags are overwritten at once, and a suggestion without a
// description empties the field. Project and task are left to the look-up, which needs the
// project's id.
void TimeEntryFieldRows::applySuggestion(const TimeEntry::Autocomplete &suggestion) {
    m_item.description.set(suggestion.description.value_or(QString()));
    m_item.billable.set(suggestion.billable);
    m_item.tags.set(suggestion.tags);
    focusLater(&TimeEntryReferences::projectCombobox);
    if (suggestion.projectId) {
        // Picking a suggestion is itself a choice: the counters rise first and the new values
        // become the tickets. From counts 2 and 5 the look-up gets 3 and 6, so an earlier look-up
        // is stale, and a task picked later moves 6 to 7 and makes this one stale too.
        resolveSuggestion(suggestion, ++m_projectChoices, ++m_taskChoices);
    }
    reload();
}

// A look-up that ends after the user chose another project or task changes nothing.
void TimeEntryFieldRows::resolveSuggestion(const TimeEntry::Autocomplete &suggestion, int projectTicket,
                                           int taskTicket) {
    // The look-up may end after these rows are deleted, so both callbacks go through a guarded
    // pointer; the first then answers that the result no longer counts.
    const QPointer<TimeEntryFieldRows> self(this);
    m_suggestionLookUp->resolve(
        suggestion,
        [self, projectTicket, taskTicket] {
            return self && self->m_projectChoices == projectTicket && self->m_taskChoices == taskTicket;
        },
        [self] {
            if (self) {
                self->reload();
            }
        });
}

} // namespace hv
