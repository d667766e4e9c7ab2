#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

namespace hv::test {
namespace {

class GroupsRolesNotifications : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        NotificationCenter::defaultCenter().addObserver(
            &observer, NotificationName::showScreenRecordingConsentInformation,
            [this](const Notification &notification) {
                messages.append(notification.userInfo.value(NotificationUserInfoKey::message).toString());
            });
    }

    void addServiceGroup(const char *id, const char *name, const QStringList &userIds, const char *workspaceId = "w1") {
        model.userGroups.append(QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                                            {QStringLiteral("workspaceId"), QString::fromLatin1(workspaceId)},
                                            {QStringLiteral("name"), QString::fromLatin1(name)},
                                            {QStringLiteral("userIds"), QJsonArray::fromStringList(userIds)}});
    }

    void addNotice(const char *id, const QString &title, const char *type = "SCREENSHOTS",
                   std::optional<QString> workspaceId = QStringLiteral("w1")) {
        QJsonObject data{{QStringLiteral("title"), title}, {QStringLiteral("type"), QString::fromLatin1(type)}};
        if (workspaceId) {
            data.insert(QStringLiteral("workspaceId"), *workspaceId);
        }
        model.notifications[QString::fromLatin1(StandInService::userId)].append(
            QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("data"), data}});
    }

    QList<UserGroup> storedGroups() { return provider->dbAdapter().getUserGroups().value_or(QList<UserGroup>()); }

    QStringList messages;
    QObject observer;
};

TEST_F(GroupsRolesNotifications, OnlyTheUsersOwnGroupsAreKeptInPlaceOfTheStoredOnes) {
    const QString me = QString::fromLatin1(StandInService::userId);
    ASSERT_FALSE(
        provider->dbAdapter().add(QList<UserGroup>{{QStringLiteral("g-old"), QStringLiteral("Old"), {}}}).isEmpty());
    addServiceGroup("g-zeta", "Zeta", {QStringLiteral("user-2"), me});
    addServiceGroup("g-other", "Other", {QStringLiteral("user-2")});
    addServiceGroup("g-alpha", "Alpha", {me});
    addServiceGroup("g-elsewhere", "Elsewhere", {me}, "w2");

    const QList<UserGroup> groups = await(provider->fetchUserGroups());

    EXPECT_EQ(idsOf(groups), (QStringList{QStringLiteral("g-zeta"), QStringLiteral("g-alpha")}));
    EXPECT_EQ(idsOf(provider->userGroups()), (QStringList{QStringLiteral("g-alpha"), QStringLiteral("g-zeta")}));
    EXPECT_TRUE(provider->userGroups().first().userIds.isEmpty());

    model.userGroups.clear();
    addServiceGroup("g-other", "Other", {QStringLiteral("user-2")});
    EXPECT_TRUE(await(provider->fetchUserGroups()).isEmpty());
    EXPECT_TRUE(storedGroups().isEmpty());
}

