#pragma once

#include "support/MainLoopWaits.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace hv::test {

// Lets the task run while the test turns the loop, and keeps its result in the given place when it ends. The
// place is a parameter, not a lambda's capture: a coroutine lambda's captures die with the lambda object.
template <typename T> QCoro::Task<> resultInto(QCoro::Task<T> task, std::optional<T> &result) {
    result = co_await std::move(task);
}

// Runs a coroutine to its end on the test's main loop and rethrows what it threw; only tests may wait like this.
// (QCoro::waitFor alone never returns when the task throws: its loop is left only on success.)
template <typename T> T await(QCoro::Task<T> &&task) {
    std::exception_ptr failure;
    auto guarded =
        [](QCoro::Task<T> inner,
           std::exception_ptr &error) -> QCoro::Task<std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                co_return true;
            } else {
                co_return co_await std::move(inner);
            }
        } catch (...) {
            error = std::current_exception();
        }
        co_return std::nullopt;
    };
    auto result = QCoro::waitFor(guarded(std::move(task), failure));
    if (failure) {
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

} // namespace hv::test
