#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "support/CoroutineTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

using hv::CancellationError;
using hv::TaskHandle;
using hv::test::spinFor;
using hv::test::spinUntil;

namespace {

// Timers never fire early, but the milliseconds of two clocks may be cut at different points.
constexpr qint64 slackMs = 2;
// How late a run or a wake-up may come on a loaded machine (a parallel build, the sanitizers) before it counts as
// a fault. Upper bounds say "not waited out", so the waits they are measured against are far longer than this.
constexpr qint64 lateMs = 5000;

// The moments, in milliseconds since the fixture started, at which an action ran.
class TaskTimerTest : public ::testing::Test {
protected:
    void SetUp() override { elapsed.start(); }
    void TearDown() override { hv::setSleepScale(1.0); }

    void record() { runs.push_back(elapsed.elapsed()); }
    qint64 spacing(std::size_t run) const { return runs.at(run) - runs.at(run - 1); }

    QElapsedTimer elapsed;
    std::vector<qint64> runs;
};

// Resolves to whether the sleep ended with the cancellation error, after how many milliseconds.
QCoro::Task<std::pair<bool, qint64>> timedSleep(double seconds, TaskHandle task) {
    QElapsedTimer timer;
    timer.start();
    try {
        co_await hv::sleep(seconds, std::move(task));
    } catch (const CancellationError &) {
        co_return std::pair{true, timer.elapsed()};
    }
    co_return std::pair{false, timer.elapsed()};
}

TEST_F(TaskTimerTest, RepeatingTimerKeepsItsInterval) {
    const TaskHandle timer = hv::timer(0.2, true, [this] { record(); });
    ASSERT_TRUE(spinUntil([&] { return runs.size() == 3; }));
    timer.cancel();
    for (std::size_t run = 0; run < 3; ++run) {
        const qint64 gap = run == 0 ? runs[0] : spacing(run);
        EXPECT_GE(gap, 200 - slackMs) << "run " << run;
        EXPECT_LT(gap, 200 + lateMs) << "run " << run;
    }
    ASSERT_TRUE(spinUntil([&] { return timer.isFinished(); }));
}

// The pending interval of a cancelled timer ends at once, not when it would have passed, and the action never runs.
TEST_F(TaskTimerTest, CancelEndsThePendingIntervalAtOnce) {
    constexpr double interval = 60.0;
    for (const bool repeats : {true, false}) {
        const TaskHandle timer = hv::timer(interval, repeats, [this] { record(); });
        spinFor(30);
        const qint64 cancelledAt = elapsed.elapsed();
        timer.cancel();
        ASSERT_TRUE(spinUntil([&] { return timer.isFinished(); })) << "repeats " << repeats;
        EXPECT_LT(elapsed.elapsed() - cancelledAt, lateMs) << "repeats " << repeats;
    }
    spinFor(100);
    EXPECT_TRUE(runs.empty());
}

TEST_F(TaskTimerTest, OneShotRunsOnceWithoutItsHandleAndReleasesTheAction) {
    auto owner = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = owner;
    std::optional<TaskHandle> timer = hv::timer(0.05, false, [this, owner = std::move(owner)] { record(); });
    const TaskHandle kept = *timer;
    timer.reset(); // dropping a handle must not stop the timer

    ASSERT_TRUE(spinUntil([&] { return kept.isFinished(); }));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0], 50 - slackMs);
    EXPECT_TRUE(watch.expired()) << "the ended timer still holds its action";

    kept.cancel();
    kept.cancel();
    spinFor(100);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_TRUE(kept.isCancelled());
}

struct SlowAction {
    const char *name;
    bool coroutine;
};

void PrintTo(const SlowAction &action, std::ostream *os) {
    *os << action.name;
}

class SlowActionTest : public TaskTimerTest, public ::testing::WithParamInterface<SlowAction> {};

