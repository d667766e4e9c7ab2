/*
 * Tests how the store writes, searches, marks and cleans up clients, tags, projects and tasks. The
 * four suites are names for the one StoreTest fixture, which supplies the store and helpers for
 * raw SQL. Offline marks run through all of them: a record carries CREATE, UPDATE or a delete mark
 * until it is stored again without one, and that mark decides whether lists show it and whether a
 * clean-up may remove it. Raw SQL is used to set up states that the tests do not reach through the
 * store, and to look at columns that reading back does not reveal.
 */
#include "StoreTestSupport.h"

using namespace hv;
using namespace hv::test;

using ClientStore = StoreTest;
using TagStore = StoreTest;
using ProjectStore = StoreTest;
using TaskStore = StoreTest;

TEST_F(ClientStore, PagedSearchListsTheWorkspacesLiveClientsByName) {
    for (int i = 0; i < 55; ++i) {
        // Padding to two digits makes the order of the texts match the numbers, from c00 to c54;
        // without it "Client 10" would sort before "Client 2". The pointers from constData stay
        // valid until the end of this statement, which covers the call.
        store->add(client(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                          QStringLiteral("Client %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData()));
    }
    // This client and the next two each miss one condition of the list: not archived, in workspace
    // w1, not marked as deleted. Any of them slipping through would shift the pages below.
    store->add(client("a1", "Archived", "w1", true));
    store->add(client("o1", "Other workspace", "w2"));
    store->add(client("d1", "Deleted offline"), OfflineStatus::delete_);
    const auto first = store->getClients(QStringLiteral("w1"), 1, std::nullopt);
    ASSERT_TRUE(first);
    // A page holds 50 clients and counting starts at 1, so 55 clients give c00 to c49 here, c50 to
    // c54 on page 2 and nothing on page 3.
    EXPECT_EQ(first->size(), 50);
    EXPECT_EQ(first->first().id, "c00");
    EXPECT_EQ(idsOf(store->getClients(QStringLiteral("w1"), 2, std::nullopt)),
              (QStringList{"c50", "c51", "c52", "c53", "c54"}));
    EXPECT_EQ(idsOf(store->getClients(QStringLiteral("w1"), 3, std::nullopt)), QStringList{});
}

TEST_F(ClientStore, SearchIgnoresCaseAndAccentsAndTakesTheTextAsIs) {
    store->add(client("c1", "Café Müller"));
    store->add(client("c2", "10%_off"));
    store->add(client("c3", "Big  Corp"));
    EXPECT_EQ(idsOf(store->getClients(QStringLiteral("w1"), 1, QStringLiteral("MULL"))), QStringList{"c1"});
    EXPECT_EQ(idsOf(store->getClients(QStringLiteral("w1"), 1, QStringLiteral("cafe"))), QStringList{"c1"});
    // Read as LIKE wildcards, "%_" would match all three names. Taken literally it finds just the
    // one that contains it.
    EXPECT_EQ(idsOf(store->getClients(QStringLiteral("w1"), 1, QStringLiteral("%_"))), QStringList{"c2"});
    // The text is neither trimmed nor treated as no search: two blanks match the name that has two
    // blanks in a row.
    EXPECT_EQ(idsOf(store->getClients(QStringLiteral("w1"), 1, QStringLiteral("  "))), QStringList{"c3"});
}

TEST_F(ClientStore, LookupsAndOfflineMarks) {
    store->add(client("c2", "Beta"));
    store->add(client("10:00:00_abcde", "Alpha"), OfflineStatus::create);
    // Ids that are not found are skipped, and the result does not follow the order in which the
    // ids were asked for.
    EXPECT_EQ(idsOf(store->getClients(QStringList{"c2", "10:00:00_abcde", "missing"})),
              (QStringList{"10:00:00_abcde", "c2"}));
    EXPECT_TRUE(store->getClients(QStringList{}).isEmpty());
    EXPECT_EQ(idsOf(store->getClients(OfflineStatus::create)), QStringList{"10:00:00_abcde"});
    // A direct add without a status is the service's version: the mark goes.
    store->add(client("10:00:00_abcde", "Alpha"));
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("10:00:00_abcde")), "");
}

TEST_F(ClientStore, CleanUpSparesClientsWithProjectsAndClientsWaitingForUpload) {
    store->add(client("used", "Used"));
    store->add(client("unused", "Unused"));
    store->add(client("pending", "Pending"), OfflineStatus::create);
    // Gives "used" its project, which is what protects it from the clean-up. "pending" has no
    // project and survives through its CREATE mark alone.
    store->add(project("p1", "Site", client("used", "Used")));
    EXPECT_TRUE(store->deleteClientsWithoutProjects());
    EXPECT_EQ(idsOf(store->getClients(QStringList{"used", "unused", "pending"})), (QStringList{"pending", "used"}));
    EXPECT_TRUE(store->deleteClient(client("used", "Used")));
    // Deleting a client does not take its projects along: p1 is still there and reads back without
    // a client.
    EXPECT_EQ(store->getProjects(QStringList{"p1"})->first().client, std::nullopt);
    EXPECT_TRUE(store->deleteAllClients());
    EXPECT_EQ(rowCount("CDClient"), 0);
}

TEST_F(ClientStore, MigrationMarksTheEarlierVersionsOfflineRows) {
    // The id itself, a time and a suffix, tells the migration that this client was made offline.
    // It is stored without a mark, so the CREATE checked below comes from the migration.
    store->add(client("09:00:00_abcde", "Made offline"));
    store->add(client("c2", "Changed offline"));
    store->add(client("c3", "In step"));
    exec(QStringLiteral("UPDATE CDClient SET updatedOffline = 1 WHERE id = 'c2'"));
    EXPECT_TRUE(store->markClientsCreatedOffline());
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("09:00:00_abcde")), "CREATE");
    // A client with updatedOffline set also gets CREATE, not UPDATE. The third one, with an
    // ordinary id and no flag, stays unmarked.
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("c2")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("c3")), "");
}

