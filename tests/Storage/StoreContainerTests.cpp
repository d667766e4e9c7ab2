/*
 * Tests the store file itself: its name and permissions, its schema, the generic reads and writes,
 * and what happens when the file is damaged, cannot be made or cannot be written. The damage tests
 * share one path: a store is filled and closed, bytes of its file are overwritten or cut off, and
 * a new adapter is opened on it; then the alert, the file kept aside and the rows carried over are
 * checked. Alerts go to a recording presenter that is installed for the whole program and shared
 * by the tests, so a test waits a moment and clears the list before the step it watches. Rebuilds
 * end on the event loop, so tests spin it until the state they wait for is reached. Each test uses
 * user ids of its own, because all the files lie in one folder.
 */
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Storage/StoreSchema.h"
#include "StoreTestSupport.h"
#include "support/CoroutineTest.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>

#include <sys/stat.h>

using namespace hv;
using namespace hv::test;
using hv::test::spinFor;

namespace {

// Works out the path independently of the container, so the tests can compare it with the path the
// container reports.
QString storeFile(const QString &name) {
    return QDir(PersistentContainer::defaultDirectoryURL()).filePath(name + QStringLiteral(".sqlite"));
}

// Keeps only the permission bits; the file type in the upper bits of st_mode would spoil a
// comparison with 0600. A file that cannot be examined gives -1, which matches no mode.
int modeOf(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// Writes a value into a store file behind the program's back, as another program would.
void runOnFile(const QString &path, const QString &statement) {
    {
        // The inner braces end the query and the database object before removeDatabase is called.
        // Qt warns and leaves a connection in use if objects still refer to it at that point.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(statement));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
}

} // namespace

// Ids made of plain letters, digits, hyphens and underscores appear in the file name as they are.
// Other ids are replaced, so that no id can lead out of the folder or change the file's ending.
TEST(StoreContainer, NamesTheFileAfterTheUserOnlyWhenTheIdIsSafe) {
    EXPECT_EQ(CoreDataDBAdapter::storeName(QStringLiteral("u1")), "Hourvane_u1");
    EXPECT_EQ(CoreDataDBAdapter::storeName(QStringLiteral("5f3a-B_9")), "Hourvane_5f3a-B_9");
    EXPECT_EQ(CoreDataDBAdapter::storeName(std::nullopt), "Hourvane");
    // Includes the empty id, which must not be confused with having no user: it gets a long name,
    // while nullopt gives the bare Hourvane.
    for (const char *unsafe : {"../../etc/passwd", "a b", "", "ü1", "x.sqlite"}) {
        const QString name = CoreDataDBAdapter::storeName(QString::fromUtf8(unsafe));
        EXPECT_TRUE(name.startsWith(QStringLiteral("Hourvane_"))) << unsafe;
        // 9 is the length of the prefix Hourvane_ and 64 that of the part standing in for the id,
        // the same for the empty id as for a long one.
        EXPECT_EQ(name.size(), 9 + 64) << unsafe;
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('.'))) << unsafe;
    }
    // Both ids are replaced, and they must still lead to different files, or two users would share
    // a store.
    EXPECT_NE(CoreDataDBAdapter::storeName(QStringLiteral("a b")), CoreDataDBAdapter::storeName(QStringLiteral("a c")));
}

// The same client id is stored for one user and looked for under the other, which would find it if
// the two shared a file.
TEST(StoreContainer, EachUserHasAFileOfTheirOwnReadableOnlyByThem) {
    {
        CoreDataDBAdapter first(QStringLiteral("files-u1"));
        CoreDataDBAdapter second(QStringLiteral("files-u2"));
        ASSERT_TRUE(first.add(client("c1", "Acme")));
        EXPECT_EQ(first.getClients(QStringList{"c1"}).size(), 1);
        EXPECT_TRUE(second.getClients(QStringList{"c1"}).isEmpty());

        const QString path = storeFile(QStringLiteral("Hourvane_files-u1"));
        EXPECT_EQ(first.persistentContainer().storeFilePath(), path);
        // Checked while the store is open, because the log and the shared memory file exist beside
        // it then. The log holds rows too and needs the same mode as the main file.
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
    // Gives the file the mode 0604, readable by everyone else. The store that made it is already
    // closed, so the next opening has to put the mode right.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    CoreDataDBAdapter store(QStringLiteral("private"));
    EXPECT_EQ(modeOf(path), 0600);
}

// Opening again for the same user must find what was written. The change to another user then
// shows that the adapter really moved to a different file and does not answer from the old one.
TEST(StoreContainer, RecreatingForTheSameUserReopensTheSameRows) {
    CoreDataDBAdapter store(QStringLiteral("switch-u1"));
    ASSERT_TRUE(store.add(tag("t1", "Urgent")));
    store.recreateContainer(QStringLiteral("switch-u1"));
    EXPECT_EQ(store.getTags(QStringList{"t1"})->size(), 1);
    store.recreateContainer(QStringLiteral("switch-u2"));
    EXPECT_TRUE(store.getTags(QStringList{"t1"})->isEmpty());
}

// Each kind of operation has its own way to say that it failed: nullopt where a value or a list is
// optional, an empty list for clients, and false for the rest. None may crash without an open
// file.
TEST(StoreContainer, AStoreThatCannotBeMadeFailsToLoadAndEveryOperationAnswersWithItsFailureValue) {
    // A folder where the file should be: nothing a rebuild could mend.
    ASSERT_TRUE(QDir().mkpath(storeFile(QStringLiteral("Hourvane_blocked"))));

    CoreDataDBAdapter store(QStringLiteral("blocked"));
    EXPECT_FALSE(store.persistentContainer().isLoaded());
    EXPECT_EQ(store.add(client("c1", "Acme")), std::nullopt);
    EXPECT_EQ(store.getTags(QStringList{"t1"}), std::nullopt);
    EXPECT_TRUE(store.getClients(QStringList{"c1"}).isEmpty());
    EXPECT_EQ(store.getRunningTimeEntry(QStringLiteral("w1"), QStringLiteral("u1")), std::nullopt);
    EXPECT_FALSE(store.tagExists(QStringLiteral("x")));
    EXPECT_FALSE(store.deleteAllTags());
    EXPECT_FALSE(store.markTagsCreatedOffline());
    // Log lines may still be on their way when an operation returns, so the search waits for them.
    Logger::waitForPendingWork();
    EXPECT_FALSE(Logger::logLines().filter(QStringLiteral("CoreData error: ")).isEmpty());
    // The folder must still be there: an opening that fails for this reason may not move it aside
    // as a damaged file.
    EXPECT_TRUE(QFileInfo(storeFile(QStringLiteral("Hourvane_blocked"))).isDir());
}

// A file with a higher schema version than this program knows is refused, since the program cannot
// tell what its tables mean.
TEST(StoreContainer, AStoreOfANewerProgramIsNotOpened) {
    const QString path = storeFile(QStringLiteral("Hourvane_newer"));
    { CoreDataDBAdapter store(QStringLiteral("newer")); }
    // The first adapter has made the file and closed it by now, so only the version number is
    // changed, to 99.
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
    // The key is not one of the described attributes, so it is added by hand.
    QStringList expected{QStringLiteral("pk")};
    // The descriptions are tuples of differently typed attributes, so they are walked with a fold
    // over a lambda instead of a loop. A searchable attribute needs a second column for its folded
    // text.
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
    // The entity is a template parameter that no argument can supply, which is why the calls below
    // name operator() outright.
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
    // Collected over all the entities, so one run names each missing column and does not stop at
    // the first table.
    EXPECT_EQ(missing, QStringList{});
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), StoreSchema::currentVersion());
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