// The next interval starts only when the action has returned, whether it blocks or awaits.
TEST_P(SlowActionTest, SpacingIsIntervalPlusActionTime) {
    constexpr int intervalMs = 80;
    constexpr int actionMs = 70;
    TaskHandle timer;
    if (GetParam().coroutine) {
        timer = hv::timer(intervalMs / 1000.0, true, [this]() -> QCoro::Task<> {
            record();
            co_await hv::sleep(actionMs / 1000.0);
        });
    } else {
        timer = hv::timer(intervalMs / 1000.0, true, [this] {
            record();
            QThread::msleep(actionMs);
        });
    }
    ASSERT_TRUE(spinUntil([&] { return runs.size() == 3; }));
    timer.cancel();
    ASSERT_TRUE(spinUntil([&] { return timer.isFinished(); }));
    EXPECT_GE(runs[0], intervalMs - slackMs);
    for (std::size_t run = 1; run < 3; ++run) {
        EXPECT_GE(spacing(run), intervalMs + actionMs - slackMs) << "run " << run;
        EXPECT_LT(spacing(run), intervalMs + actionMs + lateMs) << "run " << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, SlowActionTest,
                         ::testing::Values(SlowAction{"Blocking", false}, SlowAction{"Awaited", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TaskTimerTest, ActionThatCancelsItsOwnTimerOnTheThirdRunEndsItAtOnce) {
    auto timer = std::make_shared<TaskHandle>();
    *timer = hv::timer(0.03, true, [this, timer] {
        record();
        if (runs.size() == 3) {
            timer->cancel();
        }
    });
    ASSERT_TRUE(spinUntil([&] { return runs.size() == 3; }));
    // No further sleep was started: the timer ended as the third run returned.
    EXPECT_TRUE(timer->isFinished());
    spinFor(150);
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(TaskTimerTest, FailingActionIsLoggedAndTheTimerGoesOn) {
    const TaskHandle timer = hv::timer(0.02, true, [this] {
        record();
        if (runs.size() == 1) {
            throw std::runtime_error("sample volume unreadable");
        }
    });
    ASSERT_TRUE(spinUntil([&] { return runs.size() == 3; }));
    timer.cancel();
    ASSERT_TRUE(spinUntil([&] { return timer.isFinished(); }));
    hv::Logger::waitForPendingWork();
    const QStringList lines = hv::Logger::logLines().filter("sample volume unreadable");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("TaskTimerTests.")) << lines[0].toStdString(); // where the timer was started
}

// Debouncing: each event cancels the pending one-shot timer and arms a new one.
TEST_F(TaskTimerTest, DebounceReArmedThreeTimesRunsOnlyTheLastActionOnce) {
    std::optional<TaskHandle> pending;
    std::vector<int> fired;
    qint64 lastArmedAt = 0;
    const auto arm = [&](int event) {
        if (pending) {
            pending->cancel();
        }
        lastArmedAt = elapsed.elapsed();
        pending = hv::timer(2.0, false, [this, &fired, event] {
            fired.push_back(event);
            record();
        });
    };
    arm(1);
    spinFor(50);
    arm(2);
    spinFor(50);
    arm(3);

    ASSERT_TRUE(spinUntil([&] { return pending->isFinished(); }));
    spinFor(150);
    EXPECT_EQ(fired, std::vector<int>{3});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0] - lastArmedAt, 2000 - slackMs);
}

TEST_F(TaskTimerTest, TimerEndsWhenItsContextIsDestroyed) {
    auto *owner = new QObject();
    const TaskHandle timer = hv::timer(
        0.02, true, [this] { record(); }, owner);
    ASSERT_TRUE(spinUntil([&] { return runs.size() == 2; }));
    delete owner;
    ASSERT_TRUE(spinUntil([&] { return timer.isFinished(); }));
    EXPECT_TRUE(timer.isCancelled());
    spinFor(80);
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(TaskTimerTest, TimerStartedAndCancelledFromAnotherThreadRunsOnTheMainThread) {
    QThread *runThread = nullptr;
    TaskHandle timer;
    std::thread([&] {
        timer = hv::timer(0.02, true, [&] {
            runThread = QThread::currentThread();
            record();
        });
    }).join();
    ASSERT_TRUE(spinUntil([&] { return runs.size() == 2; }));
    EXPECT_EQ(runThread, QCoreApplication::instance()->thread());

    std::thread([&] { timer.cancel(); }).join();
    ASSERT_TRUE(spinUntil([&] { return timer.isFinished(); }));
    const std::size_t count = runs.size();
    spinFor(80);
    EXPECT_EQ(runs.size(), count);
}

struct SleepCase {
    const char *name;
    double seconds;
    double scale;
    qint64 minimumMs;
    qint64 maximumMs;
};

void PrintTo(const SleepCase &sleep, std::ostream *os) {
    *os << sleep.name;
}

class SleepLengthTest : public TaskTimerTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepLengthTest, WaitsItsLengthAndYieldsToTheLoop) {
    hv::setSleepScale(GetParam().scale);
    QCoro::Task<std::pair<bool, qint64>> sleeping = timedSleep(GetParam().seconds, TaskHandle());
    // Even a sleep of nothing gives the loop a turn, so a zero-interval timer cannot starve the main thread.
    EXPECT_FALSE(sleeping.isReady());
    const auto [cancelled, ms] = hv::test::await(std::move(sleeping));
    EXPECT_FALSE(cancelled);
    EXPECT_GE(ms, GetParam().minimumMs - slackMs);
    EXPECT_LT(ms, GetParam().maximumMs);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, SleepLengthTest,
    ::testing::Values(SleepCase{"HalfANanosecond", 0.5e-9, 1.0, 0, lateMs}, SleepCase{"Zero", 0.0, 1.0, 0, lateMs},
                      SleepCase{"Negative", -3.0, 1.0, 0, lateMs},
                      SleepCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0, 0, lateMs},
                      SleepCase{"FiftyMilliseconds", 0.05, 1.0, 50, 50 + lateMs},
                      SleepCase{"ScaledAMinute", 60.0, 0.002, 120, 120 + lateMs}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TaskTimerTest, SleepCancelledMidwayThrowsAfterAboutTheCancelTime) {
    const TaskHandle task;
    auto sleeping = timedSleep(60.0, task);
    spinFor(100);
    task.cancel();
    const auto [cancelled, ms] = hv::test::await(std::move(sleeping));
    EXPECT_TRUE(cancelled);
    EXPECT_GE(ms, 100 - slackMs);
    EXPECT_LT(ms, 100 + lateMs);
}

TEST_F(TaskTimerTest, SleepCancelledFromAnotherThreadThrows) {
    const TaskHandle task;
    std::thread canceller([task] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        task.cancel();
    });
    const auto [cancelled, ms] = hv::test::await(timedSleep(60.0, task));
    canceller.join();
    EXPECT_TRUE(cancelled);
    EXPECT_LT(ms, 60 + lateMs);
}

