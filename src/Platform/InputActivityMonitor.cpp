#include "Platform/InputActivityMonitor.h"

#include "Platform/IdleTime.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <optional>
#include <utility>

namespace hv {

namespace {

std::atomic<InputActivityMonitor *> installed{nullptr};

class IdleTimeDropWatch final : public QObject {
public:
    IdleTimeDropWatch(IdleTime &idleTime, int intervalMs, int firstIntervalMs, InputActivityMonitor::Handler handler)
        : m_idleTime(idleTime), m_intervalMs(intervalMs), m_handler(std::move(handler)) {
        connect(&m_timer, &QTimer::timeout, this, &IdleTimeDropWatch::poll);
        m_timer.start(firstIntervalMs);
        m_sinceLastPoll.start();
    }

private:
    void poll() {
        const double elapsed = double(m_sinceLastPoll.restart()) / 1000.0;
        const auto idle = m_idleTime.idleTime();
        const std::optional<double> previous = std::exchange(m_lastIdle, idle);
        if (!idle) {
            return;
        }
        // An exact source shows input as an idle time shorter than the time since the last asking. One that answers
        // with what it heard a turn ago (the session bus's) shows it only a turn later, as an idle time that grew
        // less than the time went by; the slack covers the main loop's own delay in taking that answer.
        const bool input = *idle < elapsed || (previous && *idle + lateAnswerSlack < *previous + elapsed);
        if (!input) {
            return;
        }
        if (m_timer.interval() != m_intervalMs) {
            m_timer.setInterval(m_intervalMs);
        }
        // The handler may end this watch; nothing of it is touched after the call.
        const InputActivityMonitor::Handler handler = m_handler;
        handler();
    }

    static constexpr double lateAnswerSlack = 0.5;

    IdleTime &m_idleTime;
    std::optional<double> m_lastIdle;
    const int m_intervalMs;
    const InputActivityMonitor::Handler m_handler;
    QTimer m_timer;
    QElapsedTimer m_sinceLastPoll;
};

} // namespace

std::unique_ptr<QObject> IdleTimeInputActivityMonitor::addMonitor(Handler handler, Hearing hearing) {
    return std::make_unique<IdleTimeDropWatch>(
        m_idleTime, m_intervalMs, hearing == Hearing::firstInputPromptly ? m_promptIntervalMs : m_intervalMs,
        std::move(handler));
}

InputActivityMonitor &InputActivityMonitor::instance() {
    if (InputActivityMonitor *monitor = installed.load()) {
        return *monitor;
    }
    static IdleTimeInputActivityMonitor session(IdleTime::instance());
    return session;
}

void InputActivityMonitor::setInstance(InputActivityMonitor *monitor) {
    installed.store(monitor);
}

} // namespace hv
