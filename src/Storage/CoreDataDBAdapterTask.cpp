#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"
#include "Storage/StoreContextUpserts.h"

#include <QSet>

namespace hv {

namespace {

std::optional<Project::Task> toTask(const CDTask &row) {
    return taskFromEntity(row);
}

// Tasks assigned to nobody are everyone's; others only the assignees' and their groups'.
bool isTaskVisible(const Project::Task &task, const QSet<QString> &userIds, const QSet<QString> &groupIds) {
    if (task.assigneeIds.isEmpty() && task.userGroupIds.isEmpty()) {
        return true;
    }
    return std::any_of(task.assigneeIds.begin(), task.assigneeIds.end(),
                       [&](const QString &id) { return userIds.contains(id); }) ||
           std::any_of(task.userGroupIds.begin(), task.userGroupIds.end(),
                       [&](const QString &id) { return groupIds.contains(id); });
}

QList<Project::Task> visibleTasks(const QList<Project::Task> &tasks, const QStringList &userIds,
                                  const QStringList &groupIds) {
    if (userIds.isEmpty() && groupIds.isEmpty()) {
        return tasks;
    }
    const QSet<QString> users(userIds.begin(), userIds.end());
    const QSet<QString> groups(groupIds.begin(), groupIds.end());
    QList<Project::Task> result;
    for (const Project::Task &task : tasks) {
        if (isTaskVisible(task, users, groups)) {
            result.append(task);
        }
    }
    return result;
}

} // namespace

std::optional<Project::Task> CoreDataDBAdapter::add(const Project::Task &task,
                                                    std::optional<OfflineStatus> offlineStatus) {
    return writeRecord(task,
                       [&](StoreContext &context) { upsertTask(context, task, OfflineMark::writing(offlineStatus)); });
}

bool CoreDataDBAdapter::taskExists(const QString &name, const QString &projectId) {
    FetchRequest<CDTask> request;
    request.predicate =
        Predicate::and_({Predicate::keyPath(&CDTask::name, Predicate::Operator::equalTo, name),
                         Predicate::keyPath(&CDTask::projectId, Predicate::Operator::equalTo, projectId)});
    request.fetchLimit = 1;
    return count(request) > 0;
}

std::optional<QList<Project::Task>> CoreDataDBAdapter::getTasks(const QStringList &ids) {
    FetchRequest<CDTask> request;
    request.predicate = Predicate::and_(
        {Predicate::keyPathIn(&CDTask::id, ids), isNotMarked(&CDTask::offlineStatus, OfflineStatus::delete_)});
    request.sortDescriptors = {SortDescriptor::ascending(&CDTask::name)};
    return get(request, toTask);
}

QList<Project::Task> CoreDataDBAdapter::getTasks(const QString &workspaceId, const QString &projectId,
                                                 Project::Task::Status status, const QStringList &userIds,
                                                 const QStringList &groupIds, const std::optional<QString> &searchText,
                                                 int page) {
    QList<Predicate> conditions{Predicate::keyPath(&CDTask::projectId, Predicate::Operator::equalTo, projectId),
                                Predicate::keyPath(&CDTask::status, Predicate::Operator::equalTo, rawValue(status)),
                                Predicate::keyPath(&CDTask::workspaceId, Predicate::Operator::equalTo, workspaceId),
                                isNotMarked(&CDTask::offlineStatus, OfflineStatus::delete_)};
    if (const std::optional<QString> search = trimmedOrNil(searchText)) {
        conditions.append(Predicate::keyPathContains(&CDTask::name, *search));
    }
    FetchRequest<CDTask> request;
    request.predicate = Predicate::and_(conditions);
    request.sortDescriptors = {SortDescriptor::ascending(&CDTask::name), SortDescriptor::byObjectID<CDTask>(true)};
    request.fetchLimit = pageSize;
    request.fetchOffset = qMax(0, page - 1) * pageSize;
    // The page is cut before the visibility filter: a short page does not mean the last one.
    return visibleTasks(get(request, toTask).value_or(QList<Project::Task>()), userIds, groupIds);
}

QList<Project::Task> CoreDataDBAdapter::getTasks(OfflineStatus offlineStatus) {
    FetchRequest<CDTask> request;
    request.predicate = hasOfflineStatus(&CDTask::offlineStatus, offlineStatus);
    return get(request, toTask).value_or(QList<Project::Task>());
}

bool CoreDataDBAdapter::deleteTask(const Project::Task &task) {
    FetchRequest<CDTask> request;
    request.predicate = Predicate::keyPath(&CDTask::id, Predicate::Operator::equalTo, task.id);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteAllTasks() {
    return delete_(FetchRequest<CDTask>());
}

bool CoreDataDBAdapter::deleteTasksWithoutTimeEntries() {
    FetchRequest<CDTask> request;
    request.predicate = Predicate::and_({Predicate::count(CDTask::timeEntries, Predicate::Operator::equalTo, 0),
                                         isSynchronized(&CDTask::offlineStatus)});
    return delete_(request);
}

bool CoreDataDBAdapter::markTasksCreatedOffline() {
    auto request = BatchUpdateRequest::forEntity<CDTask>({{&CDTask::offlineStatus, rawValue(OfflineStatus::create)}});
    request.predicate = isMarkedOfflineByEarlierVersion(&CDTask::id, &CDTask::updatedOffline);
    return execute(request);
}

} // namespace hv
