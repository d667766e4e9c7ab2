/*
 * Handles the ways an editor popover ends other than by deleting: saved, dismissed, or closed by
 * the window system.
 */
#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Services/RunningTimeEntryManager.h"

namespace hv {

void TimeTrackerStore::onEditorSave(const TimeEntry &saved, const PopoverEntryItem &item) {
    const std::optional<TimeEntry> &running = runningTimeEntryManager(*m_provider).entry();
    // The running entry's save leaves the list alone and refreshes just the workspace; the other
    // branch gets that refresh from reloadEntries().
    if (running && running->id == saved.id) {
        refreshWorkspaceInBackground();
    } else {
        reloadEntries();
    }
    if (item.onSave) {
        item.onSave();
    }
    onEditorDismiss();
}

void TimeTrackerStore::rowPopoverClosing(const TimeEntry &rowEntry, bool groupRow) {
    Logger::log((groupRow ? QStringLiteral("TimeTracker-popover-group-isClosing-")
                          : QStringLiteral("TimeTracker-popover-entry-isClosing-")) +
                    rowEntry.id,
                Logger::Level::info);
    // The ids are compared so that a late close of one row doesn't clear an editor just opened on
    // another.
    if (m_popoverEntryItem && m_popoverEntryItem->id() == rowEntry.id) {
        setPopoverEntryItem(std::nullopt);
    }
}

void TimeTrackerStore::onEditorDismiss() {
    setPopoverEntryItem(std::nullopt);
    setPopoverRunningEntryItem(std::nullopt);
}

} // namespace hv
