/*
 * Checks how the provider deletes time entries and takes deletions back, by comparing what the
 * store, the simulated service and the snackbars hold afterwards. Two facts steer the path:
 * whether the entry's id is a local one, and whether the network is reachable. A local entry
 * leaves the store at once, while a sent one is deleted by the service first or, offline, gets a
 * mark in the store. The tests seed the store or the service's model, set the reachability before
 * the call it concerns, then await the provider.
 */
#include "Data/TimeEntryFixture.h"

#include <QElapsedTimer>

namespace hv::test {
namespace {

class TimeEntryDeletion : public TimeEntryTest {
protected:
    const TimeEntry sent = entry(QStringLiteral("e-sent"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    // The form of the id tells this entry from a sent one, not its status: several tests store
    // both without a status, and still no request names this one.
    const TimeEntry neverSent =
        entry(QStringLiteral("10:00:00_local"), utc("2026-03-02T11:00:00Z"), utc("2026-03-02T12:00:00Z"));

    // The callback does nothing because its presence alone matters here: a successful removal
    // given one offers an undo, a removal without one does not.
    static std::function<void()> onRestore() {
        return [] {};
    }

    QList<RecordedRequest> bulkDeletions() const {
        return requestsTo(QStringLiteral("/write/v1/v1/workspaces/w1/user/user-1/time-entries"));
    }
};

TEST_F(TimeEntryDeletion, ANeverSentEntryGoesFromTheStoreWithoutARequest) {
    store().add(neverSent, OfflineStatus::create);
    // Asserted, because the check for no screenshots below would also pass if none had been
    // stored.
    ASSERT_TRUE(store().add(Screenshot{QStringLiteral("10:00:01_shot1"), neverSent.id, neverSent.start,
                                       QStringLiteral("SC_1_1.jpg"), QUrl()}));

    EXPECT_EQ(await(provider->deleteTimeEntry(neverSent, onRestore())).id, neverSent.id);

    // An entry that was merely marked would still appear here, as a key with the value DELETE.
    EXPECT_TRUE(storedMarks().isEmpty());
    EXPECT_TRUE(store().getScreenshots(neverSent.id).isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryDeletion, OfflineASentEntryWaitsForTheSynchronisationToDeleteIt) {
    store().add(sent);
    setReachable(false);

    await(provider->deleteTimeEntry(sent));

    // The row stays as the record of what the service still has to delete, while the list of
    // entries hides it.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{sent.id, QStringLiteral("DELETE")}}));
    EXPECT_TRUE(provider->storedTimeEntries(1).isEmpty());
    EXPECT_EQ(idsOf(provider->deletedOfflineTimeEntries()), QStringList{sent.id});
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryDeletion, OnlineTheServiceDeletesFirstAndTheStoreFollows) {
    addServiceEntry(sent);
    store().add(sent);
    // The provider reports this answer's code 1003 as timeEntryLocked.
    service.on("DELETE", QStringLiteral("/write/v1/workspaces/w1/timeEntries/e-refused"),
               Answer::error(400, 1003, QStringLiteral("Time entry is locked")));
    const TimeEntry refused = entry(QStringLiteral("e-refused"), sent.start, sent.end);
    store().add(refused);

    EXPECT_TRUE(
        failure(provider->deleteTimeEntry(refused, onRestore())).isServerError(HourvaneError::Server::timeEntryLocked));
    EXPECT_EQ(await(provider->deleteTimeEntry(sent)).id, sent.id);

    EXPECT_TRUE(service.model().timeEntries.find(QStringLiteral("w1"), sent.id, true)->deleted);
    // The refused entry keeps its row, since the store changes after the service has agreed.
    EXPECT_EQ(storedMarks().keys(), QStringList{refused.id});
    // 600 ms outlast the half second before an undo is offered, so the empty list covers both
    // cases: a failed deletion with a callback and a successful one without.
    spinFor(600);
    EXPECT_TRUE(snackbars.isEmpty());
}

TEST_F(TimeEntryDeletion, ABulkDeletionSendsOnlyTheEntriesTheServiceHas) {
    addServiceEntry(sent);
    store().add(QList<TimeEntry>{sent, neverSent});

    const QList<TimeEntry> deleted = await(provider->deleteTimeEntries({neverSent, sent}));

    // Online, a mixed deletion returns what the service deleted. The never-sent entry has left the
    // store too, but is not in the result.
    EXPECT_EQ(idsOf(deleted), QStringList{sent.id});
    ASSERT_EQ(bulkDeletions().size(), 1);
    EXPECT_EQ(bulkDeletions().first().query, QByteArray("time-entry-ids=e-sent"));
    EXPECT_TRUE(storedMarks().isEmpty());
}

TEST_F(TimeEntryDeletion, TheNeverSentEntriesOfABulkDeletionStayGoneWhenTheServiceRefuses) {
    store().add(QList<TimeEntry>{sent, neverSent});
    service.on("DELETE", QStringLiteral("/write/v1/v1/workspaces/w1/user/user-1/time-entries"),
               Answer::error(500, 500, QStringLiteral("Unavailable")));

    EXPECT_EQ(failure(provider->deleteTimeEntries({sent, neverSent}, onRestore())).message(),
              QStringLiteral("Unavailable"));

    // The never-sent entry is gone although the call failed. The sent one keeps its row without a
    // mark, so no deletion is left waiting for it.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{sent.id, QString()}}));
    spinFor(600);
    EXPECT_TRUE(snackbars.isEmpty());
}

TEST_F(TimeEntryDeletion, ABulkDeletionOfNeverSentEntriesAsksNothingOfTheService) {
    const TimeEntry other = entry(QStringLiteral("10:00:00_other"), neverSent.start, neverSent.end);
    store().add(QList<TimeEntry>{neverSent, other});

    // With nothing to ask of the service, the result names the never-sent entries, unlike that of
    // a mixed deletion online.
    EXPECT_EQ(idsOf(await(provider->deleteTimeEntries({neverSent, other}))), (QStringList{neverSent.id, other.id}));

    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(storedMarks().isEmpty());
}

TEST_F(TimeEntryDeletion, OfflineABulkDeletionMarksTheSentEntries) {
    store().add(QList<TimeEntry>{sent, neverSent});
    setReachable(false);

    // Offline the result names both entries, though one row stays with a mark and the other is
    // removed.
    EXPECT_EQ(idsOf(await(provider->deleteTimeEntries({sent, neverSent}))), (QStringList{sent.id, neverSent.id}));

    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{sent.id, QStringLiteral("DELETE")}}));
}

TEST_F(TimeEntryDeletion, EachRemovalWithAnOnRestoreOffersOneUndoHalfASecondLater) {
    addServiceEntry(sent);
    store().add(QList<TimeEntry>{sent, neverSent});
    QElapsedTimer sinceRemoval;
    sinceRemoval.start();

    await(provider->deleteTimeEntries({sent, neverSent}, onRestore()));
    // Without a callback this removal must add no offer; the 100 ms of spinning below leave time
    // for a stray second one to show.
    await(provider->deleteTimeEntry(neverSent));
    EXPECT_TRUE(snackbars.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return !snackbars.isEmpty(); }));
    EXPECT_GE(sinceRemoval.elapsed(), 500);
    spinFor(100);

