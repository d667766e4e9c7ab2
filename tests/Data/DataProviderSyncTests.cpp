#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

#include <QFile>
#include <QSqlQuery>

#include <algorithm>

namespace hv::test {
namespace {

class Synchronization : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        for (const QString &name :
             {NotificationName::syncInProgress, NotificationName::refreshUI, NotificationName::syncFinished}) {
            // The names are collected in the order of posting, which lets one comparison check
            // both the sequence and the number of runs.
            NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const Notification &) { posted.append(name); });
        }
    }

    // Method and path must both match exactly; the query isn't looked at.
    int requestCount(const QByteArray &method, const QString &path) const {
        int count = 0;
        for (const RecordedRequest &request : service.requests()) {
            count += request.method == method && request.path == path ? 1 : 0;
        }
        return count;
    }

    // Requests that change something on the service are told by their path prefix, so an empty
    // list means that the run merely read.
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
    // The reload asks for the user, so the count of this request stands for the number of reloads.
    EXPECT_EQ(requestCount("GET", userPath), 1);
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Success: reload all data.")));
}

TEST_F(Synchronization, CallersDuringARunShareItAndALaterCallStartsAnother) {
    // Both calls are made before either is awaited, so the second finds the first still under way.
    // One set of notifications and one user request show that they shared a run.
    QCoro::Task<> first = provider->synchronize();
    QCoro::Task<> second = provider->synchronize();
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(posted, wholeRun);
    EXPECT_EQ(requestCount("GET", userPath), 1);

    // The shared run is over once awaited, so this call has nothing to join and a second full
    // sequence follows.
    await(provider->synchronize());
    EXPECT_EQ(posted, wholeRun + wholeRun);
}

TEST_F(Synchronization, AFailedPushEndsThePushesButTheReloadDecides) {
    setReachable(false);
    // Two kinds of records wait to be pushed. The client's creation is made to fail below, and the
    // tag shows whether the pushes after it still take place.
    const Client client = await(provider->create(provider->newClient(QStringLiteral("Acme"))));
    const Tag tag = await(provider->createTag(provider->newTag(QStringLiteral("Deep work"))));
    setReachable(true);
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/clients"),
               Answer::error(500, 500, QStringLiteral("Unavailable")));

    await(provider->synchronize());

    // The tag pass was not reached, so the service wasn't asked for tags. Both records keep their
    // CREATE marks and remain available for a later run.
    EXPECT_EQ(requestCount("GET", QStringLiteral("/api/v1/v1/workspaces/w1/tags")), 0);
    EXPECT_EQ(idsOf(store().getClients(OfflineStatus::create)), QStringList{client.id});
    EXPECT_EQ(idsOf(store().getTags(OfflineStatus::create)), QStringList{tag.id});
    // The reload still took place, and as it succeeded the run ends without an error.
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

    // The error reaches the caller, but the notification of the end comes all the same, so
    // whatever observes the start also sees the finish.
    EXPECT_EQ(failure(provider->synchronize()).message(), QStringLiteral("Unavailable"));

    EXPECT_EQ(posted, wholeRun);
    EXPECT_TRUE(log.messages(SystemLog::Type::error).contains(QStringLiteral("Fail: reload all data.")));
}

