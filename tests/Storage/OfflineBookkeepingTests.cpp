/*
 * Drives the store's bookkeeping of offline changes against a real SQLite file: the pending lists,
 * the replacement of temporary ids, the conversion of old flags to statuses and the relinking of
 * entries to their rows. Rows come in either through the store or by plain SQL, which can leave
 * them in states that the store's own add would not write. Two fixtures take a current store back
 * to an older schema, close it and open it again, so that the upgrade has run before a test body
 * starts. Results are read back by SQL joins as well as through the store, so a wrong link shows
 * even where the id text is right. The last test traces the SQL that the store runs and asks
 * SQLite for its plan.
 */
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Storage/StoreMigration.h"
#include "Storage/StoreSchema.h"
#include "StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <functional>
#include <sqlite3.h>
#include <utility>

using namespace hv;
using namespace hv::test;

namespace {

// Reads the links by joining on pk and not on the id texts. An entry's projectId may name a
// project while its project column is empty, and these tests must tell the two apart.
class OfflineBookkeeping : public StoreTest {
protected:
    // A row as an earlier version wrote it: the old flags and no links to the rows it names.
    void seedEntry(const char *id, bool objectDeleted, bool updatedOffline, const QVariant &projectId = {},
                   const QVariant &taskId = {}, const QVariant &tagIds = {}, const QVariant &customFields = {}) {
        // The statement leaves out project, task and offlineStatus, so the conversion and the
        // relinking start with nothing done for them. Each entry runs from 08:00 to 09:00 for w1
        // and u1, and only the flags and the id texts differ between calls.
        exec(QStringLiteral("INSERT INTO CDTimeEntry (id, workspaceId, userId, startTime, endTime, projectId, taskId, "
                            "tagIds, customFieldsStruct, objectDeleted, updatedOffline, timeZone, type) "
                            "VALUES (?, 'w1', 'u1', ?, ?, ?, ?, ?, ?, ?, ?, 'UTC', 'REGULAR')"),
             {QString::fromUtf8(id), at("2026-05-04T08:00:00Z").toMSecsSinceEpoch(),
              at("2026-05-04T09:00:00Z").toMSecsSinceEpoch(), projectId, taskId, tagIds, customFields,
              objectDeleted ? 1 : 0, updatedOffline ? 1 : 0});
    }
    // The inner join finds a row only when the entry's project column holds the pk of a stored
    // project. Without such a link the answer is an empty string, whatever projectId says.
    QString linkedProjectOf(const char *entryId) {
        return scalar(QStringLiteral("SELECT p.id FROM CDTimeEntry e JOIN CDProject p ON e.project = p.pk "
                                     "WHERE e.id = ?"),
                      {QString::fromUtf8(entryId)})
            .toString();
    }
    QString linkedTaskOf(const char *entryId) {
        return scalar(QStringLiteral("SELECT t.id FROM CDTimeEntry e JOIN CDTask t ON e.task = t.pk WHERE e.id = ?"),
                      {QString::fromUtf8(entryId)})
            .toString();
    }
    // Counts link rows, so a tag id that is in the entry's list but has no link adds nothing.
    // COUNT gives one row even for no match, which makes an unlinked entry 0.
    int linkedTagCountOf(const char *entryId) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CDTimeEntryTags l JOIN CDTimeEntry e ON l.timeEntry = e.pk "
                                     "WHERE e.id = ?"),
                      {QString::fromUtf8(entryId)})
            .toInt();
    }
};

} // namespace

