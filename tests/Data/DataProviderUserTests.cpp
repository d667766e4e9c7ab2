#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/ShellHooks.h"

namespace hv::test {
namespace {

// The main window controller as far as a sign-out is concerned.
struct SignOutRecorder final : MainWindowControllerHooks {
    // Whether each sign-out was asked to delete the local data. (A list of Booleans of Qt's would compare its
    // empty buffers with memcmp, which the sanitizer refuses.)
    std::vector<bool> logOuts;

    bool isMainState() const override { return true; }
    void logOut(bool deleteLocalData) override { logOuts.push_back(deleteLocalData); }
    // The co_return makes this a coroutine that finishes without waiting for anything. Both
    // sign-out calls add to the same list, so the expectations hold whichever of them the provider
    // uses.
    QCoro::Task<> logOutAndWait(bool deleteLocalData) override {
        logOuts.push_back(deleteLocalData);
        co_return;
    }
    void updateAppIcon() override {}
};

// The base set-up has to run first, because the lines after it already use the provider and the
// service model that the base class supplies.
class UserProfile : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        // The service and the published user must agree on Europe/Berlin: the tests take that zone
        // as "unchanged" and any other as a change. The local database is not written here, so
        // storedUser() can be empty at the start of a test.
        serviceUser().settings = {{QStringLiteral("timeZone"), QStringLiteral("Europe/Berlin")}};
        User user = provider->user();
        user.settings.timeZone = QStringLiteral("Europe/Berlin");
        provider->setUser(user);
        // Registered last, so nothing that the set-up itself might post is counted.
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::timeZoneChanged,
                                                        [this](const Notification &) { ++timeZoneChanges; });
    }

    // Returns a reference, so a test that assigns to it changes what the service will answer next.
    StandInAccountModel::UserRecord &serviceUser() { return model.users[QString::fromLatin1(StandInService::userId)]; }

    // Reads the database rather than provider->user(), which lets a test tell a stored change from
    // one that was merely published.
    std::optional<User> storedUser() { return provider->dbAdapter().getUser(provider->user().id); }

    // The request belongs to the signed-in user and is PENDING, which is what makes the service
    // refuse a time zone change.
    void addPendingApproval() {
        model.approvalRequests.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("approval-1")},
                                                  {QStringLiteral("userId"), provider->user().id},
                                                  {QStringLiteral("status"), QStringLiteral("PENDING")}});
    }

    // Changes a copy of the published workspace and publishes it again, so the other settings stay
    // as they were.
    void setTimeViewMode(TimeViewMode mode) {
        Workspace workspace = provider->workspace();
        workspace.settings.timeViewMode = mode;
        provider->setWorkspace(workspace);
    }

    QList<RecordedRequest> timeZoneRequests() const {
        return requestsTo(QStringLiteral("/write/v1/users/user-1/timezone"));
    }

    // Declared before the observer and therefore destroyed after it; the notification callback
    // writes to this counter.
    int timeZoneChanges = 0;
    QObject observer;
};

TEST_F(UserProfile, TheFetchedUserIsStoredAndPublishedAndOfflineTheStoredOneIsReturned) {
    // With no network and no stored user there is nothing to fall back on, so the fetch fails
    // instead of returning the published user.
    setReachable(false);
    EXPECT_EQ(failure(provider->fetchUser()).kind(), HourvaneError::Kind::noInternetConnection);

    setReachable(true);
    serviceUser().name = QStringLiteral("Renamed");
    const User fetched = await(provider->fetchUser());
    EXPECT_EQ(fetched.name, QStringLiteral("Renamed"));
    EXPECT_EQ(provider->user().name, QStringLiteral("Renamed"));
    ASSERT_TRUE(storedUser());
    EXPECT_EQ(storedUser()->name, QStringLiteral("Renamed"));

    // From here the three sources hold different names: "Not seen" at the service, "Published" in
    // memory and "Renamed" in the database. The returned name therefore shows which one answered,
    // and the published user must not be overwritten by it.
    setReachable(false);
    serviceUser().name = QStringLiteral("Not seen");
    User published = provider->user();
    published.name = QStringLiteral("Published");
    provider->setUser(published);
    EXPECT_EQ(await(provider->fetchUser()).name, QStringLiteral("Renamed"));
    EXPECT_EQ(provider->user().name, QStringLiteral("Published"));
    // Of the three fetches two ran offline, so a single request shows that neither of those tried
    // the network.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/v1/users/user-1")).size(), 1);
}

