/*
 * Runs the provider's time-entry writes against a service held in the test and a local store, and
 * compares both sides afterwards. An online write goes to the service first, and the entry it
 * answers with is stored with an empty mark. With the network switched off the same calls write
 * straight to the store, and the row gets the mark CREATE or UPDATE as a note of what is still to
 * be sent. Reachability therefore has to be set before the write under test. A last group of tests
 * follows the marker that ties a temporary id to the entry the service made from it.
 */
#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"

#include "ExtensionsAndHelpers/DateTestSupport.h"

#include <QDir>
#include <QFile>

namespace hv::test {
namespace {

// Adds a project builder to the shared fixture. The workspace is w1, the same one that the request
// paths in these tests name.
class TimeEntryWrites : public TimeEntryTest {
protected:
    // Derives the name from the id, so p1 becomes "Project p1". A test that holds just the id can
    // then tell whether the whole project came back with an entry or merely its id.
    static Project project(const QString &id, bool billable = false) {
        Project made;
        made.id = id;
        made.workspaceId = QStringLiteral("w1");
        made.name = QStringLiteral("Project ") + id;
        made.billable = billable;
        return made;
    }
};

// An id in the temporary form given before the service knows an entry. The form matters: an
// offline update of this id is marked CREATE, while one of "e-sent" is marked UPDATE.
const QString localId = QStringLiteral("10:00:00_ab1C2");

TEST_F(TimeEntryWrites, ACreationOfAnOfflineEntryReplacesItsRowAndScreenshotsByTheServicesEntry) {
    setReachable(false);
    const TimeEntry offline = entry(localId, utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    // Offline, the creation hands back the entry under the temporary id it was given.
    EXPECT_EQ(await(provider->createTimeEntry(offline)).id, localId);
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{localId, QStringLiteral("CREATE")}}));
    EXPECT_TRUE(requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/full")).isEmpty());

    const QString folder = screenshotsDirectory().value_or(home.path());
    // Opening a file for writing does not create missing folders, so the folder has to exist
    // first.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile image(folder + QStringLiteral("/SC_1_1.jpg"));
    // Opening for writing is enough to create the file. It stays empty, since the test asks later
    // just whether it exists.
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.close();
    // The second field ties the screenshot to the temporary id. Once the entry has a service id,
    // this link would point at a row that is gone, which is why row and image file are expected to
    // go too.
    Screenshot screenshot{QStringLiteral("10:00:01_shot1"), localId, utc("2026-03-02T09:30:00Z"),
                          QStringLiteral("SC_1_1.jpg"), QUrl::fromLocalFile(image.fileName())};
    ASSERT_TRUE(store().add(screenshot));

    setReachable(true);
    // The same value is passed a second time, now online, so the call meets the row and the
    // screenshot left by the offline creation.
    const TimeEntry created = await(provider->createTimeEntry(offline));

    EXPECT_FALSE(created.hasLocalId());
    // Comparing the whole map also proves that the row under the temporary id is gone; a leftover
    // would be a second key.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{created.id, QString()}}));
    EXPECT_TRUE(store().getScreenshots(localId).isEmpty());
    EXPECT_FALSE(QFile::exists(image.fileName()));
    const StoredTimeEntry *onService = service.model().timeEntries.find(QStringLiteral("w1"), created.id);
    ASSERT_TRUE(onService);
    // The service's entry keeps the temporary id as a custom attribute. A later replay can use it
    // to recognise an entry that was already created.
    EXPECT_EQ(onService->customAttributes.value(QStringLiteral("macos")).value(QStringLiteral("localId")), localId);
}

TEST_F(TimeEntryWrites, OfflineChangesWaitWithTheStatusTheSynchronisationReplays) {
    setReachable(false);
    const TimeEntry sent = entry(QStringLiteral("e-sent"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    const TimeEntry neverSent = entry(localId, utc("2026-03-02T11:00:00Z"), utc("2026-03-02T12:00:00Z"));
    // Neither entry is in the store yet, so an offline update has to write a missing row as well
    // as change an existing one.
    await(provider->updateTimeEntry(sent));
    await(provider->updateTimeEntry(neverSent));
    const QList<TimeEntry> batch{entry(QStringLiteral("11:00:00_batc1"), utc("2026-03-03T09:00:00Z"), std::nullopt),
                                 entry(QStringLiteral("11:00:00_batc2"), utc("2026-03-03T10:00:00Z"), std::nullopt)};
    EXPECT_EQ(idsOf(await(provider->createTimeEntries(batch))), idsOf(batch));
    // An empty batch gives an empty list and adds no row, which the four marks below confirm.
    EXPECT_TRUE(await(provider->createTimeEntries({})).isEmpty());

    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e-sent"), QStringLiteral("UPDATE")},
                                                     {localId, QStringLiteral("CREATE")},
                                                     {QStringLiteral("11:00:00_batc1"), QStringLiteral("CREATE")},
                                                     {QStringLiteral("11:00:00_batc2"), QStringLiteral("CREATE")}}));
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryWrites, AnOnlineUpdateStoresTheServicesEntryAsSynchronised) {
    TimeEntry edited = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    addServiceEntry(edited);
    // The row starts with the mark UPDATE, so the empty mark at the end shows that the online
    // update cleared it. The description is changed after this line, which leaves the old text on
    // both sides until the write.
    store().add(edited, OfflineStatus::update);
    edited.description = QStringLiteral("Reviewed");

    const TimeEntry updated = await(provider->updateTimeEntry(edited));

    EXPECT_EQ(updated.description, QStringLiteral("Reviewed"));
    EXPECT_EQ(service.model().timeEntries.find(QStringLiteral("w1"), QStringLiteral("e1"))->description,
              QStringLiteral("Reviewed"));
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e1"), QString()}}));
}

