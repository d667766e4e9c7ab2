#pragma once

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
    TimeTrackerOutcome outcome;
    try {
        co_await std::move(task);
        outcome.succeeded = true;
    } catch (const HourvaneError &error) {
        outcome.error = error;
    } catch (const std::exception &) {
        // Not the service's nor the store's: nothing to show.
    }
    co_return outcome;
}

} // namespace hv