TEST_F(UserProfile, AUserWhoIsNotActiveIsSignedOutAndStillReturned) {
    SignOutRecorder controller;
    struct Case {
        const char *name;
        // An empty optional leaves the key out of the answer altogether, which is a different case
        // from a status with an unexpected value.
        std::optional<QString> status;
        bool withController;
        // One entry per expected sign-out: {false} means a single sign-out that keeps the local
        // data, {} means none.
        std::vector<bool> expectedLogOuts;
    };
    const QList<Case> cases{
        {"active", QStringLiteral("ACTIVE"), true, {}},
        {"e-mail not verified", QStringLiteral("PENDING_EMAIL_VERIFICATION"), true, {false}},
        {"no status", std::nullopt, true, {false}},
        {"no main window", QStringLiteral("PENDING_EMAIL_VERIFICATION"), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all rows, so the sign-outs of the previous row have to go
        // first.
        controller.logOuts.clear();
        if (c.withController) {
            MainWindowControllerHooks::install(&controller);
        }
        const QString path = QStringLiteral("/api/v1/users/user-1");
        // The row's name doubles as the user's name. The checks on the returned, published and
        // stored user thus prove that this row's answer was used and not the one from the row
        // before.
        QJsonObject json{{QStringLiteral("id"), provider->user().id},
                         {QStringLiteral("name"), QString::fromLatin1(c.name)},
                         {QStringLiteral("email"), provider->user().email},
                         {QStringLiteral("profilePicture"), QString()},
                         {QStringLiteral("settings"), QJsonObject()}};
        if (c.status) {
            json.insert(QStringLiteral("status"), *c.status);
        }
        service.on("GET", path, Answer::json(json));

        EXPECT_EQ(await(provider->fetchUser()).name, QString::fromLatin1(c.name));
        EXPECT_EQ(provider->user().name, QString::fromLatin1(c.name));
        EXPECT_EQ(storedUser()->name, QString::fromLatin1(c.name));
        EXPECT_EQ(controller.logOuts, c.expectedLogOuts);
        // The recorder is a local variable, so it must not stay installed beyond the test.
        // Removing it after each row also ensures that the "no main window" row really starts
        // without one.
        MainWindowControllerHooks::uninstall(&controller);
    }
}

TEST_F(UserProfile, TheSameTimeZoneChangesNothing) {
    // The zone equals the published one, so the call ends early on both paths: no request, no
    // database write and no notification.
    for (const bool reachable : {true, false}) {
        setReachable(reachable);
        EXPECT_EQ(await(provider->updateTimeZone(QStringLiteral("Europe/Berlin"))).settings.timeZone,
                  QStringLiteral("Europe/Berlin"));
    }
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_FALSE(storedUser());
    EXPECT_EQ(timeZoneChanges, 0);
}

TEST_F(UserProfile, AnOfflineTimeZoneChangeIsStoredForTheSynchronisation) {
    setReachable(false);
    const User changed = await(provider->updateTimeZone(QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(changed.settings.timeZone, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(provider->user().settings.timeZone, QStringLiteral("Asia/Tokyo"));
    // An offline change is kept as a pending update that can be looked up separately, so that it
    // can be sent later.
    const auto pending = provider->dbAdapter().getOfflineUpdatedUser(provider->user().id);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->settings.timeZone, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(timeZoneChanges, 1);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(UserProfile, AnOnlineTimeZoneChangeIsRefusedWhileApprovalsArePending) {
    addPendingApproval();
    const HourvaneError refused = failure(provider->updateTimeZone(QStringLiteral("Asia/Tokyo")));
    EXPECT_TRUE(refused.isServerError(HourvaneError::Server::timeZoneErrorDueToPendingApprovalRequests));
    // The refusal is also remembered by the provider as a flag, while the published user, the
    // database and the notification count stay untouched. The accepted change further down clears
    // the flag again.
    EXPECT_TRUE(provider->unsubmitedPendingApprovalsExist());
    EXPECT_EQ(provider->user().settings.timeZone, QStringLiteral("Europe/Berlin"));
    EXPECT_FALSE(storedUser());
    EXPECT_EQ(timeZoneChanges, 0);

    model.approvalRequests.clear();
    const User changed = await(provider->updateTimeZone(QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(changed.settings.timeZone, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(provider->user().settings.timeZone, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(storedUser()->settings.timeZone, QStringLiteral("Asia/Tokyo"));
    // The service already has the new zone, so no pending offline update may be left behind.
    EXPECT_FALSE(provider->dbAdapter().getOfflineUpdatedUser(provider->user().id));
    EXPECT_FALSE(provider->unsubmitedPendingApprovalsExist());
    EXPECT_EQ(timeZoneChanges, 1);
    // The refused attempt counts too: one refused and one accepted change make two requests, so
    // the refusal came after asking the service.
    ASSERT_EQ(timeZoneRequests().size(), 2);
    EXPECT_EQ(timeZoneRequests().last().jsonBody().value(QStringLiteral("timezone")), QStringLiteral("Asia/Tokyo"));
}

TEST_F(UserProfile, TheAggregatedViewSwitchesTheAutomaticTimeZoneOn) {
    struct Case {
        TimeViewMode mode;
        bool expected;
    };
    for (const Case &c : {Case{TimeViewMode::timeSensitiveView, false}, Case{TimeViewMode::aggregatedTimeView, true}}) {
        SCOPED_TRACE(rawValue(c.mode).toStdString());
        AppSharedData::setIsAutomaticTimeZoneEnabled(false);
        setTimeViewMode(c.mode);
        // Each round needs a zone that differs from the current one, or the update would end early
        // and leave the preference alone. The rounds go from Europe/Berlin to America/New_York and
        // then to Asia/Tokyo.
        const QString zone = c.expected ? QStringLiteral("Asia/Tokyo") : QStringLiteral("America/New_York");
        await(provider->updateTimeZone(zone));
        EXPECT_EQ(AppSharedData::isAutomaticTimeZoneEnabled(), c.expected);
    }
    // Offline the preference stays as it is.
    setReachable(false);
    // The workspace is still in the aggregated view from the last round, so being offline is the
    // one reason left for the preference to stay off.
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    await(provider->updateTimeZone(QStringLiteral("Europe/Paris")));
    EXPECT_FALSE(AppSharedData::isAutomaticTimeZoneEnabled());
    // The preference is reached through static calls and not through the fixture, so the test
    // switches it on again before it ends.
    AppSharedData::setIsAutomaticTimeZoneEnabled(true);
}

TEST_F(UserProfile, TheFullProfileAndItsSettings) {
    serviceUser().name = QStringLiteral("Full Name");
    FullUser full = await(provider->fetchFullUser());
    EXPECT_EQ(full.name, QStringLiteral("Full Name"));
    // Reading the full profile does not write to the database; the update below does, along with
    // the service and the published user.
    EXPECT_FALSE(storedUser());

    full.name = QStringLiteral("Changed Name");
    await(provider->updateUserSettings(full));
    EXPECT_EQ(serviceUser().name, QStringLiteral("Changed Name"));
    EXPECT_EQ(provider->user().name, QStringLiteral("Changed Name"));
    EXPECT_EQ(storedUser()->name, QStringLiteral("Changed Name"));
}

TEST_F(UserProfile, WorkingDaysAndCapacityAreStoredWhereTheStoreHasARecord) {
    serviceUser().workingDays.insert(QStringLiteral("w1"), {QStringLiteral("MONDAY"), QStringLiteral("FRIDAY")});
    serviceUser().workCapacity.insert(QStringLiteral("w1"), 14400);
    const QList<DayOfTheWeek> days{DayOfTheWeek::monday, DayOfTheWeek::friday};

    // Nothing stored yet: the answers come back and nothing is written.
    EXPECT_EQ(await(provider->fetchWorkingDays()), days);
    EXPECT_FALSE(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w1")));
    EXPECT_EQ(await(provider->fetchWorkCapacity()).capacity, 14400);
    EXPECT_FALSE(storedUser());

    Workspace::Settings settings = provider->workspace().settings;
    // The stored days start out empty, so finding Monday and Friday there afterwards proves that
    // the fetch wrote them. The user is stored as well, because the capacity goes into the user's
    // record.
    settings.workingDays.clear();
    ASSERT_TRUE(provider->dbAdapter().add(settings));
    ASSERT_TRUE(provider->dbAdapter().add(provider->user()));
    EXPECT_EQ(await(provider->fetchWorkingDays()), days);
    EXPECT_EQ(provider->dbAdapter().getWorkspaceSettings(QStringLiteral("w1"))->workingDays, days);
    const UserWorkCapacity capacity = await(provider->fetchWorkCapacity());
    EXPECT_EQ(capacity.userId, provider->user().id);
    EXPECT_EQ(storedUser()->settings.workCapacity, 14400);
}

TEST_F(UserProfile, ReadsAndWritesWithoutAnOfflineFormNeedTheNetwork) {
    setReachable(false);
    EXPECT_EQ(failure(provider->fetchFullUser()).kind(), HourvaneError::Kind::noInternetConnection);
    // A profile with nothing but an id is enough here, since the call fails before anything is
    // sent.
    EXPECT_EQ(
        failure(provider->updateUserSettings(FullUser::fromJson({{QStringLiteral("id"), provider->user().id}}))).kind(),
        HourvaneError::Kind::noInternetConnection);
    EXPECT_EQ(failure(provider->fetchWorkingDays()).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_EQ(failure(provider->fetchWorkCapacity()).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_TRUE(service.requests().isEmpty());
}

} // namespace
} // namespace hv::test
