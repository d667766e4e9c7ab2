#include "Scenes/RecordingAlerts.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Scenes/TimerBar/TimeTrackerRunningViewStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

// The timer bar's store alone, without a bar: its operations against the stand-in service and the real manager,
// and the outcomes it announces.
class TimerBarStore : public RunningEntryTest {
protected:
    using Mode = TimeTrackerRunningMode;

    void SetUp() override {
        RunningEntryTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
        store = std::make_unique<TimeTrackerRunningViewStore>(*provider);
    }
    void TearDown() override {
        store.reset();
        spinFor(20);
        AlertService::shared().setPresenter(nullptr);
        RunningEntryTest::TearDown();
    }

    TimeEntry startRunning(qint64 secondsAgo = 60, const QString &description = QStringLiteral("Work")) {
        const TimeEntry started = await(manager->start(timerEntry(secondsAgo, description)));
        store->refreshState();
        return started;
    }

    // The operation under way has ended, the virtual time moving on meanwhile so that its pause ends too.
    bool finished() {
        return spinUntil(
            [&] {
                time.advance(0.05);
                return !store->isDisabled();
            },
            10000);
    }

    ChosenButtonAlerts alerts;
    std::unique_ptr<TimeTrackerRunningViewStore> store;
};

// A start disables the store before it awaits anything and ends with the store showing the running entry: a
// break in break mode, the typed description in timer mode.
TEST_F(TimerBarStore, StartRunsTheEntryOfTheMode) {
    const struct {
        Mode mode;
        TimeEntryType type;
    } cases[] = {{Mode::timer, TimeEntryType::regularEntry}, {Mode::break_, TimeEntryType::breakEntry}};
    for (const auto &row : cases) {
        SCOPED_TRACE(int(row.mode));
        manager->clearRunning();
        store->setState(TimeTrackerRunningState::default_(row.mode));
        store->start(row.mode, QStringLiteral("Typed"), std::nullopt);
        EXPECT_TRUE(store->isDisabled());
        ASSERT_TRUE(finished());
        ASSERT_TRUE(manager->entry());
        EXPECT_EQ(manager->entry()->type, row.type);
        EXPECT_TRUE(store->state().isRunning());
        EXPECT_EQ(store->mode(), row.mode);
    }
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// A refused start is shown; the store ends enabled and idle.
TEST_F(TimerBarStore, RefusedStartIsShown) {
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"),
               Answer::error(400, 501, QStringLiteral("The entry could not be created")));
    store->start(Mode::timer, QStringLiteral("Typed"), std::nullopt);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }, 10000));
    EXPECT_FALSE(store->state().isRunning());
    EXPECT_FALSE(manager->isRunning());
}

// One operation at a time: what is asked while one runs is ignored.
TEST_F(TimerBarStore, OperationsWhileBusyAreIgnored) {
    startRunning();
    store->stop();
    ASSERT_TRUE(store->isDisabled());
    store->discard();
    store->start(Mode::timer, QStringLiteral("Second"), std::nullopt);
    ASSERT_TRUE(finished());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// A stop asks for the list's reload twice, the second after the pause, and is enabled only after both; the state
// is idle once the manager has stopped.
TEST_F(TimerBarStore, StopAsksForTwoReloadsAndEndsEnabled) {
    startRunning(90);
    QSignalSpy reloads(store.get(), &TimeTrackerRunningViewStore::reloadRequested);
    int reloadsWhenEnabled = -1;
    QObject::connect(store.get(), &TimeTrackerRunningViewStore::isDisabledChanged, store.get(), [&](bool disabled) {
        if (!disabled) {
            reloadsWhenEnabled = int(reloads.count());
        }
    });
    ASSERT_FALSE(store->refusesStopBeforeTheStart());
    store->stop();
    ASSERT_TRUE(finished());
    EXPECT_EQ(reloads.count(), 2);
    EXPECT_EQ(reloadsWhenEnabled, 2);
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(store->state().isRunning());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// An entry that has not begun is not stopped: the refusal says why, and nothing else happens.
TEST_F(TimerBarStore, AnEntryThatHasNotBegunRefusesTheStop) {
    startRunning(0);
    EXPECT_TRUE(store->refusesStopBeforeTheStart());
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }, 10000));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Duration must be greater than zero seconds"));
    EXPECT_FALSE(store->isDisabled());
    EXPECT_TRUE(manager->isRunning());
}

// A stop that a missing required field refuses hands the running entry over for the editor, without an alert
// or a reload; any other refusal is shown and the reloads follow.
TEST_F(TimerBarStore, RefusedStopsSayWhatFollows) {
    const TimeEntry started = startRunning(60, QString());
    Workspace workspace = provider->workspace();
    workspace.settings.forceDescription = true;
    provider->setWorkspace(workspace);
    QStringList incomplete;
    QObject::connect(store.get(), &TimeTrackerRunningViewStore::stopNeedsRequiredFields, store.get(),
                     [&](const TimeEntry &running) { incomplete.append(running.id); });
    QSignalSpy reloads(store.get(), &TimeTrackerRunningViewStore::reloadRequested);
    store->stop();
    ASSERT_TRUE(finished());
    EXPECT_EQ(incomplete, QStringList{started.id});
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_TRUE(manager->isRunning());

    manager->clearRunning();
    store->stop();
    ASSERT_TRUE(finished());
    EXPECT_EQ(incomplete.size(), 1);
    EXPECT_EQ(reloads.count(), 2);
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].message, HourvaneError(HourvaneError::Kind::noRunningTimer).message());
}

// A discard announces itself and leaves the store idle; a refused one is shown and announces nothing.
TEST_F(TimerBarStore, DiscardAnnouncesOnlyWhatHappened) {
    const TimeEntry refused = startRunning();
    QSignalSpy discarded(store.get(), &TimeTrackerRunningViewStore::discarded);
    service.on("DELETE", QStringLiteral("/write/v1/workspaces/w1/timeEntries/") + refused.id,
               Answer::error(500, 500, QStringLiteral("Try again later")));
    store->discard();
    ASSERT_TRUE(finished());
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }, 10000));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("Try again later"));
    EXPECT_EQ(discarded.count(), 0);
    EXPECT_TRUE(store->state().isRunning());

    manager->clearRunning();
    startRunning();
    store->discard();
    ASSERT_TRUE(finished());
    EXPECT_EQ(discarded.count(), 1);
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(store->state().isRunning());
}

// The store may go while its operation runs: the operation ends without it.
TEST_F(TimerBarStore, AStoreGoneDuringAStartIsNotTouched) {
    store->start(Mode::timer, QStringLiteral("Typed"), std::nullopt);
    store.reset();
    ASSERT_TRUE(spinUntil([&] { return manager->isRunning(); }, 10000));
    spinFor(50);
}

} // namespace
} // namespace hv::test