// An empty table must give an empty list and not nullopt, which stands for a read that failed.
TEST_F(StoreTest, GenericReadsGiveEmptyListsAndDropWhatTheTransformRefuses) {
    EXPECT_EQ(store->get(FetchRequest<CDTag>(), [](const CDTag &row) { return row.id; }), QStringList{});
    for (const char *id : {"t1", "t2", "t3"}) {
        store->add(tag(id, id));
    }
    FetchRequest<CDTag> ordered;
    ordered.sortDescriptors = {SortDescriptor::descending(&CDTag::id)};
    // The transform returns nullopt for t2, and that row is left out of the list instead of making
    // the whole read fail. The order of the others is kept.
    const auto odd =
        store->get(ordered, [](const CDTag &row) { return row.id == QStringLiteral("t2") ? std::nullopt : row.id; });
    EXPECT_EQ(odd, (QStringList{"t3", "t1"}));

    // The limit applies to counting as well: three tags are stored, and a count with a limit of 1
    // gives 1.
    FetchRequest<CDTag> one;
    one.fetchLimit = 1;
    EXPECT_EQ(store->count(one), 1);
    EXPECT_EQ(store->count(FetchRequest<CDTag>()), 3);
    one.predicate = Predicate::keyPath(&CDTag::id, Predicate::Operator::equalTo, QStringLiteral("none"));
    EXPECT_EQ(store->count(one), 0);
    // Deleting what matches nothing is a success. The count after it shows that the predicate was
    // honoured and the three tags are still there.
    EXPECT_TRUE(store->delete_(one));
    EXPECT_EQ(rowCount("CDTag"), 3);
}

// The broken request stands first on purpose. The one after it must still run, and the whole list
// must still report false.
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

// A second add with the same id updates the row in place. Replacing the row would also leave one
// row, but it would reset the columns that add does not write.
TEST_F(StoreTest, AnAddMergesIntoTheStoredRowAndKeepsWhatItDoesNotWrite) {
    ASSERT_TRUE(store->add(client("c1", "Acme")));
    // Sets a column that add leaves alone, as a witness that the old row survived the second add.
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
    // Records the alert and answers at once with 0, so the caller goes on without a person at the
    // screen.
    std::optional<int> runModal(const Alert &alert) override {
        alerts.append(alert);
        return 0;
    }
    QList<Alert> alerts;
};

// One instance for the whole program, made on first use. It outlives the environment that installs
// it, so the alert service does not hold a dangling pointer.
RecordingPresenter &presenter() {
    static RecordingPresenter instance;
    return instance;
}

class AnsweredAlerts : public ::testing::Environment {
public:
    void SetUp() override { AlertService::shared().setPresenter(&presenter()); }
    void TearDown() override {
        // Lets alerts that are still queued reach the presenter before it is taken away.
        spinFor(50);
        AlertService::shared().setPresenter(nullptr);
    }
};

// The variable exists only so that its initialiser runs before the tests start. GoogleTest takes
// over the environment and deletes it, so nothing here may do so.
[[maybe_unused]] const auto *const answeredAlerts = ::testing::AddGlobalTestEnvironment(new AnsweredAlerts);

} // namespace

