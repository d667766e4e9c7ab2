/*
 * Checks how time entries are written, marked, deleted and read back through the store. A test
 * builds entries, stores them with or without their relations and an offline status, and then
 * looks at the result in two ways: as records through the store's own reads, and as raw columns
 * through SQL. The raw look matters where records hide a difference, such as empty text against
 * NULL. The current time zone is pinned to UTC, because the stored wall-clock start and the order
 * in one view mode depend on it.
 */
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Storage/EntityConversions.h"
#include "StoreTestSupport.h"

using namespace hv;
using namespace hv::test;

namespace {

// An entry with every relation: project with client, task, two tags, custom fields.
TimeEntry fullEntry(const char *id) {
    // Five related rows come with the entry: project p1, client c1, task k1 and tags t1 and t2.
    // Tests that count related rows rely on that number.
    TimeEntry e = entry(id, at("2024-03-01T09:00:00Z"), at("2024-03-01T10:30:00Z"));
    e.type = TimeEntryType::breakEntry;
    e.description = QStringLiteral("Planning");
    e.billable = true;
    e.project = project("p1", "Website", client("c1", "Acme"));
    e.projectId = QStringLiteral("p1");
    e.task = task("k1", "Design");
    e.taskId = QStringLiteral("k1");
    e.tags = {tag("t1", "Urgent"), tag("t2", "Billable")};
    // The ids are in the reverse order of the tags, so a read that sorted them or rebuilt them
    // from the tag records would be noticed.
    e.tagIds = {QStringLiteral("t2"), QStringLiteral("t1")};
    e.customFields = {{QStringLiteral("cf1"), CustomFieldSource::entry, CustomFieldValue::string(QStringLiteral("x"))}};
    e.isLocked = true;
    e.approvalRequestId = QStringLiteral("ar1");
    // A zone other than the pinned UTC shows that the entry's own zone is stored, not replaced by
    // the current one.
    e.timeZone = QTimeZone("Europe/Berlin");
    return e;
}

} // namespace

class TimeEntryStore : public StoreTest {
protected:
    // Reads one entry through the store's conversion. Both a failed read and an unknown id give
    // std::nullopt, so tests dereference the result only for an id they have just stored.
    std::optional<TimeEntry> stored(const QString &id) {
        FetchRequest<CDTimeEntry> request;
        request.predicate = Predicate::keyPath(&CDTimeEntry::id, Predicate::Operator::equalTo, id);
        const auto entries =
            store->get(request, [](const CDTimeEntry &row) { return std::optional(timeEntryFromEntity(row)); });
        return entries && !entries->isEmpty() ? std::optional(entries->first()) : std::nullopt;
    }
    QString column(const char *name, const char *id) {
        const QVariant value =
            scalar(QStringLiteral("SELECT %1 FROM CDTimeEntry WHERE id = ?").arg(name), {QString::fromLatin1(id)});
        return value.isNull() ? QStringLiteral("<none>") : value.toString();
    }
    // As a member it is constructed before SetUp runs, so the zone is already set when the store
    // opens.
    ScopedTimeZone zone{"UTC"};
};

TEST_F(TimeEntryStore, AnEntryIsStoredWithAllItsRelationsAndReadBackWhole) {
    const TimeEntry e = fullEntry("e1");
    ASSERT_EQ(store->addWithRelations(e)->id, "e1");
    const TimeEntry back = *stored(QStringLiteral("e1"));
    EXPECT_EQ(back, e);
    // The fields are also compared one by one, so the test does not depend on how much the
    // equality operator covers, and a failure names the field.
    EXPECT_EQ(back.start, e.start);
    EXPECT_EQ(back.end, e.end);
    EXPECT_EQ(back.timeZone, e.timeZone);
    EXPECT_EQ(back.isLocked, true);
    EXPECT_EQ(back.project, e.project);
    EXPECT_EQ(back.project->client, e.project->client);
    EXPECT_EQ(back.task, e.task);
    ASSERT_EQ(back.tags.size(), 2);
    EXPECT_EQ(back.tagIds, e.tagIds);
    EXPECT_EQ(back.customFields, e.customFields);
    // With no status given, the column holds an empty text, which must read back as no status.
    EXPECT_EQ(back.offlineStatus, std::nullopt);
    EXPECT_EQ(rowCount("CDProject") + rowCount("CDClient") + rowCount("CDTask") + rowCount("CDTag"), 5);
}

