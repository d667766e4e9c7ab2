/*
 * Pages of time entries come from the service when it is reachable and are stored before they are
 * returned; offline the same page is read from the store.
 */
#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

QCoro::Task<QList<TimeEntry>> DataProvider::fetchTimeEntries(int page) {
    if (!isReachable()) {
        co_return storedTimeEntries(page);
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    const auto loaded = co_await m_networkManager->getTimeEntries(workspaceId, userId, page, timeViewMode());
    guard.check();
    // Follows the session check, so entries loaded for an ended session are not written to the
    // store.
    m_dbAdapter->addWithRelations(loaded.timeEntriesList);
    co_return loaded.timeEntriesList;
}

std::optional<TimeEntry> DataProvider::runningEntryInStore() {
    return m_dbAdapter->getRunningTimeEntry(m_workspace.id, m_user.id);
}

QList<TimeEntry> DataProvider::storedTimeEntries(int page) {
    // No answer from the store becomes an empty page.
    return m_dbAdapter->getTimeEntries(m_workspace.id, m_user.id, page, false, std::nullopt, timeViewMode())
        .value_or(QList<TimeEntry>());
}

} // namespace hv