// Each write that the service refuses leaves the store as it was.
TEST_F(TimeEntryWrites, ARefusedWriteThrowsTheServicesErrorAndStoresNothing) {
    const TimeEntry stored = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    addServiceEntry(stored);
    store().add(stored, OfflineStatus::update);
    // One answer serves the four routes below, one for each kind of write tried here.
    const auto refused = Answer::error(400, 501, QStringLiteral("Refused"));
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"), refused);
    service.on("PUT", QStringLiteral("/write/v1/workspaces/w1/timeEntries/e1/full"), refused);
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/stopwatch"), refused);
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/user/user-1/time-entries/e1/duplicate"), refused);
    // This entry is put neither in the store nor on the service. Had the refused continuation
    // stored its stop, "e-run" would turn up in the marks at the end.
    const TimeEntry running = entry(QStringLiteral("e-run"), utc("2026-03-02T11:00:00Z"), std::nullopt);

    EXPECT_EQ(failure(provider->createTimeEntry(entry(localId, stored.start, stored.end))).message(),
              QStringLiteral("Refused"));
    EXPECT_EQ(failure(provider->updateTimeEntry(stored)).message(), QStringLiteral("Refused"));
    EXPECT_EQ(failure(provider->continueTimeEntry(stored, running)).message(), QStringLiteral("Refused"));
    EXPECT_EQ(failure(provider->duplicateTimeEntry(stored)).message(), QStringLiteral("Refused"));

    // The exact map rules out a row for the new entry, for a copy and for the running entry, and
    // shows that e1 still waits with its earlier mark.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e1"), QStringLiteral("UPDATE")}}));
}

