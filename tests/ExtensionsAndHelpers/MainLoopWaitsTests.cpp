#include "support/MainLoopWaits.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// A wait with a limit of 0 still turns the loop: what is queued runs, then what that posted, deferred deletions
// asked for inside an event included (as with processEvents, the loop level stays the test's own).
TEST(MainLoopWaits, ALimitOfZeroDeliversWhatIsQueuedAndWhatItPosts) {
    QObject context;
    bool queued = false, chained = false;
    QPointer<QObject> doomed = new QObject;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            queued = true;
            QTimer::singleShot(0, &context, [&] { chained = true; });
            doomed->deleteLater();
        },
        Qt::QueuedConnection);

    hv::test::spinFor(0);
    EXPECT_TRUE(queued);
    EXPECT_TRUE(chained);
    EXPECT_TRUE(doomed.isNull());
}

// The waiting thread sleeps, yet a change made on another thread, which posts nothing, is seen.
TEST(MainLoopWaits, AWaitSleepsYetSeesAChangeMadeOffTheMainLoop) {
    std::atomic<bool> done = false;
    const double cpuBefore = threadCpuMs();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::jthread worker([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        done = true;
    });
    ASSERT_TRUE(hv::test::spinUntil([&] { return done.load(); }, 30000));
    const double waitedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore).count();
    // A loop that spins keeps its processor for all of the wait; a sleeping one uses a small part of it.
    EXPECT_LT(threadCpuMs() - cpuBefore, waitedMs / 2);
}

} // namespace