TEST_F(TimeEntryStore, AbsentTextsAreStoredEmptyAndARewriteClearsWhatTheEntryNoLongerHas) {
    ASSERT_TRUE(store->add(fullEntry("e1")));
    TimeEntry bare = entry("e1", at("2024-03-01T09:00:00Z"), std::nullopt);
    // entry() fills in w1 by default, so the workspace has to be cleared by hand to test its
    // absence.
    bare.workspaceId = std::nullopt;
    // The same id is written a second time, so this must replace the row, not add one. Anything
    // left over from the full entry would show up in the columns below.
    ASSERT_TRUE(store->add(bare));
    EXPECT_EQ(rowCount("CDTimeEntry"), 1);
    for (const char *name :
         {"entryDescription", "projectId", "taskId", "workspaceId", "approvalRequestId", "offlineStatus"}) {
        EXPECT_EQ(column(name, "e1"), "") << name;
    }
    // Absent times and relations become NULL, unlike the absent texts above, which become empty
    // strings. Queries on these columns have to test for the matching form.
    for (const char *name : {"endTime", "zonedEnd", "project", "task"}) {
        EXPECT_EQ(column(name, "e1"), "<none>") << name;
    }
    // The links to t1 and t2 go, though the tag rows themselves remain.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CDTimeEntryTags")).toInt(), 0);
    EXPECT_EQ(column("customFieldsStruct", "e1"), "[]");
    // The related rows stay: only their own stores remove them.
    EXPECT_EQ(rowCount("CDProject") + rowCount("CDClient") + rowCount("CDTask") + rowCount("CDTag"), 5);
    EXPECT_TRUE(stored(QStringLiteral("e1"))->isRunning());
}

TEST_F(TimeEntryStore, TheStatusIsTheGivenOneElseTheEntrysOwnElseNone) {
    TimeEntry e = entry("e1", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    e.offlineStatus = OfflineStatus::update;
    store->add(e);
    EXPECT_EQ(column("offlineStatus", "e1"), "UPDATE");
    // The entry still carries UPDATE, so DELETE in the column shows that the argument wins over
    // the entry's own status.
    store->add(e, OfflineStatus::delete_);
    EXPECT_EQ(column("offlineStatus", "e1"), "DELETE");
    // Reading an entry and storing it again must not lose its mark: the DELETE read from the row
    // travels in the record and is written back.
    store->add(*stored(QStringLiteral("e1")));
    EXPECT_EQ(column("offlineStatus", "e1"), "DELETE");
    e.offlineStatus = std::nullopt;
    // With neither an argument nor a status of its own, the entry loses its old mark. An unmarked
    // write therefore clears the entry's own row, in contrast to the rows of the records it names.
    store->add(QList<TimeEntry>{e});
    EXPECT_EQ(column("offlineStatus", "e1"), "");
}

// The client, project, task and tag are first stored with CREATE marks, then named by an entry
// whose copies carry none. If storing the entry wiped those marks, the records would no longer be
// found as pending, as the getTasks() call at the end checks.
TEST_F(TimeEntryStore, StoringAnEntryKeepsTheMarksOfTheRecordsItNames) {
    store->add(client("09:00:00_aaaaa", "New client"), OfflineStatus::create);
    Project offlineProject = project("09:00:01_bbbbb", "New project", client("09:00:00_aaaaa", "New client"));
    offlineProject.offlineStatus = OfflineStatus::create;
    store->add(offlineProject);
    store->add(task("09:00:02_ccccc", "New task", "09:00:01_bbbbb"), OfflineStatus::create);
    store->add(tag("09:00:03_ddddd", "New tag"), OfflineStatus::create);

    TimeEntry e = entry("09:00:04_eeeee", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    offlineProject.offlineStatus = std::nullopt; // as a service answer names it
    e.project = offlineProject;
    e.task = task("09:00:02_ccccc", "New task", "09:00:01_bbbbb");
    e.tags = {tag("09:00:03_ddddd", "New tag"), tag("t9", "Known tag")};
    ASSERT_TRUE(store->addWithRelations(e, OfflineStatus::create));
    // The second write passes no status. It empties the entry's own mark but must still leave the
    // CREATE marks of the related rows alone, so both effects are checked after it.
    ASSERT_EQ(store->addWithRelations(QList<TimeEntry>{e}).size(), 1);

    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("09:00:00_aaaaa")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDProject", QStringLiteral("09:00:01_bbbbb")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTask", QStringLiteral("09:00:02_ccccc")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("09:00:03_ddddd")), "CREATE");
    // t9 was not stored before, so it has no mark to keep and its new row starts with an empty
    // one.
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("t9")), "");
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("09:00:04_eeeee")), "");
    const QList<Project::Task> pendingTasks = store->getTasks(OfflineStatus::create);
    ASSERT_EQ(pendingTasks.size(), 1);
    EXPECT_EQ(pendingTasks.first().id, "09:00:02_ccccc");
}

