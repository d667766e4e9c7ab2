#include "ExtensionsAndHelpers/Localization.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"
#include "Storage/OfflineMarkPredicates.h"
#include "Storage/StoreContextUpserts.h"

namespace hv {

namespace {

std::optional<TimeEntry> toTimeEntry(const CDTimeEntry &row) {
    return timeEntryFromEntity(row);
}

Predicate ofUser(const QString &workspaceId, const QString &userId) {
    return Predicate::and_({Predicate::keyPath(&CDTimeEntry::workspaceId, Predicate::Operator::equalTo, workspaceId),
                            Predicate::keyPath(&CDTimeEntry::userId, Predicate::Operator::equalTo, userId)});
}

Predicate notDeleted() {
    return isNotMarked(&CDTimeEntry::offlineStatus, OfflineStatus::delete_);
}

QList<SortDescriptor> newestFirst(TimeViewMode timeViewMode) {
    return {SortDescriptor::descending(CoreDataDBAdapter::timeEntrySortKey(timeViewMode)),
            SortDescriptor::byObjectID<CDTimeEntry>(false)};
}

OfflineMark markOf(const TimeEntry &entry, std::optional<OfflineStatus> offlineStatus) {
    return OfflineMark::writing(offlineStatus ? offlineStatus : entry.offlineStatus);
}

} // namespace

std::optional<TimeEntry> CoreDataDBAdapter::add(const TimeEntry &entry, std::optional<OfflineStatus> offlineStatus) {
    return writeRecord(entry,
                       [&](StoreContext &context) { upsertTimeEntry(context, entry, markOf(entry, offlineStatus)); });
}

QList<TimeEntry> CoreDataDBAdapter::add(const QList<TimeEntry> &entries, std::optional<OfflineStatus> offlineStatus) {
    return writeEach(entries, [&](StoreContext &context, const TimeEntry &entry) {
        upsertTimeEntry(context, entry, markOf(entry, offlineStatus));
    });
}

// The entry's own writes already store its project with the project's client, its task and its tags, each as
// a record the entry names; with one transaction for all of them nothing is left half stored.
std::optional<TimeEntry> CoreDataDBAdapter::addWithRelations(const TimeEntry &entry,
                                                             std::optional<OfflineStatus> offlineStatus) {
    return writeRecord(entry,
                       [&](StoreContext &context) { upsertTimeEntry(context, entry, markOf(entry, offlineStatus)); });
}

QList<TimeEntry> CoreDataDBAdapter::addWithRelations(const QList<TimeEntry> &entries,
                                                     std::optional<OfflineStatus> offlineStatus) {
    return writeEach(entries, [&](StoreContext &context, const TimeEntry &entry) {
        upsertTimeEntry(context, entry, markOf(entry, offlineStatus));
    });
}

bool CoreDataDBAdapter::deleteTimeEntry(const QString &id) {
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::keyPath(&CDTimeEntry::id, Predicate::Operator::equalTo, id);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteAllTimeEntries() {
    return delete_(FetchRequest<CDTimeEntry>());
}

bool CoreDataDBAdapter::deleteSynchronizedTimeEntries() {
    FetchRequest<CDTimeEntry> request;
    request.predicate = isSynchronized(&CDTimeEntry::offlineStatus);
    return delete_(request);
}

std::optional<TimeEntry> CoreDataDBAdapter::getRunningTimeEntry(const QString &workspaceId, const QString &userId) {
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::and_(
        {ofUser(workspaceId, userId),
         Predicate::keyPath(&CDTimeEntry::endTime, Predicate::Operator::equalTo, std::nullopt), notDeleted()});
    request.fetchLimit = 1;
    const auto entries = get(request, toTimeEntry);
    return entries && !entries->isEmpty() ? std::optional(entries->first()) : std::nullopt;
}

std::optional<TimeEntry> CoreDataDBAdapter::getLastTimeEntry(const QString &workspaceId, const QString &userId,
                                                             TimeViewMode timeViewMode) {
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::and_(
        {ofUser(workspaceId, userId),
         Predicate::keyPath(&CDTimeEntry::endTime, Predicate::Operator::notEqualTo, std::nullopt), notDeleted()});
    request.sortDescriptors = newestFirst(timeViewMode);
    request.fetchLimit = 1;
    const auto entries = get(request, toTimeEntry);
    return entries && !entries->isEmpty() ? std::optional(entries->first()) : std::nullopt;
}

std::optional<TimeEntry> CoreDataDBAdapter::getLastNonBreakTimeEntry(const QString &workspaceId, const QString &userId,
                                                                     TimeViewMode timeViewMode) {
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::and_(
        {ofUser(workspaceId, userId),
         Predicate::keyPath(&CDTimeEntry::endTime, Predicate::Operator::notEqualTo, std::nullopt), notDeleted(),
         Predicate::keyPath(&CDTimeEntry::type, Predicate::Operator::notEqualTo, rawValue(TimeEntryType::breakEntry)),
         Predicate::keyPath(&CDTimeEntry::entryDescription, Predicate::Operator::notEqualTo,
                            localized("Pomodoro break"))});
    request.sortDescriptors = newestFirst(timeViewMode);
    request.fetchLimit = 1;
    const auto entries = get(request, toTimeEntry);
    return entries && !entries->isEmpty() ? std::optional(entries->first()) : std::nullopt;
}

std::optional<QList<TimeEntry>> CoreDataDBAdapter::getTimeEntries(const QString &workspaceId, const QString &userId,
                                                                  int page, bool loadAll, std::optional<int> pageCount,
                                                                  TimeViewMode timeViewMode) {
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::and_({ofUser(workspaceId, userId), notDeleted()});
    request.sortDescriptors = newestFirst(timeViewMode);
    if (!loadAll) {
        request.fetchOffset = qMax(0, page - 1) * pageSize;
        request.fetchLimit = pageSize;
    } else if (pageCount) {
        request.fetchLimit = qMax(0, *pageCount) * pageSize;
        if (request.fetchLimit == 0) {
            return QList<TimeEntry>();
        }
    }
    return get(request, toTimeEntry);
}

std::optional<QList<TimeEntry>> CoreDataDBAdapter::getTimeEntries(const QString &workspaceId, const QString &searchText,
                                                                  TimeViewMode timeViewMode) {
    FetchRequest<CDTimeEntry> request;
    request.predicate =
        Predicate::and_({Predicate::keyPath(&CDTimeEntry::workspaceId, Predicate::Operator::equalTo, workspaceId),
                         Predicate::keyPathContains(&CDTimeEntry::entryDescription, searchText)});
    request.sortDescriptors = newestFirst(timeViewMode);
    request.fetchLimit = pageSize;
    return get(request, toTimeEntry);
}

QList<TimeEntry> CoreDataDBAdapter::getTimeEntriesByProjectIds(const QStringList &projectIds) {
    if (projectIds.isEmpty()) {
        return {};
    }
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::and_({Predicate::keyPathIn(&CDTimeEntry::projectId, projectIds), notDeleted()});
    return get(request, toTimeEntry).value_or(QList<TimeEntry>());
}

QList<TimeEntry> CoreDataDBAdapter::getTimeEntriesByTaskIds(const QStringList &taskIds) {
    if (taskIds.isEmpty()) {
        return {};
    }
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::and_({Predicate::keyPathIn(&CDTimeEntry::taskId, taskIds), notDeleted()});
    return get(request, toTimeEntry).value_or(QList<TimeEntry>());
}

} // namespace hv
