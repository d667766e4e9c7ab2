#include "Storage/StoreSchema.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Storage/SearchFolding.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <vector>

namespace hv {

namespace {

// Version 1. Each statement stays as it was written once it has shipped: later changes are new steps.
const char *const version1[] = {
    R"(CREATE TABLE "CDAutotrackerItem" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, color TEXT, iconData BLOB, iconId TEXT,
        idleTime REAL NOT NULL DEFAULT 0, itemDescription TEXT, itemNo INTEGER NOT NULL DEFAULT 0, itemURL TEXT,
        name TEXT, timeEnded INTEGER, timeEntryAdded INTEGER NOT NULL DEFAULT 0, timeStarted INTEGER))",
    R"(CREATE INDEX "CDAutotrackerItem_timeStarted" ON "CDAutotrackerItem" (timeStarted))",

    R"(CREATE TABLE "CDClient" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, archived INTEGER NOT NULL DEFAULT 0, name TEXT, nameFolded TEXT,
        offlineStatus TEXT, updatedOffline INTEGER NOT NULL DEFAULT 0, workspaceId TEXT))",
    R"(CREATE INDEX "CDClient_workspace" ON "CDClient" (workspaceId, name))",

    R"(CREATE TABLE "CDCustomField" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, allowedValues TEXT, cfDescription TEXT, cfType TEXT,
        isRequired INTEGER NOT NULL DEFAULT 0, name TEXT, onlyAdminCanEdit INTEGER NOT NULL DEFAULT 0,
        placeholder TEXT, projectDefaultValuesStruct BLOB, status TEXT, workspaceDefaultValueStruct BLOB,
        workspaceId TEXT))",
    R"(CREATE INDEX "CDCustomField_workspace" ON "CDCustomField" (workspaceId))",

    R"(CREATE TABLE "CDProject" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, archived INTEGER NOT NULL DEFAULT 0,
        billable INTEGER NOT NULL DEFAULT 0, clientId TEXT, clientName TEXT, color TEXT, estimateEstimate TEXT,
        estimateType TEXT, hourlyRateAmount INTEGER NOT NULL DEFAULT 0, hourlyRateCurrency TEXT,
        isPublic INTEGER NOT NULL DEFAULT 0, name TEXT, nameFolded TEXT, offlineStatus TEXT,
        updatedOffline INTEGER NOT NULL DEFAULT 0, workspaceId TEXT,
        client INTEGER REFERENCES "CDClient" (pk) ON DELETE SET NULL))",
    R"(CREATE INDEX "CDProject_workspace" ON "CDProject" (workspaceId, clientName))",
    R"(CREATE INDEX "CDProject_client" ON "CDProject" (client))",
    R"(CREATE INDEX "CDProject_clientId" ON "CDProject" (clientId))",
    R"(CREATE INDEX "CDProject_name" ON "CDProject" (name))",

    R"(CREATE TABLE "CDScreenshot" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, absoluteUrl TEXT, dateCreated INTEGER, entryId TEXT,
        isHighResolution INTEGER NOT NULL DEFAULT 0, name TEXT, timestampGroup INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE INDEX "CDScreenshot_entry" ON "CDScreenshot" (entryId))",

    R"(CREATE TABLE "CDTag" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, archived INTEGER NOT NULL DEFAULT 0, name TEXT, nameFolded TEXT,
        offlineStatus TEXT, updatedOffline INTEGER NOT NULL DEFAULT 0, workspaceId TEXT))",
    R"(CREATE INDEX "CDTag_workspace" ON "CDTag" (workspaceId, name))",
    R"(CREATE INDEX "CDTag_name" ON "CDTag" (name))",

    R"(CREATE TABLE "CDTask" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, assigneeIds TEXT, billable INTEGER NOT NULL DEFAULT 0,
        estimate TEXT, name TEXT, nameFolded TEXT, offlineStatus TEXT, projectId TEXT, status TEXT,
        updatedOffline INTEGER NOT NULL DEFAULT 0, userGroupIds TEXT, workspaceId TEXT))",
    R"(CREATE INDEX "CDTask_project" ON "CDTask" (projectId, name))",

    R"(CREATE TABLE "CDTimeEntry" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, approvalRequestId TEXT, billable INTEGER NOT NULL DEFAULT 0,
        customFieldsStruct BLOB, endTime INTEGER, entryDescription TEXT, entryDescriptionFolded TEXT,
        isLocked INTEGER NOT NULL DEFAULT 0, objectDeleted INTEGER NOT NULL DEFAULT 0, offlineStatus TEXT,
        projectId TEXT, startTime INTEGER, tagIds TEXT, taskId TEXT, timeZone TEXT, type TEXT,
        updatedOffline INTEGER NOT NULL DEFAULT 0, userId TEXT, workspaceId TEXT, zonedEnd INTEGER,
        zonedStart INTEGER,
        project INTEGER REFERENCES "CDProject" (pk) ON DELETE SET NULL,
        task INTEGER REFERENCES "CDTask" (pk) ON DELETE SET NULL))",
    R"(CREATE INDEX "CDTimeEntry_start" ON "CDTimeEntry" (workspaceId, userId, startTime))",
    R"(CREATE INDEX "CDTimeEntry_zonedStart" ON "CDTimeEntry" (workspaceId, userId, zonedStart))",
    R"(CREATE INDEX "CDTimeEntry_running" ON "CDTimeEntry" (workspaceId, userId) WHERE endTime IS NULL)",
    R"(CREATE INDEX "CDTimeEntry_projectId" ON "CDTimeEntry" (projectId))",
    R"(CREATE INDEX "CDTimeEntry_taskId" ON "CDTimeEntry" (taskId))",
    R"(CREATE INDEX "CDTimeEntry_project" ON "CDTimeEntry" (project))",
    R"(CREATE INDEX "CDTimeEntry_task" ON "CDTimeEntry" (task))",
    R"(CREATE TABLE "CDTimeEntryTags" (
        timeEntry INTEGER NOT NULL REFERENCES "CDTimeEntry" (pk) ON DELETE CASCADE,
        tag INTEGER NOT NULL REFERENCES "CDTag" (pk) ON DELETE CASCADE,
        PRIMARY KEY (timeEntry, tag)) WITHOUT ROWID)",
    R"(CREATE INDEX "CDTimeEntryTags_tag" ON "CDTimeEntryTags" (tag))",

    R"(CREATE TABLE "CDUser" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, dashboardPinToTop INTEGER NOT NULL DEFAULT 0,
        dashboardSelection TEXT, dashboardViewType TEXT, dateFormat TEXT, defaultWorkspace TEXT, email TEXT,
        groupSimilarEntriesDisabled INTEGER NOT NULL DEFAULT 0, isCompactViewOn INTEGER NOT NULL DEFAULT 0,
        longRunning INTEGER NOT NULL DEFAULT 0, multiFactorEnabled INTEGER NOT NULL DEFAULT 0, myStartOfDay TEXT,
        name TEXT, offlineStatus TEXT, profilePicture TEXT, projectPickerSpecialFilter INTEGER NOT NULL DEFAULT 0,
        sendNewsletter INTEGER NOT NULL DEFAULT 0, summaryReportSettingGroup TEXT,
        summaryReportSettingsSubgroup TEXT, timeFormat TEXT, timeTrackingManual INTEGER NOT NULL DEFAULT 0,
        timeZone TEXT, updatedOffline INTEGER NOT NULL DEFAULT 0, weeklyUpdates INTEGER NOT NULL DEFAULT 0,
        weekStartString TEXT, workCapacity INTEGER NOT NULL DEFAULT 0))",

    R"(CREATE TABLE "CDUserGroup" (pk INTEGER PRIMARY KEY, id TEXT UNIQUE, name TEXT))",

    R"(CREATE TABLE "CDUserRole" (pk INTEGER PRIMARY KEY, id TEXT UNIQUE, entityId TEXT, userRole TEXT))",

    R"(CREATE TABLE "CDWorkspace" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, accessEnabled INTEGER NOT NULL DEFAULT 0, features TEXT,
        featureSubscriptionType TEXT, hourlyRateAmount TEXT, hourlyRateCurrency TEXT, imageUrl TEXT, name TEXT,
        vuroOrganizationId TEXT))",

    R"(CREATE TABLE "CDWorkspaceLocalPreferences" (
        pk INTEGER PRIMARY KEY, defaultProjectType TEXT, defaultProjectValue TEXT, workspaceId TEXT))",
    R"(CREATE INDEX "CDWorkspaceLocalPreferences_workspace" ON "CDWorkspaceLocalPreferences" (workspaceId))",

    R"(CREATE TABLE "CDWorkspaceSettings" (
        pk INTEGER PRIMARY KEY, id TEXT UNIQUE, activeBillableHours INTEGER NOT NULL DEFAULT 0,
        adminOnlyPagesReports INTEGER NOT NULL DEFAULT 0, breakProjectId TEXT,
        breaksEnabled INTEGER NOT NULL DEFAULT 0, breakTaskId TEXT,
        canManagerEditUsersTime INTEGER NOT NULL DEFAULT 0, canSeeTimesheet INTEGER NOT NULL DEFAULT 0,
        canSeeTracker INTEGER NOT NULL DEFAULT 0, defaultBillableProjects INTEGER NOT NULL DEFAULT 0,
        durationFormat TEXT, expensesEnabled INTEGER NOT NULL DEFAULT 0, forceDescription INTEGER NOT NULL DEFAULT 0,
        forceProjects INTEGER NOT NULL DEFAULT 0, forceTags INTEGER NOT NULL DEFAULT 0,
        forceTasks INTEGER NOT NULL DEFAULT 0, highResolutionScreenshots INTEGER NOT NULL DEFAULT 0,
        isCostRateActive INTEGER NOT NULL DEFAULT 0, isProjectPublicByDefault INTEGER NOT NULL DEFAULT 0,
        lockTimeEntries TEXT, multiFactorEnabled INTEGER NOT NULL DEFAULT 0, numberFormat TEXT,
        onlyAdminsCanChangeBillableStatus INTEGER NOT NULL DEFAULT 0,
        onlyAdminsCreateProject INTEGER NOT NULL DEFAULT 0, onlyAdminsCreateTag INTEGER NOT NULL DEFAULT 0,
        onlyAdminsCreateTask INTEGER NOT NULL DEFAULT 0, onlyAdminsSeeAllTimeEntries INTEGER NOT NULL DEFAULT 0,
        onlyAdminsSeeBillableRates INTEGER NOT NULL DEFAULT 0, onlyAdminsSeeDashboard INTEGER NOT NULL DEFAULT 0,
        onlyAdminsSeePublicProjectsEntries INTEGER NOT NULL DEFAULT 0, projectFavorites INTEGER NOT NULL DEFAULT 0,
        projectGroupingLabel TEXT, projectLabel TEXT, roundMinutes REAL NOT NULL DEFAULT 0, roundType TEXT,
        screenshotsEnabled INTEGER NOT NULL DEFAULT 0, taskBillableEnabled INTEGER NOT NULL DEFAULT 0,
        taskLabel TEXT, timeApprovalEnabled INTEGER NOT NULL DEFAULT 0,
        timeRoundingInReports INTEGER NOT NULL DEFAULT 0, timeTrackingMode TEXT, timeViewMode TEXT,
        whoCanCreateProjectsAndClients TEXT, whoCanCreateTags TEXT, whoCanCreateTasks TEXT, workingDays TEXT,
        workspaceId TEXT))",
    R"(CREATE INDEX "CDWorkspaceSettings_workspace" ON "CDWorkspaceSettings" (workspaceId))",
};

