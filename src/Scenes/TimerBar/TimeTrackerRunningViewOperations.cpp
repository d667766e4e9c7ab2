#include "Scenes/TimerBar/TimeTrackerRunningView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionDropdownView.h"
#include "Services/RunningTimeEntryManager.h"

#include <QPointer>
#include <QScopeGuard>

#include <exception>

// The operations on the running entry. Each marks the store disabled before it awaits anything and clears the
// mark on every path, also when the bar goes away meanwhile: the store belongs to the main screen and outlives
// the bar. The tasks hold the bar weakly and skip what concerns the bar once it is gone.
namespace hv {

namespace {

using Store = TimeTrackerRunningView::Store;

// How an awaited operation ended: no failure when it succeeded, else what it threw.
struct Outcome {
    std::exception_ptr failure = nullptr;
};

template <typename T> QCoro::Task<Outcome> outcomeOf(QCoro::Task<T> operation) {
    Outcome outcome;
    try {
        co_await std::move(operation);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Enables the bar again when the operation's task ends, however it ends.
auto enablingAtTheEnd(const QPointer<Store> &store) {
    return qScopeGuard([store] {
        if (store && store->isDisabled()) {
            store->setDisabled(false);
        }
    });
}

void showIfHourvaneError(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
    } catch (...) {
        // Only the service's errors mean something to the user.
    }
}

// A failed stop: an error that means nothing to the user only re-enables the bar; a missing required field
// opens the still running entry in the editor, without an alert; every other error is shown, and the closing
// steps of the stop follow.
bool closingStepsFollow(const std::exception_ptr &failure, TimeTrackerRunningView &bar, DataProvider &provider) {
    try {
        std::rethrow_exception(failure);
    } catch (const HourvaneError &error) {
        const std::optional<TimeEntry> &running = runningTimeEntryManager(provider).entry();
        if (isRequiredFieldError(error) && running) {
            bar.openEntryPopover(*running, false, false);
            return false;
        }
        AlertService::shared().show(error);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TimeTrackerRunningView::Operation TimeTrackerRunningView::beginOperation() {
    m_store.setDisabled(true);
    return {this, &m_store, &m_provider};
}

void TimeTrackerRunningView::onStart(TimeTrackerRunningMode mode, const std::optional<Autocomplete> &autocomplete) {
    if (isBusy()) {
        return;
    }
    m_popover.set(std::nullopt);
    m_descriptionField->writeText();
    Logger::log(QStringLiteral("The timer has started"), Logger::Level::debug);
    TimeEntry entry = mode == TimeTrackerRunningMode::break_
                          ? m_provider.makeBreakEntry()
                          : m_provider.makeTimerEntry(m_description, autocomplete, true);
    launch(
        [operation = beginOperation(), entry = std::move(entry)]() -> QCoro::Task<> {
            const auto enable = enablingAtTheEnd(operation.store);
            if (!operation.provider) {
                co_return;
            }
            QCoro::Task<TimeEntry> start = runningTimeEntryManager(*operation.provider).start(entry);
            QCoro::Task<Outcome> starting = outcomeOf(std::move(start));
            const Outcome started = co_await std::move(starting);
            const std::exception_ptr failure = started.failure;
            if (!operation.store) {
                co_return;
            }
            operation.store->setDisabled(false);
            operation.store->refreshState();
            if (failure) {
                showIfHourvaneError(failure);
            }
        },
        &m_store);
}

void TimeTrackerRunningView::onStop(TimeTrackerRunningMode) {
    if (isBusy()) {
        return;
    }
    if (const std::optional<TimeEntry> &running = runningTimeEntryManager(m_provider).entry()) {
        const double elapsed = double(running->start.msecsTo(Clock::now())) / 1000.0;
        if (elapsed <= 0) {
            AlertService::shared().show(localized("This entry can't be saved"),
                                        localized("Duration must be greater than zero seconds"),
                                        AlertService::Action::ok());
            return;
        }
    }
    Logger::log(QStringLiteral("Timer is stopped"), Logger::Level::debug);
    m_popover.set(std::nullopt);
    launch(
        [operation = beginOperation()]() -> QCoro::Task<> {
            const auto enable = enablingAtTheEnd(operation.store);
            if (!operation.provider) {
                co_return;
            }
            QCoro::Task<TimeEntry> stop = runningTimeEntryManager(*operation.provider).stop();
            QCoro::Task<Outcome> stopping = outcomeOf(std::move(stop));
            const Outcome stopped = co_await std::move(stopping);
            const std::exception_ptr failure = stopped.failure;
            if (!operation.bar || !operation.store || !operation.provider) {
                co_return;
            }
            if (failure && !closingStepsFollow(failure, *operation.bar, *operation.provider)) {
                co_return;
            }
            operation.store->refreshState();
            operation.bar->m_reload();
            Logger::log(QStringLiteral("getTotalHeaders function started"), Logger::Level::debug);
            // A failure leaves the totals as they were, until the next reload brings them.
            QCoro::Task<> refresh = operation.provider->refreshHeaderDurations(1);
            QCoro::Task<Outcome> totals = outcomeOf(std::move(refresh));
            co_await std::move(totals);
            Logger::log(QStringLiteral("getTotalHeaders function finished"), Logger::Level::debug);
            QCoro::Task<> pause = sleep(stopPause);
            co_await std::move(pause);
            Logger::log(QStringLiteral("reloadTableViewData function started"), Logger::Level::debug);
            if (operation.bar) {
                operation.bar->m_reload();
            }
        },
        this);
}

void TimeTrackerRunningView::onDiscard() {
    if (isBusy()) {
        return;
    }
    launch(
        [operation = beginOperation()]() -> QCoro::Task<> {
            const auto enable = enablingAtTheEnd(operation.store);
            if (!operation.provider) {
                co_return;
            }
            const auto onRestore = [store = operation.store] {
                if (store) {
                    store->refreshState();
                }
            };
            QCoro::Task<TimeEntry> discard = runningTimeEntryManager(*operation.provider).discard(onRestore);
            QCoro::Task<Outcome> discarding = outcomeOf(std::move(discard));
            const Outcome discarded = co_await std::move(discarding);
            const std::exception_ptr failure = discarded.failure;
            if (failure) {
                showIfHourvaneError(failure);
                co_return;
            }
            if (operation.bar) {
                operation.bar->m_popover.set(std::nullopt);
            }
            if (operation.store) {
                operation.store->refreshState();
            }
        },
        &m_store);
}

} // namespace hv
