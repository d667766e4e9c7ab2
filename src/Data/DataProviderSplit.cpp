#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

// The part before the moment keeps the entry's id; the part from the moment on is new and, when the entry ran,
// becomes the running entry.
QCoro::Task<QList<TimeEntry>> DataProvider::splitTimeEntry(TimeEntry entry, QDateTime at) {
    TimeEntry first = entry;
    first.end = at;
    // The new part's local id goes with the request as its marker: should the service split the entry and its
    // answer be lost, the replay finds that part instead of making it a second time.
    TimeEntry second = entry;
    second.id = generateOfflineId();
    second.start = at;
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const QString entryId = entry.id;
        const std::optional<QList<TimeEntry>> returned = co_await answerUnlessUnreachable(
            m_networkManager->splitTimeEntry(workspaceId, entryId, at, second.id), reachabilityForWrites());
        guard.check();
        if (returned) {
            const QList<TimeEntry> parts = TimeEntry::completingRelations(*returned, entry);
            m_dbAdapter->addWithRelations(parts);
            makeRunningIfAny(parts);
            co_return parts;
        }
    }
    // The new part first: should the shortened one not be kept, the new one goes again and the entry stays whole.
    keptByStore(m_dbAdapter->add(second, OfflineStatus::create));
    if (!m_dbAdapter->add(first, entry.hasLocalId() ? OfflineStatus::create : OfflineStatus::update)) {
        const HourvaneError failure = storeWriteFailure();
        removeLocalTimeEntry(second);
        throw failure;
    }
    makeRunningIfAny({second});
    co_return QList<TimeEntry>{first, second};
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
