#pragma once

#include "Models/TimeEntry.h"
#include "Models/User.h"
#include "Scenes/TimeTracker/TimeTrackerViewItems.h"
#include "Scenes/TimeTracker/TimeTrackerViewParts.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace hv {

class DataProvider;
class HourvaneError;
class TimeTrackerHeaderStore;

// The main screen's state and everything it does with it: the list of the stored entries in periods, days and
// groups, the paging, the expanded groups, the editor popovers, the split sheet and the row actions (continue,
// duplicate, delete, discard). The screen's widgets draw from it and call into it; it draws nothing itself.
// Lives as long as the main screen; the provider is shared with the session. Main thread only.
//
// Every change of state is announced by the signal of its group, on every assignment. Operations that wait run
// as launched tasks owned by the store, so they end quietly when the screen goes.
class TimeTrackerStore : public QObject {
    Q_OBJECT

public:
    using Period = TimeTrackerViewItems::Period;
    using Day = TimeTrackerViewItems::Day;
    using Group = TimeTrackerViewItems::Group;
    using PopoverEntryItem = TimeTrackerViewItems::PopoverEntryItem;

    static constexpr int pageSize = 50;

    // Touches neither the network nor the store. The timer bar's store carries the bar's busy flag, which also
    // keeps a second continue from starting.
    TimeTrackerStore(std::shared_ptr<DataProvider> provider, std::unique_ptr<TimerBarStore> timerBarStore,
                     QObject *parent = nullptr);
    ~TimeTrackerStore() override;

    DataProvider &provider() const { return *m_provider; }
    const std::shared_ptr<DataProvider> &sharedProvider() const { return m_provider; }
    TimeTrackerHeaderStore &headerStore() const;
    TimerBarStore &timerBarStore() const { return *m_timerBarStore; }

    bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);
    bool isCompact() const { return m_isCompact; }
    void setCompact(bool compact);
    std::optional<int> regularHeight() const { return m_regularHeight; }
    void setRegularHeight(std::optional<int> height) { m_regularHeight = height; }
    int page() const { return m_page; }
    bool shouldLoadMore() const { return m_shouldLoadMore; }
    const QList<Period> &periods() const { return m_periods; }
    const std::optional<Day> &unsynchronized() const { return m_unsynchronized; }
    const QSet<QString> &expandedGroups() const { return m_expandedGroups; }
    const std::optional<PopoverEntryItem> &popoverEntryItem() const { return m_popoverEntryItem; }
    void setPopoverEntryItem(std::optional<PopoverEntryItem> item);
    const std::optional<PopoverEntryItem> &popoverRunningEntryItem() const { return m_popoverRunningEntryItem; }
    void setPopoverRunningEntryItem(std::optional<PopoverEntryItem> item);
    const std::optional<TimeEntry> &splitEntry() const { return m_splitEntry; }
    void setSplitEntry(std::optional<TimeEntry> entry);

    // Showing the screen: the time-zone check, the first reload, the reminders and the screenshot notices.
    void handleAppear();
    void checkTimeZone();
    // Rebuilds the list from the pages shown so far, read from the local store; synchronous but for a
    // background refresh of the workspace.
    void reloadEntries();
    // Back to the first page with every group collapsed.
    void reloadFromFirstPage();
    // The first page alone, the expanded groups kept: for a list back at its top, which would show the later pages
    // again only on its way down. Refused while a page loads, which would land beside the first page.
    void showFirstPageOnly();
    void continueLatestEntry();
    void continueLatestEntryForPomodoro();

    // Paging: the next page from the service, merged into the list. Refused while a page load runs; the page
    // count goes up only when the page arrived.
    void loadMoreAction();

    // Rows. A tap on a group row opens the editor of its one entry or expands and collapses a group of
    // several; a tap on an entry row opens its editor. onOpen opens the editor, or closes it when it is open.
    void openGroupRow(const Group &group, const TimeEntry &entry);
    void openEntryRow(const TimeEntry &entry);
    void onOpen(const TimeEntry &entry);
    void toggleGroupExpansion(const Group &group);
    void continueEntry(const TimeEntry &entry);
    void duplicateEntry(const TimeEntry &entry);
    void split(const TimeEntry &entry) { setSplitEntry(entry); }
    // The delete of a group row: the group confirmation for several entries, else the single one.
    void confirmDeleteGroup(const Group &group, const TimeEntry &entry);
    void confirmDeleteEntries(const Group &group);
    void confirmDeleteEntry(const TimeEntry &entry);
    void deleteEntries(const QList<TimeEntry> &entries);
    // Whether the entry is among the ones not synchronised yet.
    bool isSynchronised(const QString &entryId) const;

    // The split sheet's callbacks.
    void onSplitSuccess(const QList<TimeEntry> &produced);
    void onSplitDismiss() { setSplitEntry(std::nullopt); }

    // The editor popovers' callbacks, for the item the editor was opened with.
    void onEditorSave(const TimeEntry &saved, const PopoverEntryItem &item);
    void onEditorDismiss();
    void onEditorDelete(const PopoverEntryItem &item);
    // A row's popover closed by the window system, not by its editor: the row's item is cleared.
    void rowPopoverClosing(const TimeEntry &rowEntry, bool groupRow);
    // The timer bar's open callback.
    void closeRowEditor() { setPopoverEntryItem(std::nullopt); }

    // The newest start first, whatever the ends; and whether an entry is neither a break nor a Pomodoro break.
    static bool newestStartFirst(const TimeEntry &first, const TimeEntry &second);
    static bool isNotPomodoroBreak(const TimeEntry &entry);
    // The 50-entry page, counted from 1, on which the entry stands in the loaded list; 1 when it is not there.
    int pageOf(const QString &entryId) const;

