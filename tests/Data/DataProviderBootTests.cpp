/*
 * Runs the provider's boot against a test service and checks what ends up in the store, in the
 * session and in the callbacks around it. A full boot loads the workspace before the entries, and
 * some loads, such as the roles, finish in the background after it returns. The tests make single
 * requests fail or hang to show which failures stop the boot, which are tolerated, and what known
 * data must outlast them. The reload of the entries and the secondary data are also run alone.
 */
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

namespace hv::test {
namespace {

// Records what the provider tells its surroundings: the running entry through two callbacks, usage
// properties through the sink, and refreshUI notifications through a counter. The hooks are set
// after the base SetUp, which makes the provider.
class Boot : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        provider->setUsageEventSink(&sink);
        provider->services().setRunningEntry = [this](const TimeEntry &entry) { runningEntry = entry.id; };
        provider->services().clearRunningEntry = [this] { cleared = true; };
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::refreshUI,
                                                        [this](const Notification &) { ++refreshes; });
    }

    // Stays empty until setRunningEntry is called. It is kept apart from cleared so that a test
    // can tell a cleared entry from no call at all.
    std::optional<QString> runningEntry;
    bool cleared = false;
    int refreshes = 0;
    QObject observer;
};

TEST_F(Boot, FillsTheStoreAndTheSession) {
    model.users[QString::fromLatin1(StandInService::userId)].settings = {
        {QStringLiteral("timeZone"), QStringLiteral("Asia/Tokyo")}};
    // Custom fields are only requested for a workspace with this feature; without it the required
    // field below would never reach the provider.
    setFeatures({QStringLiteral("CUSTOM_FIELDS")});
    model.addCustomField(QStringLiteral("w1"), QStringLiteral("Cost centre"), true);
    model.roles.append({QStringLiteral("w1"),
                        QString::fromLatin1(StandInService::userId),
                        QStringLiteral("WORKSPACE_ADMIN"),
                        {{QStringLiteral("w1"), QStringLiteral("Acme Studio")}}});
    addServiceEntry(QStringLiteral("e-done"), -7200, -3600);
    // No end time makes this the running entry; it is the one that must be handed to
    // setRunningEntry.
    addServiceEntry(QStringLiteral("e-running"), -600, std::nullopt);

    await(provider->boot());

    CoreDataDBAdapter &store = provider->dbAdapter();
    EXPECT_EQ(provider->timeZone().id(), QByteArray("Asia/Tokyo"));
    ASSERT_TRUE(store.getUser(QString::fromLatin1(StandInService::userId)));
    EXPECT_EQ(store.getUser(QString::fromLatin1(StandInService::userId))->settings.timeZone,
              QStringLiteral("Asia/Tokyo"));
    ASSERT_TRUE(store.getWorkspace(QStringLiteral("w1")));
    EXPECT_EQ(store.getWorkspace(QStringLiteral("w1"))->name, QStringLiteral("Acme Studio"));
    ASSERT_EQ(provider->organizations().size(), 1);
    EXPECT_EQ(provider->organizations().first().id, QStringLiteral("org-1"));
    ASSERT_EQ(provider->requiredCustomFields().size(), 1);
    EXPECT_EQ(provider->requiredCustomFields().first().name, QStringLiteral("Cost centre"));
    // The later start comes first: e-running began 600 seconds ago, e-done 7200.
    EXPECT_EQ(idsOf(provider->storedTimeEntries(1)),
              (QStringList{QStringLiteral("e-running"), QStringLiteral("e-done")}));
    EXPECT_EQ(runningEntry, QStringLiteral("e-running"));
    EXPECT_EQ(sink.properties, (QMap<QString, QString>{{QStringLiteral("userID"), QStringLiteral("user-1")},
                                                       {QStringLiteral("workspaceID"), QStringLiteral("w1")}}));
    EXPECT_TRUE(sink.collectionEnabled);
    // The roles arrive in the background.
    EXPECT_TRUE(spinUntil([&] { return provider->isAdmin(); }));
    // A full boot posts no refreshUI itself, whereas bootEntries alone posts one.
    EXPECT_EQ(refreshes, 0);
}

