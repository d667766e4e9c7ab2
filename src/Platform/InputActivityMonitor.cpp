#include "Platform/InputActivityMonitor.h"

#include "Platform/IdleTime.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>

namespace hv {

namespace {

std::atomic<InputActivityMonitor *> installed{nullptr};

class IdleTimeDropWatch final : public QObject {
public:
    IdleTimeDropWatch(IdleTime &idleTime, int intervalMs, InputActivityMonitor::Handler handler)
        : m_idleTime(idleTime), m_handler(std::move(handler)) {
        connect(&m_timer, &QTimer::timeout, this, &IdleTimeDropWatch::poll);
        m_timer.start(intervalMs);
        m_sinceLastPoll.start();
    }

private:
    void poll() {
        const double elapsed = double(m_sinceLastPoll.restart()) / 1000.0;
        const auto idle = m_idleTime.idleTime();
        if (idle && *idle < elapsed) {
            m_handler();
        }
    }

    IdleTime &m_idleTime;
    const InputActivityMonitor::Handler m_handler;
    QTimer m_timer;
    QElapsedTimer m_sinceLastPoll;
};

} // namespace

std::unique_ptr<QObject> IdleTimeInputActivityMonitor::addMonitor(Handler handler) {
    return std::make_unique<IdleTimeDropWatch>(m_idleTime, m_intervalMs, std::move(handler));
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