TEST_F(Synchronization, WithoutTheNetworkTheRunEndsWithoutAnError) {
    setReachable(false);

    await(provider->synchronize());

    EXPECT_EQ(posted, wholeRun);
    // Being offline is no failure here: the run goes through its three notifications without
    // sending a request.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Synchronization, TheStoredUsersTimeZoneIsSentWhenItDiffersFromThePublishedOne) {
    // The changed user goes to the store alone and isn't published through setUser, so the stored
    // and the published time zones differ.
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
    // The region alone isn't trusted to lock the workspace; the assertion after the run confirms
    // that it did, before the switches are judged.
    settings.regionName = QStringLiteral("eu");
    provider->networkManager()->setSettings(settings);
    QStringList switchedOff;
    DataProvider::Services &services = provider->services();
    // The callbacks write into one list, so their order can be checked too. The list is cleared
    // between the two runs and the callbacks stay in place.
    services.disableIdleDetection = [&] { switchedOff.append(QStringLiteral("idle")); };
    services.disableReminders = [&] { switchedOff.append(QStringLiteral("reminders")); };
    services.disablePomodoroTimer = [&] { switchedOff.append(QStringLiteral("pomodoro")); };
    services.disablePomodoroBreak = [&] { switchedOff.append(QStringLiteral("break")); };
    services.updateTimerMenuItems = [&] { switchedOff.append(QStringLiteral("menu")); };
    // The shared settings all start as true, so a false after the run can only come from the run.
    AppSharedData::setShouldStopTimerWhenLock(true);
    AppSharedData::setShouldStartTimerOnUnlock(true);
    AppSharedData::setShouldStopTimerWhenSleep(true);
    AppSharedData::setShouldStopTimerWhenPowerOff(true);
    AppSharedData::setShouldStartTimerOnWakeUp(true);
    AppSharedData::setStartStopTimerGlobalShortcut(true);

    await(provider->synchronize());

    ASSERT_TRUE(provider->isWorkspaceLocked());
    // The menu is updated in both runs, locked or not; the other four callbacks belong to the
    // locked case.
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

// Every alert of the test is answered here, never left waiting for a person.
struct AnsweringPresenter final : AlertPresenter {
    // Answers at once with 0 and keeps the title, so the test goes on without a dialog and can
    // check which alerts were raised.
    std::optional<int> runModal(const Alert &alert) override {
        titles.append(alert.title);
        return 0;
    }
    QStringList titles;
};

TEST_F(Synchronization, AStoreThatAReadFindsDamagedIsMadeAnewAndFilledFromTheService) {
    AnsweringPresenter alerts;
    AlertService::shared().setPresenter(&alerts);
    setReachable(true);
    addServiceEntry(entry(QStringLiteral("on-service"), utc("2024-03-01T08:00:00Z"), utc("2024-03-01T08:30:00Z")));
    // This entry exists in the local store alone. The recovery has to carry it over, as a reload
    // couldn't bring it back.
    ASSERT_TRUE(store().add(entry(QStringLiteral("tmp:offline"), utc("2024-03-01T09:00:00Z"),
                                  utc("2024-03-01T10:00:00Z"), QStringLiteral("Made offline")),
                            OfflineStatus::create));
    // Long descriptions spread the table over many pages: each is at least 480 characters, so 300
    // of them need more than 140,000, far beyond eight pages of 4096 bytes. These entries are
    // unknown to the service and are expected to vanish with the old store.
    QList<TimeEntry> cached;
    for (int i = 0; i < 300; ++i) {
        cached.append(entry(QStringLiteral("cached-%1").arg(i), utc("2024-02-01T08:00:00Z").addSecs(3600 * i),
                            utc("2024-02-01T08:30:00Z").addSecs(3600 * i),
                            QStringLiteral("Kept from the service %1 ").arg(i).repeated(20)));
    }
    ASSERT_EQ(store().add(cached).size(), 300);

    // Garbage over four pages of the cached entries, behind the open connection's back.
    StoreContext &context = store().viewContext();
    // Moves the changes from the write-ahead log into the main file and empties the log. Otherwise
    // SQLite could read good copies of the pages from the log, and the garbage in the file would
    // go unnoticed.
    context.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}).finish();
    QList<qint64> leaves;
    // Lists the leaf pages of the entry table in tree order, so that the damage hits rows and not
    // the schema or another table.
    QSqlQuery &pages = context.run(
        QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'CDTimeEntry' AND pagetype = 'leaf' ORDER BY path"), {});
    while (pages.next()) {
        leaves.append(pages.value(0).toLongLong());
    }
    // The statement has to be finished before the file is changed, so it no longer holds a read
    // open.
    pages.finish();
    ASSERT_GE(leaves.size(), 8);
    QFile file(store().persistentContainer().storeFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Takes the fourth to the seventh leaf, which is why at least eight are required above.
    for (int i = 3; i < 7; ++i) {
        // SQLite numbers its pages from 1, so page 5 begins at byte 4 * 4096 = 16384.
        ASSERT_TRUE(file.seek((leaves[i] - 1) * 4096));
        ASSERT_EQ(file.write(QByteArray(4096, char(0x5a))), 4096);
    }
    file.close();
    // Gives up the connection's cached pages, so the next read has to fetch them from the damaged
    // file.
    context.run(QStringLiteral("PRAGMA shrink_memory"), {}).finish();

    // This read meets the garbage. It yields nothing, and the rebuilding it sets off goes on in
    // the background, hence the waiting below.
    EXPECT_TRUE(provider->storedTimeEntries().isEmpty());
    ASSERT_TRUE(hv::test::spinUntil([&] { return storedMarks().contains(QStringLiteral("on-service")); }, 20000));
    // The temporary id disappears when the push succeeds and the entry is kept under the id that
    // the service gave it.
    ASSERT_TRUE(hv::test::spinUntil([&] { return !storedMarks().contains(QStringLiteral("tmp:offline")); }, 20000));
    const QMap<QString, QString> marks = storedMarks();
    // Two entries remain, the service's own and the pushed one; the 300 cached ones are gone.
    EXPECT_EQ(marks.size(), 2);
    EXPECT_EQ(marks.value(QStringLiteral("on-service")), QString());
    // The new id isn't known in advance, so the pushed entry is looked up by its description.
    const auto pushed = std::find_if(
        service.model().timeEntries.entries.cbegin(), service.model().timeEntries.entries.cend(),
        [](const StoredTimeEntry &stored) { return stored.description == QStringLiteral("Made offline"); });
    ASSERT_NE(pushed, service.model().timeEntries.entries.cend());
    // The default tells an entry that isn't in the store from one stored without a mark, which
    // would both give an empty string otherwise.
    EXPECT_EQ(marks.value(pushed->id, QStringLiteral("<missing>")), QString());
    EXPECT_EQ(alerts.titles, QStringList{localized("The data on this computer was damaged")});
    AlertService::shared().setPresenter(nullptr);
}

} // namespace
} // namespace hv::test