// Six entries go in and three may come out. The others each miss one condition: no mark, another
// workspace, another user.
TEST_F(OfflineBookkeeping, PendingListsHoldOnlyTheUsersMarkedEntriesNewestFirst) {
    // The order of storing differs from the order of the starts: this entry goes in first but
    // starts at 10:00, before the 12:00 of e-changed. A list in storing order would therefore fail
    // the check below.
    store->add(entry("10:00:00_new", at("2026-05-04T10:00:00Z"), at("2026-05-04T11:00:00Z")), OfflineStatus::create);
    store->add(entry("e-changed", at("2026-05-04T12:00:00Z"), at("2026-05-04T13:00:00Z")), OfflineStatus::update);
    store->add(entry("e-deleted", at("2026-05-04T08:00:00Z"), at("2026-05-04T09:00:00Z")), OfflineStatus::delete_);
    // Stored without a status, which is how an entry in step with the service goes in. It starts
    // at 14:00, so if it were listed by mistake it would stand at the top.
    store->add(entry("e-synced", at("2026-05-04T14:00:00Z"), at("2026-05-04T15:00:00Z")));
    store->add(entry("e-other-ws", at("2026-05-04T14:00:00Z"), std::nullopt, "w2"), OfflineStatus::update);
    store->add(entry("e-other-user", at("2026-05-04T14:00:00Z"), std::nullopt, "w1", "u2"), OfflineStatus::create);
    // Both view modes must give the same lists, although they read through different indexes and
    // start columns.
    for (TimeViewMode mode : {TimeViewMode::timeSensitiveView, TimeViewMode::aggregatedTimeView}) {
        EXPECT_EQ(idsOf(store->getTimeEntriesCreatedOrUpdatedOffline(QStringLiteral("w1"), QStringLiteral("u1"), mode)),
                  (QStringList{"e-changed", "10:00:00_new"}));
        EXPECT_EQ(idsOf(store->getTimeEntriesDeletedOffline(QStringLiteral("w1"), QStringLiteral("u1"), mode)),
                  QStringList{"e-deleted"});
    }
}

// Follows what happens once the service has given an offline project and task their own ids: the
// entries that name the temporary ids are looked up, then rewritten in one call for the project
// and one for the task.
TEST_F(OfflineBookkeeping, ReplayedProjectAndTaskIdsReachTheirEntriesInOneBatch) {
    TimeEntry first = entry("10:00:00_a", at("2026-05-04T08:00:00Z"), at("2026-05-04T09:00:00Z"));
    first.project = project("10:00:00_p", "Offline project");
    first.projectId = first.project->id;
    first.task = task("10:00:00_t", "Offline task", "10:00:00_p");
    first.taskId = first.task->id;
    // The copy brings along the project and the task, so two entries refer to the same temporary
    // ids and the batch has more than one row to change.
    TimeEntry second = first;
    second.id = QStringLiteral("10:00:00_b");
    TimeEntry untouched = entry("e-c", at("2026-05-04T10:00:00Z"), at("2026-05-04T11:00:00Z"));
    untouched.projectId = QStringLiteral("p-other");
    store->add(QList<TimeEntry>{first, second, untouched}, OfflineStatus::create);

    // The ids are collected before the change, because a lookup by 10:00:00_p would find nothing
    // afterwards. The list also serves later as the expected result for p-server.
    const QStringList referring = idsOf(store->getTimeEntriesByProjectIds({QStringLiteral("10:00:00_p")}));
    ASSERT_EQ(referring, (QStringList{"10:00:00_a", "10:00:00_b"}));
    ASSERT_TRUE(store->setProjectId(referring, QStringLiteral("p-server")));
    // The lookup by the temporary task id still works here, since setProjectId has rewritten the
    // project ids alone.
    ASSERT_TRUE(store->setTaskId(idsOf(store->getTimeEntriesByTaskIds({QStringLiteral("10:00:00_t")})),
                                 QStringLiteral("t-server")));
    const auto moved = store->getTimeEntriesByProjectIds({QStringLiteral("p-server")});
    EXPECT_EQ(idsOf(moved), referring);
    EXPECT_EQ(moved.first().taskId, "t-server");
    // The entry of another project is the control: a change without its restriction to the given
    // ids would have moved it to p-server too.
    EXPECT_EQ(store->getTimeEntriesByProjectIds({QStringLiteral("p-other")}).size(), 1);
    // Only the id texts change: the entries still point at the rows they were stored with.
    EXPECT_EQ(linkedProjectOf("10:00:00_a"), "10:00:00_p");
    EXPECT_EQ(linkedTaskOf("10:00:00_b"), "10:00:00_t");
    // The new ids must not clear the mark. The entry itself still waits for its own upload as
    // CREATE.
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("10:00:00_a")), "CREATE");

    // An empty list counts as success and must touch no row. If it were read as no restriction,
    // the next line would find entries under p-none.
    EXPECT_TRUE(store->setProjectId({}, QStringLiteral("p-none")));
    EXPECT_TRUE(store->getTimeEntriesByProjectIds({QStringLiteral("p-none")}).isEmpty());

    // Marks one of three entries that were all stored as CREATE, so a change that reached too far
    // would show on 10:00:00_b.
    ASSERT_TRUE(store->setOfflineStatus({QStringLiteral("e-c")}, OfflineStatus::update));
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("e-c")), "UPDATE");
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("10:00:00_b")), "CREATE");
}

