#include "ExtensionsAndHelpers/TaskHandle.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace hv {

struct TaskHandle::State {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    // Guards the sleepers, which cancel() may wake from another thread while the main thread adds or removes one.
    std::mutex mutex;
    std::vector<QTimer *> sleepers;
};

namespace {

// A timer restarted at zero fires on its thread's next turn, so the sleeping coroutine resumes there and never
// inside the caller of cancel().
void wake(QTimer *timer) {
    if (QThread::currentThread() == timer->thread()) {
        timer->start(0);
    } else {
        QMetaObject::invokeMethod(
            timer, [timer] { timer->start(0); }, Qt::QueuedConnection);
    }
}

} // namespace

TaskHandle::TaskHandle() : m_state(std::make_shared<State>()) {}

void TaskHandle::cancel() const {
    if (m_state->cancelled.exchange(true)) {
        return;
    }
    const std::lock_guard lock(m_state->mutex);
    for (QTimer *timer : m_state->sleepers) {
        wake(timer);
    }
}

bool TaskHandle::isCancelled() const {
    return m_state->cancelled.load();
}

bool TaskHandle::isFinished() const {
    return m_state->finished.load();
}

void TaskHandle::checkCancellation() const {
    if (isCancelled()) {
        throw CancellationError();
    }
}

void TaskHandle::addSleeper(QTimer *timer) const {
    const std::lock_guard lock(m_state->mutex);
    m_state->sleepers.push_back(timer);
    // cancel() sets the flag before it takes the lock, so it either sees this sleeper or is seen here.
    if (m_state->cancelled.load()) {
        wake(timer);
    }
}

void TaskHandle::removeSleeper(QTimer *timer) const {
    const std::lock_guard lock(m_state->mutex);
    std::erase(m_state->sleepers, timer);
}

void TaskHandle::finish() const {
    m_state->finished.store(true);
}

const char *CancellationError::what() const noexcept {
    return "The task was cancelled";
}

} // namespace hv
