/*
 * Follows a deletion through its undo: the provider offers a snackbar, pressing its button sends
 * the restore, and the outcome shows as a second snackbar, an alert or a log line. The fixture
 * records snackbars, alerts and runs of the restore callback, so a test can tell these outcomes
 * apart. The offer arrives after the deletion has finished, so tests wait on the event loop before
 * they press it.
 */
#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace hv::test {
namespace {

// Keeps each alert and returns at once, so a test runs on without a user to press a button.
struct RecordingPresenter final : AlertPresenter {
    QList<Alert> alerts;
    std::optional<int> runModal(const Alert &alert) override {
        alerts.append(alert);
        return 0;
    }
};

class Undo : public TimeEntryTest {
protected:
    // The base is set up first, since the lines after it use the service and the store. Both
    // entries go to both sides, so that an online deletion and its undo find them in either place.
    void SetUp() override {
        TimeEntryTest::SetUp();
        AlertService::shared().setPresenter(&presenter);
        addServiceEntry(stopped);
        addServiceEntry(running);
        store().add(QList<TimeEntry>{stopped, running});
    }

    void TearDown() override {
        // Gives work still under way a moment to finish while the presenter and the callback's
        // counter exist.
        spinFor(50);
        // The alert service is shared and outlives the fixture, so it must let go of the presenter
        // before that member is destroyed.
        AlertService::shared().setPresenter(nullptr);
        TimeEntryTest::TearDown();
    }

    // The callback holds a pointer to the fixture and must not run after the test has ended.
    std::function<void()> onRestore() {
        return [this] { ++restoredCalls; };
    }

    // Waits for the offer and presses its button.
    void takeOffer() {
        // Waits for exactly one snackbar, so it has to be called before the confirmation follows
        // the offer.
        ASSERT_TRUE(spinUntil([&] { return snackbars.size() == 1; }));
        ASSERT_TRUE(snackbars.first().button);
        snackbars.first().button->action();
    }

