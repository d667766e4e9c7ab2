#include "Data/TimeEntryFixture.h"

namespace hv::test {
namespace {

class OfflineReplay : public TimeEntryTest {
protected:
    // Compares the method as well as the path, so a test can rule out creations without ruling out
    // reads of the same path.
    int requestCount(const QByteArray &method, const QString &path) const {
        int count = 0;
        for (const RecordedRequest &request : service.requests()) {
            count += request.method == method && request.path == path ? 1 : 0;
        }
        return count;
    }

    // Made through the provider without the network, as a user would. The operation is started only here: a
    // task runs from its call on.
    template <typename Operation> auto offline(Operation operation) {
        setReachable(false);
        // Awaited while the service is still out of reach, so the whole operation runs offline.
        // The network is back before the caller goes on, ready for the replay.
        auto made = await(operation());
        setReachable(true);
        return made;
    }

    Client offlineClient(const QString &name) {
        return offline([&] { return provider->create(provider->newClient(name)); });
    }
    Project offlineProject(const QString &name, std::optional<Client> client = std::nullopt) {
        return offline([&] { return provider->create(provider->newProject(client, name, false, true, {})); });
    }
    Tag offlineTag(const QString &name) {
        return offline([&] { return provider->createTag(provider->newTag(name)); });
    }
    TimeEntry offlineEntry(const QString &description, DataProvider::NewTimeEntry fields = {}) {
        fields.description = description;
        // Without a start, the entry gets a fixed, finished hour. With one, the end stays as the
        // caller set it, so a start alone makes a running entry.
        if (!fields.start.isValid()) {
            fields.start = utc("2026-03-02T09:00:00Z");
            fields.end = utc("2026-03-02T10:00:00Z");
        }
        return offline([&] { return provider->createTimeEntry(provider->makeTimeEntry(fields)); });
    }

    // Returns the first record of that name, or an empty object, whose id reads as an empty text.
    // A test that compares with this id should first make sure it is not empty.
    QJsonObject serviceRecord(const QList<QJsonObject> &records, const QString &name) const {
        for (const QJsonObject &record : records) {
            if (record.value(QStringLiteral("name")).toString() == name) {
                return record;
            }
        }
        return {};
    }

    const StoredTimeEntry *serviceEntry(const QString &description) {
        for (const StoredTimeEntry &stored : std::as_const(service.model().timeEntries.entries)) {
            // Deleted entries stay in the service's list with a flag, so they are passed over
            // here. The pointer leads into that list: use it before the entries change again.
            if (stored.description == description && !stored.deleted) {
                return &stored;
            }
        }
        return nullptr;
    }