// One opening gives one alert, a second opening gives one more, and a store that opens normally
// gives none.
TEST(StoreContainer, AStoreThatFailsToLoadIsReportedOncePerOpeningWithAWayOut) {
    const QString folder = QDir::toNativeSeparators(PersistentContainer::defaultDirectoryURL());
    const QString advice = stringWithFormat(
        localized("The data on this computer could not be opened (%@). Make sure the disk has free space and the "
                  "folder %@ can be written, then quit and open the app again."),
        {QStringLiteral("The store file cannot be made."), folder});
    // The sentence about contacting support appears only when an address is configured. With an
    // empty address the message ends after the advice.
    const struct {
        const char *supportEmail;
        QString message;
    } cases[] = {
        {"help@example.com",
         advice + QLatin1Char(' ') +
             stringWithFormat(localized("If the problem persists, please contact us at %@."), {"help@example.com"})},
        {"", advice},
    };
    ASSERT_TRUE(QDir().mkpath(storeFile(QStringLiteral("Hourvane_unmakeable"))));
    for (const auto &testCase : cases) {
        spinFor(50);
        presenter().alerts.clear();
        // Set before the adapter is made and put back at the end of the round, so the second case
        // does not see the first one's address.
        ScopedEnvironment email("HOURVANE_SUPPORT_EMAIL", testCase.supportEmail);
        CoreDataDBAdapter store(QStringLiteral("unmakeable"));
        // A reference to the presenter's own list, so alerts that arrive later in the round are
        // seen through it.
        const QList<Alert> &alerts = presenter().alerts;
        ASSERT_TRUE(hv::test::spinUntil([&] { return !alerts.isEmpty(); }));
        // The wait above ends with the first alert. This further moment gives a wrongly repeated
        // one time to show before the count.
        spinFor(50);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first().title, localized("Couldn't load database"));
        EXPECT_EQ(alerts.first().message, testCase.message) << testCase.supportEmail;
        EXPECT_EQ(alerts.first().buttonTitles, QStringList{localized("Ok")});

        // Opening again is a new attempt and is told again, which makes two.
        store.recreateContainer(QStringLiteral("unmakeable"));
        ASSERT_TRUE(hv::test::spinUntil([&] { return alerts.size() >= 2; }));
        spinFor(50);
        EXPECT_EQ(alerts.size(), 2);
        CoreDataDBAdapter healthy(QStringLiteral("healthy"));
        spinFor(50);
        EXPECT_EQ(alerts.size(), 2);
    }
}

namespace {

// The id and the default workspace match the u1 and w1 that the rebuild checks read with.
User storedUser() {
    User user;
    user.id = QStringLiteral("u1");
    user.name = QStringLiteral("Ada");
    user.email = QStringLiteral("ada@example.com");
    user.defaultWorkspace = QStringLiteral("w1");
    return user;
}

Workspace storedWorkspace() {
    Workspace workspace;
    workspace.id = QStringLiteral("w1");
    workspace.name = QStringLiteral("Studio");
    return workspace;
}

// A user's store with a few changes made offline, written first, among many entries already in step with the
// service; the pages of those entries (by key order) and the file's size in pages, once it is closed.
struct FilledStore {
    QString path;
    // Page numbers count from 1, so page n starts at (n - 1) times the page size.
    QList<int> offlineEntryPages;
    QList<int> syncedEntryPages;
    QList<int> syncedProjectPages;
    int pageSize = 0;
    int pageCount = 0;
};

// The order of writing decides which pages hold what. The few offline rows go in before the many
// synced ones, so they lie in the first leaf of their table, and later leaves can be damaged
// without touching them. The store is closed when the function returns.
FilledStore fillStore(const QString &userId) {
    FilledStore filled;
    CoreDataDBAdapter store(userId);
    filled.path = store.persistentContainer().storeFilePath();
    EXPECT_TRUE(store.add(storedUser()));
    EXPECT_TRUE(store.add(storedWorkspace()));
    const Client offlineClient = client("tmp:c1", "Acme");
    EXPECT_TRUE(store.add(offlineClient, OfflineStatus::create));
    Project offlineProject = project("tmp:p1", "Launch", offlineClient);
    EXPECT_TRUE(store.add(offlineProject, OfflineStatus::create));
    QList<Project> syncedProjects;
    // Each name is about 300 characters long, so 200 projects take some 60,000 characters and
    // spread the table over many leaves.
    for (int i = 0; i < 200; ++i) {
        Project one = project(QStringLiteral("p%1").arg(i).toUtf8().constData(), "");
        one.name = QStringLiteral("A project the service knows %1 ").arg(i).repeated(10);
        syncedProjects.append(one);
    }
    EXPECT_EQ(store.add(syncedProjects).size(), 200);
    TimeEntry created = entry("tmp:e1", at("2024-03-01T09:00:00Z"), at("2024-03-01T10:00:00Z"));
    created.description = QStringLiteral("Drafted the plan");
    created.projectId = offlineProject.id;
    created.project = offlineProject;
    EXPECT_TRUE(store.add(created, OfflineStatus::create));
    EXPECT_TRUE(store.add(entry("e2", at("2024-03-01T11:00:00Z"), at("2024-03-01T12:00:00Z")), OfflineStatus::update));
    EXPECT_TRUE(store.add(entry("e3", at("2024-03-01T13:00:00Z"), at("2024-03-01T14:00:00Z")), OfflineStatus::delete_));
    QList<TimeEntry> synced;
    // Starts are one hour apart from 1 February, so the last of the 400 begins on 18 February,
    // before the offline entries of 1 March. Descriptions of 460 characters and more fill many
    // pages.
    for (int i = 0; i < 400; ++i) {
        TimeEntry one =
            entry(QStringLiteral("s%1").arg(i).toUtf8().constData(), at("2024-02-01T09:00:00Z").addSecs(3600 * i),
                  at("2024-02-01T09:30:00Z").addSecs(3600 * i));
        one.description = QStringLiteral("A synchronised entry %1 ").arg(i).repeated(20);
        synced.append(one);
    }
    EXPECT_EQ(store.add(synced).size(), 400);

    StoreContext &context = store.viewContext();
    // Moves the log into the main file and empties it. The tests damage the main file alone, and
    // newer copies of its pages in the log would hide that damage.
    context.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}).finish();
    // Keys grow in the order of writing, and the leaves in path order hold the keys in order.
    const auto leavesOf = [&](const QString &table) {
        QList<int> leaves;
        // dbstat is a virtual table of SQLite that lists the pages of each table and index. It
        // exists only in builds that include it.
        QSqlQuery &query = context.run(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND "
                                                      "pagetype = 'leaf' ORDER BY path"),
                                       {table});
        while (query.next()) {
            leaves.append(query.value(0).toInt());
        }
        query.finish();
        return leaves;
    };
    const QList<int> leaves = leavesOf(QStringLiteral("CDTimeEntry"));
    // The first leaf holds the offline entries and perhaps the first synced ones. It is kept
    // apart, so the remaining leaves hold synced entries only.
    filled.offlineEntryPages = leaves.mid(0, 1);
    filled.syncedEntryPages = leaves.mid(1);
    // Leaves out the first leaf, where tmp:p1 lies.
    filled.syncedProjectPages = leavesOf(QStringLiteral("CDProject")).mid(1);
    QSqlQuery &size = context.run(QStringLiteral("SELECT page_size, page_count FROM pragma_page_size, "
                                                 "pragma_page_count"),
                                  {});
    if (size.next()) {
        filled.pageSize = size.value(0).toInt();
        filled.pageCount = size.value(1).toInt();
    }
    size.finish();
    return filled;
}

