#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QSet>

namespace hv {

QCoro::Task<QList<TimeEntry>> DataProvider::loadTimeEntries(int page) {
    if (!isReachable()) {
        co_return storedTimeEntries(page);
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    const TimeViewMode mode = timeViewMode();
    const EntriesWithDuration loaded = co_await m_networkManager->getTimeEntries(workspaceId, userId, page, mode);
    guard.check();
    if (page == 1) {
        cleanStoreForFirstPage();
    }
    updateHeaderTotals(page, loaded.approvalPeriod, loaded.durationMap, loaded.periodStatusMap);
    m_dbAdapter->addWithRelations(withoutWaitingChanges(loaded.timeEntriesList));
    co_return loaded.timeEntriesList;
}

// The service's copy of an entry changed or deleted offline must not overwrite the local change, which would
// lose it and its offline mark: the next synchronisation sends it instead.
QList<TimeEntry> DataProvider::withoutWaitingChanges(QList<TimeEntry> page) {
    QSet<QString> waiting;
    for (const QList<TimeEntry> &pending : {unsynchronizedTimeEntries(), deletedOfflineTimeEntries()}) {
        for (const TimeEntry &entry : pending) {
            waiting.insert(entry.id);
        }
    }
    page.removeIf([&](const TimeEntry &entry) { return waiting.contains(entry.id); });
    return page;
}

// The store then holds what the service holds plus the changes still waiting for the synchronisation. Related
// rows go before the entries, so a record that only the deleted entries named stays until the next first page.
void DataProvider::cleanStoreForFirstPage() {
    CoreDataDBAdapter &store = *m_dbAdapter;
    store.deleteClientsWithoutProjects();
    store.deleteProjectsWithoutTimeEntries(defaultProjectPreference().projectId());
    store.deleteTasksWithoutTimeEntries();
    store.deleteTagsWithoutTimeEntries();
    store.deleteSynchronizedTimeEntries();
}

QCoro::Task<> DataProvider::refreshHeaderDurations(int page) {
    if (!isReachable()) {
        recomputeHeaderTotalsLocally();
        co_return;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    const TimeViewMode mode = timeViewMode();
    const EntriesDuration durations =
        co_await m_networkManager->getTimeEntriesDuration(workspaceId, userId, page, mode);
    guard.check();
    updateHeaderTotals(page, durations.durationMap, durations.periodStatusMap);
}

// The stop and the start ask it before they write: a service that does not answer here makes them work offline.
QCoro::Task<TimeEntry> DataProvider::fetchRunningTimeEntry() {
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const QString userId = m_user.id;
        const TimeViewMode mode = timeViewMode();
        const std::optional<EntriesWithDuration> loaded = co_await answerUnlessUnreachable(
            m_networkManager->getTimeEntries(workspaceId, userId, 0, mode), reachabilityForWrites());
        guard.check();
        if (loaded) {
            for (const TimeEntry &entry : loaded->timeEntriesList) {
                if (entry.isRunning()) {
                    m_dbAdapter->addWithRelations(entry);
                    co_return entry;
                }
            }
            throw HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
        }
    }
    std::optional<TimeEntry> held = m_services.runningEntry ? m_services.runningEntry() : std::nullopt;
    if (!held) {
        throw HourvaneError(HourvaneError::Kind::noRunningTimer);
    }
    co_return std::move(*held);
}

} // namespace hv
