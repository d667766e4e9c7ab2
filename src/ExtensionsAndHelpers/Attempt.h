#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// attempt(task) awaits a task and gives how it ended, its value or what it threw, so that a caller goes on after a
// failure instead of unwinding. The caller decides which errors mean something to the user: attempt() catches
// everything and judges nothing.
//
//     QCoro::Task<Attempt<TimeEntry>> fetching = attempt(provider.fetchRunningTimeEntry());
//     const Attempt<TimeEntry> fetched = co_await std::move(fetching);
//     if (const std::optional<HourvaneError> error = fetched.error<HourvaneError>()) { ... }

namespace hv {

// What a task threw, when it threw.
struct AttemptFailure {
    std::exception_ptr failure = nullptr;

    bool succeeded() const { return !failure; }
    // A copy of the error when the task threw an E (or one derived from it); none when it succeeded or threw
    // something else.
    template <typename E> std::optional<E> error() const {
        if (!failure) {
            return std::nullopt;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const E &caught) {
            return caught;
        } catch (...) {
            return std::nullopt;
        }
    }
};

// The value of a task that succeeded, or what it threw.
template <typename T> struct Attempt : AttemptFailure { std::optional<T> value = std::nullopt; };

template <> struct Attempt<void> : AttemptFailure {};

template <typename T> QCoro::Task<Attempt<T>> attempt(QCoro::Task<T> task) {
    Attempt<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            outcome.value = co_await std::move(task);
        }
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace hv
