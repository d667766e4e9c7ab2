/*
 * Drives saves from the time entry editor's state and follows what they leave behind. A test
 * builds a state on the fixture's provider, changes its working copy, saves, and then compares
 * shared records: the requests the service received, the pending marks in the store, the alerts
 * shown and the analytics events. Reachability and prepared answers have to be set before the
 * save, because they decide where it ends up. The second fixture repeats this for several entries
 * saved at once, where a part may fail and be tried again.
 */
#include "Scenes/Editor/EditorTestSupport.h"

using hv::OfflineStatus;
using hv::TimeEntry;
using hv::TimeEntryViewItem;
using hv::TimeEntryViewState;
using hv::test::Answer;

using hv::test::spinFor;

namespace {

const QString createPath = QStringLiteral("/write/v1/workspaces/w1/timeEntries/full");
// The running entry is read, and the list reloaded, from the first page of entries.
const QString entriesPagePath = QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full");

class EditorSave : public hv::test::EditorTest {
protected:
    void describe(TimeEntryViewState &state, const QString &description) {
        TimeEntryViewItem item = state.item();
        item.description = description;
        state.setItem(item);
    }
    qsizetype manualAddEvents() const {
        return std::count_if(sink.events.cbegin(), sink.events.cend(), [](const auto &event) {
            return event.first == hv::DataAnalyticsEvent::addTimeEntryManual();
        });
    }
};

TEST_F(EditorSave, ACreationRefreshesTheRunningEntryRebuildsTheCopyThenCallsBack) {
    QList<TimeEntry> saved;
    // Declared ahead of its construction because the callback captures this pointer by reference
    // and looks into the state that is calling it.
    std::unique_ptr<TimeEntryViewState> state;
    bool copyWasRebuiltFirst = false;
    bool stillLoading = false;
    state = std::make_unique<TimeEntryViewState>(
        std::nullopt, provider.get(), TimeEntryViewState::Config{},
        [&](const TimeEntry &created) {
            saved.append(created);
            // Both values are sampled inside the callback, since once saveAndWait returns they
            // could no longer show the order: the copy already has the created id, while loading
            // has yet to end.
            copyWasRebuiltFirst = state->item().id == created.id;
            stillLoading = state->isLoading();
        },
        [] {}, [] {});
    describe(*state, "Online");
    saveAndWait(*state);

    ASSERT_EQ(saved.size(), 1);
    // Ids made locally contain a colon, as in 11:00:00_b1, so its absence shows that the entry
    // came back under the service's id.
    EXPECT_FALSE(saved.first().id.contains(':'));
    EXPECT_EQ(saved.first().description, "Online");
    EXPECT_TRUE(copyWasRebuiltFirst);
    EXPECT_TRUE(stillLoading);
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(requestsTo(createPath).size(), 1);
    EXPECT_FALSE(requestsTo(entriesPagePath).isEmpty());
    // The fallback separates two cases: an entry stored without a pending mark gives an empty
    // string, one absent from the store gives "missing" and fails.
    EXPECT_EQ(storedMarks().value(saved.first().id, "missing"), QString());
    EXPECT_EQ(manualAddEvents(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(EditorSave, OfflineACreationIsStoredForTheSynchronisation) {
    setReachable(false);
    QList<TimeEntry> saved;
    const auto state = adding(&saved);
    describe(*state, "Offline");
    saveAndWait(*state);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().id.contains(':'));
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{saved.first().id, "CREATE"}}));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(EditorSave, ARefusedCreationShowsOneAlertAndKeepsWhatWasTyped) {
    service.on("POST", createPath, Answer::error(400, 501, QStringLiteral("Refused")));
    QList<TimeEntry> saved;
    const auto state = adding(&saved);
    describe(*state, "Kept");
    saveAndWait(*state);
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().message, "Refused");
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(state->item().description, "Kept");
    EXPECT_FALSE(state->isSaveDisabled());
    // The attempt counts, though it failed.
    EXPECT_EQ(manualAddEvents(), 1);
}