TEST_F(TimeEntryStore, AProjectThatCarriesItsOwnStatusKeepsItThroughTheEntry) {
    Project offlineProject = project("09:00:01_bbbbb", "New project", client("09:00:00_aaaaa", "New client"));
    offlineProject.offlineStatus = OfflineStatus::create;
    TimeEntry e = entry("09:00:04_eeeee", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    e.project = offlineProject;

    // A project the store has never seen, then one already stored without a mark.
    ASSERT_TRUE(store->add(e));
    EXPECT_EQ(offlineStatusOf("CDProject", QStringLiteral("09:00:01_bbbbb")), "CREATE");
    // Emptying the mark makes the next check meaningful: CREATE can now come only from the project
    // record, not from a value kept in the row.
    exec(QStringLiteral("UPDATE CDProject SET offlineStatus = ''"));
    // UPDATE applies to the entry alone. The project named in the same call takes CREATE from its
    // own record.
    ASSERT_TRUE(store->addWithRelations(e, OfflineStatus::update));
    EXPECT_EQ(offlineStatusOf("CDProject", QStringLiteral("09:00:01_bbbbb")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("09:00:04_eeeee")), "UPDATE");
    EXPECT_EQ(store->getProjects(OfflineStatus::create).size(), 1);
    // The client's record carries no mark: its row gets none.
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("09:00:00_aaaaa")), "");
}

TEST_F(TimeEntryStore, AFailedRelationWriteStoresNothingOfTheEntryAndSaysSo) {
    // e0 is stored before the triggers exist and stays as the untouched neighbour in the row count
    // below.
    ASSERT_TRUE(store->add(entry("e0", at("2024-03-01T08:00:00Z"), at("2024-03-01T08:30:00Z"))));
    failWritesTo("CDTag");
    TimeEntry tagged = fullEntry("e1");
    const TimeEntry plain = entry("e2", at("2024-03-01T11:00:00Z"), std::nullopt);
    EXPECT_EQ(store->addWithRelations(tagged), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("e1")), std::nullopt);
    // The triggers block only CDTag, so the other tables would accept their rows. Zero in all
    // three shows that an entry and its relations are stored together or not at all.
    EXPECT_EQ(rowCount("CDProject") + rowCount("CDClient") + rowCount("CDTask"), 0);
    // In a list the failure stays with its entry: e1 is left out of the answer while e2, which has
    // no tags, is stored. With e0 that makes two rows.
    EXPECT_EQ(idsOf(std::optional(store->add(QList<TimeEntry>{tagged, plain}))), QStringList{"e2"});
    EXPECT_EQ(rowCount("CDTimeEntry"), 2);
    EXPECT_FALSE(logLines().filter(QStringLiteral("CoreData error: disk is full")).isEmpty());
}

TEST_F(TimeEntryStore, TheZonedStartShowsTheEntrysWallClockOnTheCurrentClock) {
    // 09:00 at three hours east of UTC is the instant 06:00 UTC.
    TimeEntry e = entry("e1", QDateTime(QDate(2024, 3, 1), QTime(9, 0), QTimeZone(3 * 3600)).toUTC(), std::nullopt);
    e.timeZone = QTimeZone(3 * 3600);
    store->add(e);
    const qint64 start = scalar(QStringLiteral("SELECT startTime FROM CDTimeEntry")).toLongLong();
    const qint64 zoned = scalar(QStringLiteral("SELECT zonedStart FROM CDTimeEntry")).toLongLong();
    // zonedStart is not the real instant but the one at which the current clock shows the entry's
    // own time. Here the clock is UTC, so 06:00 moves to 09:00, which is 10,800,000 ms later.
    EXPECT_EQ(zoned - start, 3 * 3600 * 1000);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(zoned, Qt::UTC).time(), QTime(9, 0));
}

