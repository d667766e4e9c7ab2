#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Storage/StoreSchema.h"
#include "StoreTestSupport.h"
#include "support/CoroutineTest.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>

#include <sys/stat.h>

using namespace hv;
using namespace hv::test;
using hv::test::spinFor;

namespace {

QString storeFile(const QString &name) {
    return QDir(PersistentContainer::defaultDirectoryURL()).filePath(name + QStringLiteral(".sqlite"));
}

int modeOf(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// Writes a value into a store file behind the program's back, as another program would.
void runOnFile(const QString &path, const QString &statement) {
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(statement));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
}

} // namespace

TEST(StoreContainer, NamesTheFileAfterTheUserOnlyWhenTheIdIsSafe) {
    EXPECT_EQ(CoreDataDBAdapter::storeName(QStringLiteral("u1")), "Hourvane_u1");
    EXPECT_EQ(CoreDataDBAdapter::storeName(QStringLiteral("5f3a-B_9")), "Hourvane_5f3a-B_9");
    EXPECT_EQ(CoreDataDBAdapter::storeName(std::nullopt), "Hourvane");
    for (const char *unsafe : {"../../etc/passwd", "a b", "", "ü1", "x.sqlite"}) {
        const QString name = CoreDataDBAdapter::storeName(QString::fromUtf8(unsafe));
        EXPECT_TRUE(name.startsWith(QStringLiteral("Hourvane_"))) << unsafe;
        EXPECT_EQ(name.size(), 9 + 64) << unsafe;
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('.'))) << unsafe;
    }
    EXPECT_NE(CoreDataDBAdapter::storeName(QStringLiteral("a b")), CoreDataDBAdapter::storeName(QStringLiteral("a c")));
}

TEST(StoreContainer, EachUserHasAFileOfTheirOwnReadableOnlyByThem) {
    {
        CoreDataDBAdapter first(QStringLiteral("files-u1"));
        CoreDataDBAdapter second(QStringLiteral("files-u2"));
        ASSERT_TRUE(first.add(client("c1", "Acme")));
        EXPECT_EQ(first.getClients(QStringList{"c1"}).size(), 1);
        EXPECT_TRUE(second.getClients(QStringList{"c1"}).isEmpty());

        const QString path = storeFile(QStringLiteral("Hourvane_files-u1"));
        EXPECT_EQ(first.persistentContainer().storeFilePath(), path);
        EXPECT_EQ(modeOf(path), 0600);
        EXPECT_EQ(modeOf(path + QStringLiteral("-wal")), 0600);
        EXPECT_EQ(modeOf(path + QStringLiteral("-shm")), 0600);
    }
    CoreDataDBAdapter shared(std::nullopt);
    EXPECT_EQ(shared.persistentContainer().storeFilePath(), storeFile(QStringLiteral("Hourvane")));
    EXPECT_TRUE(shared.persistentContainer().isLoaded());
}

TEST(StoreContainer, AnExistingFileIsMadePrivateWhenOpened) {
    const QString path = storeFile(QStringLiteral("Hourvane_private"));
    { CoreDataDBAdapter store(QStringLiteral("private")); }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    CoreDataDBAdapter store(QStringLiteral("private"));
    EXPECT_EQ(modeOf(path), 0600);
}

TEST(StoreContainer, RecreatingForTheSameUserReopensTheSameRows) {
    CoreDataDBAdapter store(QStringLiteral("switch-u1"));
    ASSERT_TRUE(store.add(tag("t1", "Urgent")));
    store.recreateContainer(QStringLiteral("switch-u1"));
    EXPECT_EQ(store.getTags(QStringList{"t1"})->size(), 1);
    store.recreateContainer(QStringLiteral("switch-u2"));
    EXPECT_TRUE(store.getTags(QStringList{"t1"})->isEmpty());
}

