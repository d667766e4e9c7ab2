#pragma once

#include <exception>
#include <memory>

class QTimer;

namespace hv {

class SleepOperation;
namespace detail {
class TaskRunner;
}

// A cheap shared reference to the state of one started task (a launched coroutine, a task timer).
//
// - Copies refer to the same task; dropping every copy does not stop the task.
// - cancel() may be called from any thread, any number of times, also after the task has ended; the first call
//   wins and the others change nothing. It never interrupts code that is running: a pending sleep of the task ends
//   on the main thread's next turn with CancellationError, and the task's own checks see isCancelled().
// - A default-constructed handle is a new task that nothing has cancelled yet.
class TaskHandle {
public:
    TaskHandle();

    void cancel() const;
    bool isCancelled() const;
    // True once the task's body has returned or thrown; a cancelled task is finished only when its body has left.
    bool isFinished() const;
    // Throws CancellationError when the task was cancelled: the way a body ends its work early.
    void checkCancellation() const;

private:
    friend class SleepOperation;
    friend class detail::TaskRunner;

    // A sleep of this task waits on the timer; cancelling restarts it at zero so the sleep ends at once.
    void addSleeper(QTimer *timer) const;
    void removeSleeper(QTimer *timer) const;
    void finish() const;

    struct State;
    std::shared_ptr<State> m_state;
};

// Thrown by sleep() and TaskHandle::checkCancellation() in a cancelled task. It is how a task ends early, not a
// failure: the launcher ends such a task quietly.
class CancellationError : public std::exception {
public:
    const char *what() const noexcept override;
};

} // namespace hv