using Step = std::function<void(QSqlQuery &)>;

void run(QSqlQuery &query, const QString &statement) {
    if (!query.exec(statement)) {
        throw HourvaneError::unknown(query.lastError().text());
    }
}

// Version 2: the tracked items are searched by their folded texts; workspace settings (which get a new id each
// time they are read from the service) and the local preferences are one row per workspace.
const char *const version2[] = {
    R"(ALTER TABLE "CDAutotrackerItem" ADD COLUMN nameFolded TEXT)",
    R"(ALTER TABLE "CDAutotrackerItem" ADD COLUMN itemDescriptionFolded TEXT)",
    R"(ALTER TABLE "CDAutotrackerItem" ADD COLUMN itemURLFolded TEXT)",
    R"(CREATE INDEX "CDAutotrackerItem_itemNo" ON "CDAutotrackerItem" (itemNo))",
    R"(DELETE FROM "CDWorkspaceSettings" WHERE workspaceId IS NOT NULL AND pk NOT IN
        (SELECT MAX(pk) FROM "CDWorkspaceSettings" WHERE workspaceId IS NOT NULL GROUP BY workspaceId))",
    R"(DROP INDEX "CDWorkspaceSettings_workspace")",
    R"(CREATE UNIQUE INDEX "CDWorkspaceSettings_workspace" ON "CDWorkspaceSettings" (workspaceId))",
    R"(DELETE FROM "CDWorkspaceLocalPreferences" WHERE workspaceId IS NOT NULL AND pk NOT IN
        (SELECT MAX(pk) FROM "CDWorkspaceLocalPreferences" WHERE workspaceId IS NOT NULL GROUP BY workspaceId))",
    R"(DROP INDEX "CDWorkspaceLocalPreferences_workspace")",
    R"(CREATE UNIQUE INDEX "CDWorkspaceLocalPreferences_workspace" ON "CDWorkspaceLocalPreferences" (workspaceId))",
    R"(CREATE INDEX "CDScreenshot_dateCreated" ON "CDScreenshot" (dateCreated))",
};

