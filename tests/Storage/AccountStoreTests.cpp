#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "StoreTestSupport.h"
#include "support/WorkspaceSettingsFixture.h"

using namespace hv;
using namespace hv::test;

namespace {

User user(const char *id, qint64 workCapacity = 28800) {
    User user;
    user.id = QString::fromUtf8(id);
    user.name = QStringLiteral("Ada");
    user.email = QStringLiteral("ada@example.com");
    user.profilePicture = QStringLiteral("https://img.example.com/ada.png");
    user.settings.timeZone = QStringLiteral("Europe/Berlin");
    user.settings.dateFormat = DateFormat::dd_mm_yyyy_slash;
    user.settings.timeFormat = TimeFormat::hour12;
    user.settings.weekStart = DayOfTheWeek::monday;
    user.settings.myStartOfDay = QStringLiteral("08:30");
    user.settings.workCapacity = workCapacity;
    return user;
}

Workspace workspace(const char *id) {
    Workspace workspace;
    workspace.id = QString::fromUtf8(id);
    workspace.organizationId = QStringLiteral("org1");
    workspace.name = QStringLiteral("Studio");
    workspace.hourlyRateAmount = QStringLiteral("2500.0");
    workspace.hourlyRateCurrency = QStringLiteral("EUR");
    workspace.features = {WorkspaceFeature::breaks, WorkspaceFeature::approval};
    workspace.featureSubscriptionType = WorkspaceSubscription::pro2021;
    workspace.accessEnabled = true;
    return workspace;
}

Workspace::Settings settings(const char *id, const char *workspaceId) {
    Workspace::Settings settings;
    settings.id = QString::fromUtf8(id);
    settings.workspaceId = QString::fromUtf8(workspaceId);
    settings.forceProjects = true;
    settings.whoCanCreateProjectsAndClients = Workspace::Settings::PermissionRole::everyone;
    settings.roundMinutes = 15;
    settings.roundType = RoundFormat::roundUpTo;
    settings.timeViewMode = TimeViewMode::aggregatedTimeView;
    settings.workingDays = {DayOfTheWeek::monday, DayOfTheWeek::tuesday};
    settings.breakProjectId = QStringLiteral("p-break");
    settings.projectLabel = QStringLiteral("job");
    return settings;
}

} // namespace

using UserStore = StoreTest;
using WorkspaceStore = StoreTest;
using CustomFieldStore = StoreTest;

TEST_F(UserStore, TheFirstAddSetsTheWorkCapacityAndLaterAddsKeepIt) {
    ASSERT_TRUE(store->add(user("u1", 28800)));
    EXPECT_TRUE(store->userExists(QStringLiteral("u1")));
    EXPECT_FALSE(store->userExists(QStringLiteral("u2")));
    ASSERT_TRUE(store->add(user("u1", 3600)));
    EXPECT_EQ(rowCount("CDUser"), 1);
    EXPECT_EQ(store->getUser(QStringLiteral("u1"))->settings.workCapacity, 28800);
    ASSERT_TRUE(store->updateWorkCapacity(QStringLiteral("u1"), 14400));
    EXPECT_EQ(store->getUser(QStringLiteral("u1"))->settings.workCapacity, 14400);

    const User stored = *store->getUser(QStringLiteral("u1"));
    EXPECT_EQ(stored.email, "ada@example.com");
    EXPECT_EQ(stored.settings.timeZone, "Europe/Berlin");
    EXPECT_EQ(stored.settings.dateFormat, DateFormat::dd_mm_yyyy_slash);
    EXPECT_EQ(stored.settings.timeFormat, TimeFormat::hour12);
    EXPECT_EQ(stored.settings.weekStart, DayOfTheWeek::monday);
    EXPECT_EQ(stored.settings.myStartOfDay, "08:30");
    EXPECT_EQ(stored.defaultWorkspace, std::nullopt);
    EXPECT_EQ(stored.status, std::nullopt);
    EXPECT_EQ(store->getUser(QStringLiteral("missing")).has_value(), false);
}

