#include "Services/RunningEntryFixture.h"

using namespace hv;
using namespace hv::test;

namespace {

class RunningEntry : public RunningEntryTest {};

class UnansweredRunningEntry : public RunningEntryTest {};

} // namespace

// The tick: one second after the entry becomes the running one, then once a second; frozen by stopTimer() and
// restarted by the same entry, with every indicator told each time the running state starts.
TEST_F(RunningEntry, TicksFromOneSecondAfterItRunsAndRestartsAfterAFreeze) {
    QSignalSpy screenshots(manager, &RunningTimeEntryManager::startTakingScreenshots);
    QSignalSpy idle(manager, &RunningTimeEntryManager::updateIdleMonitoring);
    QSignalSpy statusItem(manager, &RunningTimeEntryManager::updateStatusItem);
    const TimeEntry running = entry(QStringLiteral("e1"), Clock::now(), std::nullopt);
    manager->setRunning(running);
    EXPECT_EQ(statusItem.count(), 1);
    time.advance(0.999);
    EXPECT_EQ(ticks, 0);
    time.advance(0.001);
    EXPECT_EQ(ticks, 1);
    time.advance(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(statusItem.count(), 4);

    // The same entry while it ticks: only the held data changes, even to an ended one.
    TimeEntry renamed = running;
    renamed.description = QStringLiteral("Renamed");
    renamed.end = Clock::now();
    manager->setRunning(renamed);
    EXPECT_EQ(manager->entry()->description, QStringLiteral("Renamed"));
    // Another, ended entry changes nothing.
    manager->setRunning(entry(QStringLiteral("e2"), Clock::now().addSecs(-60), Clock::now()));
    EXPECT_EQ(manager->entry()->id, QStringLiteral("e1"));
    time.advance(1);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(screenshots.count(), 1);

    manager->stopTimer();
    time.advance(5);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_FALSE(manager->isTicking());
    manager->setRunning(running);
    EXPECT_EQ(screenshots.count(), 2);
    EXPECT_EQ(idle.count(), 2);
    time.advance(1);
    EXPECT_EQ(ticks, 5);

    manager->clearRunning();
    time.advance(3);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(manager->isRunning());
}

// Start and stop end to end, online against the service and offline against the store.
TEST_F(RunningEntry, StartAndStopOnlineAndOffline) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        setReachable(online);
        const TimeEntry started = await(manager->start(timerEntry()));
        ASSERT_TRUE(manager->isRunning());
        EXPECT_EQ(manager->entry()->id, started.id);
        EXPECT_EQ(started.hasLocalId(), !online);
        time.advance(90);
        const TimeEntry stopped = await(manager->stop());
        EXPECT_FALSE(manager->isRunning());
        ASSERT_TRUE(stopped.end.has_value());
        EXPECT_EQ(started.start.secsTo(*stopped.end), 90);
        if (online) {
            ASSERT_TRUE(onService(started.id));
            EXPECT_EQ(onService(started.id)->end, stopped.end);
            EXPECT_EQ(storedMarks().value(started.id), QString());
        } else {
            EXPECT_EQ(storedMarks().value(started.id), QStringLiteral("CREATE"));
            EXPECT_EQ(storedEntry(started.id)->end, stopped.end);
        }
    }
    EXPECT_EQ(runningOnService(), 0);
}

