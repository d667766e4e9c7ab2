/*
 * Takes the service away while the network stays up, and checks that writes and reads fall back on
 * the store. The service can stop listening, answer too late, or drop a connection before or after
 * it applied a request. Writes caught by this are kept with a mark, and a synchronisation must
 * then bring them to the service without making a second entry. Two limits are tested as well: a
 * refusal by the service is an error and no loss of connection, and a store that cannot write
 * makes the change fail.
 */
#include "Data/TimeEntryFixture.h"

#include "ExtensionsAndHelpers/TaskTimer.h"

#include <algorithm>
#include <functional>

namespace hv::test {
namespace {

// A temporary id, used for entries that the service has not created yet.
const QString localId = QStringLiteral("10:00:00_ab1C2");

// A service whose network is up but which cannot be reached, or which the store cannot follow.
class UnreachableService : public TimeEntryTest {
protected:
    // Some tests shorten the time-outs. The scale is reset here, so it returns to normal even when
    // an assertion ends such a test early.
    void TearDown() override {
        setSleepScale(1.0);
        TimeEntryTest::TearDown();
    }

    // The entry e1, on the service and in the store, synchronised.
    TimeEntry storeSynchronisedEntry() {
        const TimeEntry stored = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
        addServiceEntry(stored);
        // Added without a status, the row has an empty mark, which is how the store shows an entry
        // with nothing left to send.
        store().add(stored);
        return stored;
    }

    // Gives the marks without their ids, since an entry made offline by the provider gets an id
    // the test cannot know beforehand. Sorting makes the lists comparable; the empty mark comes
    // first, as in "", CREATE, UPDATE.
    QStringList sortedMarks() {
        QStringList marks = storedMarks().values();
        marks.sort();
        return marks;
    }