// Reads the file byte for byte, so that a kept copy can be compared with the damaged original.
QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void scribble(const QString &path, qint64 offset, int length) {
    QFile file(path);
    // ReadWrite keeps the contents of the file, while WriteOnly alone would empty it on opening.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    QByteArray garbage(length, '\0');
    for (int i = 0; i < length; ++i) {
        // A fixed pattern, so that each run does the same damage. The first bytes are 13 and 151,
        // and they do not form a valid page.
        garbage[i] = char((i * 7919 + 13) % 251);
    }
    ASSERT_EQ(file.write(garbage), length);
}

// Whether the file opens as a whole store, read on a connection of the test's own.
bool isStoreWhole(const QString &path) {
    // The result is set inside the braces and returned after them, because the connection can be
    // removed only when its objects are gone.
    bool whole = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("whole"));
        database.setDatabaseName(path);
        // Read only, so that the check itself cannot alter the file it judges. The option has to
        // be set before the database is opened.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(database);
        // The argument 1 stops the check at the first problem it finds. A file that does not open,
        // or a check that cannot run, counts as not whole.
        whole = database.open() && query.exec(QStringLiteral("PRAGMA quick_check(1)")) && query.next() &&
                query.value(0).toString() == QStringLiteral("ok");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("whole"));
    return whole;
}

// As a program that never closed its store leaves it (a crash, a power cut): its write-ahead log still beside it.
void leaveUnclosed(const QString &path) {
    // Opening for appending makes the log if there is none and leaves one that exists as it is.
    // The log may be empty: its presence is what the next opening goes by.
    QFile log(path + QStringLiteral("-wal"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append));
}

// The pattern ends in .sqlite, so the logs kept beside damaged files, which end in -wal, are not
// counted.
QStringList keptFiles(const QString &storeName) {
    return QDir(PersistentContainer::defaultDirectoryURL())
        .entryList({storeName + QStringLiteral(".damaged-*.sqlite")}, QDir::Files);
}

// What the new store holds of the old one's offline changes, and that the cache itself was not carried over.
void expectOfflineChangesKept(CoreDataDBAdapter &store, bool entriesKept) {
    // The user and the workspace must be there even when entries were lost, since the entries are
    // read by these two ids.
    EXPECT_TRUE(store.getUser(QStringLiteral("u1")));
    EXPECT_TRUE(store.getWorkspace(QStringLiteral("w1")));
    EXPECT_EQ(idsOf(store.getClients(OfflineStatus::create)), QStringList{"tmp:c1"});
    EXPECT_EQ(idsOf(store.getProjects(OfflineStatus::create)), QStringList{"tmp:p1"});
    const QString w1 = QStringLiteral("w1");
    const QString u1 = QStringLiteral("u1");
    // Newest first: e2 starts at 11:00 and tmp:e1 at 09:00.
    EXPECT_EQ(idsOf(store.getTimeEntriesCreatedOrUpdatedOffline(w1, u1, TimeViewMode::timeSensitiveView)),
              entriesKept ? (QStringList{"e2", "tmp:e1"}) : QStringList{});
    EXPECT_EQ(idsOf(store.getTimeEntriesDeletedOffline(w1, u1, TimeViewMode::timeSensitiveView)),
              entriesKept ? QStringList{"e3"} : QStringList{});
    const auto all = store.getTimeEntries(w1, u1, 0, true, std::nullopt, TimeViewMode::timeSensitiveView);
    ASSERT_TRUE(all);
    // The entry marked as deleted is not in the ordinary list, so two of the three offline entries
    // remain. None of the 400 synced ones may be there.
    EXPECT_EQ(all->size(), entriesKept ? 2 : 0) << "only the offline changes are carried over";
    if (entriesKept) {
        const auto created = std::find_if(all->cbegin(), all->cend(),
                                          [](const TimeEntry &one) { return one.id == QStringLiteral("tmp:e1"); });
        ASSERT_NE(created, all->cend());
        EXPECT_EQ(created->description, QStringLiteral("Drafted the plan"));
        // The temporary project id must survive the rebuild, since it ties the entry to the
        // offline project until both are uploaded.
        EXPECT_EQ(created->projectId, QStringLiteral("tmp:p1"));
    }
}

} // namespace