TEST_F(TagStore, UpsertClearsTheMarkAndAFailedWriteReportsItselfAndChangesNothing) {
    ASSERT_EQ(store->add(tag("t1", "Urgent"), OfflineStatus::create)->name, "Urgent");
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("t1")), "CREATE");
    // Storing a list follows the same rule as storing one tag: t1 exists, so it is overwritten and
    // loses its mark, and t2 is new. The count is therefore 2, not 3.
    store->add(QList<Tag>{tag("t1", "Urgent!"), tag("t2", "Later")});
    EXPECT_EQ(rowCount("CDTag"), 2);
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("t1")), "");

    // From here on writes to the table fail. The single add answers with nothing and the list
    // version with an empty list, and the earlier name and count must still stand afterwards.
    failWritesTo("CDTag");
    EXPECT_EQ(store->add(tag("t1", "Renamed")), std::nullopt);
    EXPECT_TRUE(store->add(QList<Tag>{tag("t3", "New")}).isEmpty());
    EXPECT_EQ(store->getTags(QStringList{"t1"})->first().name, "Urgent!");
    EXPECT_EQ(rowCount("CDTag"), 2);
    EXPECT_FALSE(logLines().filter(QStringLiteral("CoreData error: disk is full")).isEmpty());
}

TEST_F(TagStore, PagedSearchAndExistence) {
    store->add(tag("t1", "Réunion"));
    store->add(tag("t2", "billable"));
    store->add(tag("t3", "Archived", "w1", true));
    store->add(tag("t4", "Deleted"), OfflineStatus::delete_);
    store->add(tag("t5", "Elsewhere", "w2"));
    EXPECT_EQ(idsOf(store->getTags(QStringLiteral("w1"), 1, std::nullopt)), (QStringList{"t1", "t2"}));
    EXPECT_EQ(idsOf(store->getTags(QStringLiteral("w1"), 1, QStringLiteral("REU"))), QStringList{"t1"});
    // No workspace is given, so a tag of w2 is found as well. The comparison respects case, in
    // contrast to the search above, where "REU" finds "Réunion".
    EXPECT_TRUE(store->tagExists(QStringLiteral("Elsewhere")));
    EXPECT_FALSE(store->tagExists(QStringLiteral("BILLABLE")));
    EXPECT_EQ(idsOf(store->getTags(QStringList{})), QStringList{});
    EXPECT_EQ(idsOf(store->getTags(QStringList{"t2", "t1"})), (QStringList{"t1", "t2"}));
}

