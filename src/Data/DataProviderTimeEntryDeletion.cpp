#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
#include "ExtensionsAndHelpers/OfflineId.h"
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
    if (isReachable()) {
        QList<TimeEntry> local;
        QList<TimeEntry> server;
        for (const TimeEntry &entry : std::as_const(entries)) {
            (entry.hasLocalId() ? local : server).append(entry);
        }
        const SessionGuard guard(this);
        const QString workspaceId = m_workspace.id;
        const std::optional<QList<TimeEntry>> returned = co_await answerUnlessUnreachable(
            m_networkManager->restoreTimeEntries(workspaceId, server), reachabilityForWrites());
        guard.check();
        if (returned) {
            QList<TimeEntry> restored = TimeEntry::completingRelations(*returned, server);
            m_dbAdapter->addWithRelations(restored);
            m_dbAdapter->addWithRelations(local, OfflineStatus::create);
            restored.append(local);
            co_return restored;
        }
    }
    co_return restoreOffline(entries);
}

// An entry deleted offline still has its row and only loses its deletion. One the service deleted has none: it
// comes back as a new entry of this computer, which the next synchronisation creates again.
QList<TimeEntry> DataProvider::restoreOffline(const QList<TimeEntry> &entries) {
    QList<TimeEntry> restored;
    QList<TimeEntry> created;
    QStringList undeleted;
    for (TimeEntry entry : entries) {
        if (!entry.hasLocalId() && storedRowCount(*m_dbAdapter, {entry.id}) > 0) {
            undeleted.append(entry.id);
        } else {
            if (!entry.hasLocalId()) {
                entry.id = generateOfflineId();
            }
            created.append(entry);
        }
        restored.append(entry);
    }
    if (m_dbAdapter->addWithRelations(created, OfflineStatus::create).size() != created.size() ||
        !m_dbAdapter->setOfflineStatus(undeleted, OfflineStatus::update)) {
        for (const TimeEntry &written : std::as_const(created)) {
            removeLocalTimeEntry(written);
        }
        throw storeWriteFailure();
    }
    return restored;
}

void DataProvider::offerUndo(RestoreAction restoreAction, std::function<void()> onRestore) {
    if (onRestore) {
        add(std::move(restoreAction), std::move(onRestore));
    }
}

} // namespace hv
