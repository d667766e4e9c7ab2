#include "Networking/Printers.h"
#include "Networking/SynchronousEndpointExecutor.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

#include <memory>

using hv::SynchronousEndpointExecutor;

namespace {

// An operation that waits until the test lets it finish, counting how often it ran.
struct Gate {
    int runs = 0;
    bool open = false;
    std::function<QCoro::Task<QString>()> operation(QString value, bool fail = false) {
        return [this, value, fail]() -> QCoro::Task<QString> {
            ++runs;
            while (!open) {
                co_await hv::sleep(0.005);
            }
            if (fail) {
                throw hv::HourvaneError::server(hv::HourvaneError::Server::requestTimeOut, QStringLiteral("slow"));
            }
            co_return value;
        };
    }
};

} // namespace

TEST(SingleFlightExecutor, CallersDuringARunShareItsValueAndTheirOperationsNeverRun) {
    SynchronousEndpointExecutor<QString> executor;
    Gate gate;
    QStringList results;
    for (int i = 0; i < 10; ++i) {
        hv::launch(
            [&, i]() -> QCoro::Task<> {
                results.append(co_await executor.execute(gate.operation(QString::number(i))));
            },
            nullptr);
    }
    EXPECT_TRUE(executor.isRunning());
    gate.open = true;
    ASSERT_TRUE(hv::test::spinUntil([&] { return results.size() == 10; }));
    EXPECT_EQ(gate.runs, 1);
    EXPECT_EQ(results, QStringList(10, QStringLiteral("0")));
    EXPECT_FALSE(executor.isRunning());
}

TEST(SingleFlightExecutor, AFailureReachesEveryWaiterAndTheNextCallRunsAnew) {
    SynchronousEndpointExecutor<QString> executor;
    Gate gate;
    std::vector<std::optional<hv::HourvaneError>> errors;
    for (int i = 0; i < 3; ++i) {
        hv::launch(
            [&]() -> QCoro::Task<> {
                try {
                    co_await executor.execute(gate.operation(QStringLiteral("x"), true));
                } catch (const hv::HourvaneError &error) {
                    errors.emplace_back(error);
                }
            },
            nullptr);
    }
    gate.open = true;
    ASSERT_TRUE(hv::test::spinUntil([&] { return errors.size() == 3; }));
    for (const auto &error : errors) {
        EXPECT_TRUE(error->isServerError(hv::HourvaneError::Server::requestTimeOut));
    }
    EXPECT_EQ(hv::test::await(executor.execute(gate.operation(QStringLiteral("again")))), QStringLiteral("again"));
    EXPECT_EQ(gate.runs, 2);
}

TEST(SingleFlightExecutor, CallsOneAfterAnotherRunEachTime) {
    SynchronousEndpointExecutor<> executor;
    int runs = 0;
    const auto operation = [&]() -> QCoro::Task<> {
        ++runs;
        co_return;
    };
    for (int i = 0; i < 3; ++i) {
        hv::test::await(executor.execute(operation));
    }
    EXPECT_EQ(runs, 3);
}

TEST(SingleFlightExecutor, AnAbandonedCallerNeitherStopsTheRunNorChangesTheOthers) {
    SynchronousEndpointExecutor<QString> executor;
    Gate gate;
    std::optional<QString> kept;
    auto owner = std::make_unique<QObject>();
    bool abandonedResumed = false;
    const hv::TaskHandle abandoned = hv::launch(
        [&]() -> QCoro::Task<> {
            co_await executor.execute(gate.operation(QStringLiteral("shared")));
            abandonedResumed = true;
        },
        owner.get());
    hv::launch([&]() -> QCoro::Task<> { kept = co_await executor.execute(gate.operation(QStringLiteral("other"))); },
               nullptr);
    owner.reset();
    EXPECT_TRUE(abandoned.isCancelled());
    gate.open = true;
    ASSERT_TRUE(hv::test::spinUntil([&] { return kept.has_value(); }));
    EXPECT_EQ(*kept, QStringLiteral("shared"));
    EXPECT_EQ(gate.runs, 1);
    // Cancelling reaches a caller only through its own checks; the shared wait itself is not interrupted.
    EXPECT_TRUE(abandonedResumed);
}