// The status comes from the two flags and the form of the id. Deletion wins over an update; an
// updated entry becomes CREATE if its id has the temporary form that starts with a time, else
// UPDATE.
TEST_F(OfflineBookkeeping, EarlierFlagsBecomeStatuses) {
    const struct {
        const char *id;
        bool objectDeleted;
        bool updatedOffline;
        const char *status;
    } cases[] = {
        {"10:00:00_deleted", true, true, "DELETE"}, {"e-deleted", true, false, "DELETE"},
        {"10:00:00_made", false, true, "CREATE"},   {"e-changed", false, true, "UPDATE"},
        {"e-synced", false, false, "<none>"},
    };
    // All the rows are seeded before the single conversion, so one pass has to sort the five cases
    // apart and a rule for one cannot spill over to the others.
    for (const auto &row : cases) {
        seedEntry(row.id, row.objectDeleted, row.updatedOffline);
    }
    ASSERT_TRUE(store->convertTimeEntryOfflineFlags());
    for (const auto &row : cases) {
        EXPECT_EQ(offlineStatusOf("CDTimeEntry", QString::fromUtf8(row.id)), row.status) << row.id;
    }
}

// Covers both sides of relinking: an entry whose ids name stored rows, and one whose ids lead
// nowhere or cannot be read.
TEST_F(OfflineBookkeeping, RelinkingLinksStoredRowsAndKeepsEveryMark) {
    // The related rows carry marks of their own, because linking an entry to them must not rewrite
    // them. Their statuses are compared at the end.
    store->add(project("p1", "Stored"), OfflineStatus::create);
    store->add(task("t1", "Stored task"), OfflineStatus::create);
    // Stored but marked as deleted. An entry that names it must come out without a task, just as
    // if the row were not there.
    store->add(task("t-gone", "Deleted task"), OfflineStatus::delete_);
    store->add(tag("g1", "Urgent"), OfflineStatus::create);
    // The blanks around p1 have to be trimmed for the project to be found. Of the two tag ids only
    // g1 is stored, so one link is expected and g9 is passed over.
    seedEntry("e-linked", false, false, QStringLiteral(" p1 "), QStringLiteral("t1"), QStringLiteral(R"(["g1","g9"])"),
              QStringLiteral(R"([{"customFieldId":"f1","value":"x"}])"));
    // Its custom fields are bytes that do not parse. They must read as an empty list and must not
    // stop the pass over the other rows.
    seedEntry("e-missing", false, true, QStringLiteral("p-missing"), QStringLiteral("t-gone"), QStringLiteral("[]"),
              QByteArray("not json"));
    // The seeding writes only the old flags, so the mark that relinking has to preserve is set
    // here by SQL.
    exec(QStringLiteral("UPDATE CDTimeEntry SET offlineStatus = 'UPDATE' WHERE id = 'e-missing'"));

    store->relinkTimeEntries();
    EXPECT_EQ(linkedProjectOf("e-linked"), "p1");
    EXPECT_EQ(linkedTaskOf("e-linked"), "t1");
    EXPECT_EQ(linkedTagCountOf("e-linked"), 1);
    EXPECT_EQ(offlineStatusOf("CDProject", QStringLiteral("p1")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTask", QStringLiteral("t1")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("g1")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("e-linked")), "");

    // The transform returns a value for one id only, which leaves that row as the first of the
    // result. The relations are then looked up from the row itself, so the checks see what a
    // reader of the store would get.
    const TimeEntry missing = store->timeEntryLookingUpRelations(
        store
            ->get(FetchRequest<CDTimeEntry>(),
                  [](const CDTimeEntry &row) {
                      return row.id == QStringLiteral("e-missing") ? std::optional(row) : std::nullopt;
                  })
            ->first());
    EXPECT_EQ(missing.project, std::nullopt);
    EXPECT_EQ(missing.task, std::nullopt);
    EXPECT_TRUE(missing.tags.isEmpty());
    EXPECT_TRUE(missing.customFields.isEmpty());
    EXPECT_EQ(linkedProjectOf("e-missing"), "");
    // The id text outlives the missing link, so the entry is still found by the project it names.
    EXPECT_EQ(store->getTimeEntriesByProjectIds({QStringLiteral("p-missing")}).size(), 1);
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("e-missing")), "UPDATE");
    EXPECT_EQ(rowCount("CDTimeEntry"), 2);
}

