/*
 * Gives the current instant from one of three places: the virtual time in force, a replaced
 * source, or the system clock. A VirtualTime publishes its instant through atomics that
 * Clock::now() reads first, without the lock that guards the source. Its waits sit in an unsorted
 * list; advanceTo() picks the earliest, sets the instant, calls the wake-up and lets the main loop
 * run before it looks for the next.
 */
#include "ExtensionsAndHelpers/Clock.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace hv {

namespace {
std::mutex mutex;
Clock::Source &source() {
    static Clock::Source current;
    return current;
}

// Other threads read the clock (the logger stamps its lines), so the virtual instant is atomic.
std::atomic<VirtualTime *> virtualTime{nullptr};
std::atomic<std::int64_t> virtualNowMs{0};
// Unique across instances: a wait left from an ended one never names a wait of the next.
std::atomic<std::uint64_t> nextWaitId{1};
} // namespace

QDateTime Clock::now() {
    if (virtualTime.load() != nullptr) {
        return QDateTime::fromMSecsSinceEpoch(virtualNowMs.load(), Qt::UTC);
    }
    // The source runs with the mutex held, so it must not call setSource() or reset() itself.
    const std::lock_guard lock(mutex);
    return source() ? source()().toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::setSource(Source newSource) {
    const std::lock_guard lock(mutex);
    source() = std::move(newSource);
}

void Clock::reset() {
    setSource({});
}

VirtualTime::VirtualTime(const QDateTime &start) {
    // The instant is stored before the pointer, so a thread that sees virtual time in force also
    // reads its start.
    virtualNowMs.store(start.toMSecsSinceEpoch());
    virtualTime.store(this);
}

VirtualTime::~VirtualTime() {
    VirtualTime *self = this;
    virtualTime.compare_exchange_strong(self, nullptr);
}

VirtualTime *VirtualTime::current() {
    return virtualTime.load();
}

QDateTime VirtualTime::now() const {
    return QDateTime::fromMSecsSinceEpoch(virtualNowMs.load(), Qt::UTC);
}

void VirtualTime::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative spans.
    if (!(seconds > 0)) {
        return;
    }
    // 0.0006 seconds are 0.6 ms and move the time by 1 ms; the cap keeps the product within what
    // llround can return.
    advanceTo(now().addMSecs(std::llround(std::min(seconds * 1000.0, 1e15))));
}

void VirtualTime::advanceTo(const QDateTime &instant) {
    const std::int64_t endMs = instant.toMSecsSinceEpoch();
    letMainLoopRun();
    for (;;) {
        const auto next = std::min_element(m_waits.begin(), m_waits.end(), [](const Wait &a, const Wait &b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.id < b.id;
        });
        if (next == m_waits.end() || next->dueMs > endMs) {
            break;
        }
        // The wake-up is moved out and its wait erased before the call, because the call may
        // schedule or cancel waits and so invalidate the iterator.
        const WakeUp wakeUp = std::move(next->wakeUp);
        virtualNowMs.store(std::max(virtualNowMs.load(), next->dueMs));
        m_waits.erase(next);
        wakeUp();
        letMainLoopRun();
    }
    virtualNowMs.store(std::max(virtualNowMs.load(), endMs));
    letMainLoopRun();
}

std::uint64_t VirtualTime::schedule(std::int64_t delayMs, WakeUp wakeUp) {
    const std::int64_t nowMs = virtualNowMs.load();
    // With the time at 1000, a delay of 250 falls due at 1250 and one of -5 at 1000; a huge delay
    // is held at the largest value instead of overflowing.
    const std::int64_t dueMs = delayMs >= std::numeric_limits<std::int64_t>::max() - nowMs
                                   ? std::numeric_limits<std::int64_t>::max()
                                   : nowMs + std::max<std::int64_t>(delayMs, 0);
    const std::uint64_t id = nextWaitId++;
    m_waits.push_back(Wait{dueMs, id, std::move(wakeUp)});
    return id;
}

void VirtualTime::cancel(std::uint64_t id) {
    std::erase_if(m_waits, [id](const Wait &wait) { return wait.id == id; });
}

void VirtualTime::letMainLoopRun() {
    // Twice: work that a resumption posts may post once more (a launch from a finished task, a deferred delete).
    for (int turn = 0; turn < 2; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace hv
