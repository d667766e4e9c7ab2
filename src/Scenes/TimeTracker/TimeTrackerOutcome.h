#pragma once

#include "ExtensionsAndHelpers/Attempt.h"
#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QCoroTask>

#include <exception>
#include <optional>

namespace hv {

// How an awaited operation of the main screen ended: the screen shows a HourvaneError and drops any other error
// without a message, so both are kept apart. A cancelled operation (the session ended) counts as another error.
struct TimeTrackerOutcome {
    bool succeeded = false;
    std::optional<HourvaneError> error = {};
};

template <typename T> QCoro::Task<TimeTrackerOutcome> outcomeOf(QCoro::Task<T> task) {
    QCoro::Task<Attempt<T>> attempting = attempt(std::move(task));
    const Attempt<T> attempted = co_await std::move(attempting);
    // What is no std::exception is neither the service's nor the store's, nor this screen's to drop.
    if (!attempted.succeeded() && !attempted.template error<std::exception>()) {
        std::rethrow_exception(attempted.failure);
    }
    // Any error but the service's or the store's has nothing to show.
    co_return TimeTrackerOutcome{attempted.succeeded(), attempted.template error<HourvaneError>()};
}

} // namespace hv