    // Every kind of time-entry write, made on e1, with the marks the store holds once it was kept offline.
    struct Write {
        const char *name;
        // Takes the provider as an argument, so that the same row can be run on a fresh provider
        // each time. Errors pass through to the caller.
        std::function<void(DataProvider &, const TimeEntry &)> make;
        QStringList marks;
    };
    static QList<Write> writes() {
        const auto running = [] { return entry(QStringLiteral("e-run"), utc("2026-03-02T11:00:00Z"), std::nullopt); };
        // The marks cover the whole store, e1 included. Continuing leaves e1 unmarked, adds the
        // new entry as CREATE and the stopped e-run as UPDATE. Splitting changes e1 itself, hence
        // UPDATE, and adds the second part as CREATE.
        return {
            {"create",
             [](DataProvider &p, const TimeEntry &e1) { await(p.createTimeEntry(entry(localId, e1.start, e1.end))); },
             {"", "CREATE"}},
            {"stop or edit",
             [](DataProvider &p, TimeEntry e1) {
                 // The entry is taken by value here, so the edit does not reach the caller's e1.
                 e1.description = QStringLiteral("Edited");
                 await(p.updateTimeEntry(e1));
             },
             {"UPDATE"}},
            {"continue",
             [running](DataProvider &p, const TimeEntry &e1) { await(p.continueTimeEntry(e1, running())); },
             {"", "CREATE", "UPDATE"}},
            {"duplicate",
             [](DataProvider &p, const TimeEntry &e1) { await(p.duplicateTimeEntry(e1)); },
             {"", "CREATE"}},
            {"split",
             [](DataProvider &p, const TimeEntry &e1) { await(p.splitTimeEntry(e1, e1.start.addSecs(1800))); },
             {"CREATE", "UPDATE"}},
            {"delete", [](DataProvider &p, const TimeEntry &e1) { await(p.deleteTimeEntry(e1)); }, {"DELETE"}},
            {"bulk delete", [](DataProvider &p, const TimeEntry &e1) { await(p.deleteTimeEntries({e1})); }, {"DELETE"}},
            {"bulk create",
             [](DataProvider &p, const TimeEntry &e1) {
                 await(p.createTimeEntries({entry(QStringLiteral("11:00:00_batc1"), e1.start, e1.end),
                                            entry(QStringLiteral("11:00:00_batc2"), e1.start, e1.end)}));
             },
             {"", "CREATE", "CREATE"}},
        };
    }
};

TEST_F(UnreachableService, AWriteThatReachesNoServiceIsKeptOfflineAndTheServiceCountsAsUnreachable) {
    // The number gives each provider a name of its own, from "-refused1" on. The expected marks
    // describe a store with e1 alone in it, so rows left by the previous write would spoil them.
    int serial = 0;
    for (const Write &write : writes()) {
        SCOPED_TRACE(write.name);
        provider = makeProvider(QStringLiteral("-refused") + QString::number(++serial));
        const TimeEntry e1 = storeSynchronisedEntry();
        // The service is back for the row before: the check clears what that row found.
        service.listenAgain();
        // The check has to succeed before the service stops listening. If it still counted as
        // unreachable, the write would go straight to the store and would not show that a failed
        // connection is noticed.
        ASSERT_TRUE(await(reachability.checkService()));
        service.stopListening();

        write.make(*provider, e1);

        EXPECT_TRUE(reachability.isServiceUnreachable());
        // The provider treats a lost service like a lost network, although the network itself is
        // up.
        EXPECT_FALSE(provider->reachability().isReachable());
        EXPECT_EQ(sortedMarks(), write.marks);
    }
    // Reads while the service counts as unreachable answer from the store, without a request, even once it is back.
    service.listenAgain();
    service.clearRequests();
    // The store still holds e1 and the two entries of the last row, "bulk create", so the answer
    // is not empty. The service listens again, but without a new check it still counts as
    // unreachable.
    EXPECT_FALSE(await(provider->loadTimeEntries(1)).isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

// A picker's read that reaches no service answers from the store and counts the service as unreachable, so that
// a field the workspace requires can be filled in while the service is down, before any write has found it so.
TEST_F(UnreachableService, APickersReadThatReachesNoServiceAnswersFromTheStore) {
    Project project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Website");
    project.workspaceId = QStringLiteral("w1");
    project.isPublic = true;
    // The project, the tag and the task are put in the store alone, so finding them shows where
    // the answer came from.
    ASSERT_TRUE(store().add(project));
    ASSERT_TRUE(store().add(Tag{QStringLiteral("t1"), QStringLiteral("Review"), QStringLiteral("w1"), false}));
    Project::Task task;
    task.id = QStringLiteral("k1");
    task.name = QStringLiteral("Design");
    task.projectId = QStringLiteral("p1");
    task.workspaceId = QStringLiteral("w1");
    ASSERT_TRUE(store().add(task));
    // Projects, tags and tasks are different types that all have an id; reducing them to ids lets
    // one table hold every read.
    const auto ids = [](const auto &records) {
        QStringList found;
        for (const auto &record : records) {
            found.append(record.id);
        }
        return found;
    };
    // The search texts are the beginnings of the stored names: "Web" finds "Website" and "Des"
    // finds "Design".
    const struct Read {
        const char *name;
        std::function<QStringList(DataProvider &)> read;
        QStringList expected;
    } reads[] = {
        {"projects", [&](DataProvider &p) { return ids(await(p.projects(1))); }, {"p1"}},
        {"project search", [&](DataProvider &p) { return ids(await(p.projects(1, QStringLiteral("Web")))); }, {"p1"}},
        {"tags", [&](DataProvider &p) { return ids(await(p.tags(1, std::nullopt))); }, {"t1"}},
        {"picker tasks",
         [&](DataProvider &p) { return ids(await(p.projectPickerTasks(QStringLiteral("p1"), 1))); },
         {"k1"}},
        {"task search",
         [&](DataProvider &p) { return ids(await(p.tasks(QStringLiteral("p1"), 1, QStringLiteral("Des")))); },
         {"k1"}},
    };
    for (const Read &read : reads) {
        SCOPED_TRACE(read.name);
        service.listenAgain();
        // Clears what the previous read found, so that each read has to meet the lost connection
        // itself.
        ASSERT_TRUE(await(reachability.checkService()));
        service.stopListening();
        EXPECT_EQ(read.read(*provider), read.expected);
        EXPECT_TRUE(reachability.isServiceUnreachable());
    }
    service.listenAgain();
}

TEST_F(UnreachableService, AnAnswerOfTheServiceIsNoLossOfTheService) {
    const TimeEntry e1 = storeSynchronisedEntry();
    // One status from the 4xx range and one from the 5xx range: even a server error is an answer
    // and proves that the service was reached. The write fails, and e1 keeps its empty mark
    // instead of waiting for a replay.
    for (const int status : {400, 503}) {
        SCOPED_TRACE(status);
        service.on("PUT", QStringLiteral("/write/v1/workspaces/w1/timeEntries/e1/full"),
                   Answer::error(status, 501, QStringLiteral("Refused")));
        EXPECT_EQ(failure(provider->updateTimeEntry(e1)).message(), QStringLiteral("Refused"));
        EXPECT_FALSE(reachability.isServiceUnreachable());
        EXPECT_EQ(sortedMarks(), QStringList{""});
    }
}

// The service takes the connection and never answers: the write is kept once the time-out ends it, and sent once
// when the service answers again.
TEST_F(UnreachableService, AWriteThatTimesOutIsKeptOnceAndSentOnceWhenTheServiceAnswersAgain) {
    setSleepScale(0.03); // the request's time-out becomes 1.8 s
    const QString path = QStringLiteral("/write/v1/workspaces/w1/timeEntries/full");
    // The delay is far longer than the shortened time-out, so the client gives up first. This
    // prepared answer also creates nothing on the service.
    service.on("POST", path, Answer::empty(201).delayed(600000));
    const TimeEntry offline = entry(localId, utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));

    EXPECT_EQ(await(provider->createTimeEntry(offline)).id, localId);

    EXPECT_TRUE(reachability.isServiceUnreachable());
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{localId, QStringLiteral("CREATE")}}));
    // A single request shows that the timed-out creation was not tried again before it was kept.
    EXPECT_EQ(requestsTo(path).size(), 1);