TEST(StoreContainer, AFileThatIsNoStoreFailsToLoadAndEveryOperationAnswersWithItsFailureValue) {
    const QString path = storeFile(QStringLiteral("Hourvane_garbage"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    CoreDataDBAdapter store(QStringLiteral("garbage"));
    EXPECT_FALSE(store.persistentContainer().isLoaded());
    EXPECT_EQ(store.add(client("c1", "Acme")), std::nullopt);
    EXPECT_EQ(store.getTags(QStringList{"t1"}), std::nullopt);
    EXPECT_TRUE(store.getClients(QStringList{"c1"}).isEmpty());
    EXPECT_EQ(store.getRunningTimeEntry(QStringLiteral("w1"), QStringLiteral("u1")), std::nullopt);
    EXPECT_FALSE(store.tagExists(QStringLiteral("x")));
    EXPECT_FALSE(store.deleteAllTags());
    EXPECT_FALSE(store.markTagsCreatedOffline());
    Logger::waitForPendingWork();
    EXPECT_FALSE(Logger::logLines().filter(QStringLiteral("CoreData error: ")).isEmpty());

    QFile reread(path);
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), QByteArray(4096, 'x'));
}

TEST(StoreContainer, AStoreOfANewerProgramIsNotOpened) {
    const QString path = storeFile(QStringLiteral("Hourvane_newer"));
    { CoreDataDBAdapter store(QStringLiteral("newer")); }
    runOnFile(path, QStringLiteral("PRAGMA user_version = 99"));
    CoreDataDBAdapter store(QStringLiteral("newer"));
    EXPECT_FALSE(store.persistentContainer().isLoaded());
    EXPECT_EQ(store.add(tag("t1", "Urgent")), std::nullopt);
}

namespace {

template <typename Row> QStringList missingColumns(StoreTest &, QSqlQuery &query) {
    QStringList existing;
    while (query.next()) {
        existing.append(query.value(1).toString());
    }
    query.finish();
    QStringList expected{QStringLiteral("pk")};
    std::apply(
        [&](const auto &...attribute) {
            (
                [&](const auto &a) {
                    expected.append(QString::fromLatin1(a.name));
                    if (a.searchable == Searchable::yes) {
                        expected.append(foldedColumnName(a.name));
                    }
                }(attribute),
                ...);
        },
        EntityDescription<Row>::attributes);
    std::apply([&](const auto &...relation) { (expected.append(QString::fromLatin1(relation.name)), ...); },
               EntityDescription<Row>::toOne);
    QStringList missing;
    for (const QString &column : expected) {
        if (!existing.contains(column)) {
            missing.append(QLatin1String(EntityDescription<Row>::name) + QLatin1Char('.') + column);
        }
    }
    return missing;
}

} // namespace

TEST_F(StoreTest, TheTablesHoldEveryDescribedColumn) {
    QStringList missing;
    const auto check = [&]<typename Row>() {
        QSqlQuery &query = store->viewContext().run(
            QStringLiteral("PRAGMA table_info(\"%1\")").arg(QLatin1String(EntityDescription<Row>::name)), {});
        missing += missingColumns<Row>(*this, query);
    };
    check.operator()<CDAutotrackerItem>();
    check.operator()<CDClient>();
    check.operator()<CDCustomField>();
    check.operator()<CDProject>();
    check.operator()<CDScreenshot>();
    check.operator()<CDTag>();
    check.operator()<CDTask>();
    check.operator()<CDTimeEntry>();
    check.operator()<CDUser>();
    check.operator()<CDUserGroup>();
    check.operator()<CDUserRole>();
    check.operator()<CDWorkspace>();
    check.operator()<CDWorkspaceLocalPreferences>();
    check.operator()<CDWorkspaceSettings>();
    EXPECT_EQ(missing, QStringList{});
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), StoreSchema::currentVersion());
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

TEST_F(StoreTest, GenericReadsGiveEmptyListsAndDropWhatTheTransformRefuses) {
    EXPECT_EQ(store->get(FetchRequest<CDTag>(), [](const CDTag &row) { return row.id; }), QStringList{});
    for (const char *id : {"t1", "t2", "t3"}) {
        store->add(tag(id, id));
    }
    FetchRequest<CDTag> ordered;
    ordered.sortDescriptors = {SortDescriptor::descending(&CDTag::id)};
    const auto odd =
        store->get(ordered, [](const CDTag &row) { return row.id == QStringLiteral("t2") ? std::nullopt : row.id; });
    EXPECT_EQ(odd, (QStringList{"t3", "t1"}));

    FetchRequest<CDTag> one;
    one.fetchLimit = 1;
    EXPECT_EQ(store->count(one), 1);
    EXPECT_EQ(store->count(FetchRequest<CDTag>()), 3);
    one.predicate = Predicate::keyPath(&CDTag::id, Predicate::Operator::equalTo, QStringLiteral("none"));
    EXPECT_EQ(store->count(one), 0);
    EXPECT_TRUE(store->delete_(one));
    EXPECT_EQ(rowCount("CDTag"), 3);
}

