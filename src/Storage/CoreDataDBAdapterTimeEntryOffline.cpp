#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"

namespace hv {

namespace {

using E = CDTimeEntry;

std::optional<QList<TimeEntry>> offlineEntries(CoreDataDBAdapter &adapter, const QString &workspaceId,
                                               const QString &userId, TimeViewMode timeViewMode,
                                               const Predicate &marked) {
    FetchRequest<E> request;
    request.predicate = Predicate::and_({Predicate::keyPath(&E::workspaceId, Predicate::Operator::equalTo, workspaceId),
                                         Predicate::keyPath(&E::userId, Predicate::Operator::equalTo, userId), marked});
    request.sortDescriptors = {SortDescriptor::descending(CoreDataDBAdapter::timeEntrySortKey(timeViewMode)),
                               SortDescriptor::byObjectID<E>(false)};
    return adapter.get(request, [](const E &row) { return std::optional<TimeEntry>(timeEntryFromEntity(row)); });
}

// One request for all the entries, without loading them.
BatchUpdateRequest onEntries(const QStringList &timeEntryIds, std::optional<QString> E::*keyPath,
                             const QString &value) {
    auto request = BatchUpdateRequest::forEntity<E>({{keyPath, std::optional<QString>(value)}});
    request.predicate = Predicate::keyPathIn(&E::id, timeEntryIds);
    return request;
}

} // namespace

std::optional<QList<TimeEntry>> CoreDataDBAdapter::getTimeEntriesCreatedOrUpdatedOffline(const QString &workspaceId,
                                                                                         const QString &userId,
                                                                                         TimeViewMode timeViewMode) {
    // The marks in the order of the marked rows' indexes (StoreSchema), which only then serve the query.
    return offlineEntries(*this, workspaceId, userId, timeViewMode,
                          Predicate::or_({hasOfflineStatus(&E::offlineStatus, OfflineStatus::create),
                                          hasOfflineStatus(&E::offlineStatus, OfflineStatus::update)}));
}

std::optional<QList<TimeEntry>> CoreDataDBAdapter::getTimeEntriesDeletedOffline(const QString &workspaceId,
                                                                                const QString &userId,
                                                                                TimeViewMode timeViewMode) {
    return offlineEntries(*this, workspaceId, userId, timeViewMode,
                          hasOfflineStatus(&E::offlineStatus, OfflineStatus::delete_));
}

bool CoreDataDBAdapter::setProjectId(const QStringList &timeEntryIds, const QString &projectId) {
    return execute(onEntries(timeEntryIds, &E::projectId, projectId));
}

bool CoreDataDBAdapter::setTaskId(const QStringList &timeEntryIds, const QString &taskId) {
    return execute(onEntries(timeEntryIds, &E::taskId, taskId));
}

bool CoreDataDBAdapter::setOfflineStatus(const QStringList &timeEntryIds, OfflineStatus offlineStatus) {
    return execute(onEntries(timeEntryIds, &E::offlineStatus, rawValue(offlineStatus)));
}

bool CoreDataDBAdapter::convertTimeEntryOfflineFlags() {
    const auto marking = [](OfflineStatus status, const Predicate &predicate) {
        auto request = BatchUpdateRequest::forEntity<E>({{&E::offlineStatus, rawValue(status)}});
        request.predicate = predicate;
        return request;
    };
    const Predicate temporaryId = Predicate::keyPath(&E::id, Predicate::Operator::contains, QStringLiteral(":"));
    const Predicate changedNotDeleted = Predicate::and_(
        {Predicate::keyPathEquals(&E::objectDeleted, false), Predicate::keyPathEquals(&E::updatedOffline, true)});
    return execute(QList<BatchUpdateRequest>{
        marking(OfflineStatus::delete_, Predicate::keyPathEquals(&E::objectDeleted, true)),
        marking(OfflineStatus::create, Predicate::and_({changedNotDeleted, temporaryId})),
        marking(OfflineStatus::update, Predicate::and_({changedNotDeleted, Predicate::not_(temporaryId)}))});
}

TimeEntry CoreDataDBAdapter::timeEntryLookingUpRelations(const CDTimeEntry &from) {
    CDTimeEntry withoutRelations = from;
    withoutRelations.project.reset();
    withoutRelations.task.reset();
    withoutRelations.tags.clear();
    TimeEntry entry = timeEntryFromEntity(withoutRelations);
    if (entry.projectId) {
        if (const auto projects = getProjects({*entry.projectId}); projects && !projects->isEmpty()) {
            entry.project = projects->first();
        }
    }
    if (entry.taskId) {
        if (const auto tasks = getTasks(QStringList{*entry.taskId}); tasks && !tasks->isEmpty()) {
            entry.task = tasks->first();
        }
    }
    if (!entry.tagIds.isEmpty()) {
        entry.tags = getTags(entry.tagIds).value_or(QList<Tag>());
    }
    return entry;
}

void CoreDataDBAdapter::relinkTimeEntries() {
    const auto entries = get(FetchRequest<E>(),
                             [&](const E &row) { return std::optional<TimeEntry>(timeEntryLookingUpRelations(row)); });
    // No status given: each entry keeps the one it has, and the rows it names keep theirs.
    add(entries.value_or(QList<TimeEntry>()));
}

bool CoreDataDBAdapter::migrateStoreToVersion2() {
    return write([&](StoreContext &) {
        markClientsCreatedOffline();
        markProjectsCreatedOffline();
        markTasksCreatedOffline();
        markTagsCreatedOffline();
        migrateUpdatedOfflineUsers();
        convertTimeEntryOfflineFlags();
        relinkProjectsToClients();
        relinkTimeEntries();
    });
}

} // namespace hv
