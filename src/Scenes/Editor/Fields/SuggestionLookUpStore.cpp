/*
 * Resolves a picked suggestion's project and then its task in one coroutine, trying the provider's
 * stored record before a fetch, and writes the results through two bindings shared with the form.
 * The project goes first because the task is kept only when its projectId matches the project
 * found. After each await the coroutine checks again that it is still wanted before it touches a
 * member or a binding.
 */
#include "Scenes/Editor/Fields/SuggestionLookUpStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Launch.h"

namespace hv {

namespace {

// The record the store holds, or else the one the service gives; none when neither has it (offline and not
// stored, unknown, not to be used). The fetch starts only when the store has no record, and its error goes no
// further.
template <typename Record, typename Fetch>
QCoro::Task<std::optional<Record>> storedOrFetched(std::optional<Record> stored, Fetch fetch) {
    if (stored) {
        co_return stored;
    }
    std::optional<Record> fetched;
    try {
        auto request = fetch();
        fetched = co_await std::move(request);
    } catch (...) {
        // A failed fetch ends as an empty optional, so callers handle an error and an unknown id
        // in the same way.
        fetched.reset();
    }
    co_return fetched;
}

} // namespace

SuggestionLookUpStore::SuggestionLookUpStore(DataProvider *provider, Binding<std::optional<Project>> project,
                                             Binding<std::optional<Project::Task>> task, QObject *parent)
    : QObject(parent), m_provider(provider), m_project(std::move(project)), m_task(std::move(task)) {}

void SuggestionLookUpStore::resolve(const TimeEntry::Autocomplete &suggestion, std::function<bool()> isCurrent,
                                    std::function<void()> onChange) {
    if (!suggestion.projectId) {
        return;
    }
    launch(
        [self = QPointer(this), suggestion, isCurrent = std::move(isCurrent),
         onChange = std::move(onChange)]() -> QCoro::Task<> {
            // The order matters: isCurrent is called only while this object and the provider both
            // still exist, since either can go away during an await.
            const auto current = [&self, &isCurrent] { return self && self->m_provider && isCurrent(); };
            if (!current()) {
                co_return;
            }
            DataProvider *provider = self->m_provider;
            const QString projectId = *suggestion.projectId;
            auto projectLookUp = storedOrFetched(provider->project(projectId),
                                                 [provider, projectId] { return provider->fetchProject(projectId); });
            const std::optional<Project> project = co_await std::move(projectLookUp);
            if (!current()) {
                co_return;
            }
            // Read before the project is written, so the comparison below uses the task chosen
            // until now.
            const std::optional<Project::Task> previousTask = self->m_task.get();
            self->m_project.set(project);
            if (!project) {
                self->m_task.set(std::nullopt);
                onChange();
                co_return;
            }
            if (!suggestion.taskId) {
                // Without a task in the suggestion, the chosen task stays if it fits: a task of
                // project A is cleared when the suggestion brings B, but kept when it brings A
                // again.
                if (previousTask && previousTask->projectId != project->id) {
                    self->m_task.set(std::nullopt);
                }
                onChange();
                co_return;
            }
            onChange();
            const QString taskId = *suggestion.taskId;
            auto taskLookUp =
                storedOrFetched(provider->task(taskId), [provider, taskId] { return provider->fetchTask(taskId); });
            const std::optional<Project::Task> task = co_await std::move(taskLookUp);
            if (!current()) {
                co_return;
            }
            // A task that was not found, or that belongs to another project, clears the field.
            self->m_task.set(task && task->projectId == project->id ? task : std::nullopt);
            onChange();
        },
        this);
}

} // namespace hv