TEST_F(UserStore, TheDefaultWorkspaceIsStoredAndAUserWithoutOneKeepsIt) {
    User withDefault = user("u1", 28800);
    withDefault.defaultWorkspace = QStringLiteral("w9");
    ASSERT_TRUE(store->add(withDefault));
    EXPECT_EQ(store->getUser(QStringLiteral("u1"))->defaultWorkspace, QStringLiteral("w9"));
    ASSERT_TRUE(store->add(user("u1", 28800)));
    EXPECT_EQ(store->getUser(QStringLiteral("u1"))->defaultWorkspace, QStringLiteral("w9"));
}

TEST_F(UserStore, AnOfflineChangeIsFoundUntilTheNextAddWithoutStatus) {
    store->add(user("u1"));
    EXPECT_EQ(offlineStatusOf("CDUser", QStringLiteral("u1")), "");
    EXPECT_FALSE(store->getOfflineUpdatedUser(QStringLiteral("u1")));
    store->add(user("u1"), OfflineStatus::update);
    ASSERT_TRUE(store->getOfflineUpdatedUser(QStringLiteral("u1")));
    EXPECT_FALSE(store->getOfflineUpdatedUser(QStringLiteral("u2")));
    store->add(user("u1"));
    EXPECT_FALSE(store->getOfflineUpdatedUser(QStringLiteral("u1")));
}

TEST_F(UserStore, SignOutKeepsOnlyTheSignedInUserAndTheMigrationMarksOldChanges) {
    store->add(user("u1"));
    store->add(user("u2"));
    store->add(user("u3"));
    exec(QStringLiteral("UPDATE CDUser SET updatedOffline = 1 WHERE id = 'u2'"));
    ASSERT_TRUE(store->migrateUpdatedOfflineUsers());
    EXPECT_EQ(offlineStatusOf("CDUser", QStringLiteral("u2")), "UPDATE");
    EXPECT_EQ(offlineStatusOf("CDUser", QStringLiteral("u3")), "");
    ASSERT_TRUE(store->deleteUsers(QStringLiteral("u2")));
    EXPECT_EQ(rowCount("CDUser"), 1);
    EXPECT_TRUE(store->userExists(QStringLiteral("u2")));
}

TEST_F(UserStore, GroupsComeBackByNameAndRolesInTheirOrder) {
    EXPECT_EQ(store->getUserRoles().size(), 0);
    ASSERT_TRUE(store->getUserGroups());
    const QList<UserGroup> groups{{QStringLiteral("g1"), QStringLiteral("Sales"), {QStringLiteral("u1")}},
                                  {QStringLiteral("g2"), QStringLiteral("Design"), {}},
                                  {QStringLiteral("g3"), QStringLiteral("Engineering"), {}}};
    EXPECT_EQ(store->add(groups).size(), 3);
    QStringList names;
    const auto storedGroups = store->getUserGroups();
    for (const UserGroup &group : *storedGroups) {
        names.append(group.name);
        EXPECT_TRUE(group.userIds.isEmpty());
    }
    EXPECT_EQ(names, (QStringList{"Design", "Engineering", "Sales"}));

    const QList<UserRoleItem> roles{{QStringLiteral("r2"), UserRole::projectManager, QStringLiteral("p1")},
                                    {QStringLiteral("r1"), UserRole::admin, QStringLiteral("w1")}};
    EXPECT_EQ(store->add(roles).size(), 2);
    const QList<UserRoleItem> stored = store->getUserRoles();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].id, "r2");
    EXPECT_EQ(stored[0].role, UserRole::projectManager);
    EXPECT_EQ(stored[1].entityId, "w1");

    ASSERT_TRUE(store->deleteAllUserGroups());
    ASSERT_TRUE(store->deleteAllUserRoles());
    EXPECT_TRUE(store->getUserGroups()->isEmpty());
    EXPECT_TRUE(store->getUserRoles().isEmpty());
}

