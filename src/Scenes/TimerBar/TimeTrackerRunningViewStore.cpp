/*
 * Each operation on the running entry takes the same path: a public method returns at once if the
 * store is disabled, beginOperation() disables it, and a static coroutine awaits the running-entry
 * manager, then reports through signals, alerts and a rebuilt state. The coroutine holds only weak
 * pointers, so after an await it checks them before it touches the store or the provider again. A
 * scope guard at its top lifts the disabled mark however it exits. The disabled flag is thus the
 * lock that keeps two operations from overlapping.
 */
#include "Scenes/TimerBar/TimeTrackerRunningViewStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Attempt.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Models/DurationFormat.h"
#include "Services/RunningTimeEntryManager.h"

#include <QScopeGuard>

namespace hv {

namespace {

// Enables the bar again when the operation's task ends, however it ends.
auto enablingAtTheEnd(const QPointer<TimeTrackerRunningViewStore> &store) {
    // The weak pointer covers a store destroyed while the task was suspended. The isDisabled()
    // test keeps a path that has already enabled the bar, as runStart() does, from announcing the
    // change a second time.
    return qScopeGuard([store] {
        if (store && store->isDisabled()) {
            store->setDisabled(false);
        }
    });
}

// Only the service's errors mean something to the user.
void showIfHourvaneError(const AttemptFailure &ended) {
    if (const std::optional<HourvaneError> error = ended.error<HourvaneError>()) {
        AlertService::shared().show(*error);
    }
}

// A failed stop: an error that means nothing to the user only re-enables the bar; a missing required field
// has the still running entry completed in the editor, without an alert; every other error is shown, and the
// closing steps of the stop follow.
bool closingStepsFollow(const AttemptFailure &stopped, TimeTrackerRunningViewStore &store, DataProvider &provider) {
    const std::optional<HourvaneError> error = stopped.error<HourvaneError>();
    if (!error) {
        return false;
    }
    const std::optional<TimeEntry> &running = runningTimeEntryManager(provider).entry();
    // Both halves are needed: with no entry running there is nothing to hand to the editor, so a
    // required-field error then falls through to the alert.
    if (isRequiredFieldError(*error) && running) {
        emit store.stopNeedsRequiredFields(*running);
        return false;
    }
    AlertService::shared().show(*error);
    return true;
}

} // namespace

TimeTrackerRunningViewStore::TimeTrackerRunningViewStore(DataProvider &provider, QObject *parent)
    : QObject(parent), m_provider(provider) {}

// The field is assigned before the signal goes out, so a slot that reads isDisabled() gets the new
// value; setState() keeps the same order.
void TimeTrackerRunningViewStore::setDisabled(bool disabled) {
    m_isDisabled = disabled;
    emit isDisabledChanged(disabled);
}

void TimeTrackerRunningViewStore::setState(TimeTrackerRunningState state) {
    m_state = std::move(state);
    emit stateChanged();
}

QString TimeTrackerRunningViewStore::elapsedTime(double seconds, const DataProvider &provider) {
    return format(DurationFormat::full, seconds, provider.numberFormat());
}

void TimeTrackerRunningViewStore::refreshState() {
    // Done before the entry is looked at, so the menus are refreshed also when nothing runs and
    // the method returns early.
    if (const auto &updateMenus = m_provider.services().updateTimerMenuItems) {
        updateMenus();
    }
    const std::optional<TimeEntry> &entry = runningTimeEntryManager(m_provider).entry();
    if (!entry) {
        setState(TimeTrackerRunningState::default_(mode()));
        return;
    }
    // The time goes from whole milliseconds to fractional seconds: an entry begun 90,500 ms ago is
    // formatted from 90.5.
    TimeTrackerRunningState::RunningItem item{
        .type = entry->type,
        .description = trimmedOrNil(entry->description),
        .project = entry->project,
        .task = entry->task,
        .hasTags = !entry->tagIds.isEmpty(),
        .isBillable = entry->billable,
        .time = elapsedTime(double(entry->start.msecsTo(Clock::now())) / 1000.0, m_provider),
    };
    setState(TimeTrackerRunningState::running(std::move(item), mode()));
}

// MARK: - The operations

TimeTrackerRunningViewStore::Operation TimeTrackerRunningViewStore::beginOperation() {
    setDisabled(true);
    return {this, &m_provider};
}

void TimeTrackerRunningViewStore::start(TimeTrackerRunningMode mode, const QString &description,
                                        const std::optional<TimeEntry::Autocomplete> &autocomplete) {
    if (m_isDisabled) {
        return;
    }
    Logger::log(QStringLiteral("The timer has started"), Logger::Level::debug);
    TimeEntry entry = mode == TimeTrackerRunningMode::break_
                          ? m_provider.makeBreakEntry()
                          : m_provider.makeTimerEntry(description, autocomplete, true);
    // beginOperation() runs while the captures are built, so the store is disabled before launch()
    // is even called. The coroutine takes the operation and the entry by value and so keeps its
    // own copies across its awaits, whatever becomes of the lambda.
    launch([operation = beginOperation(), entry = std::move(entry)] { return runStart(operation, entry); }, this);
}

QCoro::Task<> TimeTrackerRunningViewStore::runStart(Operation operation, TimeEntry entry) {
    // Made ahead of the provider check, so that early return enables the bar too.
    const auto enable = enablingAtTheEnd(operation.store);
    if (!operation.provider) {
        co_return;
    }
    QCoro::Task<TimeEntry> start = runningTimeEntryManager(*operation.provider).start(entry);
    QCoro::Task<Attempt<TimeEntry>> starting = attempt(std::move(start));
    const Attempt<TimeEntry> started = co_await std::move(starting);
    if (!operation.store) {
        co_return;
    }
    // Enabled here and not left to the guard, so the slots of stateChanged already find the store
    // enabled. The state is rebuilt after a failure as well as a success, before any alert.
    operation.store->setDisabled(false);
    operation.store->refreshState();
    showIfHourvaneError(started);
}

bool TimeTrackerRunningViewStore::refusesStopBeforeTheStart() const {
    const std::optional<TimeEntry> &running = runningTimeEntryManager(m_provider).entry();
    // The comparison is strict: an entry begun five seconds ago gives 5000 and may be stopped, one
    // that begins this very millisecond gives 0 and is refused, as is one due in five seconds with
    // -5000. With no entry running the answer is false.
    if (!running || running->start.msecsTo(Clock::now()) > 0) {
        return false;
    }
    AlertService::shared().show(localized("This entry can't be saved"),
                                localized("Duration must be greater than zero seconds"), AlertService::Action::ok());
    return true;
}

void TimeTrackerRunningViewStore::stop() {
    if (m_isDisabled) {
        return;
    }
    Logger::log(QStringLiteral("Timer is stopped"), Logger::Level::debug);
    launch([operation = beginOperation()] { return runStop(operation); }, this);
}

QCoro::Task<> TimeTrackerRunningViewStore::runStop(Operation operation) {
    const auto enable = enablingAtTheEnd(operation.store);
    if (!operation.provider) {
        co_return;
    }
    QCoro::Task<TimeEntry> stop = runningTimeEntryManager(*operation.provider).stop();
    QCoro::Task<Attempt<TimeEntry>> stopping = attempt(std::move(stop));
    const Attempt<TimeEntry> stopped = co_await std::move(stopping);
    if (!operation.store || !operation.provider) {
        co_return;
    }
    // closingStepsFollow() is asked only after a failure, and its alert or signal happens inside
    // this condition. Where it answers false, neither the state nor the list is refreshed.
    if (!stopped.succeeded() && !closingStepsFollow(stopped, *operation.store, *operation.provider)) {
        co_return;
    }
    operation.store->refreshState();
    emit operation.store->reloadRequested();
    Logger::log(QStringLiteral("getTotalHeaders function started"), Logger::Level::debug);
    // A failure leaves the totals as they were, until the next reload brings them.
    QCoro::Task<> refresh = operation.provider->refreshHeaderDurations(1);
    QCoro::Task<Attempt<void>> totals = attempt(std::move(refresh));
    co_await std::move(totals);
    Logger::log(QStringLiteral("getTotalHeaders function finished"), Logger::Level::debug);
    // The bar stays disabled through the totals and this pause, because the guard fires only when
    // the task ends. The store may be destroyed meanwhile, hence the new test before the second
    // reload.
    QCoro::Task<> pause = sleep(stopPause);
    co_await std::move(pause);
    Logger::log(QStringLiteral("reloadTableViewData function started"), Logger::Level::debug);
    if (operation.store) {
        emit operation.store->reloadRequested();
    }
}

void TimeTrackerRunningViewStore::discard() {
    if (m_isDisabled) {
        return;
    }
    launch([operation = beginOperation()] { return runDiscard(operation); }, this);
}

QCoro::Task<> TimeTrackerRunningViewStore::runDiscard(Operation operation) {
    const auto enable = enablingAtTheEnd(operation.store);
    if (!operation.provider) {
        co_return;
    }
    // A failed discard returns below without a refresh of its own, so this callback is the way to
    // have the state rebuilt then. A call that comes after the store is gone does nothing.
    const auto onRestore = [store = operation.store] {
        if (store) {
            store->refreshState();
        }
    };
    QCoro::Task<TimeEntry> discard = runningTimeEntryManager(*operation.provider).discard(onRestore);
    QCoro::Task<Attempt<TimeEntry>> discarding = attempt(std::move(discard));
    const Attempt<TimeEntry> discarded = co_await std::move(discarding);
    if (!discarded.succeeded()) {
        showIfHourvaneError(discarded);
        co_return;
    }
    if (operation.store) {
        // Sent before the refresh, so the view closes its popover before stateChanged reaches it.
        // The store is still disabled during both signals.
        emit operation.store->discarded();
        operation.store->refreshState();
    }
}

} // namespace hv