TEST_F(RunningEntry, StopWhileTheServiceRunsAnotherEntryKeepsTheHeldOneRunning) {
    const TimeEntry held = entry(QStringLiteral("e-held"), Clock::now().addSecs(-600), std::nullopt);
    addServiceEntry(held);
    addServiceEntry(entry(QStringLiteral("e-other"), Clock::now().addSecs(-60), std::nullopt));
    service.model().timeEntries.entries.first().end = Clock::now().addSecs(-120);
    manager->setRunning(held);

    const TimeEntry returned = await(manager->stop());
    EXPECT_EQ(returned, held);
    EXPECT_TRUE(manager->isTicking());
    EXPECT_TRUE(requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/e-held/full")).isEmpty());
}

// Whenever the service cannot end the entry, it ends in the store for the next synchronisation, never left running.
TEST_F(RunningEntry, StopThatTheServiceCannotTakeEndsTheEntryInTheStore) {
    struct Case {
        const char *name;
        bool onService;
        bool updateRefused;
        QString id;
        QString mark;
    };
    for (const Case &test : {Case{"no running entry on the service", false, false, "e-gone", "UPDATE"},
                             Case{"update refused", true, true, "e-refused", "UPDATE"},
                             Case{"never synchronised", false, false, "local:1", "CREATE"}}) {
        SCOPED_TRACE(test.name);
        service.model().timeEntries.entries.clear();
        const TimeEntry held = entry(test.id, Clock::now().addSecs(-600), std::nullopt);
        if (test.onService) {
            addServiceEntry(held);
        }
        if (test.updateRefused) {
            service.on("PUT", QStringLiteral("/write/v1/workspaces/w1/timeEntries/%1/full").arg(test.id),
                       Answer::error(400, 501, QStringLiteral("Refused")));
        }
        manager->setRunning(held);
        failure(manager->stop());
        EXPECT_FALSE(manager->isRunning());
        EXPECT_EQ(storedMarks().value(test.id), test.mark);
        const std::optional<TimeEntry> kept = storedEntry(test.id);
        ASSERT_TRUE(kept);
        ASSERT_TRUE(kept->end.has_value());
        EXPECT_EQ(kept->end, Clock::now());
    }
}

TEST_F(RunningEntry, StopThatMayNotEndTheEntryChangesNothing) {
    EXPECT_EQ(failure(manager->stop()).kind(), HourvaneError::Kind::noRunningTimer);
    EXPECT_FALSE(manager->isRunning());

    Workspace workspace = provider->workspace();
    workspace.settings.forceDescription = true;
    provider->setWorkspace(workspace);
    const TimeEntry held = entry(QStringLiteral("e1"), Clock::now().addSecs(-60), std::nullopt, QString());
    addServiceEntry(held);
    manager->setRunning(held);
    EXPECT_EQ(failure(manager->stop()).kind(), HourvaneError::Kind::someFieldsAreRequired);
    EXPECT_TRUE(manager->isTicking());
    EXPECT_FALSE(onService(QStringLiteral("e1"))->end);
}

TEST_F(RunningEntry, StartWhoseCreateFailsAdoptsTheServicesRunningEntry) {
    const TimeEntry other = entry(QStringLiteral("e-running"), Clock::now().addSecs(-300), std::nullopt);
    addServiceEntry(other);
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"),
               Answer::error(400, 501, QStringLiteral("Refused")));
    const TimeEntry built = timerEntry();
    store().add(built, OfflineStatus::create);

    const TimeEntry started = await(manager->start(built));
    EXPECT_EQ(started.id, QStringLiteral("e-running"));
    EXPECT_EQ(manager->entry()->id, QStringLiteral("e-running"));
    EXPECT_FALSE(storedMarks().contains(built.id)) << "the built entry's row is removed";

    // Without a running entry to adopt, the lookup's error is thrown and nothing runs.
    service.model().timeEntries.entries.clear();
    EXPECT_EQ(failure(manager->start(timerEntry())).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(RunningEntry, ContinueEndsTheHeldEntryAndRunsTheNewOne) {
    const TimeEntry earlier =
        entry(QStringLiteral("e-earlier"), Clock::now().addSecs(-7200), Clock::now().addSecs(-3600));
    addServiceEntry(earlier);
    const TimeEntry started = await(manager->start(timerEntry()));
    time.advance(60);
    const TimeEntry continued = await(manager->continue_(earlier));
    EXPECT_EQ(manager->entry()->id, continued.id);
    EXPECT_NE(continued.id, started.id);
    EXPECT_EQ(continued.description, earlier.description);
    EXPECT_EQ(runningOnService(), 1);
    EXPECT_TRUE(storedEntry(started.id)->end.has_value());
}

TEST_F(RunningEntry, DiscardClearsTheRunningStateEvenWhenTheDeletionFails) {
    const TimeEntry started = await(manager->start(timerEntry()));
    service.on("DELETE", QStringLiteral("/write/v1/workspaces/w1/timeEntries/%1").arg(started.id),
               Answer::error(400, 501, QStringLiteral("Refused")));
    EXPECT_EQ(failure(manager->discard()).message(), QStringLiteral("Refused"));
    EXPECT_FALSE(manager->isRunning());

    service.remove("DELETE", QStringLiteral("/write/v1/workspaces/w1/timeEntries/%1").arg(started.id));
    manager->setRunning(*storedEntry(started.id));
    bool restored = false;
    const TimeEntry discarded = await(manager->discard([&restored] { restored = true; }));
    EXPECT_EQ(discarded.id, started.id);
    EXPECT_FALSE(manager->isRunning());
    EXPECT_TRUE(onService(started.id)->deleted);
    EXPECT_EQ(failure(manager->discard()).kind(), HourvaneError::Kind::noRunningTimer);
}

// A second request while one is under way is refused: two starts at once make one running entry.
TEST_F(RunningEntry, RequestsThatOverlapAreRefusedAndNeverMakeASecondRunningEntry) {
    std::optional<TimeEntry> first;
    auto firstStart = resultInto(manager->start(timerEntry()), first);
    EXPECT_EQ(failure(manager->start(timerEntry())).kind(), HourvaneError::Kind::cancelled);
    EXPECT_EQ(failure(manager->stop()).kind(), HourvaneError::Kind::cancelled);
    ASSERT_TRUE(spinUntil([&] { return first.has_value(); }));
    EXPECT_EQ(runningOnService(), 1);
    EXPECT_EQ(manager->entry()->id, first->id);
    // Once it has ended, the next request goes through.
    EXPECT_TRUE(await(manager->stop()).end.has_value());
    EXPECT_EQ(runningOnService(), 0);
}

TEST_F(RunningEntry, OperationsRecordTheirEvents) {
    provider->setUsageEventSink(&sink);
    const TimeEntry started = await(manager->start(timerEntry()));
    await(manager->stop());
    TimeEntry pause = provider->makeBreakEntry();
    await(manager->start(pause));
    await(manager->discard());
    QStringList descriptions;
    for (const auto &[event, session] : sink.events) {
        descriptions << event.description;
    }
    EXPECT_EQ(descriptions,
              (QStringList{"Start The Tracker", "Stop The Tracker", "Start The Break", "Discard Time Entry"}));
    provider->setUsageEventSink(nullptr);
}

// The service stopped with the network up: the timer starts, stops and continues as offline, with no error.
TEST_F(RunningEntry, WithTheServiceStoppedTheTimerWorksOffline) {
    const TimeEntry earlier =
        entry(QStringLiteral("e-earlier"), Clock::now().addSecs(-7200), Clock::now().addSecs(-3600));
    store().add(earlier);
    service.stopListening();

    const TimeEntry started = await(manager->start(timerEntry()));
    EXPECT_TRUE(started.hasLocalId());
    EXPECT_TRUE(reachability.isServiceUnreachable());
    time.advance(60);
    const TimeEntry continued = await(manager->continue_(earlier));
    EXPECT_EQ(manager->entry()->id, continued.id);
    time.advance(60);
    const TimeEntry stopped = await(manager->stop());
    EXPECT_FALSE(manager->isRunning());

    EXPECT_EQ(storedMarks().value(started.id), QStringLiteral("CREATE"));
    EXPECT_EQ(storedMarks().value(continued.id), QStringLiteral("CREATE"));
    EXPECT_EQ(storedEntry(started.id)->end, continued.start);
    EXPECT_EQ(storedEntry(stopped.id)->end, Clock::now());
    service.listenAgain();
}

// A change this computer cannot keep is no change: the timer stays as it was and the user reads why.
TEST_F(RunningEntry, OfflineWithAStoreThatRefusesWritesTheTimerStaysAsItWas) {
    const QString reason = QStringLiteral("The change could not be saved on this computer: the disk is full");
    const TimeEntry held = entry(QStringLiteral("e-held"), Clock::now().addSecs(-600), std::nullopt);
    store().add(held);
    setReachable(false);
    failStoreWritesTo("CDTimeEntry");

    EXPECT_EQ(failure(manager->start(timerEntry())).message(), reason);
    EXPECT_FALSE(manager->isRunning());

    manager->setRunning(held);
    EXPECT_EQ(failure(manager->stop()).message(), reason);
    EXPECT_TRUE(manager->isTicking());
    EXPECT_EQ(manager->entry()->id, held.id);
    EXPECT_EQ(failure(manager->continue_(held)).message(), reason);
    EXPECT_EQ(manager->entry()->id, held.id);
    EXPECT_EQ(failure(manager->discard()).message(), reason);
    EXPECT_TRUE(manager->isTicking());
    EXPECT_EQ(manager->entry()->id, held.id);
    EXPECT_FALSE(storedEntry(held.id)->end.has_value());
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{held.id, QString()}}));
}