TEST_F(UserStore, FailedAddsReportThemselves) {
    store->add(user("u1"));
    for (const char *table : {"CDUser", "CDUserGroup", "CDUserRole"}) {
        failWritesTo(table);
    }
    EXPECT_FALSE(store->add(user("u1", 1)));
    EXPECT_FALSE(store->add(UserGroup{QStringLiteral("g1"), QStringLiteral("Sales"), {}}));
    EXPECT_TRUE(store->add(QList<UserGroup>{{QStringLiteral("g1"), QStringLiteral("Sales"), {}}}).isEmpty());
    EXPECT_EQ(store->add(UserRoleItem{QStringLiteral("r1"), UserRole::admin, QStringLiteral("w1")}), std::nullopt);
    EXPECT_EQ(rowCount("CDUserGroup"), 0);
    EXPECT_EQ(store->getUser(QStringLiteral("u1"))->settings.workCapacity, 28800);
}

TEST_F(WorkspaceStore, AWorkspaceReadsBackWithTheSettingsStoredForIt) {
    ASSERT_TRUE(store->add(workspace("w1")));
    const Workspace alone = *store->getWorkspace(QStringLiteral("w1"));
    EXPECT_EQ(alone.settings.id, Workspace::Settings::defaultSettings().id);
    EXPECT_FALSE(alone.settings.forceProjects);
    EXPECT_EQ(alone.organizationId, "org1");
    EXPECT_EQ(alone.features, (QSet<WorkspaceFeature>{WorkspaceFeature::breaks, WorkspaceFeature::approval}));
    EXPECT_EQ(alone.featureSubscriptionType, WorkspaceSubscription::pro2021);
    EXPECT_EQ(alone.hourlyRateAmount, "2500.0");
    EXPECT_TRUE(alone.accessEnabled);

    ASSERT_TRUE(store->add(settings("s1", "w1")));
    const Workspace withSettings = *store->getWorkspace(QStringLiteral("w1"));
    EXPECT_EQ(withSettings.settings.id, "s1");
    EXPECT_TRUE(withSettings.settings.forceProjects);
    EXPECT_EQ(withSettings.settings.roundType, RoundFormat::roundUpTo);
    EXPECT_EQ(withSettings.settings.roundMinutes, 15);
    EXPECT_EQ(withSettings.settings.timeViewMode, TimeViewMode::aggregatedTimeView);
    EXPECT_EQ(withSettings.settings.workingDays, (QList<DayOfTheWeek>{DayOfTheWeek::monday, DayOfTheWeek::tuesday}));
    EXPECT_EQ(withSettings.settings.breakProjectId, "p-break");
    EXPECT_EQ(withSettings.settings.breakTaskId, std::nullopt);
    EXPECT_EQ(withSettings.settings.projectLabel, "job");
    EXPECT_FALSE(store->getWorkspace(QStringLiteral("w2")));
}

// A column the write or the read leaves out comes back as its default, and the whole record then differs.
TEST_F(WorkspaceStore, SettingsReadBackWhole) {
    const Workspace::Settings whole = everyWorkspaceSettingSet();
    ASSERT_TRUE(store->add(whole));
    EXPECT_EQ(store->getWorkspaceSettings(whole.workspaceId), whole);
}

TEST_F(WorkspaceStore, SettingsAreOneRowPerWorkspaceWhateverTheirId) {
    store->add(settings("s1", "w1"));
    Workspace::Settings reread = settings("s2", "w1");
    reread.forceTags = true;
    store->add(reread);
    store->add(settings("s3", "w2"));
    EXPECT_EQ(rowCount("CDWorkspaceSettings"), 2);
    EXPECT_EQ(store->getWorkspaceSettings(QStringLiteral("w1"))->id, "s2");
    EXPECT_TRUE(store->getWorkspaceSettings(QStringLiteral("w1"))->forceTags);

    ASSERT_TRUE(store->updateWorkspaceSettings(QStringLiteral("s2"), {DayOfTheWeek::sunday}));
    EXPECT_EQ(store->getWorkspaceSettings(QStringLiteral("w1"))->workingDays,
              QList<DayOfTheWeek>{DayOfTheWeek::sunday});
    // The workspace's id is not the settings' id.
    ASSERT_TRUE(store->updateWorkspaceSettings(QStringLiteral("w2"), {DayOfTheWeek::friday}));
    EXPECT_EQ(store->getWorkspaceSettings(QStringLiteral("w2"))->workingDays,
              (QList<DayOfTheWeek>{DayOfTheWeek::monday, DayOfTheWeek::tuesday}));

    ASSERT_TRUE(store->deleteAllWorkspaceSettings());
    EXPECT_FALSE(store->getWorkspaceSettings(QStringLiteral("w1")));
}