namespace {

// A store as the previous schema and the earlier versions' marks left it.
class StoreOfAnEarlierVersion : public OfflineBookkeeping {
protected:
    // The order matters. The base fixture makes a store with the current schema, the statements
    // take it back and fill it, and only then is it closed and opened again, which is what makes
    // the upgrade run.
    void SetUp() override {
        OfflineBookkeeping::SetUp();
        // The two workspace indexes are made again without UNIQUE before the inserts, so that w1
        // can have two settings rows. The tracked item goes in after the folded columns are gone
        // and so has no folded text; its times are milliseconds, 1777881600000 being 2026-05-04
        // 08:00 UTC, and it lasts five minutes. Setting user_version to 1 comes last and tells the
        // next opening where to start.
        for (
            const char *statement : {
                R"(DROP INDEX "CDClient_marked")",
                R"(DROP INDEX "CDProject_marked")",
                R"(DROP INDEX "CDTask_marked")",
                R"(DROP INDEX "CDTag_marked")",
                R"(DROP INDEX "CDTimeEntry_marked")",
                R"(DROP INDEX "CDScreenshot_marked")",
                R"(DROP INDEX "CDTimeEntry_offlineStart")",
                R"(DROP INDEX "CDTimeEntry_offlineZonedStart")",
                R"(DROP INDEX "CDWorkspaceSettings_workspace")",
                R"(CREATE INDEX "CDWorkspaceSettings_workspace" ON "CDWorkspaceSettings" (workspaceId))",
                R"(DROP INDEX "CDWorkspaceLocalPreferences_workspace")",
                R"(CREATE INDEX "CDWorkspaceLocalPreferences_workspace" ON "CDWorkspaceLocalPreferences" (workspaceId))",
                R"(DROP INDEX "CDAutotrackerItem_itemNo")",
                R"(DROP INDEX "CDScreenshot_dateCreated")",
                R"(ALTER TABLE "CDAutotrackerItem" DROP COLUMN nameFolded)",
                R"(ALTER TABLE "CDAutotrackerItem" DROP COLUMN itemDescriptionFolded)",
                R"(ALTER TABLE "CDAutotrackerItem" DROP COLUMN itemURLFolded)",
                R"(INSERT INTO CDAutotrackerItem (id, name, itemDescription, timeStarted, timeEnded)
                    VALUES ('a1', 'Éditeur', 'Notes', 1777881600000, 1777881900000))",
                R"(INSERT INTO CDWorkspaceSettings (id, workspaceId, forceTags) VALUES ('s-old', 'w1', 0))",
                R"(INSERT INTO CDWorkspaceSettings (id, workspaceId, forceTags) VALUES ('s-new', 'w1', 1))",
                R"(INSERT INTO CDClient (id, name, workspaceId, updatedOffline) VALUES ('10:00:00_c', 'Acme', 'w1', 0))",
                R"(INSERT INTO CDProject (id, name, workspaceId, clientId, updatedOffline)
                    VALUES ('10:00:00_p', 'Offline', 'w1', '10:00:00_c', 0))",
                R"(INSERT INTO CDProject (id, name, workspaceId, updatedOffline) VALUES ('p-synced', 'Synced', 'w1', 0))",
                R"(INSERT INTO CDTask (id, name, projectId, workspaceId, updatedOffline)
                    VALUES ('t-changed', 'Changed', 'p-synced', 'w1', 1))",
                R"(INSERT INTO CDTag (id, name, workspaceId, updatedOffline) VALUES ('10:00:00_g', 'New', 'w1', 0))",
                R"(INSERT INTO CDUser (id, updatedOffline) VALUES ('u1', 1))",
                "PRAGMA user_version = 1",
            }) {
            exec(QString::fromUtf8(statement));
        }
        // Names a project, a task and a tag only by their id texts, all of them inserted above, so
        // the migration has one link of each kind to make.
        seedEntry("10:00:00_e", false, true, QStringLiteral("10:00:00_p"), QStringLiteral("t-changed"),
                  QStringLiteral(R"(["10:00:00_g"])"));
        seedEntry("e-gone", true, false, QStringLiteral("p-synced"));
        // The old adapter must be gone first. With a plain assignment the new one would be built,
        // and would open the file, while the old one still held it.
        store.reset();
        store = std::make_unique<CoreDataDBAdapter>(userId);
        ASSERT_TRUE(store->persistentContainer().isLoaded());
    }

    // Declared before the defaults, whose path is made from it: members are built in this order
    // and destroyed in reverse. A folder for each test also keeps the migration flag of one test
    // from reaching the next.
    QTemporaryDir folder;
    UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.cbor"))};
};

} // namespace