TEST_F(TimeEntryStore, DeletionsRemoveOnlyEntriesAndSpareThoseWaitingForUpload) {
    int minute = 0;
    for (const auto &[id, status] : std::initializer_list<std::pair<const char *, std::optional<OfflineStatus>>>{
             {"create", OfflineStatus::create},
             {"update", OfflineStatus::update},
             {"delete", OfflineStatus::delete_},
             {"synced", std::nullopt}}) {
        TimeEntry e = entry(id, at("2024-03-01T09:00:00Z").addSecs(60 * minute++), std::nullopt);
        e.tags = {tag("t1", "Urgent")};
        store->add(e, status);
    }
    // This row sets nothing but its id, so it has no offline status from the store. It must be
    // treated as synchronized.
    exec(QStringLiteral("INSERT INTO CDTimeEntry (id) VALUES ('legacy')"));
    EXPECT_TRUE(store->deleteSynchronizedTimeEntries());
    // Of the five rows, "synced" and "legacy" go; the three with an offline mark stay.
    EXPECT_EQ(rowCount("CDTimeEntry"), 3);
    EXPECT_TRUE(store->deleteTimeEntry(QStringLiteral("create")));
    // Deleting an id that is not stored counts as success and removes nothing, so callers need not
    // check for the row first.
    EXPECT_TRUE(store->deleteTimeEntry(QStringLiteral("not stored")));
    EXPECT_EQ(rowCount("CDTimeEntry"), 2);
    EXPECT_TRUE(store->deleteAllTimeEntries());
    // Counts cannot be negative, so a sum of zero means that both the entries and their tag links
    // are gone. The tag they shared survives.
    EXPECT_EQ(rowCount("CDTimeEntry") + scalar(QStringLiteral("SELECT COUNT(*) FROM CDTimeEntryTags")).toInt(), 0);
    EXPECT_EQ(rowCount("CDTag"), 1);
}

TEST_F(TimeEntryStore, PagesAreNewestFirstWithoutEntriesDeletedOffline) {
    QList<TimeEntry> entries;
    for (int i = 0; i < 121; ++i) {
        // The ids are padded to three digits and the starts are an hour apart, so e000 is the
        // oldest and e120 the newest. The temporary bytes behind constData() last until the end of
        // the full expression, by which time entry() has copied them.
        entries.append(entry(QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(),
                             at("2024-01-01T00:00:00Z").addSecs(3600 * i),
                             at("2024-01-01T00:30:00Z").addSecs(3600 * i)));
    }
    // Both outsiders start a year later than the rest, so a read that failed to filter by user or
    // workspace would put them at the top of page 1.
    entries.append(entry("other-user", at("2025-01-01T00:00:00Z"), std::nullopt, "w1", "u2"));
    entries.append(entry("other-workspace", at("2025-01-01T00:00:00Z"), std::nullopt, "w2", "u1"));
    ASSERT_EQ(store->addWithRelations(entries).size(), entries.size());
    // Marking e120 leaves 120 visible entries: e119 to e070 on page 1, e069 to e020 on page 2, and
    // the last 20 on page 3.
    store->add(entries[120], OfflineStatus::delete_);

    const auto mode = TimeViewMode::timeSensitiveView;
    const auto page1 = store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("u1"), 1, false, std::nullopt, mode);
    ASSERT_EQ(page1->size(), 50);
    EXPECT_EQ(page1->first().id, "e119");
    EXPECT_EQ(page1->last().id, "e070");
    EXPECT_EQ(
        store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("u1"), 2, false, std::nullopt, mode)->first().id,
        "e069");
    EXPECT_EQ(store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("u1"), 3, false, std::nullopt, mode)->size(),
              20);
    EXPECT_TRUE(
        store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("u1"), 4, false, std::nullopt, mode)->isEmpty());
    // With true as the fourth argument the page number no longer selects a page. Page 7 is past
    // the end, yet a count of 2 gives two pages' worth, 2 × 50 = 100, and no count gives all 120.
    EXPECT_EQ(store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("u1"), 7, true, 2, mode)->size(), 100);
    EXPECT_EQ(store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("u1"), 0, true, std::nullopt, mode)->size(),
              120);
}

