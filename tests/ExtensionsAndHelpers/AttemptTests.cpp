/*
 * Checks that hv::attempt turns the end of a task into an Attempt: a finished task gives its
 * value, while a thrown exception is kept and handed out on request by type instead of reaching
 * whoever awaits the attempt. Two small coroutines supply both endings, and hv::test::await gives
 * the result once the attempt is complete.
 */
#include "ExtensionsAndHelpers/Attempt.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

using hv::Attempt;
using hv::HourvaneError;

namespace {

// The tasks suspend before they end, as the service's calls do, so attempt() resumes from the loop.
QCoro::Task<int> answerAfterAWait(std::optional<HourvaneError> failure) {
    co_await hv::sleep(0.01);
    if (failure) {
        throw *failure;
    }
    co_return 42;
}

QCoro::Task<> finishAfterAWait(bool fail) {
    co_await hv::sleep(0.01);
    if (fail) {
        throw std::runtime_error("disk gone");
    }
}

} // namespace

TEST(Attempt, GivesTheValueOfATaskThatSucceeds) {
    const Attempt<int> attempted = hv::test::await(hv::attempt(answerAfterAWait(std::nullopt)));
    EXPECT_TRUE(attempted.succeeded());
    EXPECT_EQ(attempted.value, 42);
    EXPECT_FALSE(attempted.error<HourvaneError>());
}

TEST(Attempt, KeepsTheErrorOfATaskThatThrowsAndGivesItOnlyAsItsOwnType) {
    const Attempt<int> attempted =
        hv::test::await(hv::attempt(answerAfterAWait(HourvaneError(HourvaneError::Kind::noRunningTimer))));
    EXPECT_FALSE(attempted.succeeded());
    EXPECT_FALSE(attempted.value);
    const std::optional<HourvaneError> error = attempted.error<HourvaneError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HourvaneError::Kind::noRunningTimer);
    // Asking for a base class finds the error too, while runtime_error, which HourvaneError does
    // not derive from, gives nothing.
    EXPECT_TRUE(attempted.error<std::exception>());
    EXPECT_FALSE(attempted.error<std::runtime_error>());
}

TEST(Attempt, TellsWhetherATaskWithoutAValueSucceeded) {
    const Attempt<void> finished = hv::test::await(hv::attempt(finishAfterAWait(false)));
    EXPECT_TRUE(finished.succeeded());

    const Attempt<void> failed = hv::test::await(hv::attempt(finishAfterAWait(true)));
    // A void task has no value to look at, so succeeded is the only sign of failure short of
    // asking for an error by type.
    ASSERT_FALSE(failed.succeeded());
    EXPECT_FALSE(failed.error<HourvaneError>());
    const std::optional<std::runtime_error> error = failed.error<std::runtime_error>();
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "disk gone");
}
