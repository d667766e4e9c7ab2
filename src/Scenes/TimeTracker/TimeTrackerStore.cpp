/*
 * Keeps the main screen's state behind setters that store a value before signalling it, and
 * rebuilds the entry list from the local store. A reload first picks up the unsynchronised day,
 * then maps the stored entries of the pages shown into periods, then starts background refreshes
 * of the workspace and the header totals. Flags shared by the background totals refreshes let one
 * run at a time and fold later requests into it. Continuing the latest entry falls back on the
 * loaded list, and row actions elsewhere in the class end in reloadEntries() to show their result.
 */
#include "Scenes/TimeTracker/TimeTrackerStore.h"

#include "Data/DataProvider.h"
#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Platform/MemoryRelease.h"
#include "Scenes/TimeTracker/TimeTrackerViewMappers.h"
#include "Scenes/_Components/SnackbarManager.h"
#include "Services/RemindersManager.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimeZone>

#include <algorithm>
#include <utility>

namespace hv {

TimeTrackerStore::TimeTrackerStore(std::shared_ptr<DataProvider> provider, std::unique_ptr<TimerBarStore> timerBarStore,
                                   QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_timerBarStore(std::move(timerBarStore)) {
    // timerBarStore() dereferences this pointer unchecked, so it must not be null.
    Q_ASSERT(m_timerBarStore);
}

TimeTrackerStore::~TimeTrackerStore() = default;

TimeTrackerHeaderStore &TimeTrackerStore::headerStore() const {
    return m_provider->timeTrackerHeaderStore();
}

// Signals on each call, even when the value stays the same, so listeners must cope with repeats.
void TimeTrackerStore::setLoading(bool loading) {
    m_isLoading = loading;
    emit isLoadingChanged(loading);
}

void TimeTrackerStore::setCompact(bool compact) {
    // Compared before the assignment, so setting true twice in a row signals once.
    const bool changed = compact != m_isCompact;
    m_isCompact = compact;
    if (changed) {
        emit isCompactChanged(compact);
    }
}

void TimeTrackerStore::setPopoverEntryItem(std::optional<PopoverEntryItem> item) {
    m_popoverEntryItem = std::move(item);
    emit popoverChanged();
}

void TimeTrackerStore::setPopoverRunningEntryItem(std::optional<PopoverEntryItem> item) {
    m_popoverRunningEntryItem = std::move(item);
    emit popoverChanged();
}

void TimeTrackerStore::setSplitEntry(std::optional<TimeEntry> entry) {
    m_splitEntry = std::move(entry);
    emit splitEntryChanged();
}

void TimeTrackerStore::setList(QList<Period> periods, bool shouldLoadMore) {
    m_periods = std::move(periods);
    // Both members are in place before the signal, so its listeners don't meet new periods with
    // the old flag.
    m_shouldLoadMore = shouldLoadMore;
    emit listChanged();
}

void TimeTrackerStore::setExpandedGroups(QSet<QString> groups) {
    m_expandedGroups = std::move(groups);
    emit expandedGroupsChanged();
}

void TimeTrackerStore::handleAppear() {
    checkTimeZone();
    reloadEntries();
    // Making the reminders starts them, so they run at the latest from the first showing of the screen.
    (void)reminderManager(*m_provider).config();
    launch(
        [provider = m_provider]() -> QCoro::Task<> {
            try {
                QCoro::Task<> checking = provider->fetchUserNotifications();
                co_await std::move(checking);
            } catch (const HourvaneError &) {
                // Offline, or the service refused: the notice waits for the next showing.
            }
        },
        this);
}

// In the aggregated view the automatic time zone is switched on and the profile updated on each
// call, without comparing. Otherwise the update runs only when the automatic setting is on and the
// system's zone id differs from the provider's: Europe/Berlin against Europe/Paris updates, two
// equal ids do nothing.
void TimeTrackerStore::checkTimeZone() {
    const auto update = [this] {
        launch(
            [this]() -> QCoro::Task<> {
                QCoro::Task<std::optional<User>> updating = updateProfileTimeZone();
                (void)co_await std::move(updating);
            },
            this);
    };
    if (m_provider->timeViewMode() == TimeViewMode::aggregatedTimeView) {
        AppSharedData::setIsAutomaticTimeZoneEnabled(true);
        update();
    } else if (AppSharedData::isAutomaticTimeZoneEnabled() &&
               QTimeZone::systemTimeZoneId() != m_provider->timeZone().id()) {
        update();
    }
}

QList<TimeEntry> TimeTrackerStore::unsynchronizedEntries() const {
    return m_unsynchronized ? m_unsynchronized->entries() : QList<TimeEntry>();
}

void TimeTrackerStore::reloadEntries() {
    // Has to come before setList(): the mapping reads this day through unsynchronizedEntries(),
    // and listChanged announces it together with the periods.
    m_unsynchronized = unsynchronizedDay(*m_provider);
    QList<TimeEntry> entries = m_provider->storedTimeEntriesUpToPage(m_page);
    // Counted here because the next statement moves the entries away.
    const bool more = entries.size() >= pageSize;
    setList(mapPeriods(*m_provider, std::move(entries), {}, unsynchronizedEntries(),
                       headerStore().presentationTimeInterval()),
            more);
    refreshWorkspaceInBackground();
    refreshHeaderTotalsInBackground();
}

// The totals come from the service, which counts what the list's change made; a reload while a refresh runs
// asks for one more after it, since the answer under way may have been counted before the change.
void TimeTrackerStore::refreshHeaderTotalsInBackground() {
    if (m_totalsRefreshRunning) {
        m_totalsRefreshWanted = true;
        return;
    }
    m_totalsRefreshRunning = true;
    launch(
        [self = QPointer<TimeTrackerStore>(this)]() -> QCoro::Task<> {
            // Whatever ends the refresh, the next reload may start one again.
            const auto ended = qScopeGuard([self] {
                if (self) {
                    self->m_totalsRefreshRunning = false;
                    // Reads and clears the flag in one step, so pages dropped several times during
                    // one run release the memory once here.
                    if (std::exchange(self->m_releaseAfterTotals, false)) {
                        releaseFreeMemory();
                    }
                }
            });
            if (!self) {
                co_return;
            }
            do {
                // Cleared before the first page is requested, so a reload that arrives during a
                // wait below sets it again and earns another round. Several such reloads share one
                // extra round.
                self->m_totalsRefreshWanted = false;
                // Page 1 starts the totals afresh; the later pages shown add theirs.
                for (int page = 1; self && page <= self->m_page; ++page) {
                    QCoro::Task<> refreshing = self->refreshHeaderTotalsQuietly(page);
                    // The loop looks at self and m_page again after this wait: the store may be
                    // gone, and a page that arrived meanwhile joins the round.
                    co_await std::move(refreshing);
                }
                if (!self) {
                    co_return;
                }
            } while (self->m_totalsRefreshWanted);
        },
        this);
}

void TimeTrackerStore::reloadFromFirstPage() {
    // Read before the reset, and acted on only after reloadEntries() has replaced the list that
    // held the later pages.
    const bool dropsPages = m_page > 1;
    m_page = 1;
    m_shouldLoadMore = false;
    setExpandedGroups({});
    reloadEntries();
    if (dropsPages) {
        releaseDroppedPages();
    }
}

// The refresh holds the provider weakly: a session whose screen and owner let go ends with them.
void TimeTrackerStore::refreshWorkspaceInBackground() {
    launch(
        [provider = QPointer<DataProvider>(m_provider.get())]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            try {
                QCoro::Task<Workspace> refreshing = provider->fetchWorkspace();
                (void)co_await std::move(refreshing);
            } catch (const HourvaneError &) {
                // The published workspace stays as it was.
            }
        },
        this);
}

bool TimeTrackerStore::newestStartFirst(const TimeEntry &first, const TimeEntry &second) {
    return first.start > second.start;
}

// The description is compared with the text in the current language, so a break described in
// another language is recognised by its type alone.
bool TimeTrackerStore::isNotPomodoroBreak(const TimeEntry &entry) {
    return entry.description != localized("Pomodoro break") && entry.type != TimeEntryType::breakEntry;
}

// Without a latest entry from the provider, the newest one of the list's first period is taken;
// with neither, nothing happens.
void TimeTrackerStore::continueLatestEntry() {
    std::optional<TimeEntry> latest = m_provider->latestStoredTimeEntry();
    if (!latest && !m_periods.isEmpty()) {
        const QList<TimeEntry> entries = m_periods.first().entries();
        // The comparator ranks later starts first, so the minimum is the newest entry: of 09:00
        // and 11:00 it picks 11:00.
        const auto newest = std::min_element(entries.begin(), entries.end(), newestStartFirst);
        if (newest != entries.end()) {
            latest = *newest;
        }
    }
    if (latest) {
        continueEntry(*latest);
    }
}

void TimeTrackerStore::continueLatestEntryForPomodoro() {
    std::optional<TimeEntry> latest = m_provider->latestStoredTimeEntryForPomodoro();
    if (!latest) {
        // This fallback looks through all loaded periods, since breaks have to be passed over:
        // with a break at 12:00 and work at 11:30, the 11:30 entry is continued.
        QList<TimeEntry> entries = loadedEntries();
        std::stable_sort(entries.begin(), entries.end(), newestStartFirst);
        const auto found = std::find_if(entries.begin(), entries.end(), isNotPomodoroBreak);
        if (found != entries.end()) {
            latest = *found;
        }
    }
    if (latest) {
        continueEntry(*latest);
    }
}

void TimeTrackerStore::onSplitSuccess(const QList<TimeEntry> &produced) {
    Snackbar::show(localized("Time entry split"));
    QSet<QString> expanded = m_expandedGroups;
    // Groups are keyed by their first entry's id. Which of the produced entries will lead a group
    // shows only after the reload, so all their ids go in.
    for (const TimeEntry &entry : produced) {
        expanded.insert(entry.id);
    }
    setExpandedGroups(std::move(expanded));
    reloadEntries();
}

// Keeps the order of the list, which pageOf() relies on to turn a position into a page.
QList<TimeEntry> TimeTrackerStore::loadedEntries() const {
    QList<TimeEntry> entries;
    for (const Period &period : m_periods) {
        entries.append(period.entries());
    }
    return entries;
}

// Only an id found in the unsynchronised day gives false; an unknown id gives true, as does having
// no such day.
bool TimeTrackerStore::isSynchronised(const QString &entryId) const {
    if (!m_unsynchronized) {
        return true;
    }
    for (const Group &group : m_unsynchronized->groups) {
        for (const TimeEntry &entry : group.entries) {
            if (entry.id == entryId) {
                return false;
            }
        }
    }
    return true;
}

} // namespace hv
