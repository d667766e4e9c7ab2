#include "Data/DataProvider.h"

#include "Data/OfflineReplay.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

namespace {

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;

bool isLocalId(const QString &id) {
    return id.contains(u':');
}

// A record that still carries a temporary id did not reach the service: the creation stored it again because
// the network went away during the run.
template <typename Record> bool reachedService(const std::optional<Record> &record) {
    return record && !isLocalId(record->id);
}

// The service's record of that exact name, when a search found one. An earlier run may have created it and
// lost the answer: creating it again would make a second one, or be refused for the name.
template <typename Record, typename Matches = bool (*)(const Record &)>
std::optional<Record> sameNamed(
    const QList<Record> &found, const QString &name, Matches matches = [](const Record &) { return true; }) {
    const auto same = std::find_if(found.cbegin(), found.cend(),
                                   [&](const Record &record) { return record.name == name && matches(record); });
    return same == found.cend() ? std::nullopt : std::optional(*same);
}

// The service's record of that exact name, else the one the creation makes; none when either call fails or the
// session ended while the search waited.
template <typename Record, typename Matches, typename Create>
QCoro::Task<std::optional<Record>> foundOrCreated(QCoro::Task<QList<Record>> search, QString name, Matches matches,
                                                  Create create, const SessionGuard &guard) {
    std::optional<Record> record;
    try {
        const QList<Record> found = co_await std::move(search);
        record = sameNamed(found, name, matches);
        if (guard && !record) {
            QCoro::Task<Record> creation = create();
            record = co_await std::move(creation);
        }
    } catch (const std::exception &) {
        record.reset();
    }
    co_return record;
}

template <typename Record> bool anyRecord(const Record &) {
    return true;
}

// The records of a pass that the service has never seen, each pushed by its own child, all under way at once.
template <typename Record, typename Child> QCoro::Task<> replayEach(QList<Record> records, Child child) {
    std::vector<QCoro::Task<bool>> children;
    for (Record &record : records) {
        if (isLocalId(record.id)) {
            children.push_back(child(std::move(record)));
        }
    }
    QCoro::Task<bool> all = allSucceeded(std::move(children));
    const bool succeeded = co_await std::move(all);
    if (!succeeded) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
}

} // namespace

QCoro::Task<bool> allSucceeded(std::vector<QCoro::Task<bool>> children) {
    bool all = true;
    for (QCoro::Task<bool> &child : children) {
        const bool succeeded = co_await std::move(child);
        all = all && succeeded;
    }
    co_return all;
}

// Only the pass and the id: a record's name is the user's content and stays out of the log.
bool reportFailedPush(const char *pass, const QString &id) {
    Logger::log(QStringLiteral("Synchronization: the %1 pass could not push %2").arg(QLatin1String(pass), id),
                Logger::Level::warning);
    return false;
}

QCoro::Task<> DataProvider::syncClients(QList<Client> clients) {
    return replayEach(std::move(clients), [this](Client client) { return syncClient(std::move(client)); });
}

QCoro::Task<> DataProvider::syncProjects(QList<Project> projects) {
    return replayEach(std::move(projects), [this](Project project) { return syncProject(std::move(project)); });
}

QCoro::Task<> DataProvider::syncTasks(QList<Project::Task> tasks) {
    return replayEach(std::move(tasks), [this](Project::Task task) { return syncTask(std::move(task)); });
}

QCoro::Task<> DataProvider::syncTags(QList<Tag> tags) {
    return replayEach(std::move(tags), [this](Tag tag) { return syncTag(std::move(tag)); });
}

QCoro::Task<bool> DataProvider::syncClient(Client client) {
    const SessionGuard guard(this);
    QCoro::Task<std::optional<Client>> pushing = foundOrCreated(
        clients(1, client.name), client.name, anyRecord<Client>, [&] { return create(client); }, guard);
    const std::optional<Client> created = co_await std::move(pushing);
    if (!guard) {
        co_return false;
    }
    if (!reachedService(created)) {
        co_return reportFailedPush("clients", client.id);
    }
    // Stored again with the service's client, each keeping its own offline mark: a project names its client
    // through the client's row, which the local client's deletion would otherwise take away.
    QList<Project> projects = m_dbAdapter->getProjectsByClientIds(QStringList{client.id});
    for (Project &project : projects) {
        project.client = *created;
    }
    m_dbAdapter->add(projects);
    m_dbAdapter->deleteClient(client);
    co_return true;
}