    const QString restorePath = QStringLiteral("/write/v1/workspaces/w1/timeEntries/restore");
    const TimeEntry stopped =
        entry(QStringLiteral("e-stopped"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    const TimeEntry running =
        entry(QStringLiteral("e-running"), QDateTime::currentDateTimeUtc().addSecs(-600), std::nullopt);
    RecordingPresenter presenter;
    int restoredCalls = 0;
};

TEST_F(Undo, TheTextsNameWhatWasRemoved) {
    using Action = DataProvider::RestoreAction;
    // A single entry without an end counts as discarded, one with an end as deleted. A batch is
    // called deleted even when a running entry is part of it.
    const struct {
        Action action;
        const char *offer;
        const char *confirmation;
    } cases[] = {
        {DataProvider::RestoreEntry{stopped}, "Entry deleted", "Entry restored"},
        {DataProvider::RestoreEntry{running}, "Entry discarded", "Entry restored"},
        {DataProvider::RestoreEntries{{stopped, running}}, "Entries deleted", "Entries restored"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DataProvider::message(c.action), QString::fromUtf8(c.offer));
        EXPECT_EQ(DataProvider::restoredMessage(c.action), QString::fromUtf8(c.confirmation));
    }
}

TEST_F(Undo, ADiscardedRunningEntryComesBackRunningAndTheUndoIsConfirmed) {
    // Started before the deletion, so the time measured covers the call as well as the wait. The
    // offer may not come sooner than half a second after this point.
    QElapsedTimer sinceRemoval;
    sinceRemoval.start();
    await(provider->deleteTimeEntry(running, onRestore()));
    takeOffer();
    EXPECT_GE(sinceRemoval.elapsed(), 500);
    EXPECT_EQ(snackbars.first().message, QStringLiteral("Entry discarded"));
    EXPECT_EQ(snackbars.first().seconds, 5.0);
    EXPECT_EQ(snackbars.first().button->title, QStringLiteral("Undo"));

    ASSERT_TRUE(spinUntil([&] { return snackbars.size() == 2; }));

    EXPECT_EQ(snackbars.last().message, QStringLiteral("Entry restored"));
    EXPECT_EQ(snackbars.last().seconds, 2.75);
    EXPECT_FALSE(snackbars.last().button);
    ASSERT_TRUE(heldEntry);
    EXPECT_EQ(heldEntry->id, running.id);
    EXPECT_EQ(restoredCalls, 1);
    // The service's own entry loses its deleted flag: the undo revives the old entry under its id
    // instead of making a new one.
    EXPECT_FALSE(service.model().timeEntries.find(QStringLiteral("w1"), running.id)->deleted);
}

TEST_F(Undo, ABulkUndoRestoresEveryEntryAndRunsTheRunningOne) {
    await(provider->deleteTimeEntries({stopped, running}, onRestore()));
    takeOffer();
    EXPECT_EQ(snackbars.first().message, QStringLiteral("Entries deleted"));

    ASSERT_TRUE(spinUntil([&] { return snackbars.size() == 2; }));

    EXPECT_EQ(snackbars.last().message, QStringLiteral("Entries restored"));
    ASSERT_TRUE(heldEntry);
    EXPECT_EQ(heldEntry->id, running.id);
    EXPECT_EQ(idsOf(provider->storedTimeEntries()), (QStringList{running.id, stopped.id}));
}

TEST_F(Undo, WhileAnotherTimerRunsARunningEntryIsNotBroughtBack) {
    await(provider->deleteTimeEntry(running, onRestore()));
    // Another timer starts between the deletion and the press of the button. The clash must thus
    // be noticed when the undo is taken, not when it is offered.
    heldEntry = entry(QStringLiteral("e-new"), QDateTime::currentDateTimeUtc(), std::nullopt);
    takeOffer();

    ASSERT_TRUE(spinUntil([&] { return !presenter.alerts.isEmpty(); }));

    EXPECT_EQ(presenter.alerts.first().title, QStringLiteral("Can’t undo deleted entry"));
    EXPECT_EQ(presenter.alerts.first().message,
              QStringLiteral("You can’t undo deleted entry while the timer is running"));
    EXPECT_EQ(presenter.alerts.first().buttonTitles, QStringList{QStringLiteral("Ok")});
    EXPECT_TRUE(requestsTo(restorePath).isEmpty());
    EXPECT_EQ(heldEntry->id, QStringLiteral("e-new"));
    // The callback runs here too, although nothing was restored and no confirmation appears.
    EXPECT_EQ(restoredCalls, 1);
    EXPECT_EQ(snackbars.size(), 1);
}

// The service takes the restore and never answers: the entry comes back here, to be created again once the
// service answers, and the undo is confirmed as online.
TEST_F(Undo, AnUnansweredRestoreBringsTheEntryBackOffline) {
    await(provider->deleteTimeEntry(stopped, onRestore()));
    // Set after the deletion, so that just the restore runs under the shortened time-out.
    setSleepScale(0.03); // the request's time-out becomes 1.8 s
    // The scale outlasts the test, so the guard resets it even when an assertion leaves early.
    const auto scale = qScopeGuard([] { setSleepScale(1.0); });
    service.on("POST", restorePath, Answer::empty(200).delayed(600000));
    takeOffer();

    ASSERT_TRUE(spinUntil([&] { return restoredCalls == 1; }, 30000));
    EXPECT_TRUE(reachability.isServiceUnreachable());
    const QList<TimeEntry> waiting = provider->unsynchronizedTimeEntries();
    ASSERT_EQ(waiting.size(), 1);
    // The entry returns under a temporary id and with the mark CREATE, so the next synchronisation
    // treats it as new.
    EXPECT_TRUE(waiting.first().hasLocalId());
    EXPECT_EQ(waiting.first().start, stopped.start);
    EXPECT_EQ(storedMarks().value(waiting.first().id), QStringLiteral("CREATE"));
    EXPECT_EQ(snackbars.last().message, QStringLiteral("Entry restored"));
    EXPECT_TRUE(presenter.alerts.isEmpty());
}

TEST_F(Undo, ARefusedRestoreIsOnlyLogged) {
    LogCapture log;
    service.on("POST", restorePath, Answer::error(500, 500, QStringLiteral("Unavailable")));
    await(provider->deleteTimeEntry(stopped, onRestore()));
    takeOffer();

    ASSERT_TRUE(spinUntil([&] { return !log.messages().filter(QStringLiteral("Restore error: ")).isEmpty(); }));
    // Leaves time for a late snackbar or callback, so that the counts below mean none followed the
    // logged error.
    spinFor(50);

    EXPECT_EQ(snackbars.size(), 1);
    EXPECT_EQ(restoredCalls, 0);
    EXPECT_TRUE(presenter.alerts.isEmpty());
}

} // namespace
} // namespace hv::test