// Four kinds of damage go through the same steps. They differ in which pages are hit, and so in
// whether offline changes survive and what the user is told about them.
TEST(StoreRebuild, ADamagedFileIsKeptAsideAndTheNewStoreHoldsTheOfflineChangesThatCouldBeRead) {
    enum class Damage { cutOff, scribbledOverCachedEntries, scribbledOverOfflineEntries, scribbledOverCachedProjects };
    const QString intro = localized("The app found the data on this computer damaged and made it anew. Your time "
                                    "entries are loaded again from the server.");
    const QString allKept = localized("Changes made offline were kept and will be synced, so nothing was lost.");
    const QString entriesLost = stringWithFormat(
        localized("Changes made offline that could be read were kept and will be synced. Some records of these "
                  "could not be read, and any change made offline to them is lost: %@. Please check them and enter "
                  "what is missing again."),
        {localized("time entries")});
    const struct {
        Damage damage;
        const char *userId;
        bool entriesKept;
        QString outcome;
    } cases[] = {
        {Damage::cutOff, "rebuild-cut", true, allKept},
        {Damage::scribbledOverCachedEntries, "rebuild-cache", true, allKept},
        {Damage::scribbledOverOfflineEntries, "rebuild-offline", false, entriesLost},
        // Pages of projects the service knows: no change of a project is lost.
        {Damage::scribbledOverCachedProjects, "rebuild-projects", true, allKept},
    };
    for (const auto &testCase : cases) {
        const QString userId = QString::fromLatin1(testCase.userId);
        SCOPED_TRACE(testCase.userId);
        const FilledStore filled = fillStore(userId);
        // The damage below starts at the fourth of these pages and covers up to four, so it needs
        // seven. Too short a list would damage less than intended.
        ASSERT_GE(filled.syncedEntryPages.size(), 8);
        ASSERT_EQ(filled.offlineEntryPages.size(), 1);
        const auto scribbleOver = [&](const QList<int> &pages) {
            for (const int page : pages) {
                // With pages of 4096 bytes, for example, page 5 starts at byte 16384. The product
                // is made in 64 bits.
                scribble(filled.path, qint64(page - 1) * filled.pageSize, filled.pageSize);
            }
        };
        switch (testCase.damage) {
        case Damage::cutOff: {
            // The last quarter of the file, where only the entries written last and their indexes lie.
            const int keptPages = filled.pageCount * 3 / 4;
            // Guards the assumption of this case: the page with the offline entries has to lie in
            // the part that is kept.
            ASSERT_LT(filled.offlineEntryPages.first(), keptPages);
            ASSERT_TRUE(QFile::resize(filled.path, qint64(keptPages) * filled.pageSize));
            break;
        }
        case Damage::scribbledOverCachedEntries:
            // 16 KB of garbage over four pages of the entries already in step with the service.
            scribbleOver(filled.syncedEntryPages.mid(3, 4));
            break;
        case Damage::scribbledOverOfflineEntries:
            // Hits the offline entries and some cached ones. The client and the project made
            // offline lie in other tables and must still be carried over.
            scribbleOver(filled.offlineEntryPages + filled.syncedEntryPages.mid(3, 3));
            break;
        case Damage::scribbledOverCachedProjects:
            ASSERT_GE(filled.syncedProjectPages.size(), 4);
            // Skips one more leaf before the two it damages, which keeps a distance from the
            // offline project.
            scribbleOver(filled.syncedProjectPages.mid(1, 2));
            break;
        }
        // Taken after the damage and before the opening, to show later that the file was set aside
        // without a byte changed.
        const QByteArray damaged = contentsOf(filled.path);
        // The mark of an unclosed store makes the next opening read the whole file. Without it the
        // damage would show only when an operation met it.
        leaveUnclosed(filled.path);
        spinFor(50);
        presenter().alerts.clear();

        CoreDataDBAdapter store(userId);
        // The rebuild goes on after the constructor has returned, so the store counts as loaded
        // only some time later.
        ASSERT_TRUE(hv::test::spinUntil([&] { return store.persistentContainer().isLoaded(); }));
        const QList<Alert> &alerts = presenter().alerts;
        ASSERT_TRUE(hv::test::spinUntil([&] { return !alerts.isEmpty(); }));
        spinFor(50);
        ASSERT_EQ(alerts.size(), 1);
        const QStringList kept = keptFiles(CoreDataDBAdapter::storeName(userId));
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(contentsOf(QDir(PersistentContainer::defaultDirectoryURL()).filePath(kept.first())), damaged);
        EXPECT_EQ(alerts.first().title, localized("The data on this computer was damaged"));
        // The name of the kept file contains the time of the rebuild and cannot be known
        // beforehand, so it is taken from the folder.
        EXPECT_EQ(alerts.first().message,
                  intro + QLatin1Char(' ') + testCase.outcome + QLatin1Char(' ') +
                      stringWithFormat(localized("The damaged file was kept as %@."), {kept.first()}));
        expectOfflineChangesKept(store, testCase.entriesKept);

        // The next start opens the new store as it is.
        store.recreateContainer(userId);
        spinFor(50);
        // Still one alert and one kept file: the new store must not be taken for damaged when it
        // is opened again.
        EXPECT_EQ(alerts.size(), 1);
        EXPECT_EQ(keptFiles(CoreDataDBAdapter::storeName(userId)).size(), 1);
        expectOfflineChangesKept(store, testCase.entriesKept);
    }
}

