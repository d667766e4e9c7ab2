#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <algorithm>

namespace hv {

namespace {

QStringList tagIdsOf(const TimeEntry::Autocomplete &suggestion) {
    QStringList ids;
    for (const Tag &tag : suggestion.tags) {
        ids.append(tag.id);
    }
    return ids;
}

// The same choice for the user: names, colour and the suggestion's own id do not count.
bool offersSameChoice(const TimeEntry::Autocomplete &a, const TimeEntry::Autocomplete &b) {
    return a.projectId == b.projectId && a.billable == b.billable && a.clientId == b.clientId &&
           a.description == b.description && a.taskId == b.taskId && tagIdsOf(a) == tagIdsOf(b);
}

} // namespace

QCoro::Task<QList<TimeEntry::Autocomplete>> DataProvider::timeEntrySuggestions(std::optional<QString> text) {
    if (!isReachable()) {
        if (!text) {
            co_return suggestions(storedTimeEntries());
        }
        const auto found = m_dbAdapter->getTimeEntries(m_workspace.id, *text, timeViewMode());
        co_return suggestions(found.value_or(QList<TimeEntry>()));
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    QList<TimeEntry::Autocomplete> offered;
    if (text) {
        const QString searchValue = *text;
        offered = co_await m_networkManager->searchTimeEntries(workspaceId, searchValue);
    } else {
        offered = co_await m_networkManager->getRecentTimeEntries(workspaceId);
    }
    guard.check();
    QList<Tag> tags;
    for (const TimeEntry::Autocomplete &suggestion : std::as_const(offered)) {
        tags.append(suggestion.tags);
    }
    m_dbAdapter->add(tags);
    co_return offered;
}

// Running entries and entries whose project the user can no longer book on make no suggestion; of equal
// suggestions the first, the newest, stays.
QList<TimeEntry::Autocomplete> DataProvider::suggestions(const QList<TimeEntry> &entries) {
    QList<TimeEntry::Autocomplete> result;
    for (const TimeEntry &entry : entries) {
        if (entry.isRunning()) {
            continue;
        }
        const bool usable = entry.project ? canAccess(*entry.project) : !entry.projectId;
        if (!usable) {
            continue;
        }
        const auto suggestion = TimeEntry::Autocomplete::fromTimeEntry(entry, suggestionBillable(entry));
        if (!suggestion || std::any_of(result.cbegin(), result.cend(), [&](const TimeEntry::Autocomplete &other) {
                return offersSameChoice(*suggestion, other);
            })) {
            continue;
        }
        result.append(*suggestion);
    }
    return result;
}

bool DataProvider::suggestionBillable(const TimeEntry &entry) {
    if (isTaskBillableEnabled() && entry.taskId) {
        if (const auto stored = task(*entry.taskId)) {
            return stored->billable;
        }
    }
    return entry.project ? entry.project->billable : entry.billable;
}

} // namespace hv
