#include "Scenes/RecordingAlerts.h"

#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerSyncStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

// The refresh of the main screen alone, without its header, over a signed-in session of the stand-in service;
// the list's refresh requests are counted.
class TimeTrackerSyncStoreTest : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::refreshDataDueToResyncButtonClick,
                                                        [this](const Notification &) { ++refreshes; });
        store = std::make_unique<TimeTrackerSyncStore>(*provider);
    }
    void TearDown() override {
        store.reset();
        // Alerts still on their way reach the recorder, never a real message box.
        spinFor(30);
        AlertService::shared().setPresenter(nullptr);
        TimeEntryTest::TearDown();
    }

    // Until the synchronisation has ended and the alerts it asked for have come.
    void synchronizeToTheEnd() {
        QSignalSpy finished(store.get(), &TimeTrackerSyncStore::finished);
        store->synchronize();
        ASSERT_TRUE(spinUntil([&] { return finished.count() == 1; }, 15000));
        spinFor(30);
        EXPECT_EQ(finished.count(), 1);
    }

    ChosenButtonAlerts alerts;
    QObject observer;
    int refreshes = 0;
    std::unique_ptr<TimeTrackerSyncStore> store;
};

// Offline the refresh is refused with its reason and the service hears nothing; online nothing is refused.
TEST_F(TimeTrackerSyncStoreTest, OfflineTheRefreshIsRefusedWithItsReason) {
    EXPECT_FALSE(store->refusesWhileOffline());
    spinFor(30);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    setReachable(false);
    EXPECT_TRUE(store->refusesWhileOffline());
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }, 5000));
    EXPECT_EQ(alerts.alerts.first().title, "No internet connection");
    EXPECT_EQ(alerts.alerts.first().message, "Can't synchronize data while offline - please reconnect and try again");
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(refreshes, 0);
}

// A synchronisation reloads the session from the service, asks the list to refresh once and then ends.
TEST_F(TimeTrackerSyncStoreTest, ASynchronisationReloadsAndAsksTheListToRefresh) {
    int refreshesWhenFinished = -1;
    QObject::connect(store.get(), &TimeTrackerSyncStore::finished, &observer,
                     [&] { refreshesWhenFinished = refreshes; });
    synchronizeToTheEnd();
    EXPECT_FALSE(requestsTo(QStringLiteral("/api/v1/users/user-1")).isEmpty());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(refreshesWhenFinished, 1) << "the list is told before the refresh ends";
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// A failure the service explains is shown with its message, and the list still refreshes from what is stored.
TEST_F(TimeTrackerSyncStoreTest, AFailureIsShownAndTheListStillRefreshes) {
    service.on("GET", QStringLiteral("/api/v1/users/user-1"), Answer::error(500, 500, QStringLiteral("Unavailable")));
    synchronizeToTheEnd();
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().title, "Something went wrong");
    EXPECT_EQ(alerts.alerts.first().message, "Unavailable");
    EXPECT_EQ(refreshes, 1);
}

// The store closed meanwhile, the synchronisation runs to its end all the same.
TEST_F(TimeTrackerSyncStoreTest, TheSynchronisationOutlivesTheStore) {
    store->synchronize();
    store.reset();
    ASSERT_TRUE(spinUntil([&] { return refreshes == 1; }, 15000));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

} // namespace
} // namespace hv::test
