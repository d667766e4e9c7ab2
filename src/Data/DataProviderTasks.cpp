#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
#include "Data/Required.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

// The project's active tasks that the signed-in user may see: those assigned to nobody, to the user or to one
// of the user's stored groups.
QList<Project::Task> DataProvider::storedTasks(const QString &projectId, int page, const std::optional<QString> &name) {
    QStringList groupIds;
    for (const UserGroup &group : userGroups()) {
        groupIds.append(group.id);
    }
    return m_dbAdapter->getTasks(m_workspace.id, projectId, Project::Task::Status::active, QStringList{m_user.id},
                                 groupIds, name, page);
}

QCoro::Task<QList<Project::Task>> DataProvider::projectPickerTasks(QString projectId, int page) {
    // As the projects' picker: a service that does not answer leaves the store to answer.
    if (isReachable()) {
        const SessionGuard guard(this);
        const std::optional<QList<Project::Task>> served = co_await answerUnlessUnreachable(
            m_networkManager->getPickerTasks(m_workspace.id, projectId, page), reachabilityForWrites());
        guard.check();
        if (served) {
            co_return *served;
        }
    }
    co_return storedTasks(projectId, page, std::nullopt);
}

QCoro::Task<QList<Project::Task>> DataProvider::tasks(QString projectId, int page, QString name) {
    if (isReachable()) {
        const SessionGuard guard(this);
        const std::optional<QList<Project::Task>> served = co_await answerUnlessUnreachable(
            m_networkManager->getTasks(m_workspace.id, projectId, page, name), reachabilityForWrites());
        guard.check();
        if (served) {
            co_return *served;
        }
    }
    co_return storedTasks(projectId, page, name);
}

QCoro::Task<Project::Task> DataProvider::fetchTask(QString id) {
    if (!isReachable()) {
        co_return required(task(id), HourvaneError::Kind::somethingWentWrong);
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QStringList ids{id};
    const QList<Project::Task> found = co_await m_networkManager->getTasks(workspaceId, ids);
    guard.check();
    if (found.isEmpty()) {
        throw HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
    }
    m_dbAdapter->add(found.first());
    co_return found.first();
}

std::optional<Project::Task> DataProvider::task(const QString &id) {
    const auto stored = m_dbAdapter->getTasks(QStringList{id});
    return stored && !stored->isEmpty() ? std::optional(stored->first()) : std::nullopt;
}

QCoro::Task<Project::Task> DataProvider::createTask(Project::Task task, Project project) {
    if (!isReachable()) {
        // A record the store did not keep would never reach the service: the creation has failed.
        co_return required(m_dbAdapter->add(task, OfflineStatus::create), HourvaneError::Kind::somethingWentWrong);
    }
    // Recorded before the request, so that it stays recorded when the request fails.
    track(DataAnalyticsEvent::make(QStringLiteral("Create New Task"), QStringLiteral("Task"),
                                   QStringLiteral("Create New Task"), QStringLiteral("Time Entry > Create New Task")));
    const QString workspaceId = m_workspace.id;
    co_return co_await m_networkManager->createTask(workspaceId, project.id, std::move(task));
}

bool DataProvider::taskExists(const QString &name, const QString &projectId) {
    return m_dbAdapter->taskExists(name, projectId);
}

Project::Task DataProvider::newTask(const Project &project, QString name, double estimateInHours) const {
    Project::Task task;
    task.id = generateOfflineId();
    task.workspaceId = m_workspace.id;
    task.projectId = project.id;
    task.name = std::move(name);
    task.billable = false;
    task.estimateInHours = estimateInHours;
    task.status = Project::Task::Status::active;
    return task;
}

} // namespace hv