// Damage that appears in a running store is reported to its owner and nothing more. The file is
// moved and rebuilt only after rebuildDamagedStore is called.
TEST(StoreRebuild, DamageFoundByAReadIsHandedToTheOwnerOnceAndTheStoreIsRebuiltWhenAsked) {
    const QString userId = QStringLiteral("rebuild-read");
    const FilledStore filled = fillStore(userId);
    ASSERT_GE(filled.syncedEntryPages.size(), 8);
    // The file was closed in order and is still intact, so the store opens at once without a
    // rebuild.
    CoreDataDBAdapter store(userId);
    ASSERT_TRUE(store.persistentContainer().isLoaded());
    int reported = 0;
    store.setDamageHandler([&] { ++reported; });
    // Damage that comes after the opening, from outside; the pages the opening read must be read again.
    for (int i = 0; i < 4; ++i) {
        scribble(filled.path, qint64(filled.syncedEntryPages[3 + i] - 1) * filled.pageSize, filled.pageSize);
    }
    // Asks SQLite to give back its cached pages. Otherwise the read below could be answered from
    // memory and never meet the damage in the file.
    store.viewContext().run(QStringLiteral("PRAGMA shrink_memory"), {}).finish();
    spinFor(50);
    presenter().alerts.clear();

    const QString w1 = QStringLiteral("w1");
    const QString u1 = QStringLiteral("u1");
    EXPECT_EQ(store.getTimeEntries(w1, u1, 0, true, std::nullopt, TimeViewMode::timeSensitiveView), std::nullopt);
    EXPECT_EQ(reported, 1);
    // A second read meets the same damage and fails as well, but the owner must not be called
    // again for it.
    EXPECT_EQ(store.get(FetchRequest<CDTimeEntry>(), [](const CDTimeEntry &row) { return row.id; }), std::nullopt);
    EXPECT_EQ(reported, 1);
    spinFor(50);
    // Before the owner asks for the rebuild, no alert is shown and no file is set aside.
    EXPECT_TRUE(presenter().alerts.isEmpty());
    EXPECT_TRUE(keptFiles(CoreDataDBAdapter::storeName(userId)).isEmpty());

    int rebuilt = 0;
    // The callback runs once, and by the time the store counts as loaded it has run.
    store.rebuildDamagedStore([&] { ++rebuilt; });
    ASSERT_TRUE(hv::test::spinUntil([&] { return store.persistentContainer().isLoaded(); }));
    EXPECT_EQ(rebuilt, 1);
    ASSERT_TRUE(hv::test::spinUntil([&] { return !presenter().alerts.isEmpty(); }));
    EXPECT_EQ(presenter().alerts.first().title, localized("The data on this computer was damaged"));
    EXPECT_EQ(keptFiles(CoreDataDBAdapter::storeName(userId)).size(), 1);
    // Only pages of cached entries were hit, so all the offline changes are expected in the new
    // store.
    expectOfflineChangesKept(store, true);
    // The new store reads as any other; its owner still hears of damage.
    EXPECT_TRUE(store.getTimeEntries(w1, u1, 0, true, std::nullopt, TimeViewMode::timeSensitiveView));
    // The count has not moved: neither the rebuild nor the read after it was reported as fresh
    // damage.
    EXPECT_EQ(reported, 1);
}

