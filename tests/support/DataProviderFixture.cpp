#include "support/DataProviderFixture.h"

#include <QJsonArray>

namespace hv::test {

DataProviderTest::DataProviderTest() {
    accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600));
    refreshToken = service.issueRefreshToken(QDateTime::currentDateTimeUtc().addDays(30));
    model.addUser(StandInService::userId, StandInService::userName, StandInService::userEmail);
    model.addOrganization(QStringLiteral("org-1"), QStringLiteral("Acme")).adminIds.append(StandInService::userId);
    model.addWorkspace(QStringLiteral("w1"), QStringLiteral("Acme Studio"), QStringLiteral("org-1"))
        .memberIds.append(StandInService::userId);
}

void DataProviderTest::SetUp() {
    Keychain::setInstance(&keychain);
    // The defaults must exist before makeProvider runs, as it dereferences them.
    defaults = std::make_unique<UserDefaults>(home.filePath(QStringLiteral("defaults.cbor")));
    provider = makeProvider();
}

DataProviderTest::~DataProviderTest() = default;

void DataProviderTest::TearDown() {
    // The provider goes first, while the keychain is still installed; then the global pointer is
    // cleared, since the keychain it names dies with the fixture.
    provider.reset();
    Keychain::setInstance(nullptr);
}

QString DataProviderTest::storeId(const QString &suffix) {
    // The number counts on through the whole process, so a repeated test, whose names are the
    // same, still gets a new id.
    static int serial = 0;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString id = QString::fromLatin1(info->test_suite_name()) + u'-' + QString::fromLatin1(info->name()) + suffix +
                 u'-' + QString::number(++serial);
    // Parameterised tests have slashes in their names: suite All/Sync with test Pulls/0 gives
    // All-Sync-Pulls-0-1 on the first call.
    return id.replace(u'/', u'-');
}

// A second provider made in the same test has its own client and store but shares the service,
// tokens, defaults and reachability with the first.
std::unique_ptr<DataProvider> DataProviderTest::makeProvider(const QString &storeSuffix) {
    auto client = std::make_unique<NetworkManager>(settingsFor(service));
    client->setReachability(&reachability);
    auto store = std::make_unique<CoreDataDBAdapter>(storeId(storeSuffix));
    User user;
    user.id = QString::fromLatin1(StandInService::userId);
    user.email = QString::fromLatin1(StandInService::userEmail);
    Workspace workspace;
    workspace.id = QStringLiteral("w1");
    workspace.organizationId = QStringLiteral("org-1");
    workspace.settings.id = QStringLiteral("settings-w1");
    workspace.settings.workspaceId = workspace.id;
    return std::make_unique<DataProvider>(AuthInfo(accessToken, refreshToken, user.id), std::move(client),
                                          std::move(store), user, workspace, &reachability, *defaults);
}

void DataProviderTest::setFeatures(const QStringList &features) {
    // This is a copy, so the change counts only once it is set back. The given features replace
    // the earlier ones on both sides.
    Workspace workspace = provider->workspace();
    workspace.features = featureSet(features);
    provider->setWorkspace(workspace);
    model.workspaces[QStringLiteral("w1")].json.insert(QStringLiteral("features"),
                                                       QJsonArray::fromStringList(features));
}

void DataProviderTest::failStoreWritesTo(const char *table, const char *reason) {
    // A trigger answers to one event, so inserts and updates get one each. They are temporary and
    // go with the database connection; ABORT undoes the statement and reports the reason as its
    // error.
    for (const char *event : {"INSERT", "UPDATE"}) {
        provider->dbAdapter()
            .viewContext()
            .run(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %2 ON \"%1\" BEGIN SELECT RAISE(ABORT, "
                                "'%3'); END")
                     .arg(QString::fromLatin1(table), QString::fromLatin1(event), QString::fromLatin1(reason)),
                 {})
            .finish();
    }
}

// Offsets of -3600 and -1800 make an entry that began an hour ago and ran for half an hour;
// without an end it is still running. The reference points into the service's list, so use it
// before another entry is added.
StoredTimeEntry &DataProviderTest::addServiceEntry(const QString &id, qint64 startOffset,
                                                   std::optional<qint64> endOffset, std::optional<QString> projectId) {
    StoredTimeEntry entry;
    entry.id = id;
    entry.workspaceId = QStringLiteral("w1");
    entry.userId = QString::fromLatin1(StandInService::userId);
    entry.start = QDateTime::currentDateTimeUtc().addSecs(startOffset);
    if (endOffset) {
        entry.end = QDateTime::currentDateTimeUtc().addSecs(*endOffset);
    }
    entry.projectId = std::move(projectId);
    service.model().timeEntries.entries.append(entry);
    return service.model().timeEntries.entries.last();
}

TimeEntry DataProviderTest::localEntry(const QString &id, qint64 startOffset, std::optional<qint64> endOffset,
                                       std::optional<Project> project) {
    TimeEntry entry;
    entry.id = id;
    entry.userId = QString::fromLatin1(StandInService::userId);
    entry.workspaceId = QStringLiteral("w1");
    entry.start = QDateTime::currentDateTimeUtc().addSecs(startOffset);
    if (endOffset) {
        entry.end = QDateTime::currentDateTimeUtc().addSecs(*endOffset);
    }
    // The id is read before the project is moved into the entry below.
    if (project) {
        entry.projectId = project->id;
    }
    entry.project = std::move(project);
    return entry;
}

} // namespace hv::test