TEST_F(TimeEntryStore, EveryPageIsReadWithTheSameStatements) {
    store->addWithRelations(entry("e1", at("2024-01-01T00:00:00Z"), std::nullopt));
    store->add(tag("t1", "Urgent"));
    const QString w = QStringLiteral("w1"), u = QStringLiteral("u1");
    const auto mode = TimeViewMode::timeSensitiveView;
    // The number is used both as a page and, in the second read, as a count of pages, so the two
    // ways of limiting a read are both varied.
    const auto readPages = [&](int page) {
        EXPECT_EQ(idsOf(store->getTimeEntries(w, u, page, false, std::nullopt, mode)),
                  page == 1 ? QStringList{"e1"} : QStringList{});
        EXPECT_EQ(idsOf(store->getTimeEntries(w, u, 1, true, page, mode)), QStringList{"e1"});
        EXPECT_EQ(idsOf(store->getTags(w, page, std::nullopt)), page == 1 ? QStringList{"t1"} : QStringList{});
    };
    // The statements the connection holds prepared, whoever prepared them.
    const auto prepared = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stmt")).toInt(); };
    readPages(1);
    // The first round may prepare statements, so the count is taken after it. If page numbers were
    // written into the SQL text, each later round would bring new statements and raise the count;
    // bound values reuse the old ones.
    const int warm = prepared();
    for (int page = 2; page <= 40; ++page) {
        readPages(page);
    }
    EXPECT_EQ(prepared(), warm);
}

TEST_F(TimeEntryStore, EntriesDeletedOfflineAreNeitherRunningNorTheLatest) {
    store->add(entry("ended", at("2024-03-01T08:00:00Z"), at("2024-03-01T09:00:00Z")));
    // Both discarded entries start after "ended", so a read that ignored the DELETE mark would
    // return them instead.
    store->add(entry("discarded", at("2024-03-01T10:00:00Z"), at("2024-03-01T10:30:00Z")), OfflineStatus::delete_);
    store->add(entry("discarded-running", at("2024-03-01T11:00:00Z"), std::nullopt), OfflineStatus::delete_);
    const QString w = QStringLiteral("w1"), u = QStringLiteral("u1");
    EXPECT_EQ(store->getRunningTimeEntry(w, u), std::nullopt);
    EXPECT_EQ(store->getLastTimeEntry(w, u, TimeViewMode::timeSensitiveView)->id, "ended");

    store->add(entry("running", at("2024-03-01T12:00:00Z"), std::nullopt), OfflineStatus::create);
    EXPECT_EQ(store->getRunningTimeEntry(w, u)->id, "running");
    EXPECT_EQ(store->getRunningTimeEntry(w, QStringLiteral("u2")), std::nullopt);
    // The running entry started last, but it has no end, so the latest entry is still the ended
    // one. A caller looking for running work has to use getRunningTimeEntry().
    EXPECT_EQ(store->getLastTimeEntry(w, u, TimeViewMode::timeSensitiveView)->id, "ended");
}

TEST_F(TimeEntryStore, TheLastNonBreakEntrySkipsBreaksAndThePomodoroBreak) {
    const QString w = QStringLiteral("w1"), u = QStringLiteral("u1");
    TimeEntry work = entry("work", at("2024-03-01T08:00:00Z"), at("2024-03-01T09:00:00Z"));
    TimeEntry mentions = entry("mentions", at("2024-03-01T09:00:00Z"), at("2024-03-01T09:10:00Z"));
    // This text only contains the phrase for a Pomodoro break. It must still count as work, so the
    // comparison has to be with the whole description.
    mentions.description = localized("Pomodoro break") + QStringLiteral(" notes");
    TimeEntry pomodoro = entry("pomodoro", at("2024-03-01T10:00:00Z"), at("2024-03-01T10:05:00Z"));
    pomodoro.description = localized("Pomodoro break");
    TimeEntry breakEntry = entry("break", at("2024-03-01T11:00:00Z"), at("2024-03-01T11:30:00Z"));
    breakEntry.type = TimeEntryType::breakEntry;
    store->add(QList<TimeEntry>{work, mentions, pomodoro, breakEntry});
    EXPECT_EQ(store->getLastTimeEntry(w, u, TimeViewMode::timeSensitiveView)->id, "break");
    // Going back from the newest, "break" is skipped for its type and "pomodoro" for its
    // description, which leaves "mentions". The plain read above skips neither.
    EXPECT_EQ(store->getLastNonBreakTimeEntry(w, u, TimeViewMode::timeSensitiveView)->id, "mentions");
}

