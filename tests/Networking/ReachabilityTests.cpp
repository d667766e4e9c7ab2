/*
 * Drives a ReachabilityManager over a fake network monitor and checks the two answers it gives:
 * the live one from isReachable() and the stored status(), which moves when a change is handled.
 * Handling happens on a later turn of the main loop, so the tests cause a change, see that nothing
 * has happened yet, and then spin the loop until the signal count is reached. The later tests add
 * a service check that the test itself answers, and follow how a lost service makes the answer
 * unreachable, is asked again after growing pauses, and is found again.
 */
#include "Networking/Printers.h"
#include "Networking/ReachabilityManager.h"

#include "Networking/LogCapture.h"
#include "support/CoroutineTest.h"
#include "support/FakeNetworkMonitor.h"

#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using hv::ConnectionKind;
using hv::ReachabilityManager;
using hv::test::FakeNetworkMonitor;

namespace {

struct Fixture {
    Fixture() {
        auto fake = std::make_unique<FakeNetworkMonitor>();
        // The raw pointer is taken before the move hands the fake to the manager, and it is valid
        // only as long as the manager keeps the fake alive.
        monitor = fake.get();
        manager = std::make_unique<ReachabilityManager>(std::move(fake));
        // The callback holds the address of this fixture, so the fixture must stay where it was
        // built while the manager lives.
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
    // Writing kind alters what the fake answers when asked but reports no change, unlike change()
    // in the tests below.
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

    // Equal reports are not folded into one: each emits the signal and writes a line, hence the
    // count of 2 and the doubled "Network reachable" in the log.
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
    EXPECT_EQ(log.messages(), QStringList({"Reachability: no network backend; the service's answers tell",
                                           "Network reachable", "Network reachable", "Network became unreachable"}));
}

TEST(Reachability, AfterTheStopChangesAreNotFollowedButTheLiveAnswerStays) {
    Fixture f;
    QSignalSpy spy(f.manager.get(), &ReachabilityManager::statusChanged);
    f.manager->startMonitoring();
    // This change still waits for its turn of the loop when the monitoring stops, so the stop must
    // also discard what is already queued.
    f.monitor->change(ConnectionKind::wifi);
    f.manager->stopMonitoring();
    f.monitor->change(ConnectionKind::none);
    // A signal that must not come cannot be awaited, so the loop runs for a fixed time in which a
    // wrongly kept handler would show itself.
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
    // With a backend the kind would be the machine's real one, which the test cannot predict.
    if (monitor.startNotifier()) {
        GTEST_SKIP() << "this machine has a network information backend";
    }
    EXPECT_EQ(monitor.currentKind(), ConnectionKind::wifi);
}

namespace {

// A manager whose service check the test answers, counting the checks.
struct ServiceFixture : Fixture {
    ServiceFixture() {
        // The lambda is a coroutine and reads its captured this from the closure object, so that
        // object must outlive a running check.
        manager->setServiceCheck(&owner, [this]() -> QCoro::Task<bool> {
            ++checks;
            co_return answers;
        });
    }
    // The sleep scale is shared by the whole process; resetting it here also covers a test that an
    // ASSERT ends early.
    ~ServiceFixture() { hv::setSleepScale(1.0); }
    QObject owner;
    int checks = 0;
    bool answers = false;
};

} // namespace

TEST(Reachability, AServiceThatIsLostCountsAsNoNetworkUntilACheckHearsFromIt) {
    hv::test::LogCapture log;
    ServiceFixture f;
    QSignalSpy spy(f.manager.get(), &ReachabilityManager::statusChanged);
    f.manager->startMonitoring();

    f.manager->markServiceUnreachable();
    f.manager->markServiceUnreachable();
    EXPECT_FALSE(f.manager->isReachable());
    // The banners and the snackbars hear of it on a later turn, once.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(hv::test::spinUntil([&] { return spy.count() == 1; }));
    hv::test::spinFor(50);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(f.manager->status(), ConnectionKind::none);
    EXPECT_EQ(f.dismissals, 1);

    EXPECT_FALSE(hv::test::await(f.manager->checkService()));
    EXPECT_FALSE(f.manager->isReachable());
    f.answers = true;
    EXPECT_TRUE(hv::test::await(f.manager->checkService()));
    // Both calls asked the service, but only the answered one moved the status, so the signal
    // count goes from 1 to 2.
    EXPECT_EQ(f.checks, 2);
    EXPECT_TRUE(f.manager->isReachable());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(f.manager->status(), ConnectionKind::wifi);
    EXPECT_FALSE(f.manager->nextCheckDelay());
    // mid(1) drops the line that startMonitoring() writes first. Two marks in a row leave a single
    // "unreachable" line.
    EXPECT_EQ(log.messages().mid(1), QStringList({"Service unreachable, working offline", "Service reachable"}));
}

TEST(Reachability, TheServiceIsCheckedAfterPausesThatDoubleUpToTwoMinutes) {
    ServiceFixture f;
    f.manager->markServiceUnreachable();
    QList<double> delays{*f.manager->nextCheckDelay()};
    for (int i = 0; i < 6; ++i) {
        hv::test::await(f.manager->checkService());
        delays.append(*f.manager->nextCheckDelay());
    }
    // The first value is read right after the loss, the others after one failed check each: 5
    // doubles to 80, then 160 is cut to 120 and stays there.
    EXPECT_EQ(delays, (QList<double>{5, 10, 20, 40, 80, 120, 120}));

    f.answers = true;
    ASSERT_TRUE(hv::test::await(f.manager->checkService()));
    EXPECT_FALSE(f.manager->nextCheckDelay());

    // The pauses pass by themselves, from the shortest again; the first check that is answered ends them.
    f.answers = false;
    hv::setSleepScale(0.0001);
    f.manager->markServiceUnreachable();
    // Seven checks were made by hand above, so 12 means that at least five ran by themselves. At
    // this scale the longest pause of 120 seconds takes 12 ms.
    ASSERT_TRUE(hv::test::spinUntil([&] { return f.checks >= 12; }));
    f.answers = true;
    ASSERT_TRUE(hv::test::spinUntil([&] { return f.manager->isReachable(); }));
    const int checks = f.checks;
    hv::test::spinFor(100);
    EXPECT_EQ(f.checks, checks);
}

TEST(Reachability, ANetworkChangeChecksTheServiceAtOnceAndWithoutANetworkNothingIsAsked) {
    ServiceFixture f;
    hv::setSleepScale(100); // the paced check would wait more than eight minutes
    f.manager->startMonitoring();
    f.manager->markServiceUnreachable();
    f.monitor->kind = ConnectionKind::none;
    EXPECT_FALSE(hv::test::await(f.manager->checkService()));
    EXPECT_EQ(f.checks, 0);

    f.answers = true;
    f.monitor->change(ConnectionKind::wifi);
    ASSERT_TRUE(hv::test::spinUntil([&] { return f.manager->isReachable(); }));
    // The paced check would come after 5 seconds times 100, so this one check was started by the
    // network change.
    EXPECT_EQ(f.checks, 1);
}

TEST(Reachability, WithoutASessionToCheckTheServiceTheNextRequestFindsOut) {
    ServiceFixture f;
    f.manager->markServiceUnreachable();
    // With an empty check there is nobody to ask, so checkService() clears the loss instead of
    // leaving the manager offline.
    f.manager->setServiceCheck(nullptr, {});
    EXPECT_TRUE(hv::test::await(f.manager->checkService()));
    EXPECT_TRUE(f.manager->isReachable());
}
