/*
 * Autotracker items live in the local store: each call goes straight to the database adapter and
 * gives back its answer, with no reachability check and no wait for the service.
 */
#include "Data/DataProvider.h"

#include "Storage/CoreDataDBAdapter.h"

namespace hv {

bool DataProvider::add(const AutotrackerItem &item) {
    return m_dbAdapter->add(item);
}

std::optional<AutotrackerItem> DataProvider::lastStoredAutotrackerItem(const QDateTime &day) {
    return m_dbAdapter->getLastAutotrackerItem(day);
}

QList<AutotrackerItem> DataProvider::storedAutotrackerItems(const QDateTime &day, const QString &searchText,
                                                            bool excludingAdded) {
    return m_dbAdapter->getAutotrackerItems(day, searchText, excludingAdded);
}

QList<AutotrackerItem> DataProvider::storedAutotrackerItems(const QDateTime &since) {
    return m_dbAdapter->getAutotrackerItems(since);
}

void DataProvider::deleteAutotrackerItems(const QDateTime &before) {
    m_dbAdapter->deleteAutotrackerItems(before);
}

// Passes on the adapter's result, unlike the deletion by date above, which reports nothing to its
// caller.
bool DataProvider::deleteAutotrackerItems(const QStringList &ids) {
    return m_dbAdapter->deleteAutotrackerItems(ids);
}

} // namespace hv