TEST_F(TaskTimerTest, SleepOfACancelledTaskThrowsWithoutWaiting) {
    const TaskHandle task;
    task.cancel();
    auto sleeping = timedSleep(1.0, task);
    ASSERT_TRUE(sleeping.isReady());
    EXPECT_TRUE(hv::test::await(std::move(sleeping)).first);
}

// An infinite wait lasts until it is cancelled rather than overflowing into a short one.
TEST_F(TaskTimerTest, InfiniteSleepLastsUntilCancelled) {
    const TaskHandle task;
    auto sleeping = timedSleep(std::numeric_limits<double>::infinity(), task);
    spinFor(100);
    EXPECT_FALSE(sleeping.isReady());
    task.cancel();
    EXPECT_TRUE(hv::test::await(std::move(sleeping)).first);
}

// A program that runs all day starts timers without end: one that ends, or is cancelled, or loses its owner frees
// its coroutine frames, its wait's timer and its connections.
TEST_F(TaskTimerTest, TimersThatEndOrAreCancelledLeaveNothingBehind) {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<TaskHandle> timers;
    for (int i = 0; i < 20; ++i) {
        timers.push_back(hv::timer(0.001, false, [this] { record(); }));
        timers.push_back(hv::timer(60.0, true, [this] { record(); }));
        timers.push_back(hv::timer(0.001, true, [this]() -> QCoro::Task<> {
            record();
            co_await hv::sleep(0.001);
        }));
        auto *owner = new QObject();
        timers.push_back(hv::timer(
            60.0, false, [this] { record(); }, owner));
        delete owner;
    }
    ASSERT_TRUE(spinUntil([&] { return runs.size() >= 60; }));
    for (const TaskHandle &timer : timers) {
        timer.cancel();
    }
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(timers.begin(), timers.end(), [](const TaskHandle &timer) { return timer.isFinished(); });
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak checker's report is above";
#else
    GTEST_SKIP() << "needs the leak checker of the sanitizer build";
#endif
}

// The owner of a timer goes as the test ends, and nothing waits for the cancelled timer: the leak checker at the
// end of the process finds nothing all the same.
TEST_F(TaskTimerTest, ATimerCancelledAsItsOwnerGoesLeavesNothingAtExit) {
    auto owner = std::make_unique<QObject>();
    const TaskHandle timer = hv::timer(
        60.0, true, [this] { record(); }, owner.get());
    spinFor(20);
    owner.reset();
    EXPECT_TRUE(timer.isCancelled());
}

} // namespace