TEST(StoreRebuild, AFileThatIsNoStoreIsKeptAsideAndNothingIsNamedAsLost) {
    const QString path = storeFile(QStringLiteral("Hourvane_rebuild-garbage"));
    // This test writes the file itself before any store is opened, so the folder may not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 letters instead of the header that an SQLite file begins with. There are no tables from
    // which anything could be saved.
    file.write(QByteArray(4096, 'x'));
    file.close();
    spinFor(50);
    presenter().alerts.clear();

    CoreDataDBAdapter store(QStringLiteral("rebuild-garbage"));
    ASSERT_TRUE(hv::test::spinUntil([&] { return store.persistentContainer().isLoaded(); }));
    // The new store must take writes at once, even though nothing was carried over into it.
    EXPECT_TRUE(store.add(client("c1", "Acme")));
    const QStringList kept = keptFiles(QStringLiteral("Hourvane_rebuild-garbage"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(contentsOf(QDir(PersistentContainer::defaultDirectoryURL()).filePath(kept.first())),
              QByteArray(4096, 'x'));
    ASSERT_TRUE(hv::test::spinUntil([&] { return !presenter().alerts.isEmpty(); }));
    // Nothing could be read, so no kind of record may be named as lost. The message says that no
    // offline changes were waiting.
    EXPECT_EQ(presenter().alerts.first().message,
              localized("The app found the data on this computer damaged and made it anew. Your time entries are "
                        "loaded again from the server.") +
                  QLatin1Char(' ') +
                  localized("No changes made offline were waiting to be synced, so nothing was lost.") +
                  QLatin1Char(' ') + stringWithFormat(localized("The damaged file was kept as %@."), {kept.first()}));
}

// Opening a store also clears out its old damaged files. One is removed only if it is both older
// than a month and not among the newest three.
TEST(StoreRebuild, OnlyTheNewestThreeKeptFilesOutliveAMonth) {
    // Fixes the present moment, so the ages computed for the file names are the ones the store
    // sees when it opens.
    const VirtualTime time(at("2025-06-30T12:00:00Z"));
    const QDir folder(PersistentContainer::defaultDirectoryURL());
    struct Kept {
        int daysAgo;
        const char *suffix = "";
    };
    // Builds the name that a file kept the given number of days ago would have. With local time at
    // UTC, 60 days before 30 June 2025 and the suffix -1 give 20250501-120000-1. Sorting whole
    // names would misjudge two files of one second, because the hyphen comes before the dot.
    const auto nameOf = [](const QString &storeName, Kept kept) {
        return storeName + QStringLiteral(".damaged-") +
               Clock::now().addDays(-kept.daysAgo).toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
               QString::fromLatin1(kept.suffix) + QStringLiteral(".sqlite");
    };
    const struct {
        const char *userId;
        QList<Kept> present;
        QList<Kept> kept;
    } cases[] = {
        // A young file stays beyond the newest three; an old one goes.
        {"kept-young", {{1}, {2}, {3}, {20}, {40}}, {{1}, {2}, {3}, {20}}},
        // The newest three stay however old they are; of two kept in the same second the later is the newer.
        {"kept-old", {{40}, {50}, {60}, {60, "-1"}, {70}}, {{40}, {50}, {60, "-1"}}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.userId);
        const QString storeName = CoreDataDBAdapter::storeName(QString::fromLatin1(testCase.userId));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        // Each kept file gets a log beside it, so that it can be seen whether the two are removed
        // together. The files are empty, since only their names matter here.
        for (const Kept &kept : testCase.present) {
            for (const QString &file : {nameOf(storeName, kept), nameOf(storeName, kept) + QStringLiteral("-wal")}) {
                QFile touched(folder.filePath(file));
                ASSERT_TRUE(touched.open(QIODevice::WriteOnly));
            }
        }
        // A kept file of another user, 90 days old. Clearing up for one store must not reach it,
        // however old it is.
        const QString otherUsers = folder.filePath(nameOf(QStringLiteral("Hourvane_someone-else"), {90}));
        ASSERT_TRUE(QFile(otherUsers).open(QIODevice::WriteOnly));

        CoreDataDBAdapter store(QString::fromLatin1(testCase.userId));
        ASSERT_TRUE(store.persistentContainer().isLoaded());

        QStringList expected;
        for (const Kept &kept : testCase.kept) {
            expected.append(nameOf(storeName, kept));
        }
        QStringList remaining = keptFiles(storeName);
        // Both lists are sorted the same way, so only the set of names counts and not the order in
        // which the folder lists them.
        expected.sort();
        remaining.sort();
        EXPECT_EQ(remaining, expected);
        EXPECT_EQ(folder.entryList({storeName + QStringLiteral(".damaged-*-wal")}, QDir::Files).size(), expected.size())
            << "a removed file's log goes with it";
        EXPECT_TRUE(QFile::exists(otherUsers));
    }
}

// A full disk, or a folder that cannot be written, keeps the store whole: it is read as it is, every write is refused
// with the reason, the user is told once, and the store takes writes again once the disk allows them.
TEST(StoreDiskFault, AStoreTheDiskRefusesIsReadUntilItCanBeWrittenAgain) {
    // The store waits reopenInterval before it tries a refused file again, so the test moves the
    // clock forward instead of waiting.
    VirtualTime time(at("2025-06-30T12:00:00Z"));
    const QString folder = PersistentContainer::defaultDirectoryURL();
    const struct {
        ScopedDiskFault::Kind kind;
        const char *userId;
        QString title;
        QString refusal;
    } cases[] = {
        {ScopedDiskFault::Kind::full, "disk-full", localized("The disk is full"),
         QStringLiteral("database or disk is full")},
        {ScopedDiskFault::Kind::readOnly, "disk-read-only", localized("Your changes can't be saved"),
         localized("the folder that holds your data cannot be written")},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.userId);
        const QString userId = QString::fromLatin1(testCase.userId);
        {
            // Written and closed before the fault begins, so there is something to read while the
            // disk refuses.
            CoreDataDBAdapter store(userId);
            ASSERT_TRUE(store.add(storedUser()));
            ASSERT_TRUE(store.add(client("c1", "Acme")));
        }
        spinFor(50);
        presenter().alerts.clear();
        // Begins before the opening, so the store has to open under the fault and does not merely
        // meet it on a later write.
        ScopedDiskFault fault(testCase.kind, folder);

        CoreDataDBAdapter store(userId);
        EXPECT_TRUE(store.persistentContainer().isLoaded());
        // A refusal by the disk must not be taken for damage, or an intact file would be set aside
        // and rebuilt.
        EXPECT_FALSE(store.persistentContainer().isDamaged());
        EXPECT_TRUE(store.getUser(QStringLiteral("u1")));
        EXPECT_EQ(idsOf(store.getClients(QStringList{"c1"})), QStringList{"c1"});
        ASSERT_TRUE(hv::test::spinUntil([&] { return !presenter().alerts.isEmpty(); }));
        EXPECT_EQ(presenter().alerts.first().title, testCase.title);
        EXPECT_TRUE(presenter().alerts.first().message.contains(QDir::toNativeSeparators(folder)));
        EXPECT_EQ(store.add(client("c2", "Globex")), std::nullopt);
        // The reason is kept by the class and not by the object, so it has to be read right after
        // the write it belongs to.
        EXPECT_EQ(CoreDataDBAdapter::lastFailure(), testCase.refusal);

        // After one interval the store may try to write again. The fault still holds, so the
        // attempt is refused like the first.
        time.advance(CoreDataDBAdapter::reopenInterval);
        EXPECT_EQ(store.add(client("c2", "Globex")), std::nullopt) << "the disk still refuses";
        fault.end();
        // The last attempt has just failed, so another interval has to pass before the store tries
        // the disk again.
        time.advance(CoreDataDBAdapter::reopenInterval);
        EXPECT_TRUE(store.add(client("c2", "Globex")));
        EXPECT_EQ(idsOf(store.getClients(QStringList{"c1", "c2"})).size(), 2);
        EXPECT_TRUE(keptFiles(CoreDataDBAdapter::storeName(userId)).isEmpty()) << "nothing was taken for damage";
        spinFor(50);
        // Still the one alert from the opening, although two writes were refused since.
        EXPECT_EQ(presenter().alerts.size(), 1);
    }
}

// The rebuild reads and writes on a thread of its own: the adapter is back at once, answers with its failure values
// while the rebuild runs, and tells of its progress on the main loop until it ends. An adapter that ends first
// leaves the damaged file where it was, to be rebuilt when it is opened again.
TEST(StoreRebuild, ARebuildRunsOnItsOwnThreadAndTellsItsProgress) {
    const QString userId = QStringLiteral("rebuild-thread");
    QString path;
    {
        CoreDataDBAdapter store(userId);
        path = store.persistentContainer().storeFilePath();
        ASSERT_TRUE(store.add(storedUser()));
        QList<TimeEntry> waiting;
        // 600 waiting entries give the rebuild enough to carry over for its progress to be told
        // before the end.
        for (int i = 0; i < 600; ++i) {
            waiting.append(entry(QStringLiteral("tmp:e%1").arg(i).toUtf8().constData(),
                                 at("2024-03-01T09:00:00Z").addSecs(60 * i),
                                 at("2024-03-01T09:00:30Z").addSecs(60 * i)));
        }
        ASSERT_EQ(store.add(waiting, OfflineStatus::create).size(), 600);
        // Written last, so that the pages cut off below hold only these.
        QList<TimeEntry> synced;
        // Descriptions of at least 870 characters make over 87,000 in all, far more than the
        // 12,288 bytes cut off below.
        for (int i = 0; i < 100; ++i) {
            TimeEntry one =
                entry(QStringLiteral("s%1").arg(i).toUtf8().constData(), at("2024-04-01T09:00:00Z").addSecs(60 * i),
                      at("2024-04-01T09:00:30Z").addSecs(60 * i));
            one.description = QStringLiteral("An entry the service knows %1 ").arg(i).repeated(30);
            synced.append(one);
        }
        ASSERT_EQ(store.add(synced).size(), 100);
    }
    // Cuts three pages of 4096 bytes off the end. The file is closed by now, so its size is final.
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - 3 * 4096));
    leaveUnclosed(path);
    struct Told {
        bool running;
        int done;
        int total;
    };
    QList<Told> told;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, NotificationName::storeRebuildChanged, [&](const Notification &notification) {
            told.append({notification.userInfo.value(QStringLiteral("running")).toBool(),
                         notification.userInfo.value(QStringLiteral("done")).toInt(),
                         notification.userInfo.value(QStringLiteral("total")).toInt()});
        });

    // Ended at once: nothing is moved or lost.
    { CoreDataDBAdapter ended(userId); }
    // The adapter above ended before its rebuild did. Nothing may have been set aside yet, and the
    // damaged file must still be in its place.
    EXPECT_TRUE(keptFiles(CoreDataDBAdapter::storeName(userId)).isEmpty());
    EXPECT_FALSE(isStoreWhole(path));
    // Forgets what the ended adapter told, so that the first entry below belongs to the store
    // opened next.
    told.clear();

    CoreDataDBAdapter store(userId);
    // Checked before the event loop runs again, so the state is the one in which the constructor
    // returned.
    EXPECT_TRUE(store.isRebuilding());
    EXPECT_FALSE(store.persistentContainer().isLoaded());
    EXPECT_EQ(store.getUser(QStringLiteral("u1")), std::nullopt);
    // The start of the rebuild is already told during the constructor, before the loop gets a
    // turn.
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.first().running);
    ASSERT_TRUE(hv::test::spinUntil([&] { return !store.isRebuilding(); }));

    ASSERT_TRUE(store.persistentContainer().isLoaded());
    EXPECT_TRUE(store.getUser(QStringLiteral("u1")));
    const auto waiting = store.getTimeEntriesCreatedOrUpdatedOffline(QStringLiteral("w1"), QStringLiteral("u1"),
                                                                     TimeViewMode::timeSensitiveView);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->size(), 600);
    // At least the start, one step on the way and the end.
    ASSERT_GE(told.size(), 3);
    EXPECT_FALSE(told.last().running);
    EXPECT_EQ(told.last().done, told.last().total);
    // The 600 waiting entries and the user make 601 records.
    EXPECT_GE(told.last().total, 601);
    EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [](const Told &one) {
        return one.running && one.done > 0 && one.done < one.total;
    })) << "the progress is told on the way";
    EXPECT_EQ(keptFiles(CoreDataDBAdapter::storeName(userId)).size(), 1);
    // The new store is built in a file of its own beside the old one. Once it has taken the old
    // one's place, no such file may remain.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".rebuilding")));
}

