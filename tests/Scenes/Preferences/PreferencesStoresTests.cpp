#include "PreferencesAccountTestSupport.h"

#include "Scenes/Preferences/Account/PendingApprovalRequestsStore.h"
#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
using Selection = PreferencesTimerDefaultProjectStore::Selection;

// The default project's store alone, with the service's projects "Website" and "Mobile app".
class DefaultProjectStore : public PreferencesTabTest {
protected:
    void SetUp() override {
        PreferencesTabTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
        chosen = serviceProject("Website");
        other = serviceProject("Mobile app");
    }
    void TearDown() override {
        store.reset();
        AlertService::shared().setPresenter(nullptr);
        PreferencesTabTest::TearDown();
    }

    Project serviceProject(const char *name) {
        const QJsonObject json = model.addProject(QStringLiteral("w1"), QString::fromLatin1(name), std::nullopt);
        jsonOf.insert(json.value(QStringLiteral("id")).toString(), json);
        return Project::fromJson(json);
    }
    QString projectPath(const Project &project) const {
        return QStringLiteral("/api/v1/workspaces/w1/projects/") + project.id;
    }
    PreferencesTimerDefaultProjectStore &make(const DefaultProject &stored) {
        provider->setDefaultProjectPreference(stored);
        store = std::make_unique<PreferencesTimerDefaultProjectStore>(*provider);
        return *store;
    }
    void settle() {
        EXPECT_TRUE(spinUntil([this] { return !store->isBusy(); }, 10000));
        spinFor(30);
    }
    DefaultProject stored() const { return provider->defaultProjectPreference(); }

    ChosenButtonAlerts alerts;
    QHash<QString, QJsonObject> jsonOf;
    std::unique_ptr<PreferencesTimerDefaultProjectStore> store;
    Project chosen;
    Project other;
};

// A pick is stored once the service confirms it, and the picker is told the service's copy; a project the
// service no longer has ends the choice with an alert.
TEST_F(DefaultProjectStore, APickIsStoredOnceConfirmedAndAGoneOneEndsTheChoice) {
    make(DefaultProject::lastUsed());
    QSignalSpy restored(store.get(), &PreferencesTimerDefaultProjectStore::selectedRestored);
    QSignalSpy settled(store.get(), &PreferencesTimerDefaultProjectStore::settled);
    store->select(Selection::specific);
    store->pick(chosen);
    EXPECT_TRUE(store->isBusy());
    settle();
    EXPECT_EQ(stored(), DefaultProject::specific(chosen.id));
    ASSERT_FALSE(restored.isEmpty());
    EXPECT_EQ(restored.last().at(0).value<std::optional<Project>>()->id, chosen.id);
    EXPECT_GE(settled.size(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    service.on("GET", projectPath(other), Answer::error(404, 404, QStringLiteral("Project not found")));
    store->pick(other);
    settle();
    EXPECT_EQ(stored(), DefaultProject::none());
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Unavailable project"));
}

// Only the user's latest choice is stored, and a store that went keeps the pick the user made last.
TEST_F(DefaultProjectStore, TheLatestChoiceStandsAlsoAfterTheStoreWent) {
    make(DefaultProject::lastUsed());
    store->select(Selection::specific);
    service.on("GET", projectPath(chosen), Answer::json(jsonOf.value(chosen.id)).delayed(400));
    store->pick(chosen);
    store->pick(other);
    settle();
    EXPECT_EQ(stored(), DefaultProject::specific(other.id)) << "the late answer about the first pick stores nothing";

    store->pick(chosen);
    store.reset();
    EXPECT_TRUE(spinUntil([this] { return stored() == DefaultProject::specific(chosen.id); }, 10000));
}

// A failed check of the stored project locks the options and ends the choice; the switch still works.
TEST_F(DefaultProjectStore, AFailedCheckLocksTheOptions) {
    make(DefaultProject::specific(QStringLiteral("gone"))).restore();
    settle();
    EXPECT_TRUE(store->isLocked());
    EXPECT_EQ(stored(), DefaultProject::none());
    store->setOn(false);
    EXPECT_FALSE(store->isOn());
    EXPECT_EQ(stored(), DefaultProject::none());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// The pending approval requests' store alone.
class PendingApprovalsStore : public AccountTabTest {
protected:
    void TearDown() override {
        store.reset();
        AccountTabTest::TearDown();
    }
    PendingApprovalRequestsStore &make() {
        store = std::make_unique<PendingApprovalRequestsStore>(*provider);
        return *store;
    }
    void waitUntilIdle() {
        EXPECT_TRUE(spinUntil([this] { return !store->isLoading(); }, 15000));
    }
    std::unique_ptr<PendingApprovalRequestsStore> store;
};

TEST_F(PendingApprovalsStore, ListsTheRequestsByWorkspaceAndWithdrawsThemWithOneCall) {
    pending("a1", "Acme Studio", "2024-03-04T00:00:00Z", "2024-03-08T00:00:00Z");
    pending("a2", "Field Team", "2024-03-11T00:00:00Z", "2024-03-15T00:00:00Z");
    pending("a3", "Acme Studio", "2024-03-18T00:00:00Z", "2024-03-22T00:00:00Z");
    make().loadItems();
    EXPECT_TRUE(store->isLoading());
    waitUntilIdle();
    ASSERT_EQ(store->items().size(), 2);
    EXPECT_EQ(store->items()[0].name, "Acme Studio");
    EXPECT_EQ(store->items()[0].ranges.size(), 2);

    QSignalSpy withdrawn(store.get(), &PendingApprovalRequestsStore::withdrawn);
    store->withdrawAll();
    store->withdrawAll();
    waitUntilIdle();
    EXPECT_EQ(withdrawn.size(), 1);
    EXPECT_EQ(to(withdrawPath).size(), 1) << "a second withdrawal while one runs is dropped";
}

TEST_F(PendingApprovalsStore, FailuresAreShownAndLeaveTheListAsItWas) {
    pending("a1", "Acme Studio", "2024-03-04T00:00:00Z", "2024-03-08T00:00:00Z");
    make().loadItems();
    waitUntilIdle();
    service.on("PATCH", QString::fromLatin1(withdrawPath), Answer::error(500, std::nullopt, QStringLiteral("No")));
    QSignalSpy withdrawn(store.get(), &PendingApprovalRequestsStore::withdrawn);
    store->withdrawAll();
    waitUntilIdle();
    waitForAlerts(1);
    EXPECT_TRUE(withdrawn.isEmpty());
    EXPECT_EQ(store->items().size(), 1);

    setReachable(false);
    store->loadItems();
    waitUntilIdle();
    waitForAlerts(2);
    EXPECT_EQ(store->items().size(), 1);
}

} // namespace
} // namespace hv::test