signals:
    void isLoadingChanged(bool isLoading);
    void isCompactChanged(bool isCompact);
    // periods, unsynchronized or shouldLoadMore were assigned.
    void listChanged();
    void expandedGroupsChanged();
    void popoverChanged();
    void splitEntryChanged();
    // A row's delete was confirmed: these entries go, and the list shows it once loading ends.
    void rowDeletionConfirmed(const QStringList &entryIds);

private:
    QCoro::Task<> getMore(int page);
    // After the list let go of the pages beyond the first.
    void releaseDroppedPages();
    QCoro::Task<> continueOperation(TimeEntry entry);
    QCoro::Task<> duplicateOperation(TimeEntry entry);
    QCoro::Task<> deleteOperation(QList<TimeEntry> entries, std::optional<Group> group, int page);
    QCoro::Task<> discardRunningEntry();
    QCoro::Task<> refreshHeaderTotalsQuietly(int page);
    QCoro::Task<std::optional<User>> updateProfileTimeZone();
    void refreshWorkspaceInBackground();
    void refreshHeaderTotalsInBackground();
    void showContinueFailure(const HourvaneError &error);
    void confirmedRowDeletion(const QList<TimeEntry> &entries);
    void keepExpansionAfterDeletion(const QList<TimeEntry> &deleted, const Group &group);
    std::optional<Group> groupHolding(const QString &entryId) const;
    QList<TimeEntry> loadedEntries() const;
    QList<TimeEntry> unsynchronizedEntries() const;
    void setList(QList<Period> periods, bool shouldLoadMore);
    void setExpandedGroups(QSet<QString> groups);

    std::shared_ptr<DataProvider> m_provider;
    std::unique_ptr<TimerBarStore> m_timerBarStore;
    bool m_isLoading = false;
    bool m_isCompact = false;
    std::optional<int> m_regularHeight;
    int m_page = 1;
    bool m_shouldLoadMore = false;
    bool m_pageLoadRunning = false;
    bool m_totalsRefreshRunning = false;
    bool m_totalsRefreshWanted = false;
    // Pages were let go while the totals refresh ran: its end gives the memory back again.
    bool m_releaseAfterTotals = false;
    QList<Period> m_periods;
    std::optional<Day> m_unsynchronized;
    QSet<QString> m_expandedGroups;
    std::optional<PopoverEntryItem> m_popoverRunningEntryItem;
    std::optional<PopoverEntryItem> m_popoverEntryItem;
    std::optional<TimeEntry> m_splitEntry;
};

} // namespace hv