// The folded texts of the items stored before the columns existed.
void foldAutotrackerTexts(QSqlQuery &query) {
    run(query, QStringLiteral(R"(SELECT pk, name, itemDescription, itemURL FROM "CDAutotrackerItem")"));
    struct Texts {
        qint64 pk;
        QVariant name, itemDescription, itemURL;
    };
    std::vector<Texts> rows;
    while (query.next()) {
        rows.push_back({query.value(0).toLongLong(), query.value(1), query.value(2), query.value(3)});
    }
    query.finish();
    const auto folded = [](const QVariant &text) {
        return text.isNull() ? QVariant() : QVariant(foldedForSearch(text.toString()));
    };
    if (!query.prepare(QStringLiteral(R"(UPDATE "CDAutotrackerItem" SET nameFolded = ?, itemDescriptionFolded = ?,
        itemURLFolded = ? WHERE pk = ?)"))) {
        throw HourvaneError::unknown(query.lastError().text());
    }
    for (const Texts &row : rows) {
        query.addBindValue(folded(row.name));
        query.addBindValue(folded(row.itemDescription));
        query.addBindValue(folded(row.itemURL));
        query.addBindValue(row.pk);
        if (!query.exec()) {
            throw HourvaneError::unknown(query.lastError().text());
        }
    }
    query.finish();
}

// Version 3: the entries waiting for their upload are a handful among thousands, and their lists are read at
// every start. Only marked rows enter these indexes, kept in the two orders the lists are read in. SQLite uses a
// partial index only where it can prove that the query's condition implies the index's, comparing the values
// bound to the query with the constants here: a query asks for one mark, for CREATE or UPDATE in that order,
// or for all three.
const char *const version3[] = {
    R"(CREATE INDEX "CDTimeEntry_offlineStart" ON "CDTimeEntry" (workspaceId, userId, startTime)
        WHERE offlineStatus = 'CREATE' OR offlineStatus = 'UPDATE' OR offlineStatus = 'DELETE')",
    R"(CREATE INDEX "CDTimeEntry_offlineZonedStart" ON "CDTimeEntry" (workspaceId, userId, zonedStart)
        WHERE offlineStatus = 'CREATE' OR offlineStatus = 'UPDATE' OR offlineStatus = 'DELETE')",
};

