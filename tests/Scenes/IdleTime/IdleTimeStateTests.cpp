/*
 * Puts an IdleTimeState through its answers without a window and checks what they leave on the
 * test service and in the running-entry manager. runEntry gives both of them the same running
 * entry; answer builds a state over it, applies one choice and runs the event loop until the
 * prompt is dismissed and nothing is loading. Only then do the tests read the stored entries and
 * the manager. The rows of a table share one service and one manager, so a row begins by clearing
 * the running entry and ends by marking the stored entries deleted.
 */
#include "Scenes/RecordingAlerts.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/IdleTime/IdleTimeState.h"

namespace hv::test {
namespace {

// The prompt's state alone, over a session whose entry "Code review" runs on the service and here.
class IdleTimeStateTest : public RunningEntryTest {
protected:
    // The alert service is shared by the whole process, so the presenter set here stays in force
    // until TearDown takes it out.
    void SetUp() override {
        RunningEntryTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
    }
    void TearDown() override {
        // Work still queued on the event loop gets a moment to run while the presenter and the
        // base fixture exist. The presenter is then unset because it is a member and is destroyed
        // with the fixture.
        spinFor(20);
        AlertService::shared().setPresenter(nullptr);
        RunningEntryTest::TearDown();
    }

    // The start is counted back from the present and there is no end: 1200 gives an entry that has
    // been running for twenty minutes.
    TimeEntry runEntry(const QString &id, qint64 startedSecondsAgo) {
        const TimeEntry running =
            entry(id, Clock::now().addSecs(-startedSecondsAgo), std::nullopt, QStringLiteral("Code review"));
        addServiceEntry(running);
        manager->setRunning(running);
        return running;
    }

    // The answer given to a prompt whose idle span began at that instant, until the prompt is dismissed.
    void answer(const TimeEntry &running, const QDateTime &idleStart,
                const std::function<void(IdleTimeState &)> &choose) {
        // Declared before the state, whose callback holds a reference to it, so it outlives the
        // state.
        bool dismissed = false;
        // The idle length follows from the start of the span: for an entry begun 1200 seconds ago
        // and a span that began 600 seconds into it, 600 is passed.
        IdleTimeState state(*provider, running, idleStart, double(idleStart.secsTo(Clock::now())),
                            [&dismissed] { dismissed = true; });
        choose(state);
        // Both conditions are needed: the state is local to this method and should not go while it
        // is still loading. A timeout fails the test but lets the caller's checks run.
        EXPECT_TRUE(spinUntil([&] { return dismissed && !state.isLoading(); }, 30000));
    }

    // The service's entries that are not deleted and took no time at all.
    QStringList emptyOnService() {
        QStringList empty;
        for (const StoredTimeEntry &stored : service.model().timeEntries.entries) {
            // secsTo drops fractions of a second, so an end 999 ms after the start counts as
            // empty, and so does an end before the start. A running entry has no end and is passed
            // over.
            if (!stored.deleted && stored.end && stored.start.secsTo(*stored.end) < 1) {
                empty.append(stored.id);
            }
        }
        return empty;
    }

