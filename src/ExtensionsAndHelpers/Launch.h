#pragma once

#include "ExtensionsAndHelpers/TaskHandle.h"

#include <QCoroTask>
#include <QMetaObject>

#include <concepts>
#include <functional>
#include <source_location>
#include <type_traits>

class QObject;

// launch(body, context) is the one way to start work that nobody awaits. QCoro drops the exception of a task that
// nobody awaits, so never discard a QCoro::Task; launch it.
//
// - body is a callable that returns a QCoro::Task<T> (any T; the result is dropped) and takes either nothing or the
//   task's TaskHandle. launch() calls it at once on the main thread and returns when the coroutine first
//   suspends; called from another thread, it posts the start to the main thread and returns at once.
// - The callable and everything it captures live until the coroutine has ended, so a lambda coroutine may use its
//   captures after every co_await (a lambda that is only a temporary would leave them dangling).
// - Every exception that leaves the coroutine is caught and logged at level error, naming the place of the launch;
//   CancellationError and the HourvaneError of a cancelled operation end the task quietly. Nothing is rethrown.
// - When context is destroyed, the handle is cancelled: a pending sleep() on it throws CancellationError on the
//   next turn of the main loop, and checkCancellation() throws from then on. Code that is running and awaits of
//   other kinds are not interrupted, so a member coroutine still checks a QPointer to its object after every
//   co_await. A null context gives the task no owner: it runs until it ends or its handle is cancelled.
// - The returned handle refers to the task; dropping it does not stop the task.

namespace hv {

namespace detail {

template <typename T> struct IsTask : std::false_type {};
template <typename T> struct IsTask<QCoro::Task<T>> : std::true_type {};

class TaskRunner {
public:
    using Body = std::function<QCoro::Task<>(TaskHandle)>;
    static TaskHandle start(Body body, QObject *context, const std::source_location &where);

private:
    static void run(Body body, const TaskHandle &task, QObject *context, const std::source_location &where);
    static QCoro::Task<> runBody(Body body, TaskHandle task, QMetaObject::Connection ownerWatch,
                                 std::source_location where);
};

} // namespace detail

template <typename Body>
requires std::invocable<Body &, TaskHandle> || std::invocable<Body &> TaskHandle
launch(Body body, QObject *context, const std::source_location &where = std::source_location::current()) {
    constexpr bool takesHandle = std::invocable<Body &, TaskHandle>;
    using Result = std::conditional_t<takesHandle, std::invoke_result<Body &, TaskHandle>, std::invoke_result<Body &>>;
    static_assert(detail::IsTask<typename Result::type>::value, "launch() starts coroutines that return QCoro::Task");

    if constexpr (takesHandle && std::same_as<typename Result::type, QCoro::Task<>>) {
        return detail::TaskRunner::start(std::move(body), context, where);
    } else if constexpr (takesHandle) {
        return detail::TaskRunner::start(
            [body = std::move(body)](TaskHandle task) mutable -> QCoro::Task<> { co_await body(std::move(task)); },
            context, where);
    } else if constexpr (std::same_as<typename Result::type, QCoro::Task<>>) {
        return detail::TaskRunner::start([body = std::move(body)](const TaskHandle &) mutable { return body(); },
                                         context, where);
    } else {
        return detail::TaskRunner::start(
            [body = std::move(body)](const TaskHandle &) mutable -> QCoro::Task<> { co_await body(); }, context, where);
    }
}

} // namespace hv