TEST_F(Boot, AFailingCustomFieldLoadIsToleratedAndKeepsTheStoredFields) {
    setFeatures({QStringLiteral("CUSTOM_FIELDS")});
    // The field is put in the store beforehand, so that there is something the failed load could
    // wrongly delete.
    ASSERT_TRUE(provider->dbAdapter().add(
        CustomField::fromJson(model.addCustomField(QStringLiteral("w1"), QStringLiteral("Kept")))));
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/custom-field"),
               Answer::error(500, 3000, QStringLiteral("Custom fields are unavailable")));
    addServiceEntry(QStringLiteral("e1"), -7200, -3600);

    await(provider->boot());

    // The entries are loaded although the custom fields failed, so the boot went on past that
    // error.
    EXPECT_EQ(idsOf(provider->storedTimeEntries(1)), QStringList{QStringLiteral("e1")});
    ASSERT_EQ(provider->customFields().size(), 1);
    EXPECT_EQ(provider->customFields().first().name, QStringLiteral("Kept"));
}

TEST_F(Boot, AFailingWorkspaceLoadStopsTheBootWithItsError) {
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1"),
               Answer::error(500, 3000, QStringLiteral("Workspace read failed")));
    addServiceEntry(QStringLiteral("e1"), -7200, -3600);

    const HourvaneError error = failure(provider->boot());

    EXPECT_TRUE(error.isServerError(HourvaneError::Server::hTTPGeneric));
    EXPECT_EQ(error.message(), QStringLiteral("Workspace read failed"));
    // The memberships, the entries and the usage properties all come after the workspace load, so
    // none of them may show a trace of this boot.
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/v1/users/memberships")).isEmpty());
    EXPECT_TRUE(provider->storedTimeEntries(1).isEmpty());
    EXPECT_TRUE(sink.properties.isEmpty());
    EXPECT_FALSE(sink.collectionEnabled);
    // The roles are loaded in the background, so a request started by mistake could arrive late.
    // An absence cannot be waited for, hence the fixed pause before looking.
    spinFor(200);
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/v1/workspaces/w1/users/user-1/roles")).isEmpty());
}

TEST_F(Boot, TheRunningEntryFollowsTheLoadedPage) {
    struct Case {
        const char *name;
        bool runningOnService;
        bool runningOfflineInStore;
        std::optional<QString> expectedRunning;
        bool expectedCleared;
    };
    // The third case is the subtle one: the service returns only e-done, but the store holds an
    // unfinished entry it has not received. Neither callback may run then, because clearing would
    // drop an entry that is still being timed.
    const QList<Case> cases{
        {"running on the service", true, false, QStringLiteral("e-running"), false},
        {"nothing runs anywhere", false, false, std::nullopt, true},
        {"started offline", false, true, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one provider and one store, so the entries and the recorded calls are
        // reset first; otherwise e-running from the first case would still count in the second.
        service.model().timeEntries.entries.clear();
        provider->dbAdapter().deleteAllTimeEntries();
        runningEntry.reset();
        cleared = false;
        addServiceEntry(QStringLiteral("e-done"), -7200, -3600);
        if (c.runningOnService) {
            addServiceEntry(QStringLiteral("e-running"), -600, std::nullopt);
        }
        if (c.runningOfflineInStore) {
            // The status marks the entry as created offline and still to be sent, which is what
            // keeps the reload from treating it as gone.
            ASSERT_TRUE(provider->dbAdapter().add(localEntry(QStringLiteral("10:00:00_abcde"), -300, std::nullopt),
                                                  OfflineStatus::create));
        }
        // The counter is not reset between cases, so the check is for exactly one more
        // notification than before.
        const int before = refreshes;

        await(provider->bootEntries());

        EXPECT_EQ(runningEntry, c.expectedRunning);
        EXPECT_EQ(cleared, c.expectedCleared);
        EXPECT_EQ(refreshes, before + 1);
    }
}

TEST_F(Boot, AFailedEntryReloadPostsNothing) {
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full"),
               Answer::error(500, 3000, QStringLiteral("Entries are unavailable")));
    const HourvaneError error = failure(provider->bootEntries());
    EXPECT_TRUE(error.isServerError(HourvaneError::Server::hTTPGeneric));
    // The error goes to the caller and the three records stay untouched: a failed load says
    // nothing about whether an entry is running, so it must not clear one.
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(runningEntry);
    EXPECT_FALSE(cleared);
}

