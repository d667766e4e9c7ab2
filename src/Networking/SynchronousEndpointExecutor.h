#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// SynchronousEndpointExecutor<T> runs an operation at most once at a time: whoever calls execute() while a run
// is under way waits for that run and gets its outcome; the operation they passed is dropped unrun.
//
// co_await executor.execute(operation)
// - Main thread only, like everything it serves. Starts the operation at once when idle; the run is a task of its
//   own, not a part of the caller, so it goes on when the caller's coroutine is abandoned.
// - Resumes every waiting caller on the main thread when the run ends, in the order they arrived, each with the
//   same value or the same exception (rethrown unchanged).
// - The executor is idle again before the first caller resumes: a caller that arrives after the outcome exists
//   starts a fresh run. Nothing is kept between runs and nothing is retried.
// - The run keeps its own state alive: destroying the executor while a run is under way lets the run finish and
//   its callers resume; only the executor's notion of "running" is gone.

namespace hv {

template <typename T = void> class SynchronousEndpointExecutor {
public:
    using Operation = std::function<QCoro::Task<T>()>;

    SynchronousEndpointExecutor() : m_slot(std::make_shared<Slot>()) {}
    SynchronousEndpointExecutor(const SynchronousEndpointExecutor &) = delete;
    SynchronousEndpointExecutor &operator=(const SynchronousEndpointExecutor &) = delete;

    // Not a coroutine itself: the caller's wait is a coroutine of its own, which holds only the run.
    QCoro::Task<T> execute(Operation operation) {
        std::shared_ptr<Run> run = m_slot->currentTask;
        if (!run) {
            run = std::make_shared<Run>();
            m_slot->currentTask = run;
            start(run, std::move(operation), m_slot);
        }
        return wait(std::move(run));
    }

    bool isRunning() const { return m_slot->currentTask != nullptr; }

private:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Run {
        std::optional<std::variant<Value, std::exception_ptr>> outcome;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Slot {
        std::shared_ptr<Run> currentTask;
    };

    // Trivially copyable on purpose: g++ 12 may copy an awaiter bitwise and destroy both copies, so it must own
    // nothing; the waiting coroutine's frame holds the run.
    struct Awaiter {
        Run *run;

        bool await_ready() const noexcept { return run->outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) { run->waiters.push_back(waiter); }
        T await_resume() {
            if (const auto *error = std::get_if<std::exception_ptr>(&*run->outcome)) {
                std::rethrow_exception(*error);
            }
            if constexpr (!std::is_void_v<T>) {
                return std::get<Value>(*run->outcome);
            }
        }
    };

    static QCoro::Task<T> wait(std::shared_ptr<Run> run) {
        if constexpr (std::is_void_v<T>) {
            co_await Awaiter{run.get()};
        } else {
            T value = co_await Awaiter{run.get()};
            co_return value;
        }
    }

    // The dropped task keeps running on its own; it catches everything, so no exception is lost.
    static void start(std::shared_ptr<Run> run, Operation operation, std::weak_ptr<Slot> slot) {
        perform(std::move(run), std::move(operation), std::move(slot));
    }

    static QCoro::Task<> perform(std::shared_ptr<Run> run, Operation operation, std::weak_ptr<Slot> slot) {
        std::variant<Value, std::exception_ptr> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await operation();
                outcome = std::monostate{};
            } else {
                outcome = co_await operation();
            }
        } catch (...) {
            outcome = std::current_exception();
        }
        if (const auto owner = slot.lock(); owner && owner->currentTask == run) {
            owner->currentTask.reset();
        }
        run->outcome = std::move(outcome);
        const auto waiters = std::exchange(run->waiters, {});
        for (const auto waiter : waiters) {
            waiter.resume();
        }
    }

    std::shared_ptr<Slot> m_slot;
};

} // namespace hv
