// How tests and probe programs wait for an outcome: by turning the main loop, asleep while nothing is due, so a
// waiting test leaves the processor to the work it waits for (the service's answers, a bus daemon, an X server).
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace hv::test {

// What changes off the main loop (another thread, a file, a process) wakes nothing: a sleeping turn ends after
// this long at most, so a condition on it is looked at again within a few milliseconds.
inline constexpr int loopWakeMs = 5;

// One turn of the main loop. What is due (posted events, timers, sockets) is delivered at once, then whatever it
// posted, for up to 10 ms, as processEvents(AllEvents, 10) does; only when nothing is due does the turn sleep in
// the event dispatcher, until an event comes or the wake timer fires. Deferred deletions go as with processEvents:
// the loop level stays the test's own.
inline void turnMainLoop() {
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(loopWakeMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Turns the main loop until the condition holds or the time is up; returns the condition's last value. The default
// limit is generous: it is only reached when the outcome never comes, and a loaded machine must not look like that.
inline bool spinUntil(const std::function<bool()> &condition, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        turnMainLoop();
    }
    return true;
}

// Turns the main loop for a fixed time, at least once (a limit of 0 lets what is queued run), for tests that check
// that nothing happens.
inline void spinFor(int ms) {
    const QDeadlineTimer deadline(ms);
    do {
        turnMainLoop();
    } while (!deadline.hasExpired());
}

} // namespace hv::test