TEST_F(Boot, OneFailingBackgroundLoadLeavesTheOthers) {
    // A reference, so that the working days are added to the service's own user and not to a copy.
    auto &user = model.users[QString::fromLatin1(StandInService::userId)];
    user.workingDays.insert(QStringLiteral("w1"), {QStringLiteral("MONDAY"), QStringLiteral("TUESDAY")});
    model.userGroups.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("g1")},
                                        {QStringLiteral("workspaceId"), QStringLiteral("w1")},
                                        {QStringLiteral("name"), QStringLiteral("Design")},
                                        {QStringLiteral("userIds"), QJsonArray{QStringLiteral("user-1")}}});
    Workspace workspace = provider->workspace();
    // The settings are stored first, so the loaded working days can be checked in the store as
    // well as in the session.
    ASSERT_TRUE(provider->dbAdapter().add(workspace.settings));
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/users/user-1/roles"),
               Answer::error(500, 3000, QStringLiteral("Roles are unavailable")));

    // This returns normally although the roles request fails. The working days and the user groups
    // below must arrive all the same.
    await(provider->bootSecondaryData());

    EXPECT_TRUE(provider->userRoles().isEmpty());
    const QList<DayOfTheWeek> expected{DayOfTheWeek::monday, DayOfTheWeek::tuesday};
    EXPECT_EQ(provider->workspace().settings.workingDays, expected);
    EXPECT_EQ(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w1"))->workingDays, expected);
    const auto groups = provider->dbAdapter().getUserGroups();
    ASSERT_TRUE(groups);
    EXPECT_EQ(idsOf(*groups), QStringList{QStringLiteral("g1")});
}

// The workspace's answer carries no working days: the known ones stay through the boot, whatever becomes of the
// working days' own request, whether the session held them or only the store did.
TEST_F(Boot, TheKnownWorkingDaysOutlastAWorkingDaysRequestThatFailsOrHangs) {
    const QString path = QStringLiteral("/api/v1/users/user-1/workspaces/w1/working-days");
    const QList<DayOfTheWeek> known{DayOfTheWeek::monday, DayOfTheWeek::wednesday};
    const struct {
        const char *name;
        Answer answer;
        bool inSession;
    } cases[] = {
        {"the request fails", Answer::error(500, 3000, QStringLiteral("Working days are unavailable")), true},
        {"the request fails, the days only stored", Answer::error(500, 3000, QStringLiteral("Unavailable")), false},
        // Last: its request is still open when the test ends.
        {"the request hangs", Answer::empty(200).delayed(600000), true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        service.on("GET", path, row.answer);
        Workspace workspace = provider->workspace();
        workspace.settings.workingDays = known;
        ASSERT_TRUE(provider->dbAdapter().add(workspace.settings));
        // The store holds the days in every case. Where inSession is false the session starts with
        // an empty list, so the days expected below can only have come from the store.
        workspace.settings.workingDays = row.inSession ? known : QList<DayOfTheWeek>();
        provider->setWorkspace(workspace);
        // The service still remembers the requests of earlier cases, so the wait below needs this
        // case's starting count.
        const qsizetype asked = requestsTo(path).size();

        await(provider->boot());
        // The boot does not wait for the working days, so the test waits until their request has
        // reached the service.
        ASSERT_TRUE(spinUntil([&] { return requestsTo(path).size() > asked; }));
        // Gives a failure answer time to be handled, since it could wipe the days only then. In
        // the hanging case the answer, delayed by ten minutes, is still out when the days are
        // checked.
        spinFor(100);

        EXPECT_EQ(provider->workspace().settings.workingDays, known);
        ASSERT_TRUE(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w1")));
        EXPECT_EQ(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w1"))->workingDays, known);
    }
}

} // namespace
} // namespace hv::test
