#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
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

// Marks the entries deleted, all or none: should the store not take every mark, the marked ones go back to what
// they were and the deletion fails.
void markDeleted(CoreDataDBAdapter &store, const QList<TimeEntry> &entries) {
    const QList<TimeEntry> marked = store.add(entries, OfflineStatus::delete_);
    if (marked.size() == entries.size()) {
        return;
    }
    const HourvaneError failure = storeWriteFailure();
    for (const TimeEntry &entry : entries) {
        if (std::any_of(marked.cbegin(), marked.cend(), [&](const TimeEntry &m) { return m.id == entry.id; })) {
            store.add(entry);
        }
    }
    throw failure;
}

} // namespace

QCoro::Task<TimeEntry> DataProvider::deleteTimeEntry(TimeEntry entry, std::function<void()> onRestore) {
    // The service has never seen it: nothing to ask, even with the network.
    if (entry.hasLocalId()) {
        if (!removeLocalTimeEntry(entry)) {
            throw storeWriteFailure();
        }
        offerUndo(RestoreEntry{entry}, std::move(onRestore));
        co_return entry;
    }
    if (isReachable()) {
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const std::optional<TimeEntry> deleted = co_await answerUnlessUnreachable(
            m_networkManager->deleteTimeEntry(workspaceId, entry.id), reachabilityForWrites());
        guard.check();
        if (deleted) {
            removeLocalTimeEntry(entry);
            offerUndo(RestoreEntry{entry}, std::move(onRestore));
            co_return *deleted;
        }
    }
    markDeleted(*m_dbAdapter, {entry});
    offerUndo(RestoreEntry{entry}, std::move(onRestore));
    co_return entry;
}

QCoro::Task<QList<TimeEntry>> DataProvider::deleteTimeEntries(QList<TimeEntry> entries,
                                                              std::function<void()> onRestore) {
    QList<TimeEntry> sent;
    for (const TimeEntry &entry : std::as_const(entries)) {
        if (entry.hasLocalId()) {
            if (!removeLocalTimeEntry(entry)) {
                throw storeWriteFailure();
            }
        } else {
            sent.append(entry);
        }
    }
    if (isReachable()) {
        // An empty id list would ask the service to delete nothing.
        if (sent.isEmpty()) {
            offerUndo(RestoreEntries{entries}, std::move(onRestore));
            co_return entries;
        }
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const QString userId = m_user.id;
        const std::optional<QList<TimeEntry>> deleted = co_await answerUnlessUnreachable(
            m_networkManager->deleteTimeEntries(workspaceId, userId, idsOf(sent)), reachabilityForWrites());
        guard.check();
        if (deleted) {
            for (const TimeEntry &entry : std::as_const(sent)) {
                removeLocalTimeEntry(entry);
            }
            offerUndo(RestoreEntries{entries}, std::move(onRestore));
            co_return *deleted;
        }
    }
    markDeleted(*m_dbAdapter, sent);
    offerUndo(RestoreEntries{entries}, std::move(onRestore));
    co_return entries;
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
        if (m_dbAdapter->addWithRelations(local, OfflineStatus::create).size() != local.size() ||
            !m_dbAdapter->setOfflineStatus(idsOf(server), OfflineStatus::update)) {
            throw storeWriteFailure();
        }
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