// Looks only at what opening the store does by itself, before the migration of the marks is
// called.
TEST_F(StoreOfAnEarlierVersion, OpeningBringsTheSchemaForward) {
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), StoreSchema::currentVersion());
    // Two settings rows for w1 went in and one may remain. It is s-new, the one inserted later.
    EXPECT_EQ(rowCount("CDWorkspaceSettings"), 1);
    EXPECT_EQ(store->getWorkspaceSettings(QStringLiteral("w1"))->id, "s-new");
    // The search text has no accent while the stored name is Éditeur. It can match only if the
    // opening has added the folded columns again and filled them for rows already there.
    EXPECT_EQ(store->getAutotrackerItems(at("2026-05-04T08:00:00Z"), QStringLiteral("editeur"), false).size(), 1);
}

// The first call must do the work and set the flag; the second must see the flag and leave the
// store alone.
TEST_F(StoreOfAnEarlierVersion, TheMigrationRunsOnceAndKeepsTheMarksItSets) {
    ASSERT_TRUE(StoreMigration::migrateIfNeeded(*store, defaults));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("dbAdapter_migration_v2.0")));
    // The client has a temporary id and updatedOffline 0. The form of the id alone is enough for
    // CREATE.
    EXPECT_EQ(offlineStatusOf("CDClient", QStringLiteral("10:00:00_c")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDProject", QStringLiteral("10:00:00_p")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDProject", QStringLiteral("p-synced")), "<none>");
    // Here the id has no temporary form but updatedOffline is 1, and the task still becomes
    // CREATE. For a time entry the same pair gives UPDATE, as it does for the user below.
    EXPECT_EQ(offlineStatusOf("CDTask", QStringLiteral("t-changed")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("10:00:00_g")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDUser", QStringLiteral("u1")), "UPDATE");
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("10:00:00_e")), "CREATE");
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("e-gone")), "DELETE");
    EXPECT_EQ(linkedProjectOf("10:00:00_e"), "10:00:00_p");
    EXPECT_EQ(linkedTaskOf("10:00:00_e"), "t-changed");
    EXPECT_EQ(linkedTagCountOf("10:00:00_e"), 1);
    EXPECT_EQ(linkedProjectOf("e-gone"), "p-synced");
    // The project was inserted with a clientId text and no client link, so this join finds a row
    // only if the migration links projects as well as entries.
    EXPECT_EQ(scalar(QStringLiteral("SELECT c.id FROM CDProject p JOIN CDClient c ON p.client = c.pk "
                                    "WHERE p.id = '10:00:00_p'"))
                  .toString(),
              "10:00:00_c");
    EXPECT_EQ(idsOf(store->getTimeEntriesCreatedOrUpdatedOffline(QStringLiteral("w1"), QStringLiteral("u1"),
                                                                 TimeViewMode::timeSensitiveView)),
              QStringList{"10:00:00_e"});

    // Emptying the mark makes a second run visible: if e-gone were converted again from its old
    // deletion flag, it would be back at DELETE.
    exec(QStringLiteral("UPDATE CDTimeEntry SET offlineStatus = '' WHERE id = 'e-gone'"));
    EXPECT_FALSE(StoreMigration::migrateIfNeeded(*store, defaults));
    EXPECT_EQ(offlineStatusOf("CDTimeEntry", QStringLiteral("e-gone")), "");
}