    const QString clientsPath = QStringLiteral("/write/v1/workspaces/w1/clients");
    const QString tagsPath = QStringLiteral("/write/v1/workspaces/w1/tags");
    const QString createPath = QStringLiteral("/write/v1/workspaces/w1/timeEntries/full");
    const QString lookupPath = QStringLiteral("/api/v1/workspaces/w1/attributes/fetch");
};

TEST_F(OfflineReplay, NothingWaitingSendsNothing) {
    await(provider->syncClients({}));
    await(provider->syncProjects({}));
    await(provider->syncTasks({}));
    await(provider->syncTags({}));
    await(provider->syncTimeEntries());
    // Marked for creation but with a service id: not the replay's.
    store().add(Client{QStringLiteral("c-1"), QStringLiteral("w1"), QStringLiteral("Acme"), false},
                OfflineStatus::create);
    await(provider->syncClients(store().getClients(OfflineStatus::create)));

    // Covers both halves of the test: neither a creation nor a lookup was sent.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(OfflineReplay, AClientsProjectsNameTheServicesClientBeforeTheyAreSent) {
    const Client client = offlineClient(QStringLiteral("Acme"));
    const Project first = offlineProject(QStringLiteral("Site"), client);
    const Project second = offlineProject(QStringLiteral("Shop"), client);

    // Only the clients are sent here. The projects keep waiting, but the stored ones must already
    // name the service's client, or they would be sent with an id the service does not know.
    await(provider->syncClients(store().getClients(OfflineStatus::create)));

    const QString serverId =
        serviceRecord(model.clients, QStringLiteral("Acme")).value(QStringLiteral("id")).toString();
    ASSERT_FALSE(serverId.isEmpty());
    EXPECT_TRUE(provider->client(client.id) == std::nullopt);
    // Read from the store again, because first and second are copies that still name the local
    // client.
    const QList<Project> waiting = store().getProjects(OfflineStatus::create);
    ASSERT_EQ(waiting.size(), 2);
    for (const Project &project : waiting) {
        ASSERT_TRUE(project.client);
        EXPECT_EQ(project.client->id, serverId);
        EXPECT_EQ(project.client->name, QStringLiteral("Acme"));
    }

    await(provider->syncProjects(waiting));
    for (const char *name : {"Site", "Shop"}) {
        EXPECT_EQ(serviceRecord(model.projects, QString::fromLatin1(name)).value(QStringLiteral("clientId")), serverId);
    }
    EXPECT_TRUE(store().getProjects(OfflineStatus::create).isEmpty());
    // The local ids are gone too: each project now exists only under the service's id.
    EXPECT_FALSE(provider->project(first.id) || provider->project(second.id));
}

TEST_F(OfflineReplay, ARecordAnEarlierRunCreatedIsFoundByNameNotMadeTwice) {
    const Client client = offlineClient(QStringLiteral("Acme"));
    const Project project = offlineProject(QStringLiteral("Site"), client);
    // The service applied the creations, and their answers were lost.
    const QString serverClient = model.addClient(QStringLiteral("w1"), QStringLiteral("Acme")).value("id").toString();
    // Put straight into the model, so that these creations do not appear among the recorded
    // requests.
    model.addProject(QStringLiteral("w1"), QStringLiteral("Site"), serverClient);

    await(provider->synchronize());

    EXPECT_EQ(requestCount("POST", clientsPath), 0);
    EXPECT_EQ(requestCount("POST", QStringLiteral("/write/v1/workspaces/w1/projects")), 0);
    // Together with the missing POSTs, a single client and a single project show that the waiting
    // records were matched with those already there.
    EXPECT_EQ(model.clients.size(), 1);
    EXPECT_EQ(model.projects.size(), 1);
    EXPECT_TRUE(store().getProjects(OfflineStatus::create).isEmpty());
    EXPECT_FALSE(provider->project(project.id));
}

TEST_F(OfflineReplay, TheDefaultProjectKeepsItsKindWithTheServicesId) {
    using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
    for (const bool lastUsed : {false, true}) {
        SCOPED_TRACE(lastUsed);
        // The names differ between the rounds, so the second project cannot be matched by name
        // with the one the first round left on the service.
        const Project project = offlineProject(lastUsed ? QStringLiteral("Last") : QStringLiteral("Chosen"));
        // The preference names the local id, which ends with the replay. The id has to be
        // exchanged without turning one kind of preference into the other.
        provider->setDefaultProjectPreference(lastUsed ? DefaultProject::lastUsed(project.id)
                                                       : DefaultProject::specific(project.id));

        await(provider->syncProjects(store().getProjects(OfflineStatus::create)));

        const DefaultProject preference = provider->defaultProjectPreference();
        EXPECT_EQ(preference.isLastUsed(), lastUsed);
        EXPECT_EQ(preference.projectId(), serviceRecord(model.projects, project.name.value()).value("id").toString());
    }
}

TEST_F(OfflineReplay, ATaskUnderAProjectMadeOfflineFollowsItsProjectAndIsMadeOnce) {
    const Project project = offlineProject(QStringLiteral("Site"));
    const Project::Task task =
        offline([&] { return provider->createTask(provider->newTask(project, QStringLiteral("Design"), 0), project); });
    offlineEntry(QStringLiteral("Sketches"), {.project = project, .task = task});
    const TimeEntry deleted = offlineEntry(QStringLiteral("Dropped"), {.project = project});
    // The deletion mark takes the place of the creation mark. The service never had this entry, so
    // the replay has to drop it without sending it.
    store().add(deleted, OfflineStatus::delete_);

    await(provider->synchronize());
    // The second pass must find nothing left to do; a task still waiting would be made again and
    // the count below would be 2.
    await(provider->synchronize());

    const QJsonObject serverProject = serviceRecord(model.projects, QStringLiteral("Site"));
    const QJsonObject serverTask = serviceRecord(model.tasks, QStringLiteral("Design"));
    EXPECT_EQ(model.tasks.size(), 1);
    EXPECT_EQ(serverTask.value(QStringLiteral("projectId")), serverProject.value(QStringLiteral("id")));
    const StoredTimeEntry *sent = serviceEntry(QStringLiteral("Sketches"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->projectId, serverProject.value(QStringLiteral("id")).toString());
    EXPECT_EQ(sent->taskId, serverTask.value(QStringLiteral("id")).toString());
    EXPECT_FALSE(serviceEntry(QStringLiteral("Dropped")));
    EXPECT_TRUE(store().getTasks(OfflineStatus::create).isEmpty());
    QStringList marks = storedMarks().values();
    // An empty mark means the entry is settled. Whatever is left after removing these is still
    // waiting, and the message lists it.
    marks.removeAll(QString());
    EXPECT_TRUE(marks.isEmpty()) << marks.join(u',').toStdString();
}

TEST_F(OfflineReplay, ATagOfTheSameNameOnTheServiceIsReusedAndItsEntriesArePointedAtIt) {
    // This tag is on the service before the local one of the same name is made, so the replay can
    // find it instead of creating it.
    const QString serverTag = model.addTag(QStringLiteral("w1"), QStringLiteral("Deep work")).value("id").toString();
    const Tag local = offlineTag(QStringLiteral("Deep work"));
    const Tag other = offlineTag(QStringLiteral("Admin"));
    // Uses both tags, the reused one first, while the changed entry below has only the reused one.
    const TimeEntry created = offlineEntry(QStringLiteral("New"), {.tags = {local, other}});
    TimeEntry changed = entry(QStringLiteral("e-1"), utc("2026-03-01T09:00:00Z"), utc("2026-03-01T10:00:00Z"));
    changed.tagIds = {local.id};
    changed.tags = {local};
    store().add(changed, OfflineStatus::update);
    // The failing one stays, the other is replaced, and the pass fails.
    service.on("POST", tagsPath, Answer::error(500, 500, QStringLiteral("Unavailable")));

    const HourvaneError error = failure(provider->syncTags(store().getTags(OfflineStatus::create)));

    EXPECT_EQ(error.kind(), HourvaneError::Kind::somethingWentWrong);
    // The failure of one tag does not undo the other: only Admin still waits, and a later pass can
    // try it again.
    EXPECT_EQ(idsOf(store().getTags(OfflineStatus::create)), QStringList{other.id});
    const QMap<QString, QString> marks = storedMarks();
    // Pointing the entries at another tag must not change what they wait for, a creation or an
    // update.
    EXPECT_EQ(marks.value(created.id), QStringLiteral("CREATE"));
    EXPECT_EQ(marks.value(changed.id), QStringLiteral("UPDATE"));
    for (const TimeEntry &waiting : provider->unsynchronizedTimeEntries()) {
        // The service's id is expected last even in the entry that was given the reused tag first,
        // so do not count on the ids keeping their order.
        EXPECT_EQ(waiting.tagIds.last(), serverTag);
        EXPECT_FALSE(waiting.tagIds.contains(local.id));
    }
    // The only creation tried is the one for Admin; the reused tag caused none.
    EXPECT_EQ(requestsTo(tagsPath).size(), 1);
    EXPECT_EQ(requestsTo(tagsPath).first().jsonBody().value(QStringLiteral("name")), QStringLiteral("Admin"));
}

TEST_F(OfflineReplay, AnEntryMadeOfflineIsLookedUpThenCreatedOnce) {
    const TimeEntry made = offlineEntry(QStringLiteral("Offline work"));

    await(provider->syncTimeEntries());

    EXPECT_EQ(requestsTo(lookupPath).size(), 1);
    EXPECT_EQ(requestsTo(createPath).size(), 1);
    const StoredTimeEntry *sent = serviceEntry(QStringLiteral("Offline work"));
    ASSERT_TRUE(sent);
    // A single entry is left, under the service's id and with an empty mark, so the local one was
    // replaced and not kept beside it.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{sent->id, QString()}}));
    // The entry takes its local id along to the service. If the answer to the creation is lost,
    // the next replay can find the entry by it, as the following test shows.
    EXPECT_EQ(sent->customAttributes.value(QStringLiteral("macos")).value(QStringLiteral("localId")), made.id);
}

TEST_F(OfflineReplay, AnEntryWhoseCreationReachedTheServiceBeforeIsUpdatedInstead) {
    const TimeEntry made = offlineEntry(QStringLiteral("Changed since"));
    StoredTimeEntry &earlier = DataProviderTest::addServiceEntry(QStringLiteral("e-earlier"), -7200, -3600);
    earlier.description = QStringLiteral("First try");
    // Sets up a creation that arrived although the app still counts the entry as not sent: the
    // service's entry carries the local id of the waiting one.
    earlier.customAttributes[QStringLiteral("macos")].insert(QStringLiteral("localId"), made.id);

    await(provider->syncTimeEntries());

    EXPECT_TRUE(requestsTo(createPath).isEmpty());
    EXPECT_EQ(requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/e-earlier/full")).size(), 1);
    const StoredTimeEntry *updated =
        service.model().timeEntries.find(QStringLiteral("w1"), QStringLiteral("e-earlier"));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->description, QStringLiteral("Changed since"));
    // The local id has done its work once the two are matched, and the update takes it off the
    // service's entry.
    EXPECT_FALSE(updated->customAttributes.value(QStringLiteral("macos")).contains(QStringLiteral("localId")));
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{QStringLiteral("e-earlier"), QString()}}));
}