TEST_F(TimeEntryStore, TheTimeViewModeChoosesTheOrder) {
    // A started at 23:30 in a zone one hour west (00:30 UTC, the current zone); B at 00:10 UTC.
    TimeEntry a = entry("A", at("2024-03-02T00:30:00Z"), at("2024-03-02T01:00:00Z"));
    a.timeZone = QTimeZone(-3600);
    const TimeEntry b = entry("B", at("2024-03-02T00:10:00Z"), at("2024-03-02T00:20:00Z"));
    store->add(QList<TimeEntry>{a, b});
    const QString w = QStringLiteral("w1"), u = QStringLiteral("u1");
    // This mode orders by wall clock: B shows 00:10 on 2 March and A shows 23:30 on 1 March, so B
    // is newer. The other mode orders by the real instants, where A at 00:30 UTC is newer than B
    // at 00:10.
    EXPECT_EQ(idsOf(store->getTimeEntries(w, u, 1, false, std::nullopt, TimeViewMode::aggregatedTimeView)),
              (QStringList{"B", "A"}));
    EXPECT_EQ(idsOf(store->getTimeEntries(w, u, 1, false, std::nullopt, TimeViewMode::timeSensitiveView)),
              (QStringList{"A", "B"}));
    // The latest entry must follow the same order as the list, so it changes with the mode too.
    EXPECT_EQ(store->getLastTimeEntry(w, u, TimeViewMode::aggregatedTimeView)->id, "B");
    EXPECT_EQ(store->getLastTimeEntry(w, u, TimeViewMode::timeSensitiveView)->id, "A");
}

TEST_F(TimeEntryStore, TheDescriptionSearchIgnoresCaseAndAccentsAcrossUsers) {
    TimeEntry meeting = entry("meeting", at("2024-03-01T08:00:00Z"), at("2024-03-01T09:00:00Z"), "w1", "u2");
    meeting.description = QStringLiteral("ÉTÉ Réunion");
    TimeEntry percent = entry("percent", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    percent.description = QStringLiteral("50% done");
    TimeEntry deleted = entry("deleted", at("2024-03-01T10:00:00Z"), at("2024-03-01T11:00:00Z"));
    deleted.description = QStringLiteral("reunion notes");
    deleted.offlineStatus = OfflineStatus::delete_;
    TimeEntry elsewhere = entry("elsewhere", at("2024-03-01T10:00:00Z"), at("2024-03-01T11:00:00Z"), "w2");
    elsewhere.description = QStringLiteral("reunion");
    store->add(QList<TimeEntry>{meeting, percent, deleted, elsewhere});
    const auto mode = TimeViewMode::timeSensitiveView;
    // This read takes no user, so the entry of u2 is found. It also keeps entries marked DELETE,
    // unlike the paged reads, and puts the newest first. The match in w2 stays out.
    EXPECT_EQ(idsOf(store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("REUNION"), mode)),
              (QStringList{"deleted", "meeting"}));
    EXPECT_EQ(idsOf(store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("été"), mode)), QStringList{"meeting"});
    EXPECT_EQ(idsOf(store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("0%"), mode)), QStringList{"percent"});
    // As a wildcard the underscore would match the percent sign in "50% done", so the empty result
    // shows it is taken literally.
    EXPECT_EQ(idsOf(store->getTimeEntries(QStringLiteral("w1"), QStringLiteral("50_"), mode)), QStringList{});
}

TEST_F(TimeEntryStore, EntriesByProjectOrTaskIdLeaveOutDeletedOnes) {
    TimeEntry one = entry("one", at("2024-03-01T08:00:00Z"), at("2024-03-01T09:00:00Z"));
    one.projectId = QStringLiteral("10:00:00_abcde");
    one.taskId = QStringLiteral("k1");
    // The copy shares the project and task ids of "one", so the DELETE mark is the one reason for
    // leaving it out.
    TimeEntry two = one;
    two.id = QStringLiteral("two");
    two.offlineStatus = OfflineStatus::delete_;
    TimeEntry three = entry("three", at("2024-03-01T08:00:00Z"), at("2024-03-01T09:00:00Z"));
    three.projectId = QStringLiteral("p2");
    store->add(QList<TimeEntry>{one, two, three});
    EXPECT_EQ(idsOf(std::optional(store->getTimeEntriesByProjectIds({QStringLiteral("10:00:00_abcde")}))),
              QStringList{"one"});
    // k2 belongs to no entry, and an unknown id in the list does not disturb the match for k1.
    EXPECT_EQ(idsOf(std::optional(store->getTimeEntriesByTaskIds({QStringLiteral("k1"), QStringLiteral("k2")}))),
              QStringList{"one"});
    // An empty id list gives no entries, not an unfiltered read of the whole table.
    EXPECT_TRUE(store->getTimeEntriesByProjectIds({}).isEmpty());
    EXPECT_TRUE(store->getTimeEntriesByTaskIds({}).isEmpty());
}