// A migration that had no store to work on must not be recorded as done, or the marks in the file
// would stay unconverted once it opens again.
TEST(StoreMigrationFlag, AStoreThatCannotBeOpenedIsMigratedAtTheNextLaunch) {
    const QString path =
        QDir(PersistentContainer::defaultDirectoryURL()).filePath(QStringLiteral("Hourvane_unreadable.sqlite"));
    // A folder where the file should be: a damaged file would be made anew, this cannot be.
    ASSERT_TRUE(QDir().mkpath(path));
    CoreDataDBAdapter store(QStringLiteral("unreadable"));
    ASSERT_FALSE(store.persistentContainer().isLoaded());
    QTemporaryDir folder;
    UserDefaults defaults(QDir(folder.path()).filePath(QStringLiteral("defaults.cbor")));
    EXPECT_FALSE(StoreMigration::migrateIfNeeded(store, defaults));
    // The flag has to be absent, not merely false, so the optional form is asked for.
    EXPECT_FALSE(defaults.optionalBool(QStringLiteral("dbAdapter_migration_v2.0")));
}

namespace {

// The statements SQLite runs on the store's connection while this lives, as they were written, placeholders and
// all.
class StatementsRun {
public:
    // When no open connection belongs to the file, the pointer stays null and nothing is traced. A
    // test should check isTracing first, or it would take an empty list for a store that ran no
    // statements.
    explicit StatementsRun(const QString &storeFile) : m_connection(connectionTo(storeFile)) {
        if (m_connection) {
            // SQLite keeps this pointer and hands it back for every statement. The object must
            // therefore stay at its address while it traces, which is why copying is deleted
            // below.
            sqlite3_trace_v2(m_connection, SQLITE_TRACE_STMT, &StatementsRun::traced, this);
        }
    }
    ~StatementsRun() {
        if (m_connection) {
            // An empty mask and a null callback end the tracing. Without this the store's next
            // statement would call back into an object that no longer exists. The connection must
            // still be open here, so the tracer has to end before the store does.
            sqlite3_trace_v2(m_connection, 0, nullptr, nullptr);
        }
    }
    StatementsRun(const StatementsRun &) = delete;
    StatementsRun &operator=(const StatementsRun &) = delete;

    bool isTracing() const { return m_connection != nullptr; }
    // Hands over the list and leaves an empty one behind, so each call gives only what has run
    // since the last.
    QStringList taken() { return std::exchange(m_statements, {}); }

private:
    // For this kind of event the last argument is the statement's text with its placeholders still
    // in it. The text is copied into a QString at once, since SQLite owns the buffer.
    static int traced(unsigned, void *context, void *, void *sql) {
        static_cast<StatementsRun *>(context)->m_statements.append(QString::fromUtf8(static_cast<const char *>(sql)));
        return 0;
    }
    // Finds the store's own connection among those that Qt keeps by name. Passing false stops Qt
    // from opening a closed connection just because it was asked for.
    static sqlite3 *connectionTo(const QString &storeFile) {
        for (const QString &name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase database = QSqlDatabase::database(name, false);
            const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
            // The type name is compared before the cast, because a driver's handle is an untyped
            // QVariant and only SQLite's holds this pointer. An empty handle has no type name and
            // fails the comparison.
            if (database.databaseName() == storeFile && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
                return *static_cast<sqlite3 *const *>(handle.constData());
            }
        }
        return nullptr;
    }