TEST_F(EditorSave, AnUpdateSendsTheEditedValuesAndRecordsNoEvent) {
    const TimeEntry stored = stopped("e1", "Before");
    addServiceEntry(stored);
    store().add(stored);
    QList<TimeEntry> saved;
    const auto state = editing(stored, &saved);
    describe(*state, "After");
    saveAndWait(*state);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().id, "e1");
    EXPECT_EQ(saved.first().description, "After");
    EXPECT_EQ(requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/e1/full")).size(), 1);
    EXPECT_EQ(state->item().description, "After");
    EXPECT_EQ(manualAddEvents(), 0);
    EXPECT_EQ(storedEntry("e1")->description, "After");

    // Offline the change waits in the store.
    setReachable(false);
    // The same state is saved a second time. The service already knows e1, so the waiting mark is
    // UPDATE and not CREATE, and the callback receives a second version.
    describe(*state, "Offline");
    saveAndWait(*state);
    EXPECT_EQ(storedMarks().value("e1"), "UPDATE");
    EXPECT_EQ(saved.last().description, "Offline");
}

TEST_F(EditorSave, TheRunningEntrysManagerGetsTheSavedVersionOfItsOwnEntryOnly) {
    TimeEntry running = stopped("e-run", "Running");
    running.end.reset();
    addServiceEntry(running);
    store().add(running);
    heldEntry = running;
    const auto state = editing(running);
    describe(*state, "Renamed");
    saveAndWait(*state);
    ASSERT_TRUE(heldEntry);
    EXPECT_EQ(heldEntry->description, "Renamed");

    const TimeEntry other = stopped("e-other", "Other");
    addServiceEntry(other);
    store().add(other);
    const auto otherState = editing(other);
    describe(*otherState, "Other renamed");
    saveAndWait(*otherState);
    EXPECT_EQ(heldEntry->id, "e-run");
    EXPECT_EQ(heldEntry->description, "Renamed");
}

// A running entry made offline is saved through a creation; the manager holds the saved version afterwards,
// with the service up under the id the service gave it, with the service stopped under its own.
TEST_F(EditorSave, TheRunningEntryMadeOfflineReachesTheManagerAsSaved) {
    // The service up first: once a request finds it stopped, the provider works offline for the rest.
    for (const bool serviceUp : {true, false}) {
        SCOPED_TRACE(serviceUp ? "service up" : "service stopped");
        // Each pass has an id of its own, so the second does not meet records left by the first.
        // The colon in both marks them as made locally.
        TimeEntry running = stopped(serviceUp ? "11:00:00_run2" : "11:00:00_run1", "Running");
        running.end.reset();
        store().add(running, OfflineStatus::create);
        heldEntry = running;
        // The provider is not told through setReachable; it finds the service stopped by its own
        // failed request and has to fall back to the store.
        if (!serviceUp) {
            service.stopListening();
        }
        const auto state = editing(running);
        describe(*state, "Renamed");
        saveAndWait(*state);
        if (!serviceUp) {
            service.listenAgain();
        }
        ASSERT_TRUE(heldEntry);
        EXPECT_EQ(heldEntry->description, "Renamed");
        // With the service up the held id is the service's, so it differs from 11:00:00_run2; with
        // it stopped 11:00:00_run1 is kept.
        EXPECT_EQ(heldEntry->hasLocalId(), !serviceUp);
        EXPECT_EQ(heldEntry->id == running.id, !serviceUp);
        EXPECT_FALSE(heldEntry->end);
        EXPECT_TRUE(alerts.alerts.isEmpty());
    }
}

TEST_F(EditorSave, AnEntryMadeOfflineIsCreatedWithItsEditedValues) {
    const TimeEntry offline = stopped("11:00:00_made1", "Made offline");
    // The CREATE mark, not the editing mode, decides the request: the service has no entry under
    // this id, so an update path would name something it does not know.
    store().add(offline, OfflineStatus::create);
    QList<TimeEntry> saved;
    const auto state = editing(offline, &saved);
    describe(*state, "Edited");
    saveAndWait(*state);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().description, "Edited");
    EXPECT_EQ(requestsTo(createPath).size(), 1);
    EXPECT_TRUE(requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/11:00:00_made1/full")).isEmpty());
    EXPECT_EQ(manualAddEvents(), 1);
    // A mark left under the local id would keep the entry waiting to be created again.
    EXPECT_FALSE(storedMarks().contains("11:00:00_made1"));
}

TEST_F(EditorSave, ClosingTheEditorDuringACreationStillCallsBack) {
    QList<TimeEntry> saved;
    auto state = adding(&saved);
    // save() is called without waiting so that the state can be destroyed while the creation is
    // under way; the assertion on loading makes sure that it is.
    state->save();
    ASSERT_TRUE(state->isLoading());
    state.reset();
    ASSERT_TRUE(settle([&] { return saved.size() == 1; }));
    EXPECT_EQ(requestsTo(createPath).size(), 1);
}