    // Without the prepared answer the service handles the path itself again and really creates the
    // entry.
    service.remove("POST", path);
    await(provider->synchronize());
    EXPECT_FALSE(reachability.isServiceUnreachable());
    EXPECT_EQ(
        service.model().timeEntries.entriesOf(QStringLiteral("w1"), QString::fromLatin1(StandInService::userId)).size(),
        1);
    // The first request timed out and the second is the replay. Together with the single entry on
    // the service, this shows that the creation was sent again exactly once.
    EXPECT_EQ(requestsTo(path).size(), 2);
    const QStringList marks = sortedMarks();
    // Prints the marks on failure, since a bare false would not tell which kind of change was left
    // waiting.
    EXPECT_TRUE(std::all_of(marks.cbegin(), marks.cend(), [](const QString &mark) { return mark.isEmpty(); }))
        << marks.join(u',').toStdString();
}

// The service starts the continued entry and stops the running one, but its answer never arrives: the replay
// finds that entry by its marker and brings it up to date instead of starting a second one.
TEST_F(UnreachableService, AContinueTheServiceAppliedWithoutAnswerIsReplayedOntoTheSameEntry) {
    const TimeEntry e1 = storeSynchronisedEntry();
    const TimeEntry running = entry(QStringLiteral("e-run"), QDateTime::currentDateTimeUtc().addSecs(-600), {});
    addServiceEntry(running);
    store().add(running);
    const QString path = QStringLiteral("/write/v1/workspaces/w1/stopwatch");
    // Drops the connection on the stopwatch path alone, after the service has applied the request.
    // The service then has the new entry while the provider knows nothing of it.
    service.connectionFault = [&](const RecordedRequest &request) {
        return request.path == path ? StandInService::ConnectionFault::afterApplying
                                    : StandInService::ConnectionFault::none;
    };

    const TimeEntry continued = await(provider->continueTimeEntry(e1, running));

    // Without an answer the provider has no service id, so it returns an entry of its own under a
    // temporary one.
    EXPECT_TRUE(continued.hasLocalId());
    EXPECT_TRUE(reachability.isServiceUnreachable());
    EXPECT_EQ(storedMarks().value(continued.id), QStringLiteral("CREATE"));
    // The fault has to go before the replay, which must be able to reach the service and get its
    // answers.
    service.connectionFault = {};
    await(provider->synchronize());

    const auto onService =
        service.model().timeEntries.entriesOf(QStringLiteral("w1"), QString::fromLatin1(StandInService::userId));
    // The three are e1, the stopped e-run and the continued entry; a replay that started the timer
    // again would make four.
    EXPECT_EQ(onService.size(), 3);
    // Exactly one entry has no end: the continued one runs, and e-run stays stopped after the
    // replay.
    EXPECT_EQ(std::count_if(onService.cbegin(), onService.cend(), [](const auto &kept) { return !kept.end; }), 1);
    // Neither starting route is used by the replay: the stopwatch request is the one from before
    // the loss, and no full creation was sent.
    EXPECT_EQ(requestsTo(path).size(), 1);
    EXPECT_TRUE(requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/full")).isEmpty());
    const QStringList marks = sortedMarks();
    EXPECT_TRUE(std::all_of(marks.cbegin(), marks.cend(), [](const QString &mark) { return mark.isEmpty(); }))
        << marks.join(u',').toStdString();
    // The row under the temporary id has given way to the service's entry.
    EXPECT_FALSE(storedEntry(continued.id));
}

// The service makes the new entry of a duplicate or of a split, but its answer never arrives: the replay finds that
// entry by its marker and brings it up to date instead of making a second one.
TEST_F(UnreachableService, ANewEntryTheServiceMadeWithoutAnswerIsReplayedOntoTheSameEntry) {
    const struct Write {
        const char *name;
        QString path;
        // The id of the new entry kept offline.
        std::function<QString(DataProvider &, const TimeEntry &)> make;
        // Tells the new entry's start apart for the two writes: a duplicate begins with e1 at
        // 09:00, while a split at 09:30 makes a second part that begins there.
        QDateTime newStart;
    } writes[] = {
        {"duplicate", QStringLiteral("/write/v1/workspaces/w1/user/user-1/time-entries/e1/duplicate"),
         [](DataProvider &p, const TimeEntry &e1) { return await(p.duplicateTimeEntry(e1)).id; },
         utc("2026-03-02T09:00:00Z")},
        {"split", QStringLiteral("/write/v1/workspaces/w1/timeEntries/e1/split"),
         [](DataProvider &p, const TimeEntry &e1) {
             // The split answers with a list, and the new part is its last entry; the first is e1,
             // cut short.
             return await(p.splitTimeEntry(e1, utc("2026-03-02T09:30:00Z"))).last().id;
         },
         utc("2026-03-02T09:30:00Z")},
    };
    int serial = 0;
    for (const Write &write : writes) {
        SCOPED_TRACE(write.name);
        provider = makeProvider(QStringLiteral("-unanswered") + QString::number(++serial));
        // The service is shared by both rows, unlike the provider. Its entries and requests are
        // cleared because the counts below are exact.
        service.model().timeEntries.entries.clear();
        service.clearRequests();
        const TimeEntry e1 = storeSynchronisedEntry();
        // The fault refers to this row's path and is taken away again before the row ends.
        service.connectionFault = [&](const RecordedRequest &request) {
            return request.path == write.path ? StandInService::ConnectionFault::afterApplying
                                              : StandInService::ConnectionFault::none;
        };

        const QString kept = write.make(*provider, e1);

        EXPECT_TRUE(reachability.isServiceUnreachable());
        // The provider keeps its own version of the new entry, although the service already made
        // one; the synchronisation below has to match the two.
        EXPECT_EQ(storedMarks().value(kept), QStringLiteral("CREATE"));
        service.connectionFault = {};
        await(provider->synchronize());

        EXPECT_FALSE(reachability.isServiceUnreachable());
        const auto onService =
            service.model().timeEntries.entriesOf(QStringLiteral("w1"), QString::fromLatin1(StandInService::userId));
        // The two are e1 and the new entry. A replay that ignored the marker would leave three.
        EXPECT_EQ(onService.size(), 2);
        const auto made = std::find_if(onService.cbegin(), onService.cend(),
                                       [](const auto &onServiceEntry) { return onServiceEntry.id != "e1"; });
        // Has to hold before the lines below read through the iterator, which would otherwise
        // point past the end.
        ASSERT_NE(made, onService.cend());
        EXPECT_EQ(made->start, write.newStart);
        // The marker has done its work once the replay has matched the entries, and it is taken
        // off the service's entry.
        EXPECT_FALSE(made->customAttributes.value(QStringLiteral("macos")).contains(QStringLiteral("localId")));
        EXPECT_EQ(requestsTo(write.path).size(), 1);
        EXPECT_TRUE(requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/full")).isEmpty());
        const QStringList marks = sortedMarks();
        EXPECT_TRUE(std::all_of(marks.cbegin(), marks.cend(), [](const QString &mark) { return mark.isEmpty(); }))
            << marks.join(u',').toStdString();
        // The row under the temporary id is gone, so the new entry is not held twice in the store.
        EXPECT_FALSE(storedEntry(kept));
    }
}

// The connection drops during the second creation of a batch: the first is the service's, stored as such; the
// rest waits offline.
TEST_F(UnreachableService, ABatchTheConnectionDropsInKeepsWhatTheServiceMadeAndMarksOnlyTheRest) {
    const QString path = QStringLiteral("/write/v1/workspaces/w1/timeEntries/full");
    int creations = 0;
    // The path is compared first, so other requests do not raise the counter. The first creation
    // counts 1 and passes; the second counts 2 and is dropped before the service applies it. A
    // third would count 3 and pass, so the single entry found below also shows that the batch
    // stopped at the drop.
    service.connectionFault = [&](const RecordedRequest &request) {
        return request.path == path && ++creations == 2 ? StandInService::ConnectionFault::beforeApplying
                                                        : StandInService::ConnectionFault::none;
    };
    const QDateTime start = utc("2026-03-02T09:00:00Z");
    const QList<TimeEntry> batch{entry(QStringLiteral("11:00:00_batc1"), start, start.addSecs(600)),
                                 entry(QStringLiteral("11:00:00_batc2"), start.addSecs(600), start.addSecs(1200)),
                                 entry(QStringLiteral("11:00:00_batc3"), start.addSecs(1200), start.addSecs(1800))};

    const QList<TimeEntry> kept = await(provider->createTimeEntries(batch));

    EXPECT_TRUE(reachability.isServiceUnreachable());
    const auto onService =
        service.model().timeEntries.entriesOf(QStringLiteral("w1"), QString::fromLatin1(StandInService::userId));
    ASSERT_EQ(onService.size(), 1);
    // The first entry is stored under the service's id with nothing left to send. The other two
    // keep their temporary ids and wait, the third without having been made by the service.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{onService.first().id, QString()},
                                                     {QStringLiteral("11:00:00_batc2"), QStringLiteral("CREATE")},
                                                     {QStringLiteral("11:00:00_batc3"), QStringLiteral("CREATE")}}));
    // The caller still gets the whole batch back: one entry from the service and two kept offline.
    EXPECT_EQ(kept.size(), 3);
}

