#include "support/DataProviderFixture.h"

#include <QCborMap>
#include <QUrlQuery>

namespace hv::test {
namespace {

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;

class Projects : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        provider->setUsageEventSink(&sink);
    }

    // A project on the service and, when asked, in the store too.
    Project serviceProject(const char *name, bool isPublic = true, bool archived = false, bool stored = false) {
        QJsonObject json = model.addProject(QStringLiteral("w1"), QString::fromLatin1(name), std::nullopt, archived);
        json.insert(QStringLiteral("public"), isPublic);
        model.projects.last() = json;
        const Project project = Project::fromJson(json);
        if (stored) {
            EXPECT_TRUE(provider->dbAdapter().add(project));
        }
        return project;
    }

    Project storedProject(const char *id, bool isPublic) {
        Project project;
        project.id = QString::fromLatin1(id);
        project.workspaceId = QStringLiteral("w1");
        project.name = QString::fromLatin1(id);
        project.isPublic = isPublic;
        EXPECT_TRUE(provider->dbAdapter().add(project));
        return project;
    }

    // Refreshes the choice and lets the refresh's task run to its end.
    void refreshChoice(const DefaultProject &expected) {
        provider->refreshDefaultProject();
        spinUntil([&] { return provider->defaultProjectPreference() == expected; }, 5000);
        spinFor(100);
    }
};