// The whole file is read at opening only after a program left it unclosed; a store closed cleanly opens at once, and
// damage in it shows when an operation reads it, which hands it to the owner as ever.
TEST(StoreRebuild, OnlyAStoreLeftUnclosedIsReadWholeAtOpening) {
    // The same damage is done in both rounds and only the log beside the file differs, so a
    // different outcome can come from that alone.
    for (const bool unclosed : {false, true}) {
        SCOPED_TRACE(unclosed ? "unclosed" : "closed");
        // Each round has a user of its own, or the kept file of one would be counted in the other.
        const QString userId = unclosed ? QStringLiteral("check-unclosed") : QStringLiteral("check-closed");
        const FilledStore filled = fillStore(userId);
        for (int i = 0; i < 4; ++i) {
            scribble(filled.path, qint64(filled.syncedEntryPages[3 + i] - 1) * filled.pageSize, filled.pageSize);
        }
        if (unclosed) {
            leaveUnclosed(filled.path);
        }
        CoreDataDBAdapter store(userId);
        int reported = 0;
        store.setDamageHandler([&] { ++reported; });
        // Asked right after the opening: only the unclosed file is found damaged at this point and
        // being rebuilt.
        EXPECT_EQ(store.isRebuilding(), unclosed);
        ASSERT_TRUE(hv::test::spinUntil([&] { return !store.isRebuilding(); }));
        EXPECT_EQ(keptFiles(CoreDataDBAdapter::storeName(userId)).size(), unclosed ? 1 : 0);
        // Works in both rounds, since the damaged pages belong to entries and the user lies in
        // another table.
        EXPECT_TRUE(store.getUser(QStringLiteral("u1")));
        const auto entries = store.getTimeEntries(QStringLiteral("w1"), QStringLiteral("u1"), 0, true, std::nullopt,
                                                  TimeViewMode::timeSensitiveView);
        // The closed store meets the damage only in this read, which gives nullopt and calls the
        // handler once. The unclosed one has been rebuilt by now, so the read succeeds and there
        // is nothing to report.
        EXPECT_EQ(entries.has_value(), unclosed);
        EXPECT_EQ(reported, unclosed ? 0 : 1);
    }
}
