/*
 * Checks what the provider reads and keeps when it loads time entries, refreshes the day totals of
 * the header or answers from the store alone. With the network, a first page brings the store and
 * the header in line with the service but spares changes still to be sent; without it, the same
 * calls answer from local data and send nothing. The tests fill the service's model and the store
 * with differing entries, so that each result shows its source. The last group covers the direct
 * queries on stored entries, including whether anything still waits for its upload.
 */
#include "Data/TimeEntryFixture.h"

#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

class TimeEntryLoads : public TimeEntryTest {
protected:
    static Project project(const QString &id) {
        Project made;
        made.id = id;
        made.workspaceId = QStringLiteral("w1");
        return made;
    }

    // Maps each project row to its id. A fetch that yields no value reads as an empty list.
    QStringList storedProjectIds() {
        return store()
            .get(FetchRequest<CDProject>(), [](const CDProject &row) { return row.id; })
            .value_or(QStringList());
    }

    // Changes a copy of the workspace and hands it back through setWorkspace, so the new view mode
    // reaches the provider the way any workspace change does here.
    void useAggregatedTimeView() {
        Workspace workspace = provider->workspace();
        workspace.settings.timeViewMode = TimeViewMode::aggregatedTimeView;
        provider->setWorkspace(workspace);
    }
};

TEST_F(TimeEntryLoads, TheFirstPageLeavesWhatTheServiceHoldsAndTheChangesStillToSend) {
    const QDateTime day = utc("2026-03-02T09:00:00Z");
    addServiceEntry(entry(QStringLiteral("e-kept"), day, day.addSecs(1800)));
    // Without a mark and unknown to the service, this entry is what the first page has to remove;
    // the next two are equally unknown to it but carry a status, which saves them.
    store().add(entry(QStringLiteral("e-gone"), day.addDays(-1), day.addDays(-1).addSecs(60)));
    store().add(entry(QStringLiteral("e-changed"), day.addDays(-2), day.addDays(-2).addSecs(60)),
                OfflineStatus::update);
    store().add(entry(QStringLiteral("e-deleted"), day.addDays(-3), day.addDays(-3).addSecs(60)),
                OfflineStatus::delete_);
    store().add(project(QStringLiteral("p-default")));
    store().add(project(QStringLiteral("p-unused")));
    provider->setDefaultProjectPreference(
        WorkspaceLocalPreferences::DefaultProject::specific(QStringLiteral("p-default")));
    // A day that no entry falls on: its absence afterwards shows that the first page replaces the
    // totals instead of merging into them.
    provider->timeTrackerHeaderStore().setDayDurationMap({{QStringLiteral("2020-01-01"), 60}});
    // Each announcement of the header rebuilds the whole list: a page's totals and period make one.
    QSignalSpy headerChanges(&provider->timeTrackerHeaderStore(), &TimeTrackerHeaderStore::changed);

    EXPECT_EQ(idsOf(await(provider->loadTimeEntries(1))), QStringList{QStringLiteral("e-kept")});
    EXPECT_EQ(headerChanges.count(), 1);

    // The row marked DELETE must survive as well, or the service would never be told of that
    // deletion.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e-kept"), QString()},
                                                     {QStringLiteral("e-changed"), QStringLiteral("UPDATE")},
                                                     {QStringLiteral("e-deleted"), QStringLiteral("DELETE")}}));
    // The service holds neither project. The default one is spared because the preference still
    // refers to it.
    EXPECT_EQ(storedProjectIds(), QStringList{QStringLiteral("p-default")});
    // 09:00 to 09:30 makes 1800 seconds. The 60 seconds of e-changed, two days earlier, are
    // missing because the totals come from the service's page and not from the stored rows.
    EXPECT_EQ(provider->timeTrackerHeaderStore().dayDurationMap(),
              (TimeTrackerHeaderStore::DurationMap{{QStringLiteral("2026-03-02"), 1800}}));
    EXPECT_EQ(provider->timeTrackerHeaderStore().presentationTimeInterval(), PresentationTimeInterval::weekly);

    // Without a default project no project is spared; a later page deletes nothing.
    provider->setDefaultProjectPreference(WorkspaceLocalPreferences::DefaultProject::none());
    // Stored without a status and unknown to the service, so it lasts only until the next first
    // page: page 2 leaves it alone, page 1 then removes it.
    store().add(entry(QStringLiteral("e-local-only"), day.addDays(-4), day.addDays(-4).addSecs(60)));
    await(provider->loadTimeEntries(2));
    EXPECT_TRUE(storedMarks().contains(QStringLiteral("e-local-only")));
    await(provider->loadTimeEntries(1));
    EXPECT_TRUE(storedProjectIds().isEmpty());
    EXPECT_FALSE(storedMarks().contains(QStringLiteral("e-local-only")));
}