TEST_F(TagStore, CleanUpSparesTagsOnEntriesAndTagsWaitingForUpload) {
    TimeEntry e = entry("e1", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    e.tags = {tag("used", "Used")};
    e.tagIds = {QStringLiteral("used")};
    // Stores the tag "used" along with the entry: the test does not add it separately, yet finds
    // it after the clean-up. The check is fatal because without the entry nothing would protect
    // that tag.
    ASSERT_TRUE(store->add(e));
    store->add(tag("unused", "Unused"));
    store->add(tag("10:00:00_abcde", "Pending"), OfflineStatus::create);
    EXPECT_TRUE(store->deleteTagsWithoutTimeEntries());
    EXPECT_EQ(idsOf(store->getTags(QStringList{"used", "unused", "10:00:00_abcde"})),
              (QStringList{"10:00:00_abcde", "used"}));
    EXPECT_EQ(idsOf(store->getTags(OfflineStatus::create)), QStringList{"10:00:00_abcde"});
}

TEST_F(ProjectStore, AddWritesEveryAttributeAndItsClient) {
    // A project with nothing but an id shows the defaults after a round trip: the rate comes back
    // as 0 with USD as its currency, and the missing name and client stay missing.
    Project bare;
    bare.id = QStringLiteral("p2");
    ASSERT_TRUE(store->add(bare));
    const Project stored = store->getProjects(QStringList{"p2"})->first();
    EXPECT_EQ(stored.hourlyRate, (HourlyRate{0, QStringLiteral("USD")}));
    EXPECT_EQ(stored.estimate, (Project::Estimate{QString(), QString()}));
    EXPECT_EQ(stored.name, std::nullopt);
    EXPECT_EQ(stored.client, std::nullopt);
    EXPECT_EQ(stored.offlineStatus, std::nullopt);

    const Project full = project("p1", "Website", client("c1", "Acme"));
    ASSERT_TRUE(store->add(full));
    // Compares whole objects, so an attribute that is written or read wrongly shows up without a
    // check of its own.
    EXPECT_EQ(store->getProjects(QStringList{"p1"})->first(), full);
    EXPECT_EQ(store->getClients(QStringList{"c1"}), QList<Client>{client("c1", "Acme")});

    Project withoutClient = full;
    withoutClient.client = std::nullopt;
    // Storing again without a client must clear the old one. The query checks the id, the name and
    // the link to the client row separately, since reading back would not tell which of them is
    // left.
    store->add(withoutClient);
    EXPECT_EQ(rowCount("CDProject"), 2);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT clientId IS NULL AND clientName IS NULL AND client IS NULL FROM "
                                      "CDProject WHERE id = 'p1'"))
                    .toBool());
}

// Projects differ from clients and tags here. A status passed to add wins; without one the
// project's own status is written, so reading and storing again keeps CREATE. The mark goes when
// neither has a value, as in the last step.
TEST_F(ProjectStore, TheStatusIsTheGivenOneElseTheRecordsOwn) {
    Project created = project("10:00:00_abcde", "Offline");
    created.offlineStatus = OfflineStatus::create;
    store->add(created);
    EXPECT_EQ(offlineStatusOf("CDProject", created.id), "CREATE");
    Project readBack = store->getProjects(QStringList{created.id})->first();
    store->add(readBack);
    EXPECT_EQ(offlineStatusOf("CDProject", created.id), "CREATE");
    store->add(readBack, OfflineStatus::update);
    EXPECT_EQ(offlineStatusOf("CDProject", created.id), "UPDATE");
    readBack.offlineStatus = std::nullopt;
    store->add(readBack);
    EXPECT_EQ(offlineStatusOf("CDProject", created.id), "");
}

TEST_F(ProjectStore, StoringAProjectKeepsTheMarkOfItsClient) {
    store->add(client("10:00:00_abcde", "New client"), OfflineStatus::create);
    // The client inside the project carries no mark, and storing it this way leaves the existing
    // CREATE alone. Adding the same client directly would clear it, and its upload would be
    // forgotten.
    store->add(project("p1", "Site", client("10:00:00_abcde", "New client")));
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("10:00:00_abcde")), "CREATE");
    store->add(project("p2", "Other", client("c9", "Fresh")));
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("c9")), "");
}