    // Borrowed from the store's connection and never closed here.
    sqlite3 *m_connection;
    QStringList m_statements;
};

// A store as the previous version of the schema left it: entries in step with the service and some waiting for
// their upload, without the indexes of the waiting entries.
class StoreOfThePreviousVersion : public OfflineBookkeeping {
protected:
    // Fills the store through its own add while the schema is current, takes a copy of the rows,
    // and only then removes the indexes and lowers the version to 2.
    void SetUp() override {
        OfflineBookkeeping::SetUp();
        store->add(entry("e-synced", at("2026-05-04T14:00:00Z"), at("2026-05-04T15:00:00Z")));
        store->add(entry("10:00:00_new", at("2026-05-04T10:00:00Z"), at("2026-05-04T11:00:00Z")),
                   OfflineStatus::create);
        store->add(entry("e-changed", at("2026-05-04T12:00:00Z"), at("2026-05-04T13:00:00Z")), OfflineStatus::update);
        // Starts at 12:00 like e-changed, so that the order of equal starts is covered too.
        store->add(entry("e-same-start", at("2026-05-04T12:00:00Z"), at("2026-05-04T12:30:00Z")),
                   OfflineStatus::update);
        store->add(entry("e-deleted", at("2026-05-04T08:00:00Z"), at("2026-05-04T09:00:00Z")), OfflineStatus::delete_);
        store->add(entry("e-other-ws", at("2026-05-04T14:00:00Z"), std::nullopt, "w2"), OfflineStatus::update);
        // A null mark is different from an empty one and is written by SQL. An upgrade that turned
        // null into an empty text would change this row.
        exec(QStringLiteral("INSERT INTO CDTimeEntry (id, workspaceId, userId, startTime, offlineStatus) "
                            "VALUES ('e-unmarked', 'w1', 'u1', 0, NULL)"));
        // Taken before the schema goes back, so a difference after reopening could come from the
        // removal as well as from the upgrade.
        before = rows();
        for (const char *statement :
             {R"(DROP INDEX "CDClient_marked")", R"(DROP INDEX "CDProject_marked")", R"(DROP INDEX "CDTask_marked")",
              R"(DROP INDEX "CDTag_marked")", R"(DROP INDEX "CDTimeEntry_marked")",
              R"(DROP INDEX "CDScreenshot_marked")", R"(DROP INDEX "CDTimeEntry_offlineStart")",
              R"(DROP INDEX "CDTimeEntry_offlineZonedStart")", "PRAGMA user_version = 2"}) {
            exec(QString::fromUtf8(statement));
        }
        store.reset();
        store = std::make_unique<CoreDataDBAdapter>(userId);
        ASSERT_TRUE(store->persistentContainer().isLoaded());
    }

    // Every stored entry's id, mark and times, in the order of the rows.
    QStringList rows() {
        QStringList rows;
        // Whether the mark is null has a column of its own, because null and an empty text both
        // turn into an empty string below.
        QSqlQuery &query = store->viewContext().run(
            QStringLiteral("SELECT pk, id, workspaceId, offlineStatus IS NULL, offlineStatus, startTime, endTime, "
                           "zonedStart FROM CDTimeEntry ORDER BY pk"),
            {});
        while (query.next()) {
            QStringList columns;
            // The bound must match the number of columns selected above.
            for (int i = 0; i < 8; ++i) {
                columns.append(query.value(i).toString());
            }
            rows.append(columns.join(QLatin1Char('|')));
        }
        // The query belongs to the context and is only borrowed. Finishing it ends the read, so it
        // holds nothing open when the next statement runs.
        query.finish();
        return rows;
    }
    // Asks SQLite how it would run the statement without running it. The bindings must match the
    // placeholders in number and order. Column 3 of each row of the answer is the readable
    // description of one step.
    QString planOf(const QString &statement, const QVariantList &bindings) {
        QStringList steps;
        QSqlQuery &query = store->viewContext().run(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, bindings);
        while (query.next()) {
            steps.append(query.value(3).toString());
        }
        query.finish();
        return steps.join(QStringLiteral("; "));
    }

