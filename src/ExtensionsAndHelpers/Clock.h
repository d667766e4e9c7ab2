#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <vector>

namespace hv {

// Every reading of the current time goes through here, so tests can set the time.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    // The current instant, in UTC: the virtual time while one is in force, else the source's or the system's.
    static QDateTime now();
    // Replaces the source of the time; nothing restores the system clock.
    static void setSource(Source source);
    static void reset();
};

// Time that only a test moves. While one exists, Clock::now() reads its instant and every sleep() and task-timer
// interval waits on it instead of on the machine's clock, so a test of timed work neither waits nor depends on
// how loaded the machine is:
// - nothing falls due until the test advances the time; advancing ends every wait that falls due on the way, in
//   order of due instant (in order of arming among equal ones), each with the clock showing exactly its instant,
//   and lets the main loop run the work that each resumption posted before the next one is due;
// - a wait armed while advancing (a repeating timer's next interval) falls due on the same way when it is due
//   before the end;
// - a wait of zero still only gives the main loop a turn, and cancelling a wait ends it on the next turn, as in
//   real time; the sleep scale does not apply.
// Main thread only, one at a time; waits still pending when it ends are never resumed by it.
class VirtualTime {
public:
    explicit VirtualTime(const QDateTime &start);
    ~VirtualTime();
    VirtualTime(const VirtualTime &) = delete;
    VirtualTime &operator=(const VirtualTime &) = delete;

    QDateTime now() const;
    // Moves the time on by whole milliseconds (the fraction rounded to the nearest); an instant before now, or a
    // negative span, changes nothing.
    void advance(double seconds);
    void advanceTo(const QDateTime &instant);
    // How many waits are armed and not yet due.
    std::size_t pendingWaits() const { return m_waits.size(); }

    // The virtual time in force, or nullptr.
    static VirtualTime *current();

    // The sleeps' side: wakeUp is called once, from advance(), when the time reaches now + delay; an id that was
    // cancelled, or already woken, is ignored.
    using WakeUp = std::function<void()>;
    std::uint64_t schedule(std::int64_t delayMs, WakeUp wakeUp);
    void cancel(std::uint64_t id);

private:
    struct Wait {
        std::int64_t dueMs;
        std::uint64_t id; // also the order of arming
        WakeUp wakeUp;
    };

    static void letMainLoopRun();

    std::vector<Wait> m_waits;
};

} // namespace hv
