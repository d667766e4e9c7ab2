/*
 * Checks how the provider lists, searches, creates and fetches tags and tasks with and without the
 * network. Online, pages come from the service and aren't kept; offline, they are built from the
 * store with the same filters for text, state and visibility. Creation stores an online tag but
 * not an online task, and offline stores either with a CREATE mark. Many tests therefore act
 * online first and then switch the network off, because an offline read shows what was stored. A
 * sink set on the provider collects the usage events that creations send.
 */
#include "support/DataProviderFixture.h"

#include <QUrlQuery>

namespace hv::test {
namespace {

class TagsAndTasks : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        provider->setUsageEventSink(&sink);
    }

    // The id is derived from the name, so storing the same name twice in a test addresses the same
    // record. Without a status the tag carries no offline mark, as if it had come from the
    // service.
    Tag storedTag(const QString &name, const QString &workspaceId = QStringLiteral("w1"), bool archived = false,
                  std::optional<OfflineStatus> status = std::nullopt) {
        const Tag tag{QStringLiteral("tag-") + name, name, workspaceId, archived};
        EXPECT_TRUE(provider->dbAdapter().add(tag, status));
        return tag;
    }

    // Empty assignee and group lists stand for a task that is open to everyone in the project.
    Project::Task storedTask(const QString &name, const QStringList &assigneeIds = {},
                             const QStringList &userGroupIds = {}) {
        Project::Task task;
        task.id = QStringLiteral("task-") + name;
        task.workspaceId = QStringLiteral("w1");
        task.projectId = QStringLiteral("p1");
        task.name = name;
        task.assigneeIds = assigneeIds;
        task.userGroupIds = userGroupIds;
        EXPECT_TRUE(provider->dbAdapter().add(task));
        return task;
    }

    // Keeps the order of the list, so the comparisons check the sorting along with the contents.
    static QStringList namesOf(const QList<Tag> &tags) {
        QStringList names;
        for (const Tag &tag : tags) {
            names.append(tag.name);
        }
        return names;
    }

    static QStringList namesOf(const QList<Project::Task> &tasks) {
        QStringList names;
        for (const Project::Task &task : tasks) {
            // A task without a name appears as an empty string and isn't skipped, so the count
            // stays right.
            names.append(task.name.value_or(QString()));
        }
        return names;
    }

    QStringList eventNames() const {
        QStringList names;
        for (const auto &[event, session] : sink.events) {
            names.append(event.description);
        }
        return names;
    }

    // This project is built in memory and is not put into the store or the service.
    Project project() const {
        Project project;
        project.id = QStringLiteral("p1");
        project.workspaceId = QStringLiteral("w1");
        return project;
    }
};