    ChosenButtonAlerts alerts;
};

// An idle span that began with the entry leaves nothing of it to keep: each answer that ends it discards it.
TEST_F(IdleTimeStateTest, AnEntryIdleFromItsStartIsDiscardedNotKeptEmpty) {
    const struct {
        const char *name;
        std::function<void(IdleTimeState &)> choose;
        bool runsAfterwards;
        bool idleEntryAdded;
    } answers[] = {
        {"discard", [](IdleTimeState &state) { state.discardIdleTime(true); }, false, false},
        {"discard and continue", [](IdleTimeState &state) { state.discardIdleTime(false); }, true, false},
        {"add the idle time", [](IdleTimeState &state) { state.addIdleTimeAsNewEntry(); }, false, true},
    };
    for (const auto &row : answers) {
        SCOPED_TRACE(row.name);
        // "discard and continue" leaves an entry running, which must not be taken for the next
        // row's.
        manager->clearRunning();
        // Each row gets an id of its own: "discard and continue" becomes "e-discardandcontinue".
        const QString id = QStringLiteral("e-") + QString::fromLatin1(row.name).remove(u' ');
        const TimeEntry running = runEntry(id, 1200);
        // The span begins at the entry's own start, so zero seconds lie before it.
        answer(running, running.start, row.choose);

        ASSERT_TRUE(onService(id));
        EXPECT_TRUE(onService(id)->deleted);
        EXPECT_TRUE(emptyOnService().isEmpty()) << emptyOnService().join(u' ').toStdString();
        EXPECT_EQ(manager->isRunning(), row.runsAfterwards);
        if (row.runsAfterwards) {
            // The entry first started is deleted by now, so the one that runs is another that took
            // over its description.
            EXPECT_EQ(manager->entry()->description, QStringLiteral("Code review"));
        }
        bool idleEntry = false;
        for (const StoredTimeEntry &stored : service.model().timeEntries.entries) {
            if (!stored.deleted && stored.description == QStringLiteral("Inactive time")) {
                idleEntry = true;
                EXPECT_EQ(stored.start.toSecsSinceEpoch(), running.start.toSecsSinceEpoch());
            }
        }
        EXPECT_EQ(idleEntry, row.idleEntryAdded);
        EXPECT_TRUE(alerts.alerts.isEmpty());
        // Without this the next row would find this row's "Inactive time" entry and count it as
        // its own.
        for (StoredTimeEntry &stored : service.model().timeEntries.entries) {
            stored.deleted = true;
        }
    }
}

// Idle a second after the start, the entry keeps that second.
TEST_F(IdleTimeStateTest, AnEntryWithTimeBeforeTheIdleSpanEndsThere) {
    const TimeEntry running = runEntry(QStringLiteral("e-short"), 1200);
    // One second is the least that secsTo tells from nothing, which makes this the near side of
    // the boundary tested above.
    answer(running, running.start.addSecs(1), [](IdleTimeState &state) { state.discardIdleTime(true); });
    ASSERT_TRUE(onService(QStringLiteral("e-short")));
    EXPECT_FALSE(onService(QStringLiteral("e-short"))->deleted);
    ASSERT_TRUE(onService(QStringLiteral("e-short"))->end);
    EXPECT_EQ(running.start.secsTo(*onService(QStringLiteral("e-short"))->end), 1);
}

// Each answer settles a span that began ten minutes into the entry as it says: the entry ends where the span
// began, and then the prompt closes.
TEST_F(IdleTimeStateTest, EachAnswerSettlesTheSpanAsItSays) {
    const struct {
        const char *name;
        std::function<void(IdleTimeState &)> choose;
        bool ended;
        // The description of the entry expected to run after the answer, or nullopt when nothing
        // should run.
        std::optional<QString> runsAfterwards;
        bool idleEntryAdded;
    } answers[] = {
        {"discard", [](IdleTimeState &state) { state.discardIdleTime(true); }, true, std::nullopt, false},
        {"discard and continue", [](IdleTimeState &state) { state.discardIdleTime(false); }, true,
         QStringLiteral("Code review"), false},
        {"add the idle time", [](IdleTimeState &state) { state.addIdleTimeAsNewEntry(); }, true, std::nullopt, true},
        {"keep it, corrected",
         [](IdleTimeState &state) {
             // The correction comes first because keepIdleTime has something to send only when the
             // entry was changed.
             state.setDescription(QStringLiteral("Design review"));
             state.keepIdleTime();
         },
         false, QStringLiteral("Design review"), false},
    };
    for (const auto &row : answers) {
        SCOPED_TRACE(row.name);
        manager->clearRunning();
        const QString id = QStringLiteral("e-") + QString::fromLatin1(row.name).remove(u' ').remove(u',');
        const TimeEntry running = runEntry(id, 1200);
        // Ten of the twenty minutes come before the span and ten belong to it.
        const QDateTime idleStart = running.start.addSecs(600);
        answer(running, idleStart, row.choose);

        ASSERT_TRUE(onService(id));
        EXPECT_FALSE(onService(id)->deleted);
        EXPECT_EQ(onService(id)->end.has_value(), row.ended);
        if (row.ended) {
            EXPECT_EQ(onService(id)->end->toSecsSinceEpoch(), idleStart.toSecsSinceEpoch());
        }
        EXPECT_EQ(manager->isRunning(), row.runsAfterwards.has_value());
        if (row.runsAfterwards) {
            // After "discard and continue" this is a new entry, as the old one has ended; after
            // "keep it, corrected" the old one is still open and carries the new description.
            EXPECT_EQ(manager->entry()->description, *row.runsAfterwards);
        }
        bool idleEntry = false;
        for (const StoredTimeEntry &stored : service.model().timeEntries.entries) {
            if (!stored.deleted && stored.description == QStringLiteral("Inactive time")) {
                idleEntry = true;
                EXPECT_EQ(stored.start.toSecsSinceEpoch(), idleStart.toSecsSinceEpoch());
                ASSERT_TRUE(stored.end);
                // The inactive entry reaches from the start of the span to the present, here the
                // last 600 of 1200 seconds. Compared in whole seconds, this holds only while the
                // clock is still in the second in which the entry was ended.
                EXPECT_EQ(stored.end->toSecsSinceEpoch(), Clock::now().toSecsSinceEpoch());
            }
        }
        EXPECT_EQ(idleEntry, row.idleEntryAdded);
        EXPECT_TRUE(alerts.alerts.isEmpty());
        for (StoredTimeEntry &stored : service.model().timeEntries.entries) {
            stored.deleted = true;
        }
    }
}

// Keeping the idle time unchanged closes the prompt without a word to the service.
TEST_F(IdleTimeStateTest, KeepingUnchangedAsksNothingOfTheService) {
    const TimeEntry running = runEntry(QStringLiteral("e-kept"), 1200);
    answer(running, running.start.addSecs(600), [](IdleTimeState &state) { state.keepIdleTime(); });
    // This is the path to which a changed entry is sent; the next test has the service refuse it.
    EXPECT_TRUE(service.requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/e-kept/full")).isEmpty());
    EXPECT_TRUE(manager->isRunning());
    EXPECT_FALSE(onService(QStringLiteral("e-kept"))->end);
}

// The service refuses the change an answer sends: the refusal is said, the prompt stays open and takes answers
// again, with the corrections kept and the entry running as before.
TEST_F(IdleTimeStateTest, ARefusedAnswerIsSaidAndThePromptStays) {
    const TimeEntry running = runEntry(QStringLiteral("e-refused"), 1200);
    // The refusal stays in force for the whole loop, so all four answers meet it.
    service.on("PUT", QStringLiteral("/write/v1/workspaces/w1/timeEntries/e-refused/full"),
               Answer::error(400, 501, QStringLiteral("The entry cannot be changed")));
    const std::function<void(IdleTimeState &)> answers[] = {
        [](IdleTimeState &state) { state.discardIdleTime(true); },
        [](IdleTimeState &state) { state.discardIdleTime(false); },
        [](IdleTimeState &state) { state.addIdleTimeAsNewEntry(); },
        [](IdleTimeState &state) { state.keepIdleTime(); },
    };
    bool dismissed = false;
    IdleTimeState state(*provider, running, running.start.addSecs(600), 600, [&dismissed] { dismissed = true; });
    // Besides being the text that must survive, the correction makes keepIdleTime send a change;
    // unchanged, it would close the prompt without asking the service.
    state.setDescription(QStringLiteral("Corrected"));
    for (const auto &choose : answers) {
        // An alert left from the previous answer would end the wait below at once.
        alerts.alerts.clear();
        choose(state);
        ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty() && !state.isLoading(); }, 30000));
        EXPECT_EQ(alerts.alerts.at(0).message, QStringLiteral("The entry cannot be changed"));
        EXPECT_FALSE(dismissed);
        EXPECT_FALSE(state.isActionDisabled());
        EXPECT_EQ(state.corrections().description, QStringLiteral("Corrected"));
        ASSERT_TRUE(manager->isRunning());
        // The correction lives only in the prompt's state: the manager keeps the old description
        // as long as the service has not accepted the change.
        EXPECT_EQ(manager->entry()->description, QStringLiteral("Code review"));
        EXPECT_FALSE(onService(QStringLiteral("e-refused"))->end);
    }
}

} // namespace
} // namespace hv::test