TEST_F(TimeEntryWrites, AnOnlineContinuationStartsTheServicesEntryAndEndsTheRunningOne) {
    TimeEntry source = entry(QStringLiteral("e-old"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    source.project = project(QStringLiteral("p1"));
    source.projectId = QStringLiteral("p1");
    addServiceEntry(source);
    // The start lies a minute before now, so an end set at the moment of the continuation falls
    // after it. The empty last argument means that the entry has no end and is running.
    const TimeEntry running = entry(QStringLiteral("e-run"), QDateTime::currentDateTimeUtc().addSecs(-60), {});
    addServiceEntry(running);

    const TimeEntry continued = await(provider->continueTimeEntry(source, running));

    EXPECT_TRUE(continued.isRunning());
    EXPECT_FALSE(continued.hasLocalId());
    ASSERT_TRUE(continued.project);
    EXPECT_EQ(continued.project->name, QStringLiteral("Project p1"));
    // Two rows are expected: the new entry and the stopped one. The source was put on the service
    // alone, and continuing it does not bring it into the store.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{continued.id, QString()}, {QStringLiteral("e-run"), QString()}}));
    ASSERT_TRUE(storedEntry(QStringLiteral("e-run")));
    EXPECT_FALSE(storedEntry(QStringLiteral("e-run"))->isRunning());
    // Both entries are stored by now, so this lookup has to pass over e-run, which has an end, and
    // pick the new one.
    EXPECT_EQ(provider->storedRunningTimeEntry()->id, continued.id);
}

TEST_F(TimeEntryWrites, AnOfflineContinuationStartsALocalEntryWithTheDefaultProject) {
    // The preference holds just an id, so the project itself is put in the store before the
    // network goes.
    store().add(project(QStringLiteral("p-default")));
    provider->setDefaultProjectPreference(
        WorkspaceLocalPreferences::DefaultProject::specific(QStringLiteral("p-default")));
    setReachable(false);
    const TimeEntry source = entry(QStringLiteral("e-old"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));

    // Without a running entry there is nothing to stop, so a single row appears, marked CREATE.
    const TimeEntry alone = await(provider->continueTimeEntry(source, std::nullopt));
    EXPECT_TRUE(alone.hasLocalId());
    EXPECT_TRUE(alone.isRunning());
    EXPECT_EQ(alone.projectId, QStringLiteral("p-default"));
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{alone.id, QStringLiteral("CREATE")}}));

    const TimeEntry running = entry(QStringLiteral("e-run"), QDateTime::currentDateTimeUtc().addSecs(-60), {});
    const TimeEntry next = await(provider->continueTimeEntry(source, running));
    // The running entry was not in the store before this call. Its stop is written as a row with
    // the mark UPDATE, because its id is not a temporary one.
    EXPECT_EQ(storedMarks().value(QStringLiteral("e-run")), QStringLiteral("UPDATE"));
    EXPECT_EQ(storedMarks().value(next.id), QStringLiteral("CREATE"));
    EXPECT_FALSE(storedEntry(QStringLiteral("e-run"))->isRunning());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryWrites, AnOfflineDuplicateIsANewLocalEntryInTheCurrentZone) {
    const ScopedTimeZone zone("Asia/Tokyo");
    setReachable(false);
    TimeEntry source = entry(QStringLiteral("e-break"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    source.type = TimeEntryType::breakEntry;
    store().add(source);

    struct Case {
        QStringList features;
        bool breaksEnabled;
        TimeEntryType type;
    };
    // A copy of a break stays a break when the BREAKS feature and the workspace setting are both
    // on. With both off it becomes a regular entry, whatever the type of its source.
    for (const Case &c : {Case{{}, false, TimeEntryType::regularEntry},
                          Case{{QStringLiteral("BREAKS")}, true, TimeEntryType::breakEntry}}) {
        // Feature and setting have to be in place before the duplication, which picks the type of
        // the copy from them.
        setFeatures(c.features);
        Workspace workspace = provider->workspace();
        workspace.settings.breaksEnabled = c.breaksEnabled;
        provider->setWorkspace(workspace);

        const TimeEntry copy = await(provider->duplicateTimeEntry(source));

        EXPECT_TRUE(copy.hasLocalId());
        EXPECT_EQ(copy.type, c.type);
        EXPECT_EQ(copy.timeZone.id(), QByteArray("Asia/Tokyo"));
        // Equality of QDateTime compares moments, not wall clocks: 09:00 UTC and 18:00 in Tokyo
        // are equal. The new zone must leave the moment itself alone.
        EXPECT_EQ(copy.start, source.start);
        EXPECT_EQ(copy.offlineStatus, OfflineStatus::create);
        EXPECT_EQ(storedMarks().value(copy.id), QStringLiteral("CREATE"));
    }
    // A missing key would give an empty mark too. The next line reads the row itself and so proves
    // that the source is still stored, with its type unchanged.
    EXPECT_EQ(storedMarks().value(QStringLiteral("e-break")), QString());
    EXPECT_EQ(storedEntry(QStringLiteral("e-break"))->type, TimeEntryType::breakEntry);
}

TEST_F(TimeEntryWrites, AnOnlineDuplicateAsksTheServiceInTheCurrentZone) {
    const ScopedTimeZone zone("Europe/Berlin");
    TimeEntry source = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z"));
    source.project = project(QStringLiteral("p1"));
    source.projectId = QStringLiteral("p1");
    addServiceEntry(source);

    const TimeEntry copy = await(provider->duplicateTimeEntry(source));

    const auto sent = requestsTo(QStringLiteral("/write/v1/workspaces/w1/user/user-1/time-entries/e1/duplicate"));
    // An assertion rather than an expectation, since reading the first element needs a list that
    // is not empty.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().jsonBody().value(QStringLiteral("timeZone")).toString(), QStringLiteral("Europe/Berlin"));
    EXPECT_NE(copy.id, QStringLiteral("e1"));
    ASSERT_TRUE(copy.project);
    EXPECT_EQ(storedMarks().value(copy.id), QString());
}

TEST_F(TimeEntryWrites, AnOnlineBatchIsStoredWhereTheServiceCreatedIt) {
    // With the lock at 1 March, the first batch runs from 2 to 3 March and is accepted. In the
    // mixed batch the entry from 4 to 5 March passes, and the one from 26 to 27 February is
    // refused.
    const QDateTime lockDate = utc("2026-03-01T00:00:00Z");
    service.model().timeEntries.lockedBefore.insert(QStringLiteral("w1"), lockDate);
    const QList<TimeEntry> accepted{entry(QStringLiteral("11:00:00_batc1"), lockDate.addDays(1), lockDate.addDays(2))};
    const QList<TimeEntry> created = await(provider->createTimeEntries(accepted));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{created.first().id, QString()}}));

    // The service refuses the second: what it created before the refusal is kept, nothing else.
    const QList<TimeEntry> mixed{entry(QStringLiteral("11:00:00_batc2"), lockDate.addDays(3), lockDate.addDays(4)),
                                 entry(QStringLiteral("11:00:00_batc3"), lockDate.addDays(-3), lockDate.addDays(-2))};
    EXPECT_TRUE(failure(provider->createTimeEntries(mixed)).isServerError(HourvaneError::Server::timeEntryLocked));
    // One row comes from the first batch and one from the accepted half of the second. Both are
    // under ids of the service, so neither temporary id may be a key.
    EXPECT_EQ(storedMarks().size(), 2);
    EXPECT_FALSE(storedMarks().contains(QStringLiteral("11:00:00_batc2")));
    EXPECT_FALSE(storedMarks().contains(QStringLiteral("11:00:00_batc3")));

    // Drops the requests of the two batches above, so that the count below speaks for the empty
    // batch alone.
    service.clearRequests();
    EXPECT_TRUE(await(provider->createTimeEntries({})).isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TimeEntryWrites, RemovingALocalCopyTouchesOnlyThatEntry) {
    store().add(entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), utc("2026-03-02T10:00:00Z")));
    // Removing an entry that is not stored changes nothing.
    provider->removeLocalTimeEntry(entry(QStringLiteral("e-other"), utc("2026-03-02T09:00:00Z"), std::nullopt));
    EXPECT_EQ(storedMarks().keys(), QStringList{QStringLiteral("e1")});
    // The entry passed has no end although the stored one has, so the row is found by its id and
    // not by comparing whole entries.
    provider->removeLocalTimeEntry(entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), std::nullopt));
    EXPECT_TRUE(storedMarks().isEmpty());
}

