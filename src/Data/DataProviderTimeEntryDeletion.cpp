#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

namespace {

QStringList idsOf(const QList<TimeEntry> &entries) {
    QStringList ids;
    ids.reserve(entries.size());
    for (const TimeEntry &entry : entries) {
        ids.append(entry.id);
    }
    return ids;
}

qint64 storedRowCount(CoreDataDBAdapter &store, const QStringList &ids) {
    FetchRequest<CDTimeEntry> request;
    request.predicate = Predicate::keyPathIn(&CDTimeEntry::id, ids);
    return store.count(request);
}

} // namespace

QCoro::Task<TimeEntry> DataProvider::deleteTimeEntry(TimeEntry entry, std::function<void()> onRestore) {
    // The service has never seen it: nothing to ask, even with the network.
    if (entry.hasLocalId()) {
        removeLocalTimeEntry(entry);
        offerUndo(RestoreEntry{entry}, std::move(onRestore));
        co_return entry;
    }
    if (!isReachable()) {
        m_dbAdapter->add(entry, OfflineStatus::delete_);
        offerUndo(RestoreEntry{entry}, std::move(onRestore));
        co_return entry;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const TimeEntry deleted = co_await m_networkManager->deleteTimeEntry(workspaceId, entry.id);
    guard.check();
    removeLocalTimeEntry(entry);
    offerUndo(RestoreEntry{entry}, std::move(onRestore));
    co_return deleted;
}

QCoro::Task<QList<TimeEntry>> DataProvider::deleteTimeEntries(QList<TimeEntry> entries,
                                                              std::function<void()> onRestore) {
    QList<TimeEntry> sent;
    for (const TimeEntry &entry : std::as_const(entries)) {
        if (entry.hasLocalId()) {
            removeLocalTimeEntry(entry);
        } else {
            sent.append(entry);
        }
    }
    if (!isReachable()) {
        m_dbAdapter->add(sent, OfflineStatus::delete_);
        offerUndo(RestoreEntries{entries}, std::move(onRestore));
        co_return entries;
    }
    // An empty id list would ask the service to delete nothing.
    if (sent.isEmpty()) {
        offerUndo(RestoreEntries{entries}, std::move(onRestore));
        co_return entries;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    const QList<TimeEntry> deleted = co_await m_networkManager->deleteTimeEntries(workspaceId, userId, idsOf(sent));
    guard.check();
    for (const TimeEntry &entry : std::as_const(sent)) {
        removeLocalTimeEntry(entry);
    }
    offerUndo(RestoreEntries{entries}, std::move(onRestore));
    co_return deleted;
}

QCoro::Task<QList<TimeEntry>> DataProvider::restore(QList<TimeEntry> entries) {
    QList<TimeEntry> local;
    QList<TimeEntry> server;
    for (const TimeEntry &entry : std::as_const(entries)) {
        (entry.hasLocalId() ? local : server).append(entry);
    }
    if (!isReachable()) {
        // Only an entry deleted offline still has its row; one deleted on the service needs the service back.
        if (!server.isEmpty() && storedRowCount(*m_dbAdapter, idsOf(server)) < server.size()) {
            throw HourvaneError(HourvaneError::Kind::noInternetConnection);
        }
        m_dbAdapter->addWithRelations(local, OfflineStatus::create);
        m_dbAdapter->setOfflineStatus(idsOf(server), OfflineStatus::update);
        co_return entries;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QList<TimeEntry> returned = co_await m_networkManager->restoreTimeEntries(workspaceId, server);
    guard.check();
    QList<TimeEntry> restored = TimeEntry::completingRelations(returned, server);
    m_dbAdapter->addWithRelations(restored);
    m_dbAdapter->addWithRelations(local, OfflineStatus::create);
    restored.append(local);
    co_return restored;
}

void DataProvider::offerUndo(RestoreAction restoreAction, std::function<void()> onRestore) {
    if (onRestore) {
        add(std::move(restoreAction), std::move(onRestore));
    }
}

} // namespace hv