TEST_F(WorkspaceStore, TheLockDateIsStoredAsUtcText) {
    Workspace::Settings locked = settings("s1", "w1");
    locked.lockTimeEntries = QDateTime(QDate(2026, 3, 1), QTime(23, 30), QTimeZone("Europe/Berlin"));
    store->add(locked);
    store->add(settings("s2", "w2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT lockTimeEntries FROM CDWorkspaceSettings WHERE id = 's1'")).toString(),
              "2026-03-01T22:30:00.000Z");
    EXPECT_TRUE(scalar(QStringLiteral("SELECT lockTimeEntries FROM CDWorkspaceSettings WHERE id = 's2'")).isNull());
    EXPECT_EQ(store->getWorkspaceSettings(QStringLiteral("w1"))->lockTimeEntries, locked.lockTimeEntries);
}

TEST_F(WorkspaceStore, CreationPermissionsCountOnlyWhenSomeRowNamesThem) {
    EXPECT_FALSE(store->hasCreationPermissionSettings());
    store->add(settings("s1", "w1"));
    exec(QStringLiteral("UPDATE CDWorkspaceSettings SET whoCanCreateProjectsAndClients = ''"));
    store->add(settings("s2", "w2"));
    exec(QStringLiteral("UPDATE CDWorkspaceSettings SET whoCanCreateProjectsAndClients = NULL WHERE id = 's2'"));
    EXPECT_FALSE(store->hasCreationPermissionSettings());
    store->add(settings("s3", "w3"));
    EXPECT_TRUE(store->hasCreationPermissionSettings());
}

TEST_F(WorkspaceStore, TheDefaultProjectChoiceIsOneRowPerWorkspace) {
    using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
    EXPECT_FALSE(store->getLocalPreferences(QStringLiteral("w1")));
    ASSERT_TRUE(store->add(DefaultProject::specific(QStringLiteral("p1")), QStringLiteral("w1")));
    ASSERT_TRUE(store->add(DefaultProject::lastUsed(), QStringLiteral("w1")));
    ASSERT_TRUE(store->add(DefaultProject::none(), QStringLiteral("w2")));
    EXPECT_EQ(rowCount("CDWorkspaceLocalPreferences"), 2);
    EXPECT_EQ(store->getLocalPreferences(QStringLiteral("w1"))->defaultProject, DefaultProject::lastUsed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT defaultProjectType FROM CDWorkspaceLocalPreferences WHERE workspaceId = "
                                    "'w1'"))
                  .toString(),
              "LAST_USED");
    EXPECT_TRUE(scalar(QStringLiteral("SELECT defaultProjectValue FROM CDWorkspaceLocalPreferences WHERE "
                                      "workspaceId = 'w1'"))
                    .isNull());
    EXPECT_EQ(store->getLocalPreferences(QStringLiteral("w2"))->defaultProject, DefaultProject::none());
}

TEST_F(WorkspaceStore, FailedWritesReportThemselves) {
    store->add(settings("s1", "w1"));
    failWritesTo("CDWorkspace");
    failWritesTo("CDWorkspaceSettings");
    failWritesTo("CDWorkspaceLocalPreferences");
    EXPECT_FALSE(store->add(workspace("w1")));
    EXPECT_FALSE(store->add(settings("s2", "w2")));
    EXPECT_FALSE(store->updateWorkspaceSettings(QStringLiteral("s1"), {}));
    EXPECT_EQ(store->getWorkspaceSettings(QStringLiteral("w1"))->workingDays.size(), 2);
    EXPECT_FALSE(
        store->add(WorkspaceLocalPreferences::DefaultProject::specific(QStringLiteral("p1")), QStringLiteral("w1")));
    EXPECT_FALSE(store->getWorkspace(QStringLiteral("w1")));
}