TEST_F(ProjectStore, PagedSearchByClientNameWithoutArchivedOrDeletedProjects) {
    store->add(project("p1", "Zeta", client("c2", "Beta")));
    store->add(project("p2", "Élan", client("c1", "Alpha")));
    store->add(project("p3", "No client"));
    Project archived = project("p4", "Old");
    archived.archived = true;
    store->add(archived);
    store->add(project("p5", "Deleted"), OfflineStatus::delete_);
    store->add(project("p6", "Other", std::nullopt, "w2"));
    // Sorted by client name, not project name: p3 has no client and comes first, then p2 with
    // Alpha and p1 with Beta, although "Zeta" and "Élan" are their own names.
    EXPECT_EQ(idsOf(store->getProjects(QStringLiteral("w1"), 1, std::nullopt)), (QStringList{"p3", "p2", "p1"}));
    EXPECT_EQ(idsOf(store->getProjects(QStringLiteral("w1"), 1, QStringLiteral("ela"))), QStringList{"p2"});
    EXPECT_EQ(idsOf(store->getProjects(QStringLiteral("w1"), 2, std::nullopt)), QStringList{});
    // An empty id list gives no result here, whereas the same call for clients gives an empty
    // list. Callers have to check before they dereference.
    EXPECT_EQ(store->getProjects(QStringList{}), std::nullopt);
    EXPECT_EQ(idsOf(store->getProjectsByClientIds({QStringLiteral("c1"), QStringLiteral("c2")})),
              (QStringList{"p1", "p2"}));
    EXPECT_TRUE(store->getProjectsByClientIds({}).isEmpty());
    EXPECT_EQ(idsOf(store->getProjects(OfflineStatus::delete_)), QStringList{"p5"});
}

TEST_F(ProjectStore, ExistenceIsExactAndAMissingClientMatchesProjectsWithoutOne) {
    store->add(project("p1", "Website", client("c1", "Acme")));
    store->add(project("p2", "Internal"));
    EXPECT_TRUE(store->projectExists(QStringLiteral("Website"), QStringLiteral("c1")));
    EXPECT_FALSE(store->projectExists(QStringLiteral("website"), QStringLiteral("c1")));
    // A missing client is a condition, not a wildcard: "Website" exists but has a client, so it
    // does not match.
    EXPECT_FALSE(store->projectExists(QStringLiteral("Website"), std::nullopt));
    EXPECT_TRUE(store->projectExists(QStringLiteral("Internal"), std::nullopt));
}