TEST_F(OfflineReplay, TheRunningEntryMadeOfflineGoesLastAndChangedOnesAsUpdates) {
    TimeEntry changed = entry(QStringLiteral("e-1"), utc("2026-03-01T09:00:00Z"), utc("2026-03-01T10:00:00Z"));
    addServiceEntry(changed);
    changed.description = QStringLiteral("Edited offline");
    store().add(changed, OfflineStatus::update);
    // A running entry the service knows, edited offline: it must not be dropped.
    TimeEntry runningOnService = entry(QStringLiteral("e-2"), utc("2026-03-01T11:00:00Z"), std::nullopt);
    addServiceEntry(runningOnService);
    runningOnService.description = QStringLiteral("Renamed offline");
    store().add(runningOnService, OfflineStatus::update);
    // Made before the stopped entries on purpose: if the replay only kept the order of creation,
    // this one would not come last.
    const TimeEntry running =
        offlineEntry(QStringLiteral("Running"), {.start = QDateTime::currentDateTimeUtc().addSecs(-60)});
    offlineEntry(QStringLiteral("Stopped"));
    const TimeEntry refused = offlineEntry(QStringLiteral("Refused"));
    // Cuts the connection for the request that carries this description, before the service
    // applies it. The quotes keep the match to the whole JSON string.
    service.connectionFault = [](const RecordedRequest &request) {
        return request.body.contains("\"Refused\"") ? StandInService::ConnectionFault::beforeApplying
                                                    : StandInService::ConnectionFault::none;
    };

    // The pass reports the failure at its end, yet the checks below show that the other entries
    // were sent all the same.
    EXPECT_EQ(failure(provider->syncTimeEntries()).kind(), HourvaneError::Kind::somethingWentWrong);

    QStringList created;
    for (const RecordedRequest &request : requestsTo(createPath)) {
        created.append(request.jsonBody().value(QStringLiteral("description")).toString());
    }
    ASSERT_FALSE(created.isEmpty());
    // Only the last place is fixed; the order among the others is left open.
    EXPECT_EQ(created.last(), QStringLiteral("Running"));
    EXPECT_TRUE(created.contains(QStringLiteral("Stopped")));
    EXPECT_EQ(service.model().timeEntries.find(QStringLiteral("w1"), QStringLiteral("e-1"))->description,
              QStringLiteral("Edited offline"));
    EXPECT_EQ(service.model().timeEntries.find(QStringLiteral("w1"), QStringLiteral("e-2"))->description,
              QStringLiteral("Renamed offline"));
    EXPECT_EQ(idsOf(provider->unsynchronizedTimeEntries()), QStringList{refused.id});
    // Its local id is gone from the store, so the running entry was taken over by the service
    // despite the failure before it.
    EXPECT_FALSE(storedMarks().contains(running.id));
}