// Adds nothing to the fixture; it groups the marker tests under a name of their own.
class LocalIdAttributes : public TimeEntryTest {};

TEST_F(LocalIdAttributes, FindTheServicesEntryThatCarriesATemporaryId) {
    // The qualified call picks the base overload, which returns a reference to the service's own
    // entry. The marker inserted next therefore lands in the service's data and not in a copy.
    StoredTimeEntry &onService = DataProviderTest::addServiceEntry(QStringLiteral("e-made"), -3600, -60);
    onService.customAttributes[QStringLiteral("macos")].insert(QStringLiteral("localId"), localId);
    const TimeEntry offline = entry(localId, onService.start, onService.end);

    const QList<EntityCustomAttribute> found = await(provider->localIdAttributes(offline));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().entityId, QStringLiteral("e-made"));
    EXPECT_EQ(found.first().value, localId);
    // This entry has the same start as the marked one but another temporary id. Finding nothing
    // shows that the id decides the match, not the time.
    EXPECT_TRUE(
        await(provider->localIdAttributes(entry(QStringLiteral("11:11:11_none1"), onService.start, {}))).isEmpty());

    // Deletion takes the entry under its service id, unlike the look-up, which starts from the
    // temporary one. It answers with the attribute it removed.
    const EntityCustomAttribute removed =
        await(provider->deleteLocalIdAttribute(entry(QStringLiteral("e-made"), onService.start, onService.end)));
    EXPECT_EQ(removed.value, localId);
    EXPECT_TRUE(service.model()
                    .timeEntries.find(QStringLiteral("w1"), QStringLiteral("e-made"))
                    ->customAttributes.value(QStringLiteral("macos"))
                    .isEmpty());
}

TEST_F(LocalIdAttributes, AServiceIdNeedsNoLookUpButBothNeedTheNetwork) {
    const TimeEntry sent = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), std::nullopt);
    EXPECT_TRUE(await(provider->localIdAttributes(sent)).isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());

    setReachable(false);
    // The call that gave an empty list online now fails. The network is thus checked before the
    // id, and a caller can tell "no marker" from "could not ask".
    EXPECT_EQ(failure(provider->localIdAttributes(sent)).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_EQ(failure(provider->deleteLocalIdAttribute(sent)).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_TRUE(service.requests().isEmpty());
}

} // namespace
} // namespace hv::test