class EditorBulkAdd : public EditorSave {
protected:
    // Three prepared entries of ten minutes, a day apart, the last before the lock date when one is set.
    QList<TimeEntry> prepared() const {
        // Counted from now, the entries start one, two and six days back. A lock date four days
        // back therefore falls between the second and the third.
        const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
        return {entry("11:00:00_b1", base, base.addSecs(600), "First"),
                entry("11:00:00_b2", base.addDays(-1), base.addDays(-1).addSecs(600), "Second"),
                entry("11:00:00_b3", base.addDays(-5), base.addDays(-5).addSecs(600), "Third")};
    }
    void classify(TimeEntryViewState &state) {
        TimeEntryViewItem item = state.item();
        item.project = project("p1", true);
        item.billable = true;
        // A description that must not reach the entries: in bulk the project and the billable flag
        // are shared, while the names stay their own.
        item.description = "Ignored";
        state.setItem(item);
    }
};

TEST_F(EditorBulkAdd, EachEntryKeepsItsTimesAndTakesTheClassification) {
    QList<QList<TimeEntry>> saved;
    const auto state = bulkAdding(prepared(), &saved);
    classify(*state);
    saveAndWait(*state);
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved.first().size(), 3);
    QStringList descriptions;
    for (const TimeEntry &created : saved.first()) {
        EXPECT_EQ(created.projectId, "p1");
        EXPECT_TRUE(created.billable);
        descriptions << created.description.value_or(QString());
    }
    descriptions.sort();
    EXPECT_EQ(descriptions, QStringList({"First", "Second", "Third"}));
    EXPECT_EQ(requestsTo(createPath).size(), 3);
    EXPECT_EQ(manualAddEvents(), 1);
    // The list is reloaded after the callback.
    EXPECT_TRUE(settle([&] { return !requestsTo(entriesPagePath).isEmpty(); }));
}

TEST_F(EditorBulkAdd, OfflineEveryEntryWaitsInTheStore) {
    setReachable(false);
    QList<QList<TimeEntry>> saved;
    const auto state = bulkAdding(prepared(), &saved);
    saveAndWait(*state);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{
                                 {"11:00:00_b1", "CREATE"}, {"11:00:00_b2", "CREATE"}, {"11:00:00_b3", "CREATE"}}));
}

TEST_F(EditorBulkAdd, APartialFailureKeepsTheCreatedNamesTheFailedAndRetriesOnlyThose) {
    // Locks what starts before four days ago: First and Second go through, Third is refused.
    service.model().timeEntries.lockedBefore.insert("w1", QDateTime::currentDateTimeUtc().addDays(-4));
    QList<QList<TimeEntry>> saved;
    const auto state = bulkAdding(prepared(), &saved);
    classify(*state);
    saveAndWait(*state);

    EXPECT_TRUE(saved.isEmpty());
    ASSERT_EQ(alerts.alerts.size(), 1);
    const QString message = alerts.alerts.first().message;
    EXPECT_TRUE(message.startsWith("Some entries couldn't be created, please try again later."))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Third"));
    EXPECT_FALSE(message.contains("First"));
    // The state drops the entries that were created and keeps the rest, which is what stops a
    // retry from creating First and Second twice.
    ASSERT_EQ(state->bulkEntries().size(), 1);
    EXPECT_EQ(state->bulkEntries().first().id, "11:00:00_b3");
    EXPECT_EQ(storedMarks().size(), 2);
    EXPECT_EQ(requestsTo(createPath).size(), 3);

    service.model().timeEntries.lockedBefore.clear();
    // Cleared so that the count below covers the retry alone: one request, for Third.
    service.clearRequests();
    saveAndWait(*state);
    EXPECT_EQ(requestsTo(createPath).size(), 1);
    ASSERT_EQ(saved.size(), 1);
    // The callback waits for the full set: two entries from the first attempt and one from the
    // retry make three.
    EXPECT_EQ(saved.first().size(), 3);
    EXPECT_EQ(storedMarks().size(), 3);
    EXPECT_EQ(manualAddEvents(), 2);
}

TEST_F(EditorBulkAdd, AnEmptyListDoesNothingButCount) {
    QList<QList<TimeEntry>> saved;
    const auto state = bulkAdding({}, &saved);
    // save() is called directly because no loading should begin; the short spin afterwards gives a
    // stray callback or request time to show up.
    state->save();
    EXPECT_FALSE(state->isLoading());
    spinFor(50);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(manualAddEvents(), 1);
}

} // namespace