TEST_F(StoreTest, ABatchListRunsEveryRequestAndReportsAFailure) {
    store->add(tag("t1", "Urgent"));
    BatchUpdateRequest broken = BatchUpdateRequest::forEntity<CDTag>({{&CDTag::name, QStringLiteral("x")}});
    broken.entityName = QStringLiteral("NoSuchEntity");
    auto working = BatchUpdateRequest::forEntity<CDTag>({{&CDTag::offlineStatus, QStringLiteral("CREATE")}});
    EXPECT_FALSE(store->execute(QList<BatchUpdateRequest>{broken, working}));
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("t1")), "CREATE");
    EXPECT_TRUE(store->execute(QList<BatchUpdateRequest>{working}));
    Logger::waitForPendingWork();
    EXPECT_FALSE(Logger::logLines().filter(QStringLiteral("CoreData error: no such table: NoSuchEntity")).isEmpty());
}

TEST_F(StoreTest, AnAddMergesIntoTheStoredRowAndKeepsWhatItDoesNotWrite) {
    ASSERT_TRUE(store->add(client("c1", "Acme")));
    exec(QStringLiteral("UPDATE CDClient SET updatedOffline = 1"));
    ASSERT_TRUE(store->add(client("c1", "Acme Ltd", "w2", true)));
    EXPECT_EQ(rowCount("CDClient"), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT updatedOffline FROM CDClient")).toInt(), 1);
    EXPECT_EQ(store->getClients(QStringList{"c1"}), (QList<Client>{client("c1", "Acme Ltd", "w2", true)}));
}

namespace {

// Every alert of this test program is answered here: a store that fails to load must never leave a message box
// waiting for a person.
class RecordingPresenter : public AlertPresenter {
public:
    std::optional<int> runModal(const Alert &alert) override {
        alerts.append(alert);
        return 0;
    }
    QList<Alert> alerts;
};

RecordingPresenter &presenter() {
    static RecordingPresenter instance;
    return instance;
}

class AnsweredAlerts : public ::testing::Environment {
public:
    void SetUp() override { AlertService::shared().setPresenter(&presenter()); }
    void TearDown() override {
        spinFor(50);
        AlertService::shared().setPresenter(nullptr);
    }
};

[[maybe_unused]] const auto *const answeredAlerts = ::testing::AddGlobalTestEnvironment(new AnsweredAlerts);

} // namespace

TEST(StoreContainer, AStoreThatFailsToLoadIsReportedOncePerOpening) {
    spinFor(50);
    presenter().alerts.clear();
    ScopedEnvironment email("HOURVANE_SUPPORT_EMAIL", "help@example.com");
    const QString path = storeFile(QStringLiteral("Hourvane_unreadable"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SQLite format 2\0 and then nothing a store would hold", 52);
    file.close();

    CoreDataDBAdapter store(QStringLiteral("unreadable"));
    const QList<Alert> &alerts = presenter().alerts;
    ASSERT_TRUE(hv::test::spinUntil([&] { return !alerts.isEmpty(); }));
    spinFor(50);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, localized("Couldn't load database"));
    EXPECT_EQ(alerts.first().message, localized("Try reloading the app. If the problem persists please contact us at") +
                                          QStringLiteral(" help@example.com"));
    EXPECT_EQ(alerts.first().buttonTitles, QStringList{localized("Ok")});

    store.recreateContainer(QStringLiteral("unreadable"));
    ASSERT_TRUE(hv::test::spinUntil([&] { return alerts.size() >= 2; }));
    spinFor(50);
    EXPECT_EQ(alerts.size(), 2);
    CoreDataDBAdapter healthy(QStringLiteral("healthy"));
    spinFor(50);
    EXPECT_EQ(alerts.size(), 2);
}
