/*
 * Custom attributes of a time entry are read and deleted on the service by the entry's id, without
 * touching the local store.
 */
#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"

namespace hv {

QCoro::Task<QList<EntityCustomAttribute>> DataProvider::localIdAttributes(TimeEntry entry) {
    requireReachable();
    // An entry without a local id gets an empty list without a request, though the service must be
    // reachable even then.
    if (!entry.hasLocalId()) {
        co_return QList<EntityCustomAttribute>();
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    QList<EntityCustomAttribute> attributes = co_await m_networkManager->getCustomAttributes(workspaceId, entry.id);
    guard.check();
    co_return attributes;
}

QCoro::Task<EntityCustomAttribute> DataProvider::deleteLocalIdAttribute(TimeEntry entry) {
    requireReachable();
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    EntityCustomAttribute removed = co_await m_networkManager->deleteCustomAttribute(workspaceId, entry.id);
    guard.check();
    co_return removed;
}

} // namespace hv
