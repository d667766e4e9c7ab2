#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

// The part before the moment keeps the entry's id; the part from the moment on is new and, when the entry ran,
// becomes the running entry.
QCoro::Task<QList<TimeEntry>> DataProvider::splitTimeEntry(TimeEntry entry, QDateTime at) {
    if (!isReachable()) {
        TimeEntry first = entry;
        first.end = at;
        TimeEntry second = entry;
        second.id = generateOfflineId();
        second.start = at;
        m_dbAdapter->add(first, entry.hasLocalId() ? OfflineStatus::create : OfflineStatus::update);
        m_dbAdapter->add(second, OfflineStatus::create);
        makeRunningIfAny({second});
        co_return QList<TimeEntry>{first, second};
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString entryId = entry.id;
    const QList<TimeEntry> returned = co_await m_networkManager->splitTimeEntry(workspaceId, entryId, at);
    guard.check();
    const QList<TimeEntry> parts = TimeEntry::completingRelations(returned, entry);
    m_dbAdapter->addWithRelations(parts);
    makeRunningIfAny(parts);
    co_return parts;
}

bool DataProvider::makeRunningIfAny(const QList<TimeEntry> &entries) {
    for (const TimeEntry &entry : entries) {
        if (entry.isRunning()) {
            if (m_services.setRunningEntry) {
                m_services.setRunningEntry(entry);
            }
            return true;
        }
    }
    return false;
}

} // namespace hv