    QStringList before;
};

} // namespace

// Opening must add what is new in the schema and change nothing else, so all rows are compared
// column by column with the copy taken beforehand.
TEST_F(StoreOfThePreviousVersion, OpeningAddsTheIndexesOfTheWaitingEntriesAndKeepsEveryRowAndMark) {
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), StoreSchema::currentVersion());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name IN "
                                    "('CDTimeEntry_offlineStart', 'CDTimeEntry_offlineZonedStart')"))
                  .toInt(),
              2);
    for (TimeViewMode mode : {TimeViewMode::timeSensitiveView, TimeViewMode::aggregatedTimeView}) {
        // Two entries start at 12:00, and the one stored later, e-same-start, comes first. The
        // entry with a null mark must not appear.
        EXPECT_EQ(idsOf(store->getTimeEntriesCreatedOrUpdatedOffline(QStringLiteral("w1"), QStringLiteral("u1"), mode)),
                  (QStringList{"e-same-start", "e-changed", "10:00:00_new"}));
        EXPECT_EQ(idsOf(store->getTimeEntriesDeletedOffline(QStringLiteral("w1"), QStringLiteral("u1"), mode)),
                  QStringList{"e-deleted"});
    }
}

// The lists of waiting entries are read at every start, among thousands in step with the service: SQLite must
// take them from the marked rows' indexes, not walk the whole history.
TEST_F(StoreOfThePreviousVersion, TheWaitingEntriesAreReadFromTheIndexesOfTheMarkedRows) {
    StatementsRun statements(store->persistentContainer().storeFilePath());
    // Without a traced connection the loop below would have no statement to explain.
    ASSERT_TRUE(statements.isTracing());
    const struct {
        TimeViewMode mode;
        const char *index;
    } cases[] = {
        {TimeViewMode::timeSensitiveView, "CDTimeEntry_offlineStart"},
        {TimeViewMode::aggregatedTimeView, "CDTimeEntry_offlineZonedStart"},
    };
    for (const auto &c : cases) {
        const QString w1 = QStringLiteral("w1");
        const QString u1 = QStringLiteral("u1");
        // The trace gives the text with placeholders but not the values, so each read is paired
        // with its values in the order in which the store binds them: workspace, user, then the
        // statuses.
        const QList<std::pair<std::function<void()>, QVariantList>> reads{
            {[&] { store->getTimeEntriesCreatedOrUpdatedOffline(w1, u1, c.mode); },
             {w1, u1, QStringLiteral("CREATE"), QStringLiteral("UPDATE")}},
            {[&] { store->getTimeEntriesDeletedOffline(w1, u1, c.mode); }, {w1, u1, QStringLiteral("DELETE")}},
        };
        for (const auto &[read, bindings] : reads) {
            // Drops what ran earlier, including statements that planOf itself may have caused in
            // the round before.
            statements.taken();
            read();
            const QStringList run = statements.taken().filter(QStringLiteral("FROM \"CDTimeEntry\""));
            // Exactly one read of the table is expected. The check also guards run.first(), which
            // needs a list that is not empty.
            ASSERT_EQ(run.size(), 1) << run.join(QLatin1Char('\n')).toStdString();
            const QString plan = planOf(run.first(), bindings);
            EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX ") + QLatin1String(c.index))) << plan.toStdString();
            // A temporary B-tree would mean that SQLite sorts the rows itself. The index has to
            // supply the order as well as the rows.
            EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
        }
    }
}