    ASSERT_EQ(snackbars.size(), 1);
    // The plural follows the two entries passed in, although the service is asked for just one of
    // them.
    EXPECT_EQ(snackbars.first().message, QStringLiteral("Entries deleted"));
    EXPECT_EQ(snackbars.first().seconds, 5.0);
    ASSERT_TRUE(snackbars.first().button);
    EXPECT_EQ(snackbars.first().button->title, QStringLiteral("Undo"));

    setReachable(false);
    // The bulk deletion took this row away, so the entry is stored again before it is deleted
    // offline.
    store().add(sent);
    await(provider->deleteTimeEntry(sent, onRestore()));
    ASSERT_TRUE(spinUntil([&] { return snackbars.size() == 2; }));
    EXPECT_EQ(snackbars.last().message, QStringLiteral("Entry deleted"));
}

TEST_F(TimeEntryDeletion, AnOfflineUndoSendsTheEntryAgainOrCreatesTheNeverSentOne) {
    store().add(sent, OfflineStatus::delete_);
    setReachable(false);

    EXPECT_EQ(idsOf(await(provider->restore({sent, neverSent}))), (QStringList{sent.id, neverSent.id}));

    // The marked row turns from DELETE to UPDATE. The never-sent entry had no row and is stored
    // again under its old id.
    EXPECT_EQ(storedMarks(),
              (QMap<QString, QString>{{sent.id, QStringLiteral("UPDATE")}, {neverSent.id, QStringLiteral("CREATE")}}));
    EXPECT_TRUE(service.requests().isEmpty());
}

// Its row went with the online deletion: it comes back as a new entry of this computer, to be created again.
TEST_F(TimeEntryDeletion, AnOfflineUndoOfAnEntryDeletedOnlineRestoresItAsANewEntry) {
    setReachable(false);
    // The store is empty, so there is no DELETE mark to turn back for the sent entry: it gets a
    // local id, while the never-sent one keeps its own.
    const QList<TimeEntry> restored = await(provider->restore({sent, neverSent}));

    ASSERT_EQ(restored.size(), 2);
    EXPECT_TRUE(restored.first().hasLocalId());
    EXPECT_EQ(restored.first().description, sent.description);
    EXPECT_EQ(restored.first().start, sent.start);
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{restored.first().id, QStringLiteral("CREATE")},
                                                     {neverSent.id, QStringLiteral("CREATE")}}));
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryDeletion, AnOnlineUndoReturnsTheServicesEntriesFirst) {
    Project project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Launch");
    TimeEntry withProject = sent;
    withProject.project = project;
    withProject.projectId = project.id;
    // Puts the service in the state that an online deletion leaves behind: the entry is still
    // there, flagged as deleted.
    addServiceEntry(withProject).deleted = true;

    const QList<TimeEntry> restored = await(provider->restore({neverSent, withProject}));

    EXPECT_EQ(idsOf(restored), (QStringList{sent.id, neverSent.id}));
    ASSERT_TRUE(restored.first().project);
    EXPECT_EQ(restored.first().project->name, QStringLiteral("Launch"));
    EXPECT_FALSE(service.model().timeEntries.find(QStringLiteral("w1"), sent.id)->deleted);
    // Even online, the undo leaves the never-sent entry waiting as CREATE; the entry the service
    // restored carries no mark.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{sent.id, QString()}, {neverSent.id, QStringLiteral("CREATE")}}));
}

} // namespace
} // namespace hv::test
