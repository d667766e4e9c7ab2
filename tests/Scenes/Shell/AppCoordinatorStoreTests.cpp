#include "Scenes/Shell/AppCoordinatorStore.h"

#include "Networking/WebSocketManager.h"
#include "support/DataProviderFixture.h"
#include "support/MainLoopWaits.h"

namespace hv::test {
namespace {

class AppCoordinatorStoreTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        setReachable(false);
        reachability.startMonitoring();
    }
    void TearDown() override {
        reachability.stopMonitoring();
        DataProviderTest::TearDown();
    }
};

// Only a change from the reachability the screen was shown with counts, and it acts on the session of that
// moment: none while signed out.
TEST_F(AppCoordinatorStoreTest, OnlyAChangeFromTheShownReachabilityReachesTheSession) {
    int asked = 0;
    DataProvider *session = nullptr;
    AppCoordinatorStore store(reachability, {[&] {
                                  ++asked;
                                  return session;
                              }});
    store.screenShown();
    monitor->change(ConnectionKind::none);
    spinFor(50);
    EXPECT_EQ(asked, 0);
    monitor->change(ConnectionKind::wifi);
    ASSERT_TRUE(spinUntil([&] { return asked == 1; }));
    EXPECT_TRUE(service.feedConnections().isEmpty());

    // Signed in, a loss and a return: the session's missing change feed is connected.
    session = provider.get();
    ASSERT_FALSE(provider->webSocketManager().hasSocket());
    monitor->change(ConnectionKind::none);
    ASSERT_TRUE(spinUntil([&] { return asked == 2; }));
    monitor->change(ConnectionKind::wifi);
    ASSERT_TRUE(spinUntil([&] { return asked == 3; }));
    EXPECT_TRUE(spinUntil([this] { return !service.feedConnections().isEmpty(); }));
}

} // namespace
} // namespace hv::test
