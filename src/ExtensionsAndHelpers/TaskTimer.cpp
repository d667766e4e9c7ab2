#include "ExtensionsAndHelpers/TaskTimer.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <limits>
#include <memory>

namespace hv {

namespace {

std::atomic<double> scale{1.0};

// QTimer counts milliseconds in an int; longer waits are made of several of these.
constexpr std::uint64_t longestStepMs = std::numeric_limits<int>::max();

// Virtual time runs the waits as they are; only real waits are scaled.
std::uint64_t nanoseconds(TimeInterval seconds) {
    const double factor = VirtualTime::current() != nullptr ? 1.0 : sleepScale();
    const double count = seconds * factor * 1'000'000'000.0;
    if (std::isnan(count) || count <= 0) {
        return 0;
    }
    // 2^64: anything from here on does not fit and waits as long as the type allows.
    if (count >= 18446744073709551616.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(count);
}

std::uint64_t millisecondsRoundedUp(std::uint64_t nanoseconds) {
    return nanoseconds / 1'000'000 + (nanoseconds % 1'000'000 != 0 ? 1 : 0);
}

} // namespace

// One wait on a single-shot timer of the main thread, ended early by the task's cancellation. The timer is
// deleted later, never while it is emitting the signal that resumed the coroutine. Under virtual time the timer is
// armed only by a cancellation; the virtual time ends the wait when it reaches the due instant.
// A repeating caller may lend the timer (reused), which is then neither made nor deleted here.
class SleepOperation {
public:
    SleepOperation(TaskHandle task, std::chrono::milliseconds duration, QTimer *reused = nullptr)
        : m_task(std::move(task)), m_duration(duration), m_reused(reused) {}
    // g++ copies an awaiter before it suspends on it; a copy starts without a timer of its own.
    SleepOperation(const SleepOperation &other)
        : m_task(other.m_task), m_duration(other.m_duration), m_reused(other.m_reused) {}
    SleepOperation &operator=(const SleepOperation &) = delete;
    ~SleepOperation() { release(); }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        m_timer = m_reused ? m_reused : new QTimer();
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_connection = QObject::connect(m_timer, &QTimer::timeout, [this, awaiting] { resume(awaiting); });
        m_virtualTime = m_duration.count() > 0 ? VirtualTime::current() : nullptr;
        if (m_virtualTime) {
            m_virtualWait = m_virtualTime->schedule(m_duration.count(), [this, awaiting] {
                m_virtualWait = 0;
                resume(awaiting);
            });
        } else {
            m_timer->start(m_duration);
        }
        m_task.addSleeper(m_timer);
    }

    void await_resume() {
        release();
        m_task.checkCancellation();
    }

private:
    // The coroutine may end, and this awaiter with it, inside resume(): nothing of this is touched after it.
    void resume(std::coroutine_handle<> awaiting) {
        QObject::disconnect(m_connection);
        awaiting.resume();
    }

    void release() {
        if (m_timer == nullptr) {
            return;
        }
        if (m_virtualWait != 0 && VirtualTime::current() == m_virtualTime) {
            m_virtualTime->cancel(m_virtualWait);
        }
        m_virtualWait = 0;
        m_task.removeSleeper(m_timer);
        QObject::disconnect(m_connection);
        if (m_reused) {
            m_timer->stop();
        } else {
            m_timer->deleteLater();
        }
        m_timer = nullptr;
    }

    TaskHandle m_task;
    std::chrono::milliseconds m_duration;
    QTimer *const m_reused;
    QTimer *m_timer = nullptr;
    QMetaObject::Connection m_connection;
    VirtualTime *m_virtualTime = nullptr;
    std::uint64_t m_virtualWait = 0;
};

QCoro::Task<> sleep(TimeInterval seconds, TaskHandle task) {
    task.checkCancellation();
    std::uint64_t remainingMs = millisecondsRoundedUp(nanoseconds(seconds));
    do {
        const std::uint64_t step = std::min(remainingMs, longestStepMs);
        co_await SleepOperation(task, std::chrono::milliseconds(step));
        remainingMs -= step;
    } while (remainingMs > 0);
}

void setSleepScale(double factor) {
    scale.store(factor);
}

double sleepScale() {
    return scale.load();
}

namespace detail {

namespace {

QCoro::Task<> runAction(const TimerAction &action, const std::source_location &where) {
    try {
        if (action.coroutine) {
            co_await action.coroutine();
        } else {
            action.plain();
        }
    } catch (const CancellationError &) {
        // The action's own wait was cancelled; the timer's check decides what follows.
    } catch (const HourvaneError &error) {
        Logger::log(error, where);
    } catch (const std::exception &error) {
        Logger::log(QStringLiteral("A timer's action failed: ") + QString::fromUtf8(error.what()), Logger::Level::error,
                    where);
    } catch (...) {
        Logger::log(QStringLiteral("A timer's action failed with an exception of unknown type"), Logger::Level::error,
                    where);
    }
}

QCoro::Task<> runTimer(TaskHandle task, TimeInterval interval, bool repeats, TimerAction action,
                       std::source_location where) {
    do {
        try {
            co_await sleep(interval, task);
        } catch (const CancellationError &) {
        }
        if (task.isCancelled()) {
            co_return;
        }
        co_await runAction(action, where);
    } while (repeats && !task.isCancelled());
}

// The wait from now to the next whole second counted from origin; never zero, so each run is a second of its own.
TimeInterval untilNextWholeSecond(const QDateTime &origin) {
    const qint64 intoSecond = ((origin.msecsTo(Clock::now()) % 1000) + 1000) % 1000;
    return double(1000 - intoSecond) / 1000.0;
}

// Runs every second for as long as an entry runs, so its waits share one timer rather than make one each. The
// timer goes later: the coroutine may end while the timer emits the signal that resumed it.
QCoro::Task<> runSecondsTimer(TaskHandle task, QDateTime origin, TimerAction action, std::source_location where) {
    const std::unique_ptr<QTimer, void (*)(QTimer *)> timer(new QTimer(), [](QTimer *made) { made->deleteLater(); });
    while (!task.isCancelled()) {
        try {
            task.checkCancellation();
            const std::uint64_t waitMs = millisecondsRoundedUp(nanoseconds(untilNextWholeSecond(origin)));
            co_await SleepOperation(task, std::chrono::milliseconds(waitMs), timer.get());
            task.checkCancellation();
        } catch (const CancellationError &) {
        }
        if (task.isCancelled()) {
            co_return;
        }
        co_await runAction(action, where);
    }
}

} // namespace

TaskHandle startSecondsTimer(const QDateTime &origin, TimerAction action, QObject *context,
                             const std::source_location &where) {
    return launch([origin, action = std::move(action),
                   where](TaskHandle task) { return runSecondsTimer(std::move(task), origin, action, where); },
                  context, where);
}

TaskHandle startTimer(TimeInterval interval, bool repeats, TimerAction action, QObject *context,
                      const std::source_location &where) {
    return launch([interval, repeats, action = std::move(action),
                   where](TaskHandle task) { return runTimer(std::move(task), interval, repeats, action, where); },
                  context, where);
}

} // namespace detail

} // namespace hv