TEST_F(GroupsRolesNotifications, OfflineTheStoredGroupsAnswer) {
    setReachable(false);
    EXPECT_TRUE(await(provider->fetchUserGroups()).isEmpty());
    ASSERT_FALSE(
        provider->dbAdapter().add(QList<UserGroup>{{QStringLiteral("g1"), QStringLiteral("Design"), {}}}).isEmpty());
    EXPECT_EQ(idsOf(await(provider->fetchUserGroups())), QStringList{QStringLiteral("g1")});
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(GroupsRolesNotifications, AFailedGroupLoadKeepsTheStoredGroups) {
    ASSERT_FALSE(
        provider->dbAdapter().add(QList<UserGroup>{{QStringLiteral("g1"), QStringLiteral("Design"), {}}}).isEmpty());
    service.on("GET", QStringLiteral("/api/v1/v1/workspaces/w1/user-groups"),
               Answer::error(500, 3000, QStringLiteral("Groups are unavailable")));
    EXPECT_EQ(failure(provider->fetchUserGroups()).message(), QStringLiteral("Groups are unavailable"));
    EXPECT_EQ(idsOf(storedGroups()), QStringList{QStringLiteral("g1")});
}

TEST_F(GroupsRolesNotifications, AGroupTheStoreCannotKeepIsStillTheUsers) {
    addServiceGroup("g1", "Design", {QString::fromLatin1(StandInService::userId)});
    failStoreWritesTo("CDUserGroup");
    EXPECT_EQ(idsOf(await(provider->fetchUserGroups())), QStringList{QStringLiteral("g1")});
    EXPECT_TRUE(storedGroups().isEmpty());
}

TEST_F(GroupsRolesNotifications, RolesArePublishedAndStoredOnlineAndNeedTheNetwork) {
    const QString me = QString::fromLatin1(StandInService::userId);
    model.roles.append(
        {QStringLiteral("w1"),
         me,
         QStringLiteral("PROJECT_MANAGER"),
         {{QStringLiteral("p1"), QStringLiteral("Website")}, {QStringLiteral("p2"), QStringLiteral("App")}}});
    model.roles.append({QStringLiteral("w2"), me, QStringLiteral("WORKSPACE_ADMIN"), {{QStringLiteral("w2"), {}}}});

    const QList<UserRoleItem> roles = await(provider->fetchUserRoles());

    ASSERT_EQ(roles.size(), 2);
    EXPECT_EQ(roles.at(1).role, UserRole::projectManager);
    EXPECT_EQ(roles.at(1).entityId, QStringLiteral("p2"));
    EXPECT_EQ(provider->userRoles().size(), 2);
    EXPECT_TRUE(provider->isProjectManager(QStringLiteral("p2")));
    EXPECT_FALSE(provider->isAdmin());
    EXPECT_EQ(provider->dbAdapter().getUserRoles().size(), 2);

    setReachable(false);
    model.roles.clear();
    EXPECT_EQ(failure(provider->fetchUserRoles()).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_EQ(provider->userRoles().size(), 2);
    EXPECT_EQ(provider->dbAdapter().getUserRoles().size(), 2);
}

TEST_F(GroupsRolesNotifications, TheScreenshotNoticeOfTheWorkspaceIsRememberedAndAnnounced) {
    struct Notice {
        const char *id;
        QString title;
        const char *type;
        std::optional<QString> workspaceId;
    };
    struct Case {
        const char *name;
        QList<Notice> notices;
        std::optional<QString> expectedId;
        QStringList expectedMessages;
    };
    const std::optional<QString> w1 = QStringLiteral("w1");
    const QList<Case> cases{
        {"disabled, in English always",
         {{"n1", QStringLiteral("Screenshots disabled"), "MONITORING", w1}},
         QStringLiteral("n1"),
         {QStringLiteral("Admin has disabled screenshot recording")}},
        {"enabled",
         {{"n1", QStringLiteral("Screenshots enabled"), "SCREENSHOTS", w1}},
         QStringLiteral("n1"),
         {QStringLiteral("Screenshot recording is enabled (you can review screenshots on the website)")}},
        {"the first of two",
         {{"n1", QStringLiteral("Screenshots enabled"), "SCREENSHOTS", w1},
          {"n2", QStringLiteral("Screenshots disabled"), "SCREENSHOTS", w1}},
         QStringLiteral("n1"),
         {QStringLiteral("Screenshot recording is enabled (you can review screenshots on the website)")}},
        {"another title is remembered only",
         {{"n1", QStringLiteral("Screenshots interval changed"), "SCREENSHOTS", w1}},
         QStringLiteral("n1"),
         {}},
        {"not a screenshot notice",
         {{"n1", QStringLiteral("screenshots enabled"), "SCREENSHOTS", w1},
          {"n2", QStringLiteral("Screenshots enabled"), "OTHER", w1},
          {"n3", QStringLiteral("Screenshots enabled"), "SCREENSHOTS", QStringLiteral("w2")},
          {"n4", QStringLiteral("Screenshots enabled"), "SCREENSHOTS", std::nullopt}},
         std::nullopt,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.notifications.clear();
        messages.clear();
        provider->setScreenshotClearanceNotificationId(std::nullopt);
        for (const Notice &notice : c.notices) {
            addNotice(notice.id, notice.title, notice.type, notice.workspaceId);
        }

        await(provider->fetchUserNotifications());

        EXPECT_EQ(provider->screenshotClearanceNotificationId(), c.expectedId);
        EXPECT_EQ(messages, c.expectedMessages);
    }
    EXPECT_EQ(defaults->stringForKey(QString::fromLatin1(DataProvider::screenshotClearanceNotificationIdKey)),
              std::nullopt);
}

TEST_F(GroupsRolesNotifications, ANoticeIsMarkedAsReadOnTheService) {
    addNotice("n1", QStringLiteral("Screenshots enabled"));
    await(provider->fetchUserNotifications());
    EXPECT_EQ(defaults->stringForKey(QString::fromLatin1(DataProvider::screenshotClearanceNotificationIdKey)),
              QStringLiteral("n1"));

    await(provider->markNotificationAsRead(QStringLiteral("n1")));
    const auto sent = requestsTo(QStringLiteral("/write/v1/users/user-1/markAsRead"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().jsonBody(), (QJsonObject{{QStringLiteral("notificationId"), QStringLiteral("n1")}}));
    // Read notices are no longer listed; the banner, not the load, forgets the id.
    messages.clear();
    await(provider->fetchUserNotifications());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(provider->screenshotClearanceNotificationId(), QStringLiteral("n1"));
    EXPECT_EQ(failure(provider->markNotificationAsRead(QStringLiteral("n-unknown"))).message(),
              QStringLiteral("Notification not found"));
}

TEST_F(GroupsRolesNotifications, NotificationsNeedTheNetwork) {
    addNotice("n1", QStringLiteral("Screenshots enabled"));
    setReachable(false);
    EXPECT_EQ(failure(provider->fetchUserNotifications()).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_EQ(failure(provider->markNotificationAsRead(QStringLiteral("n1"))).kind(),
              HourvaneError::Kind::noInternetConnection);
    EXPECT_FALSE(provider->screenshotClearanceNotificationId());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

} // namespace
} // namespace hv::test
