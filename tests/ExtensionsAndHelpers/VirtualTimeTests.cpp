/*
 * Drives sleeps and a repeating timer on a virtual clock and checks when and in which order they
 * end. A coroutine or timer callback adds a label and the instant it saw to a shared list, and the
 * tests compare that list with the expected one after each step. Work is launched first and time
 * is advanced afterwards, so waits are already armed when the clock moves. The count of pending
 * waits is read last, to show that cancelled work leaves nothing armed.
 */
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "support/CoroutineTest.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <vector>

using hv::Clock;
using hv::TaskHandle;
using hv::VirtualTime;

namespace {

// Two seconds before 01:00 UTC on the last Sunday of March, when the European Union's zones change
// to summer time; an advance of 2.5 s crosses that moment.
const QDateTime start = QDateTime::fromString(QStringLiteral("2026-03-29T00:59:58Z"), Qt::ISODate);

// What ran, and the virtual instant it saw, in milliseconds after the start.
struct Runs {
    std::vector<std::pair<QString, qint64>> seen;
    void record(const QString &what) { seen.emplace_back(what, start.msecsTo(Clock::now())); }
};

// The label and the handle are taken by value and so live on in the coroutine while it is
// suspended; the list is a reference and must outlive it.
QCoro::Task<> sleepThenRecord(double seconds, QString what, Runs &runs, TaskHandle task = TaskHandle()) {
    try {
        co_await hv::sleep(seconds, std::move(task));
        runs.record(what);
    } catch (const hv::CancellationError &) {
        runs.record(what + QStringLiteral(" cancelled"));
    }
}

} // namespace

// Every wait that falls due fires at its exact instant, in order, and nothing waits for real.
TEST(VirtualTimeTest, WaitsEndInOrderAtTheirInstantWithoutRealWaiting) {
    VirtualTime time(start);
    EXPECT_EQ(Clock::now(), start);
    Runs runs;
    hv::setSleepScale(0.001); // ignored: virtual waits last their exact span
    const TaskHandle ticking = hv::timer(1.0, true, [&] { runs.record(QStringLiteral("tick")); });
    hv::launch([&]() { return sleepThenRecord(1500.0, QStringLiteral("focus"), runs); }, nullptr);
    hv::launch([&]() { return sleepThenRecord(1.0, QStringLiteral("same second"), runs); }, nullptr);
    // Half a millisecond is recorded at 1, not at 0: the wait is rounded up to the next whole
    // millisecond.
    hv::launch([&]() { return sleepThenRecord(0.0005, QStringLiteral("half a millisecond"), runs); }, nullptr);

    QElapsedTimer real;
    real.start();
    time.advance(2.5);
    ASSERT_EQ(runs.seen, (std::vector<std::pair<QString, qint64>>{
                             {"half a millisecond", 1}, {"tick", 1000}, {"same second", 1000}, {"tick", 2000}}));
    runs.seen.clear();
    time.advance(1497.5); // to exactly 1500 s
    // Ticks 3 to 1500 make 1498 records, and the focus wait is the 1499th.
    ASSERT_EQ(runs.seen.size(), 1499u);
    // Due at the same instant, the wait armed first ends first.
    EXPECT_EQ(runs.seen[runs.seen.size() - 2], (std::pair<QString, qint64>{"focus", 1500000}));
    EXPECT_EQ(runs.seen.back(), (std::pair<QString, qint64>{"tick", 1500000}));
    EXPECT_EQ(Clock::now(), start.addSecs(1500));
    EXPECT_LT(real.elapsed(), 20000);
    ticking.cancel();
    hv::setSleepScale(1.0);
    // Cancelling does not finish the timer on the spot, so the event loop has to turn before the
    // pending waits are counted.
    ASSERT_TRUE(hv::test::spinUntil([&] { return ticking.isFinished(); }));
    EXPECT_EQ(time.pendingWaits(), 0u);
}

TEST(VirtualTimeTest, NothingFallsDueBeforeTheTestAdvancesAndCancellingStillEndsAWait) {
    VirtualTime time(start);
    Runs runs;
    const TaskHandle task;
    hv::launch([&]() { return sleepThenRecord(60.0, QStringLiteral("minute"), runs, task); }, nullptr);
    hv::launch([&]() { return sleepThenRecord(0.0, QStringLiteral("turn"), runs); }, nullptr);
    hv::test::spinFor(50);
    EXPECT_EQ(runs.seen, (std::vector<std::pair<QString, qint64>>{{"turn", 0}})) << "a zero wait only gives a turn";
    // One millisecond short of the minute, so the long wait is still armed and can be cancelled.
    time.advance(59.999);
    EXPECT_EQ(runs.seen.size(), 1u);
    task.cancel();
    ASSERT_TRUE(hv::test::spinUntil([&] { return runs.seen.size() == 2; }));
    EXPECT_EQ(runs.seen.back().first, "minute cancelled");
    EXPECT_EQ(time.pendingWaits(), 0u);
    time.advanceTo(start); // an earlier instant changes nothing
    EXPECT_EQ(Clock::now(), start.addMSecs(59999));
}

TEST(VirtualTimeTest, RealTimeComesBackWhenItEnds) {
    { VirtualTime time(start); }
    EXPECT_LT(std::abs(Clock::now().msecsTo(QDateTime::currentDateTimeUtc())), 5000);
    EXPECT_EQ(VirtualTime::current(), nullptr);
}