namespace {

CustomField customField(const char *id, const char *name, bool required, const char *workspaceId = "w1") {
    CustomField field;
    field.id = QString::fromUtf8(id);
    field.name = QString::fromUtf8(name);
    field.workspaceId = QString::fromUtf8(workspaceId);
    field.isRequired = required;
    field.type = CustomFieldType::singleSelection;
    field.status = CustomFieldStatus::visible;
    field.allowedValues = {QStringLiteral("b"), QStringLiteral("a")};
    field.placeholder = QStringLiteral("Pick one");
    return field;
}

} // namespace

TEST_F(CustomFieldStore, FieldsReadBackWithTheirDefaults) {
    CustomField plain = customField("f1", "Ticket", false);
    CustomField withDefaults = customField("f2", "Area", true);
    withDefaults.description = QStringLiteral("Where the work was done");
    withDefaults.workspaceDefaultValue = CustomFieldValue::array(QStringList{QStringLiteral("a")});
    withDefaults.projectDefaultValues = {{QStringLiteral("p1"), CustomFieldStatus::invisible,
                                          CustomFieldValue::array(QStringList{QStringLiteral("b")})}};
    ASSERT_TRUE(store->add(plain));
    ASSERT_TRUE(store->add(withDefaults));

    const QList<CustomField> fields = store->getCustomFields(QStringLiteral("w1"));
    ASSERT_EQ(fields.size(), 2);
    const CustomField &area = fields[0];
    EXPECT_EQ(area.id, "f2");
    EXPECT_EQ(area.description, "Where the work was done");
    EXPECT_EQ(area.type, CustomFieldType::singleSelection);
    EXPECT_EQ(area.allowedValues, (QStringList{"b", "a"}));
    EXPECT_EQ(area.workspaceDefaultValue, CustomFieldValue::array(QStringList{QStringLiteral("a")}));
    ASSERT_EQ(area.projectDefaultValues.size(), 1);
    EXPECT_EQ(area.projectDefaultValues[0].projectId, "p1");
    EXPECT_EQ(area.projectDefaultValues[0].status, CustomFieldStatus::invisible);
    const CustomField &ticket = fields[1];
    EXPECT_EQ(ticket.description, std::nullopt);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT cfDescription FROM CDCustomField WHERE id = 'f1'")).isNull());
    EXPECT_EQ(ticket.workspaceDefaultValue, CustomFieldValue::string());
    EXPECT_TRUE(ticket.projectDefaultValues.isEmpty());
}

TEST_F(CustomFieldStore, RequiredFieldsAndTheWorkspacesReplacedList) {
    store->add(customField("f1", "Zone", true));
    store->add(customField("f2", "Ticket", false));
    store->add(customField("f3", "Area", true));
    store->add(customField("f4", "Other", true, "w2"));
    QStringList required;
    for (const CustomField &field : store->getRequiredCustomFields(QStringLiteral("w1"))) {
        required.append(field.id);
    }
    EXPECT_EQ(required, (QStringList{"f3", "f1"}));
    EXPECT_TRUE(store->getCustomFields(QStringLiteral("w3")).isEmpty());

    ASSERT_TRUE(store->deleteCustomFields(QStringLiteral("w1")));
    store->add(customField("f2", "Ticket", true));
    EXPECT_EQ(store->getCustomFields(QStringLiteral("w1")).size(), 1);
    EXPECT_EQ(store->getCustomFields(QStringLiteral("w2")).size(), 1);
    ASSERT_TRUE(store->deleteAllCustomFields());
    EXPECT_EQ(rowCount("CDCustomField"), 0);

    failWritesTo("CDCustomField");
    EXPECT_FALSE(store->add(customField("f1", "Zone", true)));
}
