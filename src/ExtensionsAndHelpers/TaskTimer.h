#pragma once

#include "ExtensionsAndHelpers/TaskHandle.h"

#include <QCoroTask>

#include <concepts>
#include <functional>
#include <source_location>
#include <type_traits>

class QDateTime;
class QObject;

// All timed work: sleep() and timer(), on single-shot timers of the main thread. Debouncing is done by their
// owners: cancel the held handle of the pending one-shot timer, start a new one and keep its handle.
//
// co_await sleep(seconds, task)
// - Suspends the calling coroutine, which runs on the main thread, and resumes it there. It always gives the main
//   loop a turn, even for zero seconds, and never resumes early: the seconds become whole nanoseconds (the
//   fraction dropped), waited in whole milliseconds rounded up. Negative or not-a-number seconds wait zero; an
//   infinite or too long wait lasts until the task is cancelled.
// - Throws CancellationError at once when task is already cancelled, and on the main loop's next turn when task is
//   cancelled during the wait. Without a task, the sleep cannot be cancelled.
//
// timer(interval, repeats, action, context)
// - Starts at once and returns the handle; the action runs on the main thread. action is a callable without
//   arguments that returns nothing or a QCoro::Task<>, which the timer awaits.
// - The first run comes one full interval after the start. The next interval starts when the action has returned,
//   so runs are the interval plus the action's time apart; late runs are not made up.
// - cancel() on the handle ends a pending interval at once and the action does not run again. An action that is
//   running is not interrupted; the timer ends before its next interval. An action may cancel its own timer.
// - A one-shot timer (repeats false) runs its action once, unless it is cancelled before the interval has passed.
// - An exception from the action is logged, naming the place where the timer was started; a repeating timer goes
//   on with its next interval.
// - The timer holds the action, and what it captures, until it ends: capture the owner weakly (a QPointer), or pass
//   it as context, which cancels the timer when the owner is destroyed. Dropping the handle does not stop it.
// - Started from another thread, the timer starts on the main thread's next turn.
//
// secondsTimer(origin, action, context)
// - A repeating timer whose runs fall on the whole seconds counted from origin, as the Clock reads it: the first
//   at the next whole second after the start, then one a second. Timers of one origin come due at the same instants,
//   and a count of seconds since origin that the action shows changes when the second does. A late run is not made
//   up; otherwise like timer(1, true, action, context).
//
// Under a VirtualTime (Clock.h), tests' virtual time, every wait of more than zero lasts exactly its virtual span
// and ends only when the test advances the time past it; cancellation works as above.

namespace hv {

using TimeInterval = double;

QCoro::Task<> sleep(TimeInterval seconds, TaskHandle task = TaskHandle());

// Every real sleep, and so every timer interval, is multiplied by this factor (1 unless changed), so that tests of
// timed work that need real time can run a 120-second watchdog in a fraction of a second.
void setSleepScale(double factor);
double sleepScale();

namespace detail {

struct TimerAction {
    std::function<void()> plain;
    std::function<QCoro::Task<>()> coroutine;
};

TaskHandle startTimer(TimeInterval interval, bool repeats, TimerAction action, QObject *context,
                      const std::source_location &where);
TaskHandle startSecondsTimer(const QDateTime &origin, TimerAction action, QObject *context,
                             const std::source_location &where);

template <typename Action> TimerAction wrapAction(Action action) {
    using Result = std::invoke_result_t<Action &>;
    static_assert(std::is_void_v<Result> || std::same_as<Result, QCoro::Task<>>,
                  "a timer's action returns nothing or a QCoro::Task<>");
    TimerAction wrapped;
    if constexpr (std::is_void_v<Result>) {
        wrapped.plain = std::move(action);
    } else {
        wrapped.coroutine = std::move(action);
    }
    return wrapped;
}

} // namespace detail

template <typename Action>
requires std::invocable<Action &>
    TaskHandle timer(TimeInterval interval, bool repeats, Action action, QObject *context = nullptr,
                     const std::source_location &where = std::source_location::current()) {
    return detail::startTimer(interval, repeats, detail::wrapAction(std::move(action)), context, where);
}

template <typename Action>
requires std::invocable<Action &>
    TaskHandle secondsTimer(const QDateTime &origin, Action action, QObject *context = nullptr,
                            const std::source_location &where = std::source_location::current()) {
    return detail::startSecondsTimer(origin, detail::wrapAction(std::move(action)), context, where);
}

} // namespace hv
