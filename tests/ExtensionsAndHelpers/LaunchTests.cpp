/*
 * Checks what becomes of a coroutine started with launch that nobody awaits: a failure reaches the
 * log, a cancellation ends it quietly, and its captures live until the task ends. Each test starts
 * a task, waits with spinUntil until its TaskHandle reports the end, and then looks at the log or
 * the captured objects. The log belongs to the whole process, so the tests that expect no new line
 * compare with a count taken beforehand.
 */
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "support/CoroutineTest.h"

#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using hv::Logger;
using hv::TaskHandle;
using hv::test::spinFor;
using hv::test::spinUntil;

namespace {

// Waits for the queue first, so that a line logged just before the call is included.
QStringList logLines() {
    Logger::waitForPendingWork();
    return Logger::logLines();
}

// One way for a task to end by an exception. An empty logged means that no line may appear.
struct Failure {
    const char *name;
    std::function<void()> raise;
    QString logged;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name in its messages,
// not the raw bytes of the struct.
void PrintTo(const Failure &failure, std::ostream *os) {
    *os << failure.name;
}

class LaunchFailureTest : public ::testing::TestWithParam<Failure> {};

// An exception of a task nobody awaits reaches the log, after the task has suspended at least once; a cancellation
// is how a task ends on purpose and leaves no line.
TEST_P(LaunchFailureTest, ExceptionIsLoggedWhereTheTaskWasLaunched) {
    const qsizetype linesBefore = logLines().size();
    const auto raise = GetParam().raise;
    const TaskHandle task = hv::launch(
        [raise]() -> QCoro::Task<> {
            // After this suspension launch has already returned, so no frame of the test is left
            // that could catch what raise throws.
            co_await hv::sleep(0.01);
            raise();
        },
        nullptr);
    ASSERT_TRUE(spinUntil([&] { return task.isFinished(); }));
    const QStringList lines = logLines();
    if (GetParam().logged.isEmpty()) {
        EXPECT_EQ(lines.size(), linesBefore);
        return;
    }
    const QStringList matching = lines.filter(GetParam().logged);
    ASSERT_EQ(matching.size(), 1);
    // The line must name this source file, where launch was called, not the file of the launcher.
    EXPECT_TRUE(matching[0].contains("LaunchTests.")) << matching[0].toStdString();
    EXPECT_TRUE(matching[0].startsWith(QStringLiteral("\U0001F534"))) << "not logged as an error";
}

// The last argument turns each name into a test name suffix, for which GoogleTest wants unique
// names of letters, digits and underscores. The final two rows show that a HourvaneError of kind
// cancelled is treated like a CancellationError.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, LaunchFailureTest,
    ::testing::Values(
        Failure{"StandardException", [] { throw std::runtime_error("store file is locked"); }, "store file is locked"},
        Failure{"HourvaneError", [] { throw hv::HourvaneError::unknown("upload refused"); }, "upload refused"},
        Failure{"OtherType", [] { throw 42; }, "exception of unknown type"},
        Failure{"Cancellation", [] { throw hv::CancellationError(); }, {}},
        Failure{"CancelledOperation", [] { throw hv::HourvaneError(hv::HourvaneError::Kind::cancelled); }, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LaunchTest, TaskEndsQuietlyWhenItsContextIsDestroyed) {
    auto *owner = new QObject();
    int ticks = 0;
    const TaskHandle task = hv::launch(
        [&ticks](TaskHandle self) -> QCoro::Task<> {
            for (;;) {
                // The loop has no exit of its own. The sleep is given the task's handle, so a
                // cancellation can end the wait and, with it, the task.
                co_await hv::sleep(0.02, self);
                ++ticks;
            }
        },
        owner);
    // Two ticks show that the task was well under way, past its first suspension, before its owner
    // goes.
    ASSERT_TRUE(spinUntil([&] { return ticks >= 2; }));
    const qsizetype linesBefore = logLines().size();

    delete owner;
    ASSERT_TRUE(spinUntil([&] { return task.isFinished(); }));
    EXPECT_TRUE(task.isCancelled());
    const int ticksAtEnd = ticks;
    // 80 ms is four periods of 20 ms, long enough for a loop that still ran to tick again.
    spinFor(80);
    EXPECT_EQ(ticks, ticksAtEnd);
    EXPECT_EQ(logLines().size(), linesBefore) << "a cancelled task is not a failure";
}

// A lambda coroutine's captures are used after its first co_await; the launcher keeps them until the end.
TEST(LaunchTest, KeepsTheBodyAndItsCapturesAliveUntilTheTaskEnds) {
    auto resource = std::make_shared<QString>("kept");
    // The weak pointer watches without owning. Once resource is moved into the lambda, the capture
    // holds the string alone, so expired tells whether the body still exists.
    const std::weak_ptr<QString> watch = resource;
    QString seen;
    const TaskHandle task = hv::launch(
        [resource = std::move(resource), &seen]() -> QCoro::Task<int> {
            co_await hv::sleep(0.02);
            seen = *resource;
            co_return 1;
        },
        nullptr);
    EXPECT_FALSE(watch.expired());
    EXPECT_FALSE(task.isFinished());
    ASSERT_TRUE(spinUntil([&] { return task.isFinished(); }));
    EXPECT_EQ(seen, "kept");
    EXPECT_TRUE(watch.expired()) << "an ended task still holds its body";
}

} // namespace