TEST_F(ProjectStore, CleanUpSparesBookedProjectsTheExceptionAndPendingOnes) {
    TimeEntry e = entry("e1", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    e.project = project("booked", "Booked");
    e.projectId = QStringLiteral("booked");
    // Also stores the project "booked", which is not added on its own. The entry is what keeps it
    // through both clean-ups.
    store->add(e);
    store->add(project("default", "Default"));
    store->add(project("idle", "Idle"));
    store->add(project("10:00:00_abcde", "Pending"), OfflineStatus::create);
    // The argument names one project to spare even though it has no entries. The second call
    // passes none, and "default" goes then, while the pending project stays both times.
    EXPECT_TRUE(store->deleteProjectsWithoutTimeEntries(QStringLiteral("default")));
    EXPECT_EQ(idsOf(store->getProjects(QStringList{"booked", "default", "idle", "10:00:00_abcde"})),
              (QStringList{"booked", "default", "10:00:00_abcde"}));
    EXPECT_TRUE(store->deleteProjectsWithoutTimeEntries(std::nullopt));
    EXPECT_EQ(idsOf(store->getProjects(QStringList{"booked", "default", "10:00:00_abcde"})),
              (QStringList{"booked", "10:00:00_abcde"}));
}

TEST_F(ProjectStore, SetClientChangesOnlyTheIdAndName) {
    store->add(project("p1", "Site", client("10:00:00_abcde", "Local")));
    store->add(project("p2", "Other", client("c5", "Keep")));
    EXPECT_TRUE(store->setClient({QStringLiteral("p1")}, client("c1", "Server")));
    // Read by SQL, because the project as the store returns it takes its client from the linked
    // row and would not show the new columns.
    EXPECT_EQ(scalar(QStringLiteral("SELECT clientId || '/' || clientName FROM CDProject WHERE id = 'p1'")).toString(),
              "c1/Server");
    // The link still leads to the old client row. Reading gives the new client only after the link
    // is renewed as well.
    EXPECT_EQ(store->getProjects(QStringList{"p1"})->first().client->id, "10:00:00_abcde");
    EXPECT_EQ(scalar(QStringLiteral("SELECT clientId FROM CDProject WHERE id = 'p2'")).toString(), "c5");
}

TEST_F(ProjectStore, MigrationMarksAndRelinksWithoutClearingMarks) {
    store->add(client("c1", "Acme"));
    store->add(client("08:00:00_abcde", "Offline client"));
    store->add(project("07:00:00_abcde", "Offline project"));
    store->add(project("p2", "Linked later"));
    store->add(project("p3", "Client gone", client("gone", "Gone")));
    // Sets up an id with blanks around it and an outdated name, but no link. Relinking has to trim
    // the id to find c1 and then takes over the current name.
    exec(QStringLiteral("UPDATE CDProject SET clientId = ' c1 ', clientName = 'old' WHERE id = 'p2'"));
    exec(QStringLiteral("UPDATE CDProject SET clientId = '08:00:00_abcde' WHERE id = '07:00:00_abcde'"));
    // Leaves p3 with the id and name of a client that no longer has a row. Relinking cannot
    // resolve it and clears both columns, as the last check shows.
    exec(QStringLiteral("DELETE FROM CDClient WHERE id = 'gone'"));
    // The marks are set before relinking on purpose: the checks afterwards show that relinking
    // rewrites the project and links its client without clearing either CREATE.
    store->markClientsCreatedOffline();
    EXPECT_TRUE(store->markProjectsCreatedOffline());

    store->relinkProjectsToClients();
    EXPECT_EQ(store->getProjects(QStringList{"p2"})->first().client, client("c1", "Acme"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT clientName FROM CDProject WHERE id = 'p2'")).toString(), "Acme");
    const Project offline = store->getProjects(QStringList{"07:00:00_abcde"})->first();
    EXPECT_EQ(offline.client->id, "08:00:00_abcde");
    EXPECT_EQ(offline.offlineStatus, OfflineStatus::create);
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("08:00:00_abcde")), "CREATE");
    EXPECT_TRUE(scalar(QStringLiteral("SELECT clientId IS NULL AND clientName IS NULL FROM CDProject WHERE id = 'p3'"))
                    .toBool());
}

TEST_F(TaskStore, AddStoresTheEstimateAsADurationAndClearsTheMark) {
    Project::Task t = task("k1", "Design");
    t.estimateInHours = 1.5;
    // Deliberately not in sorted order, so that the comparison after reading back would notice
    // assignees that had been rearranged.
    t.assigneeIds = {QStringLiteral("u2"), QStringLiteral("u1")};
    store->add(t, OfflineStatus::create);
    // 1.5 hours are written as 1 hour, 30 minutes and 0.0 seconds. An estimate of 0 is written out
    // in the same form further down rather than left empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT estimate FROM CDTask")).toString(), "PT1H30M0.0S");
    EXPECT_EQ(offlineStatusOf("CDTask", QStringLiteral("k1")), "CREATE");
    EXPECT_EQ(store->getTasks(QStringList{"k1"})->first(), t);

    Project::Task renamed = t;
    renamed.name = std::nullopt;
    renamed.estimateInHours = 0;
    renamed.assigneeIds.clear();
    // Overwrites the row completely: the name and the assignees are emptied, not kept from the
    // earlier version, and the CREATE mark goes because no status is given.
    store->add(renamed);
    EXPECT_EQ(rowCount("CDTask"), 1);
    EXPECT_EQ(offlineStatusOf("CDTask", QStringLiteral("k1")), "");
    EXPECT_EQ(scalar(QStringLiteral("SELECT estimate FROM CDTask")).toString(), "PT0H0M0.0S");
    EXPECT_EQ(store->getTasks(QStringList{"k1"})->first(), renamed);
}

TEST_F(TaskStore, PagedSearchNarrowsToWhatTheUserMaySee) {
    Project::Task open = task("k1", "Open to all");
    Project::Task mine = task("k2", "Mine");
    mine.assigneeIds = {QStringLiteral("me")};
    Project::Task theirs = task("k3", "Theirs");
    theirs.assigneeIds = {QStringLiteral("someone")};
    Project::Task group = task("k4", "Group");
    group.userGroupIds = {QStringLiteral("g1")};
    Project::Task done = task("k5", "Done");
    done.status = Project::Task::Status::done;
    for (const auto &t : {open, mine, theirs, group, done, task("k6", "Other project", "p2")}) {
        store->add(t);
    }
    store->add(task("k7", "Deleted"), OfflineStatus::delete_);
    const auto active = Project::Task::Status::active;
    // Without users and groups nobody is filtered out, so even k3 is listed. The order follows the
    // names: Group, Mine, Open to all, Theirs. The done task, the one in p2 and the deleted one
    // are missing.
    EXPECT_EQ(idsOf(store->getTasks(QStringLiteral("w1"), QStringLiteral("p1"), active, {}, {}, std::nullopt, 1)),
              (QStringList{"k4", "k2", "k1", "k3"}));
    // With a user and a group, a task is listed when it is assigned to "me" (k2), to group g1 (k4)
    // or to nobody (k1). The blank search text counts as no search.
    EXPECT_EQ(idsOf(store->getTasks(QStringLiteral("w1"), QStringLiteral("p1"), active, {QStringLiteral("me")},
                                    {QStringLiteral("g1")}, QStringLiteral("   "), 1)),
              (QStringList{"k4", "k2", "k1"}));
    // Task searches trim the text, unlike client searches, so " OPEN " finds "Open to all".
    EXPECT_EQ(idsOf(store->getTasks(QStringLiteral("w1"), QStringLiteral("p1"), active, {QStringLiteral("me")}, {},
                                    QStringLiteral(" OPEN "), 1)),
              QStringList{"k1"});
    // Looking up by id also leaves out a task marked as deleted, so a known id is no guarantee of
    // a result.
    EXPECT_EQ(idsOf(store->getTasks(QStringList{"k1", "k7"})), QStringList{"k1"});
    EXPECT_TRUE(store->taskExists(QStringLiteral("Mine"), QStringLiteral("p1")));
    EXPECT_FALSE(store->taskExists(QStringLiteral("Mine"), QStringLiteral("p2")));
}

TEST_F(TaskStore, CleanUpSparesBookedAndPendingTasks) {
    TimeEntry e = entry("e1", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    e.task = task("booked", "Booked");
    store->add(e);
    store->add(task("idle", "Idle"));
    store->add(task("10:00:00_abcde", "Pending"), OfflineStatus::create);
    // Makes the unbooked task look changed offline. The migration below turns that into a CREATE
    // mark, which then protects it from the first clean-up, so all three rows remain.
    exec(QStringLiteral("UPDATE CDTask SET updatedOffline = 1 WHERE id = 'idle'"));
    EXPECT_TRUE(store->markTasksCreatedOffline());
    EXPECT_EQ(idsOf(store->getTasks(OfflineStatus::create)), (QStringList{"idle", "10:00:00_abcde"}));
    EXPECT_TRUE(store->deleteTasksWithoutTimeEntries());
    EXPECT_EQ(rowCount("CDTask"), 3);
    // An empty text counts as no mark, just like a status that was cleared. With its protection
    // gone and no entry using it, the task falls to the second clean-up.
    exec(QStringLiteral("UPDATE CDTask SET offlineStatus = '' WHERE id = 'idle'"));
    EXPECT_TRUE(store->deleteTasksWithoutTimeEntries());
    EXPECT_EQ(idsOf(store->getTasks(QStringList{"booked", "idle", "10:00:00_abcde"})),
              (QStringList{"booked", "10:00:00_abcde"}));
}
