#include "Data/DataProvider.h"

#include "Storage/CoreDataDBAdapter.h"
#include "Storage/OfflineMarkPredicates.h"

namespace hv {

namespace {

// At least one row of the entity waits for its upload, whatever its workspace.
template <typename Row> bool hasOfflineChanges(CoreDataDBAdapter &store) {
    FetchRequest<Row> request;
    request.predicate = Predicate::or_({hasOfflineStatus(&Row::offlineStatus, OfflineStatus::create),
                                        hasOfflineStatus(&Row::offlineStatus, OfflineStatus::update),
                                        hasOfflineStatus(&Row::offlineStatus, OfflineStatus::delete_)});
    request.fetchLimit = 1;
    return store.count(request) > 0;
}

} // namespace

QList<TimeEntry> DataProvider::storedTimeEntries() {
    return m_dbAdapter->getTimeEntries(m_workspace.id, m_user.id, 1, true, std::nullopt, timeViewMode())
        .value_or(QList<TimeEntry>());
}

// No pages, like a fetch limit of 0, means no limit.
QList<TimeEntry> DataProvider::storedTimeEntriesUpToPage(int pages) {
    const std::optional<int> pageCount = pages > 0 ? std::optional(pages) : std::nullopt;
    return m_dbAdapter->getTimeEntries(m_workspace.id, m_user.id, 1, true, pageCount, timeViewMode())
        .value_or(QList<TimeEntry>());
}

QList<TimeEntry> DataProvider::storedTimeEntries(int page) {
    return m_dbAdapter->getTimeEntries(m_workspace.id, m_user.id, page, false, std::nullopt, timeViewMode())
        .value_or(QList<TimeEntry>());
}

// An entry discarded offline waits only for its deletion: it never runs again.
std::optional<TimeEntry> DataProvider::storedRunningTimeEntry() {
    return m_dbAdapter->getRunningTimeEntry(m_workspace.id, m_user.id);
}

QList<TimeEntry> DataProvider::unsynchronizedTimeEntries() {
    return m_dbAdapter->getTimeEntriesCreatedOrUpdatedOffline(m_workspace.id, m_user.id, timeViewMode())
        .value_or(QList<TimeEntry>());
}

QList<TimeEntry> DataProvider::deletedOfflineTimeEntries() {
    return m_dbAdapter->getTimeEntriesDeletedOffline(m_workspace.id, m_user.id, timeViewMode())
        .value_or(QList<TimeEntry>());
}

std::optional<TimeEntry> DataProvider::latestStoredTimeEntry() {
    return m_dbAdapter->getLastTimeEntry(m_workspace.id, m_user.id, timeViewMode());
}

std::optional<TimeEntry> DataProvider::latestStoredTimeEntryForPomodoro() {
    return m_dbAdapter->getLastNonBreakTimeEntry(m_workspace.id, m_user.id, timeViewMode());
}

// A sign-out that clears the store loses every record still waiting for the synchronisation, and a running
// entry the service has not received yet.
bool DataProvider::hasUnsynchronizedData() {
    CoreDataDBAdapter &store = *m_dbAdapter;
    if (hasOfflineChanges<CDTimeEntry>(store) || hasOfflineChanges<CDClient>(store) ||
        hasOfflineChanges<CDProject>(store) || hasOfflineChanges<CDTask>(store) || hasOfflineChanges<CDTag>(store)) {
        return true;
    }
    const std::optional<TimeEntry> running = m_services.runningEntry ? m_services.runningEntry() : std::nullopt;
    return running && running->hasLocalId();
}

std::optional<TimeEntry> DataProvider::storeOffline(const TimeEntry &entry, OfflineStatus status) {
    return m_dbAdapter->addWithRelations(entry, status);
}

} // namespace hv
