/*
 * Carries a deletion from the confirmation alert to the rebuilt list, and discards the running
 * entry when its editor asks for a delete. A confirmed row deletion announces the ids and then
 * joins the path that editor deletes of other entries take: deleteEntries() notes the group and
 * page, and deleteOperation() deletes, adjusts the expanded groups, refreshes the totals and
 * reloads. The running entry goes through its manager instead, with the timer bar disabled
 * meanwhile. Both operations check after each wait that the store still exists before touching it.
 */
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/TimeTracker/TimeTrackerOutcome.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Services/RunningTimeEntryManager.h"

#include <QPointer>

namespace hv {

void TimeTrackerStore::confirmDeleteGroup(const Group &group, const TimeEntry &entry) {
    if (group.hasMultipleEntries()) {
        confirmDeleteEntries(group);
    } else {
        confirmDeleteEntry(entry);
    }
}

void TimeTrackerStore::confirmDeleteEntries(const Group &group) {
    // The alert can outlive the screen, so its action holds the store weakly and does nothing once
    // the store is gone. The entries are copied for the same reason: a reload may replace the
    // group while the question is open.
    const QPointer<TimeTrackerStore> self(this);
    AlertService::shared().show(localized("Delete time entries"),
                                localized("Are you sure you want to delete multiple time entries?"),
                                AlertService::Action::ok([self, entries = group.entries] {
                                    if (self) {
                                        self->confirmedRowDeletion(entries);
                                    }
                                }),
                                AlertService::Action::cancel());
}

void TimeTrackerStore::confirmDeleteEntry(const TimeEntry &entry) {
    const QPointer<TimeTrackerStore> self(this);
    AlertService::shared().show(localized("Delete time entry"),
                                localized("Are you sure you want to delete this time entry?"),
                                AlertService::Action::ok([self, entry] {
                                    if (self) {
                                        self->confirmedRowDeletion({entry});
                                    }
                                }),
                                AlertService::Action::cancel());
}

void TimeTrackerStore::confirmedRowDeletion(const QList<TimeEntry> &entries) {
    QStringList ids;
    for (const TimeEntry &entry : entries) {
        ids.append(entry.id);
    }
    // Sent before the deletion starts, so listeners know the ids before loading begins.
    emit rowDeletionConfirmed(ids);
    deleteEntries(entries);
}

// Returns a copy, which stays valid when a reload replaces m_periods.
std::optional<TimeTrackerStore::Group> TimeTrackerStore::groupHolding(const QString &entryId) const {
    for (const Period &period : m_periods) {
        for (const Day &day : period.days) {
            for (const Group &group : day.groups) {
                for (const TimeEntry &entry : group.entries) {
                    if (entry.id == entryId) {
                        return group;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

int TimeTrackerStore::pageOf(const QString &entryId) const {
    const QList<TimeEntry> entries = loadedEntries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].id == entryId) {
            // Integer division with pages of 50: position 49 is still on page 1, position 50 is
            // the first on page 2.
            return int(i / pageSize) + 1;
        }
    }
    return 1;
}

void TimeTrackerStore::deleteEntries(const QList<TimeEntry> &entries) {
    if (entries.isEmpty()) {
        return;
    }
    // Group and page are looked up now, while the entries are still in the list. The first entry
    // stands for them all, so for a group the totals are refreshed for the page its first entry is
    // on.
    const QString firstId = entries.first().id;
    std::optional<Group> group = groupHolding(firstId);
    const int page = pageOf(firstId);
    launch([this, entries, group = std::move(group), page]() { return deleteOperation(entries, group, page); }, this);
}

QCoro::Task<> TimeTrackerStore::deleteOperation(QList<TimeEntry> entries, std::optional<Group> group, int page) {
    const QPointer<TimeTrackerStore> self(this);
    // This copy keeps the provider alive through the waits, even if the store goes first.
    const std::shared_ptr<DataProvider> provider = m_provider;
    setLoading(true);
    // Handed to the provider with the deletion; when called, it rebuilds the list from the local
    // store, provided the screen is still there.
    auto onRestore = [self] {
        if (self) {
            self->reloadEntries();
        }
    };
    QCoro::Task<TimeTrackerOutcome> deleting = entries.size() == 1
                                                   ? outcomeOf(provider->deleteTimeEntry(entries.first(), onRestore))
                                                   : outcomeOf(provider->deleteTimeEntries(entries, onRestore));
    const TimeTrackerOutcome outcome = co_await std::move(deleting);
    if (!self) {
        co_return;
    }
    if (!outcome.succeeded) {
        setLoading(false);
        // A failure without an error ends quietly: loading stops and no alert appears.
        if (outcome.error) {
            AlertService::shared().show(*outcome.error);
            provider->refreshDefaultProject();
        }
        co_return;
    }
    // Done before the reload, so the rebuilt list already meets the new expansion keys.
    if (group) {
        keepExpansionAfterDeletion(entries, *group);
    }
    QCoro::Task<> refreshing = refreshHeaderTotalsQuietly(page);
    co_await std::move(refreshing);
    if (!self) {
        co_return;
    }
    // Loading ends only after the list has been rebuilt, so the deleted rows are gone by the time
    // it is signalled.
    reloadEntries();
    setLoading(false);
    provider->refreshDefaultProject();
}

// A group's key is its first entry's id: a group that keeps several entries after a deletion of its first one
// stays expanded under the next entry's id, and one left with a single entry is no group any more.
void TimeTrackerStore::keepExpansionAfterDeletion(const QList<TimeEntry> &deleted, const Group &group) {
    QSet<QString> expanded = m_expandedGroups;
    // The group passed in is the one from before the deletion, so a size of 2 means a single entry
    // is left.
    if (deleted.size() > 1 || group.entries.size() <= 2) {
        expanded.remove(group.id());
    } else if (group.id() == deleted.first().id) {
        expanded.remove(group.id());
        // With entries a, b and c under key a, deleting a moves the key to b. At least three
        // entries are certain here, so index 1 exists. Deleting b instead keeps key a and returns
        // without a signal.
        expanded.insert(group.entries[1].id);
    } else {
        return;
    }
    setExpandedGroups(std::move(expanded));
}

void TimeTrackerStore::onEditorDelete(const PopoverEntryItem &item) {
    setPopoverEntryItem(std::nullopt);
    setPopoverRunningEntryItem(std::nullopt);
    const TimeEntry &entry = item.entry();
    const std::optional<TimeEntry> &running = runningTimeEntryManager(*m_provider).entry();
    // Both must hold: the entry has no end yet and the manager runs this very entry. Otherwise it
    // is deleted like a stored one.
    if (entry.isRunning() && running && running->id == entry.id) {
        // Set before the task is launched, so continueEntry() refuses to start another timer
        // during the discard.
        m_timerBarStore->setDisabled(true);
        launch([this]() { return discardRunningEntry(); }, this);
    } else {
        deleteEntries({entry});
    }
}

QCoro::Task<> TimeTrackerStore::discardRunningEntry() {
    const QPointer<TimeTrackerStore> self(this);
    auto refreshBar = [self] {
        if (self) {
            self->m_timerBarStore->refreshState();
        }
    };
    QCoro::Task<TimeTrackerOutcome> discarding = outcomeOf(runningTimeEntryManager(*m_provider).discard(refreshBar));
    const TimeTrackerOutcome outcome = co_await std::move(discarding);
    if (!self) {
        co_return;
    }
    if (outcome.succeeded) {
        m_timerBarStore->refreshState();
    } else if (outcome.error) {
        AlertService::shared().show(*outcome.error);
    }
    // Reached on success and on failure alike, so a failed discard doesn't leave the bar disabled.
    m_timerBarStore->setDisabled(false);
}

} // namespace hv