TEST_F(TagsAndTasks, OfflineTagPagesHoldFiftyByName) {
    setReachable(false);
    EXPECT_TRUE(await(provider->tags(1)).isEmpty());

    // Stored in reverse, one of them made offline, among tags no page may hold.
    QStringList expected;
    for (int i = 119; i >= 0; --i) {
        // Padding to three digits makes the order by name match the order by number: "tag 007"
        // comes before "tag 010".
        const QString name = QStringLiteral("tag %1").arg(i, 3, 10, QLatin1Char('0'));
        // Tag 60 belongs to the second page, which isn't read below, yet it matters: if a tag made
        // offline were left out, the third page would begin with tag 101 and not with tag 100.
        storedTag(name, QStringLiteral("w1"), false, i == 60 ? std::optional(OfflineStatus::create) : std::nullopt);
        expected.prepend(name);
    }
    // These three names sort before "tag", so any of them let through would shift the first page.
    storedTag(QStringLiteral("archived"), QStringLiteral("w1"), true);
    storedTag(QStringLiteral("elsewhere"), QStringLiteral("w2"));
    storedTag(QStringLiteral("deleted"), QStringLiteral("w1"), false, OfflineStatus::delete_);

    // The 120 tags make pages of 50, 50 and 20; the page after the last is empty and not an error.
    EXPECT_EQ(namesOf(await(provider->tags(1))), expected.mid(0, 50));
    EXPECT_EQ(namesOf(await(provider->tags(3))), expected.mid(100));
    EXPECT_TRUE(await(provider->tags(4)).isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

// The search text is matched as it stands, never read as a pattern, ignoring case and accents.
TEST_F(TagsAndTasks, OfflineSearchesMatchTheTextAsWritten) {
    // The names contain characters with a meaning in SQL: the underscore and the percent sign as
    // wildcards, the apostrophe as a quote.
    for (const char *name : {"Café", "cafe_au_lait", "cafeteria", "100% done", "it's"}) {
        storedTag(QString::fromUtf8(name));
        storedTask(QString::fromUtf8(name));
    }
    setReachable(false);
    struct Case {
        const char *search;
        QStringList expected;
    };
    // As a wildcard, the underscore in "e_" would also match "cafeteria", and the percent sign
    // would match all five names. The last search must find nothing, which shows that its quotes
    // don't change the query.
    const QList<Case> cases{
        {"CAFE", {QStringLiteral("Café"), QStringLiteral("cafe_au_lait"), QStringLiteral("cafeteria")}},
        {"e_", {QStringLiteral("cafe_au_lait")}},
        {"%", {QStringLiteral("100% done")}},
        {"'s", {QStringLiteral("it's")}},
        {"x' OR '1'='1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        const QString search = QString::fromUtf8(c.search);
        EXPECT_EQ(namesOf(await(provider->tags(1, search))), c.expected);
        // Tags and tasks share their names here, so one expected list serves both searches.
        EXPECT_EQ(namesOf(await(provider->tasks(QStringLiteral("p1"), 1, search))), c.expected);
    }
}

TEST_F(TagsAndTasks, OnlineTagPagesComeFromTheServiceAndAreNotStored) {
    model.addTag(QStringLiteral("w1"), QStringLiteral("Urgent"));
    model.addTag(QStringLiteral("w1"), QStringLiteral("Old"), true);

    EXPECT_EQ(namesOf(await(provider->tags(1, QStringLiteral("ur")))), QStringList{QStringLiteral("Urgent")});
    EXPECT_EQ(namesOf(await(provider->tags(2))), QStringList());

    // The doubled version segment is part of the path that the provider requests.
    const auto requests = requestsTo(QStringLiteral("/api/v1/v1/workspaces/w1/tags"));
    ASSERT_EQ(requests.size(), 2);
    const QUrlQuery named(QString::fromLatin1(requests.at(0).query));
    EXPECT_EQ(named.queryItemValue(QStringLiteral("name")), QStringLiteral("ur"));
    EXPECT_EQ(named.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(named.queryItemValue(QStringLiteral("archived")), QStringLiteral("false"));
    // Without a search text the parameter is left out altogether, not sent empty.
    EXPECT_FALSE(QUrlQuery(QString::fromLatin1(requests.at(1).query)).hasQueryItem(QStringLiteral("name")));
    // The pages read above would show up here if they had been stored.
    setReachable(false);
    EXPECT_TRUE(await(provider->tags(1)).isEmpty());
}

TEST_F(TagsAndTasks, ATagCreatedOnlineIsTheServicesAndOfflineTheLocalOne) {
    // The blanks and the line break around the name are removed before the tag is sent.
    const Tag online = await(provider->createTag(provider->newTag(QStringLiteral("  Urgent \n"))));
    // A colon marks an id made locally, so its absence shows that the service's id was taken over.
    EXPECT_FALSE(online.id.contains(u':'));
    EXPECT_EQ(online.name, QStringLiteral("Urgent"));
    EXPECT_EQ(eventNames(), QStringList{QStringLiteral("Create New Tag")});
    EXPECT_EQ(sink.events.first().first.parameters,
              (QMap<QString, QString>{{QStringLiteral("moduleName"), QStringLiteral("Tags")},
                                      {QStringLiteral("featureName"), QStringLiteral("Create New Tag")},
                                      {QStringLiteral("event"), QStringLiteral("Time Entry > Create New Tag")}}));
    // The tag is already on the service, so it must not carry a CREATE mark, or the next
    // synchronization would create it again.
    EXPECT_TRUE(provider->dbAdapter().getTags(OfflineStatus::create).isEmpty());

    setReachable(false);
    const Tag offline = await(provider->createTag(provider->newTag(QStringLiteral("Later"))));
    EXPECT_TRUE(offline.id.contains(u':'));
    EXPECT_EQ(offline.workspaceId, QStringLiteral("w1"));
    EXPECT_FALSE(offline.archived);
    EXPECT_EQ(idsOf(provider->dbAdapter().getTags(OfflineStatus::create)), QStringList{offline.id});
    // "Urgent" appears offline, which shows that the tag created online was stored as well.
    EXPECT_EQ(namesOf(await(provider->tags(1))), (QStringList{QStringLiteral("Later"), QStringLiteral("Urgent")}));
    // The count is still one: creating a tag offline sends no usage event.
    EXPECT_EQ(eventNames().size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/write/v1/workspaces/w1/tags")).size(), 1);
}

TEST_F(TagsAndTasks, AFailedCreationStoresNothingButKeepsItsEvent) {
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/tags"),
               Answer::error(400, 501, QStringLiteral("Tag exists")));
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/projects/p1/tasks/"),
               Answer::error(400, 501, QStringLiteral("Task exists")));

    EXPECT_EQ(failure(provider->createTag(provider->newTag(QStringLiteral("Urgent")))).message(),
              QStringLiteral("Tag exists"));
    EXPECT_EQ(
        failure(provider->createTask(provider->newTask(project(), QStringLiteral("Design"), 2), project())).message(),
        QStringLiteral("Task exists"));

    // Both events are there although both creations failed, so an event counts the attempt and not
    // the success.
    EXPECT_EQ(eventNames(), (QStringList{QStringLiteral("Create New Tag"), QStringLiteral("Create New Task")}));
    // Offline reads come from the store, so the empty pages show that neither record was kept.
    setReachable(false);
    EXPECT_TRUE(await(provider->tags(1)).isEmpty());
    EXPECT_TRUE(await(provider->projectPickerTasks(QStringLiteral("p1"), 1)).isEmpty());
}

TEST_F(TagsAndTasks, ATaskCreatedOnlineIsNotStoredAndOfflineItIs) {
    model.addProject(QStringLiteral("w1"), QStringLiteral("Website"));
    Project website = project();
    website.id = model.projects.last().value(QStringLiteral("id")).toString();

    const Project::Task online =
        await(provider->createTask(provider->newTask(website, QStringLiteral(" Design "), 1.5), website));
    EXPECT_EQ(online.name, QStringLiteral("Design"));
    EXPECT_EQ(online.projectId, website.id);
    // Unlike a tag, a task created online isn't put into the store.
    EXPECT_FALSE(provider->task(online.id));
    const auto sent =
        requestsTo(QStringLiteral("/write/v1/workspaces/w1/projects/") + website.id + QStringLiteral("/tasks/"));
    ASSERT_EQ(sent.size(), 1);
    // The estimate goes out as a duration: 1.5 hours become one hour, 30 minutes and no seconds.
    EXPECT_EQ(sent.first().jsonBody().value(QStringLiteral("estimate")), QStringLiteral("PT1H30M0.0S"));
    EXPECT_EQ(eventNames(), QStringList{QStringLiteral("Create New Task")});
    EXPECT_EQ(sink.events.first().first.parameters.value(QStringLiteral("moduleName")), QStringLiteral("Task"));

    setReachable(false);
    const Project::Task offline =
        await(provider->createTask(provider->newTask(website, QStringLiteral("Build"), 3), website));
    EXPECT_TRUE(offline.id.contains(u':'));
    EXPECT_EQ(offline.estimateInHours, 3);
    EXPECT_EQ(offline.status, Project::Task::Status::active);
    EXPECT_FALSE(offline.billable);
    // The stored task equals the returned one in full, so nothing is lost on the way through the
    // store.
    EXPECT_EQ(provider->task(offline.id), offline);
    EXPECT_EQ(idsOf(provider->dbAdapter().getTasks(OfflineStatus::create)), QStringList{offline.id});
    EXPECT_EQ(eventNames().size(), 1);
}

// Offline, the stored record is all the synchronisation will ever send: a creation the store refused has failed.
// Online, the service has the record, whether the store kept its copy or not.
TEST_F(TagsAndTasks, ACreationTheStoreRefusesFailsOnlyOffline) {
    failStoreWritesTo("CDTag");
    failStoreWritesTo("CDTask");
    // The store refuses the tag, but the service has accepted it, so the caller still gets the
    // service's tag.
    EXPECT_EQ(await(provider->createTag(provider->newTag(QStringLiteral("Urgent")))).name, QStringLiteral("Urgent"));

    setReachable(false);
    EXPECT_EQ(failure(provider->createTag(provider->newTag(QStringLiteral("Later")))).kind(),
              HourvaneError::Kind::somethingWentWrong);
    EXPECT_EQ(
        failure(provider->createTask(provider->newTask(project(), QStringLiteral("Design"), 1), project())).kind(),
        HourvaneError::Kind::somethingWentWrong);
    EXPECT_TRUE(await(provider->tags(1)).isEmpty());
}

TEST_F(TagsAndTasks, OfflineTaskPagesShowWhatTheUserMaySee) {
    // The provider's user has this id; a task assigned to it is visible without any group.
    const QString me = QString::fromLatin1(StandInService::userId);
    storedTask(QStringLiteral("Everyone's"));
    storedTask(QStringLiteral("Mine"), {me});
    storedTask(QStringLiteral("Someone else's"), {QStringLiteral("user-2")});
    // The user isn't an assignee, so this task depends on the group alone.
    storedTask(QStringLiteral("My group's"), {QStringLiteral("user-2")}, {QStringLiteral("g-design")});
    // The task is stored as active first and then again as done under the same id; the second
    // write replaces the state, and the task drops out of the lists.
    Project::Task done = storedTask(QStringLiteral("Done"));
    done.status = Project::Task::Status::done;
    ASSERT_TRUE(provider->dbAdapter().add(done));
    setReachable(false);

    const QStringList withoutGroups{QStringLiteral("Everyone's"), QStringLiteral("Mine")};
    EXPECT_EQ(namesOf(await(provider->projectPickerTasks(QStringLiteral("p1"), 1))), withoutGroups);
    // A name of only blanks filters nothing.
    EXPECT_EQ(namesOf(await(provider->tasks(QStringLiteral("p1"), 1, QStringLiteral(" \n ")))), withoutGroups);

    // The tasks stay untouched. Storing the group is what makes the task assigned to it visible.
    ASSERT_FALSE(provider->dbAdapter()
                     .add(QList<UserGroup>{{QStringLiteral("g-design"), QStringLiteral("Design"), {}}})
                     .isEmpty());
    EXPECT_EQ(namesOf(await(provider->projectPickerTasks(QStringLiteral("p1"), 1))),
              (QStringList{QStringLiteral("Everyone's"), QStringLiteral("Mine"), QStringLiteral("My group's")}));
    EXPECT_EQ(namesOf(await(provider->tasks(QStringLiteral("p1"), 1, QStringLiteral("group")))),
              QStringList{QStringLiteral("My group's")});
    EXPECT_TRUE(await(provider->projectPickerTasks(QStringLiteral("p1"), 2)).isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TagsAndTasks, OnlineTaskPagesComeFromTheService) {
    model.addTask(QStringLiteral("w1"), QStringLiteral("p1"), QStringLiteral("Design"));
    model.addTask(QStringLiteral("w1"), QStringLiteral("p1"), QStringLiteral("Build"));

    // "Design" comes before "Build": the service's order is kept and not sorted by name as
    // offline.
    EXPECT_EQ(namesOf(await(provider->projectPickerTasks(QStringLiteral("p1"), 1))),
              (QStringList{QStringLiteral("Design"), QStringLiteral("Build")}));
    EXPECT_EQ(namesOf(await(provider->tasks(QStringLiteral("p1"), 1, QStringLiteral("des")))),
              QStringList{QStringLiteral("Design")});
    const auto searched = requestsTo(QStringLiteral("/api/v1/v1/workspaces/w1/projects/p1/tasks"));
    // One request arrived at this path although two pages were read, so the picker's page is
    // fetched from a different one.
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(searched.first().query)).queryItemValue(QStringLiteral("name")),
              QStringLiteral("des"));
    setReachable(false);
    EXPECT_TRUE(await(provider->projectPickerTasks(QStringLiteral("p1"), 1)).isEmpty());
}

TEST_F(TagsAndTasks, FetchingOneTask) {
    const QString known = model.addTask(QStringLiteral("w1"), QStringLiteral("p1"), QStringLiteral("Design"))
                              .value(QStringLiteral("id"))
                              .toString();

    const Project::Task fetched = await(provider->fetchTask(known));
    EXPECT_EQ(fetched.name, QStringLiteral("Design"));
    // Fetching a single task stores it, in contrast to reading a page or creating one online.
    EXPECT_EQ(provider->task(known), fetched);
    // The kind of error depends on the network: an unknown id fails here while decoding the
    // service's answer, and offline because the store has no such task.
    EXPECT_EQ(failure(provider->fetchTask(QStringLiteral("task-unknown"))).kind(),
              HourvaneError::Kind::cantCreateObjectFromJSON);

    setReachable(false);
    // Earlier requests are forgotten, so the empty list at the end speaks for the offline calls
    // alone.
    service.clearRequests();
    EXPECT_EQ(await(provider->fetchTask(known)), fetched);
    EXPECT_EQ(failure(provider->fetchTask(QStringLiteral("task-unknown"))).kind(),
              HourvaneError::Kind::somethingWentWrong);
    EXPECT_TRUE(service.requests().isEmpty());

    Project::Task deleted = fetched;
    // The same task is written again with a deletion mark. The row stays in the store until it is
    // synchronized, but the lookup treats it as gone.
    ASSERT_TRUE(provider->dbAdapter().add(deleted, OfflineStatus::delete_));
    EXPECT_FALSE(provider->task(known));
}

TEST_F(TagsAndTasks, NamesAreTakenByExactMatches) {
    // An archived tag still occupies its name, although the tag pages leave it out.
    storedTag(QStringLiteral("Urgent"), QStringLiteral("w1"), true);
    storedTag(QStringLiteral("Elsewhere"), QStringLiteral("w2"));
    storedTag(QStringLiteral("Gone"), QStringLiteral("w1"), false, OfflineStatus::delete_);
    storedTag(QStringLiteral("Pending"), QStringLiteral("w1"), false, OfflineStatus::create);
    storedTask(QStringLiteral("Design"));
    EXPECT_TRUE(provider->tagExists(QStringLiteral("Urgent")));
    EXPECT_TRUE(provider->tagExists(QStringLiteral("Pending")));
    // Unlike a search, this comparison respects case and needs the whole name.
    EXPECT_FALSE(provider->tagExists(QStringLiteral("urgent")));
    EXPECT_FALSE(provider->tagExists(QStringLiteral("Urgen")));
    // Only this workspace's tags that stay.
    EXPECT_FALSE(provider->tagExists(QStringLiteral("Elsewhere")));
    EXPECT_FALSE(provider->tagExists(QStringLiteral("Gone")));
    EXPECT_TRUE(provider->taskExists(QStringLiteral("Design"), QStringLiteral("p1")));
    EXPECT_FALSE(provider->taskExists(QStringLiteral("design"), QStringLiteral("p1")));
    // Task names are taken per project, so "Design" remains free in another one.
    EXPECT_FALSE(provider->taskExists(QStringLiteral("Design"), QStringLiteral("p2")));
}

} // namespace
} // namespace hv::test