// A full disk, or any other reason the store gives: the change is not done, and the user reads why.
TEST_F(UnreachableService, AnOfflineWriteTheStoreRefusesFailsWithTheReasonAndKeepsNothing) {
    // Pairs the text the store reports with the message the user reads. A full disk gets wording
    // of its own; the other reason is passed on word for word after the same opening.
    struct Reason {
        const char *stored;
        QString shown;
    };
    const QList<Reason> reasons{
        {"database or disk is full",
         QStringLiteral("The change could not be saved on this computer: the disk is full")},
        {"attempt to write a readonly database",
         QStringLiteral("The change could not be saved on this computer: attempt to write a readonly database")},
    };
    // Two reasons with eight writes make sixteen runs, named "-full1" to "-full16", so that no run
    // sees the rows of another.
    int serial = 0;
    for (const Reason &reason : reasons) {
        for (const Write &write : writes()) {
            SCOPED_TRACE(std::string(write.name) + ", " + reason.stored);
            provider = makeProvider(QStringLiteral("-full") + QString::number(++serial));
            const TimeEntry e1 = storeSynchronisedEntry();
            setReachable(false);
            // Comes after e1 was stored, since from here on the store refuses writes to this
            // table, e1's own row included.
            failStoreWritesTo("CDTimeEntry", reason.stored);

            // Declared outside the try block so that the checks can read it. It stays empty when
            // the write throws nothing, and the assertion then reports a failure that went
            // unnoticed.
            std::optional<HourvaneError> failed;
            try {
                write.make(*provider, e1);
            } catch (const HourvaneError &error) {
                failed = error;
            }

            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->message(), reason.shown);
            // The cause lets a caller tell a store that cannot write from a service that refused
            // or could not be reached.
            EXPECT_EQ(failed->cause(), HourvaneError::Cause::storeWrite);
            // Matters most for writes that touch several rows, such as a continuation or a batch:
            // no part of them may stay behind, and e1 must not be left with a mark.
            EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e1"), QString()}}));
        }
    }
}

} // namespace
} // namespace hv::test