// Version 4: the marked rows of every kind a rebuild carries over, indexed on their own.
const char *const markedEntities[] = {"CDClient", "CDProject", "CDTask", "CDTag", "CDTimeEntry", "CDScreenshot"};

void indexMarkedRows(QSqlQuery &query) {
    for (const char *entity : markedEntities) {
        // The column the condition reads, so that the index alone answers it.
        const QLatin1String column(qstrcmp(entity, "CDScreenshot") == 0 ? "id" : "offlineStatus");
        run(query, QStringLiteral(R"(CREATE INDEX "%1_marked" ON "%1" (%2) WHERE %3)")
                       .arg(QLatin1String(entity), column, QLatin1String(StoreSchema::markedCondition(entity))));
    }
}

void runAll(QSqlQuery &query, const auto &statements) {
    for (const char *statement : statements) {
        run(query, QString::fromUtf8(statement));
    }
}

const std::vector<Step> &steps() {
    static const std::vector<Step> list{
        [](QSqlQuery &query) { runAll(query, version1); },
        [](QSqlQuery &query) {
            runAll(query, version2);
            foldAutotrackerTexts(query);
        },
        [](QSqlQuery &query) { runAll(query, version3); },
        indexMarkedRows,
    };
    return list;
}

} // namespace

const char *StoreSchema::markedCondition(const char *entityName) {
    return qstrcmp(entityName, "CDScreenshot") == 0 ? "instr(id, ':') > 0"
                                                    : "offlineStatus IN ('CREATE', 'UPDATE', 'DELETE')";
}

int StoreSchema::currentVersion() {
    return int(steps().size());
}

void StoreSchema::migrate(QSqlDatabase &database) {
    QSqlQuery query(database);
    // The first read of the file: a file that is not a database fails here.
    run(query, QStringLiteral("PRAGMA user_version"));
    const int version = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    if (version > currentVersion()) {
        throw HourvaneError::unknown(QStringLiteral("The store has version %1; this program knows versions up to %2.")
                                         .arg(version)
                                         .arg(currentVersion()));
    }
    if (version == currentVersion()) {
        return;
    }
    run(query, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (int step = version; step < currentVersion(); ++step) {
            steps()[size_t(step)](query);
        }
        run(query, QStringLiteral("PRAGMA user_version = %1").arg(currentVersion()));
        run(query, QStringLiteral("COMMIT"));
    } catch (...) {
        query.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace hv
