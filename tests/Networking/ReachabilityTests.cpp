#include "Networking/Printers.h"
#include "Networking/ReachabilityManager.h"

#include "Networking/LogCapture.h"
#include "support/CoroutineTest.h"
#include "support/FakeNetworkMonitor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using hv::ConnectionKind;
using hv::ReachabilityManager;
using hv::test::FakeNetworkMonitor;

namespace {

struct Fixture {
    Fixture() {
        auto fake = std::make_unique<FakeNetworkMonitor>();
        monitor = fake.get();
        manager = std::make_unique<ReachabilityManager>(std::move(fake));
        manager->setDismissAllSnackbars([this] { ++dismissals; });
    }
    FakeNetworkMonitor *monitor;
    std::unique_ptr<ReachabilityManager> manager;
    int dismissals = 0;
};

} // namespace

TEST(Reachability, TheLiveAnswerComesFromTheMonitorWhileTheStatusWaitsForAChange) {
    Fixture f;
    f.manager->startMonitoring();
    EXPECT_TRUE(f.manager->isReachable());
    EXPECT_EQ(f.manager->status(), ConnectionKind::none);
    f.monitor->kind = ConnectionKind::none;
    EXPECT_FALSE(f.manager->isReachable());
    f.monitor->kind = ConnectionKind::cellular;
    EXPECT_TRUE(f.manager->isReachable());
}

TEST(Reachability, ChangesUpdateTheStatusLogAndEmptyTheSnackbarsWhenLost) {
    hv::test::LogCapture log;
    Fixture f;
    QSignalSpy spy(f.manager.get(), &ReachabilityManager::statusChanged);
    f.manager->startMonitoring();

    f.monitor->change(ConnectionKind::wifi);
    f.monitor->change(ConnectionKind::wifi);
    // The handling runs on a later turn of the main loop.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(hv::test::spinUntil([&] { return spy.count() == 2; }));
    EXPECT_EQ(f.manager->status(), ConnectionKind::wifi);
    EXPECT_EQ(f.dismissals, 0);

    f.monitor->change(ConnectionKind::none);
    ASSERT_TRUE(hv::test::spinUntil([&] { return spy.count() == 3; }));
    EXPECT_EQ(f.manager->status(), ConnectionKind::none);
    EXPECT_EQ(f.dismissals, 1);
    EXPECT_EQ(log.messages(), QStringList({"Network reachable", "Network reachable", "Network became unreachable"}));
}

TEST(Reachability, AfterTheStopChangesAreNotFollowedButTheLiveAnswerStays) {
    Fixture f;
    QSignalSpy spy(f.manager.get(), &ReachabilityManager::statusChanged);
    f.manager->startMonitoring();
    f.monitor->change(ConnectionKind::wifi);
    f.manager->stopMonitoring();
    f.monitor->change(ConnectionKind::none);
    hv::test::spinFor(50);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(f.manager->status(), ConnectionKind::none);
    EXPECT_FALSE(f.manager->isReachable());
}

TEST(Reachability, AMonitorThatCannotStartIsReportedOnTheStandardOutput) {
    Fixture f;
    f.monitor->canStart = false;
    testing::internal::CaptureStdout();
    f.manager->startMonitoring();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not start reachability notifier\n");
    EXPECT_TRUE(f.manager->isReachable());
}

TEST(Reachability, WithoutABackendTheSystemMonitorCountsTheNetworkAsReachable) {
    // The tests run without a session or system bus of their own, so no backend can say.
    hv::SystemNetworkMonitor monitor;
    if (monitor.startNotifier()) {
        GTEST_SKIP() << "this machine has a network information backend";
    }
    EXPECT_EQ(monitor.currentKind(), ConnectionKind::wifi);
}