TEST_F(Projects, TheDefaultProjectChoiceOnline) {
    const Project used = serviceProject("Used");
    const Project chosen = serviceProject("Chosen");
    const Project archived = serviceProject("Archived", true, true);
    model.lastUsedProjectIds.insert(QStringLiteral("w1"), used.id);
    struct Case {
        const char *name;
        DefaultProject stored;
        std::function<void()> arrange;
        DefaultProject expected;
    };
    const QList<Case> cases{
        {"last used is found", DefaultProject::lastUsed(), [] {}, DefaultProject::lastUsed(used.id)},
        {"last used is gone", DefaultProject::lastUsed(QStringLiteral("old")),
         [&] { model.lastUsedProjectIds.remove(QStringLiteral("w1")); }, DefaultProject::lastUsed()},
        {"specific project exists", DefaultProject::specific(chosen.id), [] {}, DefaultProject::specific(chosen.id)},
        {"specific project archived", DefaultProject::specific(archived.id), [] {}, DefaultProject::none()},
        {"specific project unknown", DefaultProject::specific(QStringLiteral("missing")), [] {},
         DefaultProject::none()},
        {"no project", DefaultProject::none(), [] {}, DefaultProject::none()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        provider->setDefaultProjectPreference(c.stored);
        c.arrange();
        refreshChoice(c.expected);
        EXPECT_EQ(provider->defaultProjectPreference(), c.expected);
    }
    EXPECT_FALSE(provider->project(archived.id));
}

TEST_F(Projects, TheDefaultProjectChoiceOffline) {
    setFeatures({QStringLiteral("PRIVATE_PROJECT_ACCESS")});
    const Project open = storedProject("open", true);
    const Project hidden = storedProject("hidden", false);
    setReachable(false);
    struct Case {
        const char *name;
        DefaultProject stored;
        bool withEntries;
        DefaultProject expected;
    };
    const QList<Case> cases{
        {"no entries", DefaultProject::lastUsed(QStringLiteral("old")), false, DefaultProject::lastUsed()},
        {"entries of an open project", DefaultProject::lastUsed(), true, DefaultProject::lastUsed(open.id)},
        {"stored open project", DefaultProject::specific(open.id), false, DefaultProject::specific(open.id)},
        {"stored hidden project", DefaultProject::specific(hidden.id), false, DefaultProject::none()},
        {"project not stored", DefaultProject::specific(QStringLiteral("missing")), false, DefaultProject::none()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        provider->dbAdapter().deleteAllTimeEntries();
        if (c.withEntries) {
            ASSERT_TRUE(provider->dbAdapter().add(localEntry(QStringLiteral("e1"), -600, -300, open)));
        }
        provider->setDefaultProjectPreference(c.stored);
        refreshChoice(c.expected);
        EXPECT_EQ(provider->defaultProjectPreference(), c.expected);
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(Projects, AnArchivedProjectIsRefusedAndAHiddenOneIsNotFound) {
    const Project archived = serviceProject("Archived", true, true);
    const HourvaneError refused = failure(provider->fetchProject(archived.id));
    EXPECT_EQ(refused.kind(), HourvaneError::Kind::unknown);
    EXPECT_EQ(refused.message(), QStringLiteral("You don't have permission to perform this action."));
    EXPECT_FALSE(provider->project(archived.id));

    const Project fetched = await(provider->fetchProject(serviceProject("Open").id));
    EXPECT_TRUE(provider->project(fetched.id));

    setFeatures({QStringLiteral("PRIVATE_PROJECT_ACCESS")});
    storedProject("hidden", false);
    setReachable(false);
    EXPECT_EQ(failure(provider->fetchProject(QStringLiteral("hidden"))).kind(), HourvaneError::Kind::projectNotFound);
    EXPECT_EQ(failure(provider->fetchProject(QStringLiteral("missing"))).kind(), HourvaneError::Kind::projectNotFound);
}

TEST_F(Projects, TheOfflineLastUsedSearchTriesTwoProjectsAPage) {
    setFeatures({QStringLiteral("PRIVATE_PROJECT_ACCESS")});
    const Project a = storedProject("A", false);
    const Project b = storedProject("B", false);
    const Project c = storedProject("C", true);
    setReachable(false);
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::optional<QString> expected;
    };
    const auto entry = [&](const char *id, qint64 start, const std::optional<Project> &project) {
        ASSERT_TRUE(provider->dbAdapter().add(localEntry(QString::fromLatin1(id), start, start + 30, project)));
    };
    const auto page = [&](const char *prefix, const std::optional<Project> &project) {
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(provider->dbAdapter().add(
                localEntry(QString::fromLatin1(prefix) + QString::number(i), -100 - i * 60, -80 - i * 60, project)));
        }
    };
    const QList<Case> cases{
        {"A, B and C on one page",
         [&] {
             entry("1", -100, a);
             entry("2", -200, b);
             entry("3", -300, c);
         },
         std::nullopt},
        {"only A on page 1",
         [&] {
             page("a", a);
             entry("next", -100000, c);
         },
         c.id},
        {"no projects on page 1",
         [&] {
             page("none", std::nullopt);
             entry("next", -100000, c);
         },
         c.id},
        {"nothing stored", [] {}, std::nullopt},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        provider->dbAdapter().deleteAllTimeEntries();
        testCase.arrange();
        if (testCase.expected) {
            EXPECT_EQ(await(provider->lastUsedProjectId()), *testCase.expected);
        } else {
            EXPECT_EQ(failure(provider->lastUsedProjectId()).kind(), HourvaneError::Kind::projectNotFound);
        }
    }
}

TEST_F(Projects, TheSpecialFilterIsSentOnlyToTheService) {
    serviceProject("Design", true, false, true);
    serviceProject("Research", true, false, true);
    User user = provider->user();
    user.settings.projectPickerSpecialFilter = true;
    provider->setUser(user);

    await(provider->projects(1, QStringLiteral("Des")));
    const auto sent = requestsTo(QStringLiteral("/api/v1/workspaces/w1/project-picker/projects"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(
        QUrlQuery(QString::fromLatin1(sent.first().query)).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded),
        QStringLiteral("@Des"));

    setReachable(false);
    const QList<Project> offline = await(provider->projects(1, QStringLiteral("Des")));
    ASSERT_EQ(offline.size(), 1);
    EXPECT_EQ(offline.first().name, QStringLiteral("Design"));
}

TEST_F(Projects, FavouritesAreRememberedForTheProvidersLife) {
    const Project favourite = serviceProject("Favourite", true, false, true);
    model.favoriteProjectIds.append(favourite.id);
    Workspace workspace = provider->workspace();
    workspace.settings.projectFavorites = true;
    provider->setWorkspace(workspace);

    EXPECT_EQ(idsOf(await(provider->favoriteProjects(1))), QStringList{favourite.id});
    EXPECT_TRUE(provider->isFavorite(favourite));
    setReachable(false);
    EXPECT_EQ(idsOf(await(provider->favoriteProjects(1))), QStringList{favourite.id});
    EXPECT_EQ(idsOf(await(provider->favoriteProjects(7))), QStringList{favourite.id});

    workspace.settings.projectFavorites = false;
    provider->setWorkspace(workspace);
    EXPECT_FALSE(provider->isFavorite(favourite));

    provider = makeProvider(QStringLiteral("-restarted"));
    EXPECT_TRUE(await(provider->favoriteProjects(1)).isEmpty());
}

TEST_F(Projects, CreationOnlineStoresTheServicesProjectAndOfflineTheLocalOne) {
    const Project online = await(provider->create(
        provider->newProject(std::nullopt, QStringLiteral("  Launch  "), true, false, QStringLiteral("#FF0000"))));
    EXPECT_FALSE(online.id.contains(u':'));
    EXPECT_EQ(online.name, QStringLiteral("Launch"));
    EXPECT_TRUE(provider->project(online.id));
    ASSERT_EQ(sink.events.size(), 1);
    EXPECT_EQ(sink.events.first().first.description, QStringLiteral("Create New Project"));
    EXPECT_EQ(sink.events.first().first.parameters.value(QStringLiteral("event")),
              QStringLiteral("Time Entry > Create New Project"));

    setReachable(false);
    const Project made = provider->newProject(std::nullopt, QStringLiteral("Offline"), false, true, std::nullopt);
    const Project offline = await(provider->create(made));
    EXPECT_EQ(offline.id, made.id);
    EXPECT_TRUE(offline.id.contains(u':'));
    EXPECT_EQ(idsOf(provider->dbAdapter().getProjects(OfflineStatus::create)), QStringList{made.id});
    EXPECT_EQ(sink.events.size(), 1);
    EXPECT_TRUE(provider->projectExists(QStringLiteral("Offline"), std::nullopt));
}

TEST_F(Projects, TheOlderDefaultProjectKeysAreMigratedOnce) {
    const auto map = [](std::initializer_list<std::pair<const char *, QCborValue>> entries) {
        QCborMap result;
        for (const auto &[key, value] : entries) {
            result.insert(QString::fromLatin1(key), value);
        }
        return result;
    };
    defaults->setObject(map({{"wSpecific", false}, {"wLastUsed", true}, {"wBlank", false}}),
                        QStringLiteral("defaultProjectsEnabled"));
    defaults->setObject(map({{"wLastUsed", true}, {"wBlank", false}, {"wMissing", true}}),
                        QStringLiteral("defaultProjectsLastUsed"));
    defaults->setObject(map({{"wSpecific", QStringLiteral("  p7 \n")},
                             {"wBlank", QStringLiteral("   ")},
                             {"wMissing", QStringLiteral("p9")}}),
                        QStringLiteral("defaultProjectIds"));

    provider->migrateDefaultProjectPreferences();

    CoreDataDBAdapter &store = provider->dbAdapter();
    EXPECT_EQ(store.getLocalPreferences(QStringLiteral("wSpecific"))->defaultProject,
              DefaultProject::specific(QStringLiteral("p7")));
    EXPECT_EQ(store.getLocalPreferences(QStringLiteral("wLastUsed"))->defaultProject, DefaultProject::lastUsed());
    EXPECT_EQ(store.getLocalPreferences(QStringLiteral("wBlank"))->defaultProject, DefaultProject::none());
    EXPECT_FALSE(store.getLocalPreferences(QStringLiteral("wMissing")));
    for (const char *key : {"defaultProjectsEnabled", "defaultProjectsLastUsed", "defaultProjectIds"}) {
        EXPECT_FALSE(defaults->object(QString::fromLatin1(key))) << key;
    }
}

} // namespace
} // namespace hv::test