TEST_F(OfflineReplay, DeletionsGoInOneBulkRequestWithoutTheEntriesTheServiceNeverSaw) {
    const TimeEntry first = entry(QStringLiteral("e-1"), utc("2026-03-01T09:00:00Z"), utc("2026-03-01T10:00:00Z"));
    const TimeEntry second = entry(QStringLiteral("e-2"), utc("2026-03-01T11:00:00Z"), utc("2026-03-01T12:00:00Z"));
    // The id has the local form, a clock time and a suffix, so there is nothing on the service to
    // delete.
    const TimeEntry neverSent =
        entry(QStringLiteral("10:00:00_abcde"), utc("2026-03-01T13:00:00Z"), utc("2026-03-01T14:00:00Z"));
    TimeEntry elsewhere = entry(QStringLiteral("10:00:00_other"), first.start, first.end);
    // A creation waiting in another workspace: a pass for w1 must neither send it nor take off its
    // mark.
    elsewhere.workspaceId = QStringLiteral("w2");
    addServiceEntry(first);
    addServiceEntry(second);
    store().add(QList<TimeEntry>{first, second, neverSent}, OfflineStatus::delete_);
    store().add(elsewhere, OfflineStatus::create);

    await(provider->syncTimeEntries());

    const QList<RecordedRequest> bulk =
        requestsTo(QStringLiteral("/write/v1/v1/workspaces/w1/user/user-1/time-entries"));
    ASSERT_EQ(bulk.size(), 1);
    // Both ids travel in the query of the one request.
    EXPECT_TRUE(bulk.first().query.contains("e-1") && bulk.first().query.contains("e-2"));
    EXPECT_FALSE(bulk.first().query.contains("abcde"));
    // The three deleted entries have left the store, also the one that was never sent. Only the
    // entry of the other workspace remains, still waiting.
    EXPECT_EQ(storedMarks(), (QMap<QString, QString>{{elsewhere.id, QStringLiteral("CREATE")}}));
    EXPECT_TRUE(requestsTo(createPath).isEmpty());
}

} // namespace
} // namespace hv::test
