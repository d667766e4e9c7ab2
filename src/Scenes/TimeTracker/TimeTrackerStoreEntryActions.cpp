/*
 * Turns taps and commands on the list's rows into state changes or launched operations. Taps
 * either toggle a group or end in onOpen(), which decides between closing and opening the editor.
 * Continue and duplicate run as tasks that set the loading flag, await an outcome, reload the
 * list, refresh the totals and clear the flag. The timer bar's disabled flag doubles as the lock
 * against a second continue.
 */
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/TimeTracker/TimeTrackerOutcome.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Services/RunningTimeEntryManager.h"

#include <QPointer>

namespace hv {

namespace {

QString lockedFlag(const DataProvider &provider) {
    return provider.isWorkspaceLocked() ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void TimeTrackerStore::onOpen(const TimeEntry &entry) {
    // Checked before the workspace lock, so an editor that is already open can still be closed in
    // a locked workspace.
    if (m_popoverEntryItem && m_popoverEntryItem->id() == entry.id) {
        Logger::log(QStringLiteral("TimeTracker-onOpen-%1-closed").arg(entry.id), Logger::Level::info);
        setPopoverEntryItem(std::nullopt);
        return;
    }
    if (m_provider->isWorkspaceLocked()) {
        return;
    }
    Logger::log(QStringLiteral("TimeTracker-onOpen-%1-opened").arg(entry.id), Logger::Level::info);
    // Opening a row's editor closes the running entry's, so the two aren't left open together.
    setPopoverRunningEntryItem(std::nullopt);
    setPopoverEntryItem(PopoverEntryItem(entry));
}

void TimeTrackerStore::openGroupRow(const Group &group, const TimeEntry &entry) {
    // Expanding doesn't pass through onOpen(), so it works in a locked workspace too.
    if (group.hasMultipleEntries()) {
        toggleGroupExpansion(group);
        return;
    }
    Logger::log(QStringLiteral("TimeTracker-onOpen-group-%1 | %2").arg(entry.id, lockedFlag(*m_provider)),
                Logger::Level::info);
    onOpen(entry);
}

void TimeTrackerStore::openEntryRow(const TimeEntry &entry) {
    Logger::log(QStringLiteral("TimeTracker-onOpen-entry-%1 | %2").arg(entry.id, lockedFlag(*m_provider)),
                Logger::Level::info);
    onOpen(entry);
}

void TimeTrackerStore::toggleGroupExpansion(const Group &group) {
    QSet<QString> expanded = m_expandedGroups;
    // remove() tells whether the id was there: if so the group is now collapsed, if not it gets
    // expanded.
    if (!expanded.remove(group.id())) {
        expanded.insert(group.id());
    }
    setExpandedGroups(std::move(expanded));
}

void TimeTrackerStore::continueEntry(const TimeEntry &entry) {
    if (m_timerBarStore->isDisabled()) {
        return;
    }
    // The entry is captured by value, because the caller's reference may point into a list that a
    // reload replaces.
    launch([this, entry]() { return continueOperation(entry); }, this);
}

void TimeTrackerStore::duplicateEntry(const TimeEntry &entry) {
    // An entry with missing required fields is turned away here, before loading starts or a task
    // is launched.
    if (const std::optional<HourvaneError> missing = m_provider->checkRequiredFields(entry)) {
        AlertService::shared().show(QString(), missing->message(), AlertService::Action::ok());
        return;
    }
    launch([this, entry]() { return duplicateOperation(entry); }, this);
}

QCoro::Task<> TimeTrackerStore::continueOperation(TimeEntry entry) {
    const QPointer<TimeTrackerStore> self(this);
    const std::shared_ptr<DataProvider> provider = m_provider;
    setLoading(true);
    // Stays set until the end of the operation, so further calls of continueEntry() return at
    // once.
    m_timerBarStore->setDisabled(true);
    QCoro::Task<TimeTrackerOutcome> continuing = outcomeOf(runningTimeEntryManager(*provider).continue_(entry));
    const TimeTrackerOutcome outcome = co_await std::move(continuing);
    if (!self) {
        co_return;
    }
    if (outcome.succeeded) {
        m_timerBarStore->refreshState();
        // The list is rebuilt before the wait for the totals, so the continued entry doesn't have
        // to wait for the service's answer.
        reloadEntries();
        QCoro::Task<> refreshing = refreshHeaderTotalsQuietly(1);
        co_await std::move(refreshing);
        if (!self) {
            co_return;
        }
    } else if (outcome.error) {
        showContinueFailure(*outcome.error);
    }
    // Success, a reported error and a quiet failure all arrive here, so both flags are cleared
    // whenever the store is still alive.
    m_timerBarStore->setDisabled(false);
    setLoading(false);
}

void TimeTrackerStore::showContinueFailure(const HourvaneError &error) {
    // This kind gets a text about the running timer, since it is the current entry that must be
    // completed and saved first.
    if (error.kind() == HourvaneError::Kind::someFieldsAreRequired) {
        AlertService::shared().show(localized("Your timer is currently running"),
                                    localized("Please save the current running entry before starting a new one."),
                                    AlertService::Action::ok());
    } else {
        AlertService::shared().show(error);
    }
}

QCoro::Task<> TimeTrackerStore::duplicateOperation(TimeEntry entry) {
    const QPointer<TimeTrackerStore> self(this);
    const std::shared_ptr<DataProvider> provider = m_provider;
    setLoading(true);
    QCoro::Task<TimeTrackerOutcome> duplicating = outcomeOf(provider->duplicateTimeEntry(std::move(entry)));
    const TimeTrackerOutcome outcome = co_await std::move(duplicating);
    if (!self) {
        co_return;
    }
    if (outcome.succeeded) {
        reloadEntries();
        QCoro::Task<> refreshing = refreshHeaderTotalsQuietly(1);
        co_await std::move(refreshing);
        if (!self) {
            co_return;
        }
        provider->refreshDefaultProject();
    } else if (outcome.error) {
        // An error reloads the list too, before the alert. A failure without an error skips the
        // reload and the alert and only ends loading.
        reloadEntries();
        AlertService::shared().show(*outcome.error);
        provider->refreshDefaultProject();
    }
    setLoading(false);
}

// The outcome is dropped, so callers carry on the same way whether the refresh succeeded or
// failed. They must check that the store still exists after awaiting it.
QCoro::Task<> TimeTrackerStore::refreshHeaderTotalsQuietly(int page) {
    QCoro::Task<TimeTrackerOutcome> refreshing = outcomeOf(m_provider->refreshHeaderDurations(page));
    // The totals stay as they were, or as the provider recomputed them offline.
    (void)co_await std::move(refreshing);
}

} // namespace hv
