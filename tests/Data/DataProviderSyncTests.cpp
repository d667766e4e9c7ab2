#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

namespace hv::test {
namespace {

class Synchronization : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        for (const QString &name :
             {NotificationName::syncInProgress, NotificationName::refreshUI, NotificationName::syncFinished}) {
            NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const Notification &) { posted.append(name); });
        }
    }

    int requestCount(const QByteArray &method, const QString &path) const {
        int count = 0;
        for (const RecordedRequest &request : service.requests()) {
            count += request.method == method && request.path == path ? 1 : 0;
        }
        return count;
    }

    QList<RecordedRequest> writes() const {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : service.requests()) {
            if (request.path.startsWith(QStringLiteral("/write/"))) {
                found.append(request);
            }
        }
        return found;
    }

    const QString userPath = QStringLiteral("/api/v1/users/user-1");
    const QStringList wholeRun{NotificationName::syncInProgress, NotificationName::refreshUI,
                               NotificationName::syncFinished};
    QObject observer;
    QStringList posted;
    LogCapture log;
};

TEST_F(Synchronization, WithNothingOfflineTheRunOnlyReloadsAndAnnouncesItself) {
    await(provider->synchronize());

    EXPECT_EQ(posted, wholeRun);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(requestCount("GET", userPath), 1);
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Success: reload all data.")));
}

TEST_F(Synchronization, CallersDuringARunShareItAndALaterCallStartsAnother) {
    QCoro::Task<> first = provider->synchronize();
    QCoro::Task<> second = provider->synchronize();
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(posted, wholeRun);
    EXPECT_EQ(requestCount("GET", userPath), 1);

    await(provider->synchronize());
    EXPECT_EQ(posted, wholeRun + wholeRun);
}

TEST_F(Synchronization, AFailedPushEndsThePushesButTheReloadDecides) {
    setReachable(false);
    const Client client = await(provider->create(provider->newClient(QStringLiteral("Acme"))));
    const Tag tag = await(provider->createTag(provider->newTag(QStringLiteral("Deep work"))));
    setReachable(true);
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/clients"),
               Answer::error(500, 500, QStringLiteral("Unavailable")));

    await(provider->synchronize());

    EXPECT_EQ(requestCount("GET", QStringLiteral("/api/v1/v1/workspaces/w1/tags")), 0);
    EXPECT_EQ(idsOf(store().getClients(OfflineStatus::create)), QStringList{client.id});
    EXPECT_EQ(idsOf(store().getTags(OfflineStatus::create)), QStringList{tag.id});
    EXPECT_EQ(requestCount("GET", userPath), 1);
    EXPECT_EQ(posted, wholeRun);
    // The pass and the record's id, never its name.
    const QStringList warnings = log.messages().filter(QStringLiteral("could not push"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("clients")));
    EXPECT_TRUE(warnings.first().contains(client.id));
    EXPECT_FALSE(warnings.first().contains(QStringLiteral("Acme")));
}

TEST_F(Synchronization, AFailedReloadFailsTheRunAfterAnnouncingItsEnd) {
    service.on("GET", userPath, Answer::error(500, 500, QStringLiteral("Unavailable")));

    EXPECT_EQ(failure(provider->synchronize()).message(), QStringLiteral("Unavailable"));

    EXPECT_EQ(posted, wholeRun);
    EXPECT_TRUE(log.messages(SystemLog::Type::error).contains(QStringLiteral("Fail: reload all data.")));
}

TEST_F(Synchronization, WithoutTheNetworkTheRunEndsWithoutAnError) {
    setReachable(false);

    await(provider->synchronize());

    EXPECT_EQ(posted, wholeRun);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Synchronization, TheStoredUsersTimeZoneIsSentWhenItDiffersFromThePublishedOne) {
    User stored = provider->user();
    stored.settings.timeZone = QStringLiteral("Europe/Berlin");
    ASSERT_TRUE(store().add(stored));

    await(provider->synchronize());

    const QList<RecordedRequest> sent = requestsTo(QStringLiteral("/write/v1/users/user-1/timezone"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().body.contains("Europe/Berlin"));
}

TEST_F(Synchronization, ALockedWorkspaceSwitchesOffWhatItDoesNotAllow) {
    NetworkSettings settings = provider->networkManager()->settings();
    settings.regionName = QStringLiteral("eu");
    provider->networkManager()->setSettings(settings);
    QStringList switchedOff;
    DataProvider::Services &services = provider->services();
    services.disableIdleDetection = [&] { switchedOff.append(QStringLiteral("idle")); };
    services.disableReminders = [&] { switchedOff.append(QStringLiteral("reminders")); };
    services.disablePomodoroTimer = [&] { switchedOff.append(QStringLiteral("pomodoro")); };
    services.disablePomodoroBreak = [&] { switchedOff.append(QStringLiteral("break")); };
    services.updateTimerMenuItems = [&] { switchedOff.append(QStringLiteral("menu")); };
    AppSharedData::setShouldStopTimerWhenLock(true);
    AppSharedData::setShouldStartTimerOnUnlock(true);
    AppSharedData::setShouldStopTimerWhenSleep(true);
    AppSharedData::setShouldStopTimerWhenPowerOff(true);
    AppSharedData::setShouldStartTimerOnWakeUp(true);
    AppSharedData::setStartStopTimerGlobalShortcut(true);

    await(provider->synchronize());

    ASSERT_TRUE(provider->isWorkspaceLocked());
    EXPECT_EQ(switchedOff, (QStringList{"menu", "idle", "reminders", "pomodoro", "break"}));
    EXPECT_FALSE(AppSharedData::shouldStopTimerWhenLock());
    EXPECT_FALSE(AppSharedData::shouldStartTimerOnUnlock());
    EXPECT_FALSE(AppSharedData::shouldStopTimerWhenSleep());
    EXPECT_FALSE(AppSharedData::shouldStopTimerWhenPowerOff());
    EXPECT_FALSE(AppSharedData::shouldStartTimerOnWakeUp());
    EXPECT_FALSE(AppSharedData::startStopTimerGlobalShortcut());

    // An open workspace keeps everything.
    model.workspaces[QStringLiteral("w1")].wasRegionalEverAllowed = true;
    setFeatures({QStringLiteral("TIME_TRACKING")});
    switchedOff.clear();
    await(provider->synchronize());
    EXPECT_EQ(switchedOff, QStringList{"menu"});
}

} // namespace
} // namespace hv::test