QCoro::Task<bool> DataProvider::syncProject(Project project) {
    const SessionGuard guard(this);
    std::optional<Project> created;
    const std::optional<QString> clientId = project.client ? std::optional(project.client->id) : std::nullopt;
    try {
        QCoro::Task<QList<Project>> search = projects(1, project.name.value_or(QString()));
        const QList<Project> found = co_await std::move(search);
        created = sameNamed(found, project.name.value_or(QString()), [&](const Project &candidate) {
            return (candidate.client ? std::optional(candidate.client->id) : std::nullopt) == clientId;
        });
        if (guard && created) {
            created = storeServerProject(*created);
        } else if (guard) {
            QCoro::Task<Project> creation = create(project);
            created = co_await std::move(creation);
        }
    } catch (const std::exception &) {
        created.reset();
    }
    if (!guard) {
        co_return false;
    }
    if (!reachedService(created)) {
        co_return reportFailedPush("projects", project.id);
    }
    // Linked to the service's project, not only naming it: the reload's cleaning keeps a project while an entry
    // is booked on it, and a run broken off before the entries went must still find it.
    QList<TimeEntry> entries = m_dbAdapter->getTimeEntriesByProjectIds(QStringList{project.id});
    for (TimeEntry &entry : entries) {
        entry.projectId = created->id;
        entry.project = *created;
    }
    m_dbAdapter->add(entries);
    // A task made offline under this project looks its project up by id when its own pass comes.
    for (Project::Task task : m_dbAdapter->getTasks(OfflineStatus::create)) {
        if (task.projectId == project.id) {
            task.projectId = created->id;
            m_dbAdapter->add(task, OfflineStatus::create);
        }
    }
    m_dbAdapter->deleteProject(project);
    const DefaultProject preference = defaultProjectPreference();
    if (preference.projectId() == project.id) {
        setDefaultProjectPreference(preference.isLastUsed() ? DefaultProject::lastUsed(created->id)
                                                            : DefaultProject::specific(created->id));
    }
    co_return true;
}

QCoro::Task<bool> DataProvider::syncTask(Project::Task task) {
    const SessionGuard guard(this);
    std::optional<Project> parent = project(task.projectId);
    // A reload between the project's push and the task's may have cleaned the service's project out of the
    // store; without it the task, and every pass after it, would fail in every later run.
    if (!parent && !isLocalId(task.projectId)) {
        try {
            QCoro::Task<Project> fetch = fetchProject(task.projectId);
            parent = co_await std::move(fetch);
        } catch (const std::exception &) {
        }
    }
    if (!guard || !parent) {
        co_return reportFailedPush("tasks", task.id);
    }
    const QString name = task.name.value_or(QString());
    QCoro::Task<std::optional<Project::Task>> pushing = foundOrCreated(
        tasks(parent->id, 1, name), name, anyRecord<Project::Task>, [&] { return createTask(task, *parent); }, guard);
    const std::optional<Project::Task> created = co_await std::move(pushing);
    if (!guard) {
        co_return false;
    }
    if (!reachedService(created)) {
        co_return reportFailedPush("tasks", task.id);
    }
    // The service's task takes the local one's place, so the entries that name it find it in the store.
    m_dbAdapter->add(*created);
    QList<TimeEntry> entries = m_dbAdapter->getTimeEntriesByTaskIds(QStringList{task.id});
    for (TimeEntry &entry : entries) {
        entry.taskId = created->id;
        entry.task = *created;
    }
    m_dbAdapter->add(entries);
    m_dbAdapter->deleteTask(task);
    co_return true;
}

QCoro::Task<bool> DataProvider::syncTag(Tag tag) {
    const SessionGuard guard(this);
    QCoro::Task<std::optional<Tag>> pushing = foundOrCreated(
        tags(1, tag.name), tag.name, anyRecord<Tag>, [&] { return createTag(tag); }, guard);
    const std::optional<Tag> pushed = co_await std::move(pushing);
    if (!guard) {
        co_return false;
    }
    if (!reachedService(pushed)) {
        co_return reportFailedPush("tags", tag.id);
    }
    QList<TimeEntry> waiting;
    for (TimeEntry entry : unsynchronizedTimeEntries()) {
        if (!entry.tagIds.contains(tag.id)) {
            continue;
        }
        entry.tagIds.removeAll(tag.id);
        entry.tagIds.append(pushed->id);
        for (Tag &related : entry.tags) {
            if (related.id == tag.id) {
                related = *pushed;
            }
        }
        entry.offlineStatus = entry.hasLocalId() ? OfflineStatus::create : OfflineStatus::update;
        waiting.append(entry);
    }
    m_dbAdapter->add(waiting);
    m_dbAdapter->deleteTag(tag);
    co_return true;
}

} // namespace hv