// An 11-second entry stopped while the service does not answer stays 11 seconds long, in the store and on the
// service once it answers again.
TEST_F(UnansweredRunningEntry, AStopEndsTheEntryWhenTheUserStoppedIt) {
    const QString runningPath = QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full");
    hang("GET", runningPath);
    const TimeEntry held = entry(QStringLiteral("e-held"), Clock::now().addSecs(-11), std::nullopt);
    addServiceEntry(held);
    store().add(held);
    manager->setRunning(held);
    const QDateTime stoppedAt = Clock::now();

    const TimeEntry stopped = await(manager->stop());

    ASSERT_GE(Clock::now(), stoppedAt.addSecs(60));
    EXPECT_EQ(stopped.end, stoppedAt);
    EXPECT_EQ(storedEntry(held.id)->end, stoppedAt);
    EXPECT_EQ(storedMarks().value(held.id), QStringLiteral("UPDATE"));
    EXPECT_TRUE(reachability.isServiceUnreachable());
    EXPECT_FALSE(manager->isRunning());

    service.remove("GET", runningPath);
    await(provider->synchronize());
    EXPECT_EQ(onService(held.id)->end, stoppedAt);
}

// The running entry ends where its continuation begins, at the moment of the continue: the two never overlap.
TEST_F(UnansweredRunningEntry, AContinueEndsTheRunningEntryWhereTheContinuationBegins) {
    hang("POST", QStringLiteral("/write/v1/workspaces/w1/stopwatch"));
    const TimeEntry earlier =
        entry(QStringLiteral("e-earlier"), Clock::now().addSecs(-7200), Clock::now().addSecs(-3600));
    store().add(earlier);
    const TimeEntry held = entry(QStringLiteral("e-held"), Clock::now().addSecs(-600), std::nullopt);
    addServiceEntry(held);
    store().add(held);
    manager->setRunning(held);
    const QDateTime continuedAt = Clock::now();

    const TimeEntry continued = await(manager->continue_(earlier));

    ASSERT_GE(Clock::now(), continuedAt.addSecs(60));
    EXPECT_EQ(continued.start, continuedAt);
    EXPECT_EQ(storedEntry(held.id)->end, continuedAt);
    EXPECT_EQ(manager->entry()->id, continued.id);
    EXPECT_TRUE(reachability.isServiceUnreachable());
}