TEST_F(TimeEntryLoads, AFailedFirstPageLeavesTheStoreAndTheHeaderAsTheyWere) {
    store().add(entry(QStringLiteral("e-stored"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z")));
    provider->timeTrackerHeaderStore().setDayDurationMap({{QStringLiteral("2026-03-02"), 3600}});
    // Loading the page and refreshing the header both ask this address, so one prepared answer
    // makes both calls fail.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full"),
               Answer::error(500, 500, QStringLiteral("Unavailable")));

    EXPECT_EQ(failure(provider->loadTimeEntries(1)).message(), QStringLiteral("Unavailable"));
    EXPECT_EQ(failure(provider->refreshHeaderDurations()).message(), QStringLiteral("Unavailable"));

    // The removal of stored rows has to wait for a successful answer; otherwise a failed load
    // would empty the list.
    EXPECT_EQ(storedMarks().keys(), QStringList{QStringLiteral("e-stored")});
    EXPECT_EQ(provider->timeTrackerHeaderStore().dayDurationMap().value(QStringLiteral("2026-03-02")), 3600);
}

TEST_F(TimeEntryLoads, OfflinePagesComeFromTheStoreWithoutEntriesDeletedOffline) {
    const QDateTime newest = utc("2026-03-31T12:00:00Z");
    for (int i = 0; i < 60; ++i) {
        // The ids run from e00, the newest, to e59, each an hour older than the one before. The
        // padding to two digits keeps the ids in step with that order.
        store().add(entry(QStringLiteral("e%1").arg(i, 2, 10, QLatin1Char('0')), newest.addSecs(-3600 * i),
                          newest.addSecs(-3600 * i + 60)));
    }
    // Newer than e00, so it would head the first page if entries marked DELETE were not left out.
    store().add(entry(QStringLiteral("e-deleted"), newest.addSecs(60), newest.addSecs(120)), OfflineStatus::delete_);
    setReachable(false);

    const QList<TimeEntry> first = await(provider->loadTimeEntries(1));
    const QList<TimeEntry> second = await(provider->loadTimeEntries(2));

    // A page holds 50 entries: of the 60, page 1 takes e00 to e49 and page 2 the remaining ten
    // from e50.
    ASSERT_EQ(first.size(), 50);
    EXPECT_EQ(first.first().id, QStringLiteral("e00"));
    ASSERT_EQ(second.size(), 10);
    EXPECT_EQ(second.first().id, QStringLiteral("e50"));
    // Unlike a single page, this list grows with the page number: 50 entries up to page 1, 60 up
    // to page 2. Page 0 stands for no limit and gives the same 60 as the call without a page.
    EXPECT_EQ(provider->storedTimeEntriesUpToPage(1).size(), 50);
    EXPECT_EQ(provider->storedTimeEntriesUpToPage(2).size(), 60);
    EXPECT_EQ(provider->storedTimeEntriesUpToPage(0).size(), 60);
    EXPECT_EQ(provider->storedTimeEntries().size(), 60);
    EXPECT_TRUE(service.requests().isEmpty());
}

// Tokyo's wall clock is nine hours ahead of the current zone, Los Angeles' eight hours behind it.
TEST_F(TimeEntryLoads, TheAggregatedViewOrdersByTheWallClockOfEachEntrysZone) {
    // Pins the current zone, so that the result does not depend on the computer that runs the
    // test.
    const ScopedTimeZone zone("UTC");
    const TimeEntry tokyo = inZone(
        entry(QStringLiteral("e-tokyo"), utc("2026-03-02T05:00:00Z"), utc("2026-03-02T06:00:00Z")), "Asia/Tokyo");
    const TimeEntry losAngeles = inZone(
        entry(QStringLiteral("e-la"), utc("2026-03-02T08:00:00Z"), utc("2026-03-02T09:00:00Z")), "America/Los_Angeles");
    store().add(QList<TimeEntry>{tokyo, losAngeles});

    // By instant, Los Angeles at 08:00 UTC is later than Tokyo at 05:00 UTC and comes first.
    EXPECT_EQ(idsOf(provider->storedTimeEntries(1)), (QStringList{QStringLiteral("e-la"), QStringLiteral("e-tokyo")}));
    useAggregatedTimeView();
    // By wall clock, Tokyo's 14:00 is later than Los Angeles' 00:00 on the same day, so the order
    // turns round.
    EXPECT_EQ(idsOf(provider->storedTimeEntries(1)), (QStringList{QStringLiteral("e-tokyo"), QStringLiteral("e-la")}));
}

TEST_F(TimeEntryLoads, TheRunningEntryIsTheServicesWithTheNetworkAndTheManagersWithout) {
    addServiceEntry(entry(QStringLiteral("e-done"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z")));
    // The service answers, but with no running entry, which surfaces as a failure to build the
    // object and not as noRunningTimer. The finished entry it does hold is not stored either.
    EXPECT_EQ(failure(provider->fetchRunningTimeEntry()).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
    EXPECT_TRUE(storedMarks().isEmpty());

    // An entry without an end is a running one.
    addServiceEntry(entry(QStringLiteral("e-run"), QDateTime::currentDateTimeUtc().addSecs(-60), std::nullopt));
    EXPECT_EQ(await(provider->fetchRunningTimeEntry()).id, QStringLiteral("e-run"));
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e-run"), QString()}}));
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full"))
                    .last()
                    .query.contains("page=0"));

    setReachable(false);
    // Forgets the requests made so far, so that the last check speaks for the offline calls alone.
    service.clearRequests();
    // The store still holds e-run from the online call, yet the answer is noRunningTimer: offline,
    // the held entry counts and the stored one does not.
    EXPECT_EQ(failure(provider->fetchRunningTimeEntry()).kind(), HourvaneError::Kind::noRunningTimer);
    heldEntry = entry(QStringLiteral("10:00:00_held1"), QDateTime::currentDateTimeUtc(), std::nullopt);
    EXPECT_EQ(await(provider->fetchRunningTimeEntry()).id, QStringLiteral("10:00:00_held1"));
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryLoads, OfflineTheHeaderIsRecomputedWithoutARequest) {
    store().add(entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z")));
    setReachable(false);
    // The hour stored above reaches the header even though page 3 is asked for and one entry fills
    // no more than the first page.
    await(provider->refreshHeaderDurations(3));
    EXPECT_EQ(provider->timeTrackerHeaderStore().dayDurationMap().value(QStringLiteral("2026-03-02")), 3600);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(storedMarks().keys(), QStringList{QStringLiteral("e1")});
}

// One entry a page: the second page names only its own day.
TEST_F(TimeEntryLoads, TheDurationRefreshMergesLaterPagesIntoTheHeader) {
    service.model().timeEntries.pageSize = 1;
    addServiceEntry(entry(QStringLiteral("e-new"), utc("2026-03-03T09:00:00Z"), utc("2026-03-03T09:15:00Z")));
    addServiceEntry(entry(QStringLiteral("e-old"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:30:00Z")));
    TimeTrackerHeaderStore &header = provider->timeTrackerHeaderStore();
    header.setPresentationTimeInterval(PresentationTimeInterval::monthly);
    // One day that neither entry touches and one with a wrong total, to tell merging from
    // replacing.
    header.setDayDurationMap({{QStringLiteral("2026-02-01"), 60}, {QStringLiteral("2026-03-02"), 1}});

    await(provider->refreshHeaderDurations(2));
    // Page 2 holds e-old alone: its 90 minutes overwrite the 1 with 5400, February's day stays,
    // and e-new's day is not added.
    EXPECT_EQ(header.dayDurationMap(), (TimeTrackerHeaderStore::DurationMap{{QStringLiteral("2026-02-01"), 60},
                                                                            {QStringLiteral("2026-03-02"), 5400}}));
    await(provider->refreshHeaderDurations());
    // Without an argument the refresh takes the first page and replaces the map: e-new's 15
    // minutes give 900, and the other days are gone.
    EXPECT_EQ(header.dayDurationMap(), (TimeTrackerHeaderStore::DurationMap{{QStringLiteral("2026-03-03"), 900}}));
    // A refresh leaves the chosen period alone, whereas loading the first page sets it to weekly.
    // It also stores none of the entries it reads.
    EXPECT_EQ(header.presentationTimeInterval(), PresentationTimeInterval::monthly);
    EXPECT_TRUE(storedMarks().isEmpty());
}

// These tests use the provider's direct queries, which return their result at once and need no
// await.
class StoredEntries : public TimeEntryTest {};

TEST_F(StoredEntries, AnEntryDiscardedOfflineNeverRunsAgain) {
    // It has no end, so without the DELETE mark it would count as running.
    store().add(entry(QStringLiteral("e-discarded"), QDateTime::currentDateTimeUtc().addSecs(-60), std::nullopt),
                OfflineStatus::delete_);
    EXPECT_FALSE(provider->storedRunningTimeEntry());
    store().add(entry(QStringLiteral("10:00:00_runn1"), QDateTime::currentDateTimeUtc(), std::nullopt),
                OfflineStatus::create);
    ASSERT_TRUE(provider->storedRunningTimeEntry());
    EXPECT_EQ(provider->storedRunningTimeEntry()->id, QStringLiteral("10:00:00_runn1"));
}

TEST_F(StoredEntries, TheListsOfChangesToSendAndTheLatestFinishedEntries) {
    const QDateTime day = utc("2026-03-02T08:00:00Z");
    // No break type is set on this entry, so its localized text is what marks it as a break; the
    // next entry has the type instead.
    TimeEntry pomodoroBreak =
        entry(QStringLiteral("e-pomodoro"), day.addSecs(7200), day.addSecs(7500), localized("Pomodoro break"));
    TimeEntry breakEntry = entry(QStringLiteral("e-break"), day.addSecs(3600), day.addSecs(3900));
    breakEntry.type = TimeEntryType::breakEntry;
    store().add(entry(QStringLiteral("e-running"), day.addSecs(9000), std::nullopt));
    store().add(pomodoroBreak, OfflineStatus::update);
    store().add(breakEntry, OfflineStatus::create);
    store().add(entry(QStringLiteral("e-focus"), day, day.addSecs(1500)));
    store().add(entry(QStringLiteral("e-deleted"), day.addSecs(-600), day.addSecs(-300)), OfflineStatus::delete_);

    // Changes to create and to update are listed together, while deletions have a list of their
    // own.
    EXPECT_EQ(idsOf(provider->unsynchronizedTimeEntries()),
              (QStringList{QStringLiteral("e-pomodoro"), QStringLiteral("e-break")}));
    EXPECT_EQ(idsOf(provider->deletedOfflineTimeEntries()), QStringList{QStringLiteral("e-deleted")});
    // The running entry starts later, at 10:30, but is not finished, so the one from 10:00 to
    // 10:05 is the latest.
    EXPECT_EQ(provider->latestStoredTimeEntry()->id, QStringLiteral("e-pomodoro"));
    // Both kinds of break are passed over, which leaves the work that ended at 08:25.
    EXPECT_EQ(provider->latestStoredTimeEntryForPomodoro()->id, QStringLiteral("e-focus"));
    EXPECT_EQ(idsOf(provider->storedTimeEntries()),
              (QStringList{QStringLiteral("e-running"), QStringLiteral("e-pomodoro"), QStringLiteral("e-break"),
                           QStringLiteral("e-focus")}));
}

// Everything that a sign-out clearing the store would lose: any record waiting for its upload, and a running
// entry that the service has not received.
TEST_F(StoredEntries, UnsynchronisedDataIsAnyRecordWithAnOfflineStatusOrALocalRunningEntry) {
    EXPECT_FALSE(provider->hasUnsynchronizedData());
    Project project;
    project.id = QStringLiteral("p1");
    Project::Task task;
    task.id = QStringLiteral("t1");
    task.projectId = project.id;
    Tag tag{QStringLiteral("tag1"), QStringLiteral("Urgent"), QStringLiteral("w1")};
    Client client;
    client.id = QStringLiteral("c1");
    store().add(project);
    store().add(task);
    store().add(tag);
    store().add(client);
    store().add(entry(QStringLiteral("e1"), utc("2026-03-02T08:00:00Z"), utc("2026-03-02T09:00:00Z")));
    // Running, but under an id that is not local: the service knows it, so nothing would be lost.
    heldEntry = entry(QStringLiteral("e-running"), QDateTime::currentDateTimeUtc(), std::nullopt);
    EXPECT_FALSE(provider->hasUnsynchronizedData());

    // One function per kind of record, each storing the same record again with the status given,
    // so that the loop below can try the three statuses on all five kinds.
    const std::vector<std::pair<const char *, std::function<void(OfflineStatus)>>> kinds{
        {"entry",
         [&](OfflineStatus status) {
             store().add(entry(QStringLiteral("e1"), utc("2026-03-02T08:00:00Z"), utc("2026-03-02T09:00:00Z")), status);
         }},
        {"client", [&](OfflineStatus status) { store().add(client, status); }},
        {"project", [&](OfflineStatus status) { store().add(project, status); }},
        {"task", [&](OfflineStatus status) { store().add(task, status); }},
        {"tag", [&](OfflineStatus status) { store().add(tag, status); }},
    };
    for (const auto &[kind, mark] : kinds) {
        for (const OfflineStatus status : {OfflineStatus::create, OfflineStatus::update, OfflineStatus::delete_}) {
            mark(status);
            // The text added to the check names the kind and status that failed, which the loop
            // would otherwise hide.
            EXPECT_TRUE(provider->hasUnsynchronizedData()) << kind << ' ' << rawValue(status).toStdString();
        }
        // Stored again without a status, each is synchronised.
        store().add(entry(QStringLiteral("e1"), utc("2026-03-02T08:00:00Z"), utc("2026-03-02T09:00:00Z")));
        store().add(client);
        store().add(project);
        store().add(task);
        store().add(tag);
        // Back to a clean state before the next kind, or a mark left by this one would make its
        // checks pass.
        EXPECT_FALSE(provider->hasUnsynchronizedData()) << kind;
    }

    // No stored record has a status now, so the local id of the held entry alone makes the answer
    // true.
    heldEntry = entry(QStringLiteral("10:00:00_runn1"), QDateTime::currentDateTimeUtc(), std::nullopt);
    EXPECT_TRUE(provider->hasUnsynchronizedData());
}

} // namespace
} // namespace hv::test
