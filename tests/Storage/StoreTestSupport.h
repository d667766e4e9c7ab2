/*
 * Gives store tests a database of their own and short ways to fill and inspect it. The fixture
 * names a user after the running test and opens the adapter for that user; its raw SQL helpers
 * then work on the adapter's own connection, so they see what the store sees. The free functions
 * build records with fixed defaults (workspace w1, user u1, project p1) that fit together unless a
 * test overrides them.
 */
#pragma once

#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/Client.h"
#include "Models/Project.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>
#include <optional>

#include <memory>

namespace hv::test {

// A store of its own for each test, in the test process's temporary home.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        userId = QString::fromLatin1(info->test_suite_name()) + QLatin1Char('-') + QString::fromLatin1(info->name());
        // Parameterized tests have slashes in their names, so a suite called Some/Suite becomes
        // Some-Suite here.
        userId.replace(QLatin1Char('/'), QLatin1Char('-'));
        store = std::make_unique<CoreDataDBAdapter>(userId);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a store
        // that did not open.
        ASSERT_TRUE(store->persistentContainer().isLoaded());
    }

    // A statement on the store's own connection, for what no operation shows; the first column of its first row.
    QVariant scalar(const QString &statement, const QVariantList &bindings = {}) {
        // The query is a reference that outlives this call. The value is therefore copied out
        // before finish() releases the statement, which could otherwise stay open and hold a read
        // lock. No row and a NULL both come back as a null QVariant.
        QSqlQuery &query = store->viewContext().run(statement, bindings);
        const QVariant value = query.next() ? query.value(0) : QVariant();
        query.finish();
        return value;
    }
    void exec(const QString &statement, const QVariantList &bindings = {}) {
        store->viewContext().run(statement, bindings).finish();
    }
    // The stored offline mark of a row, "<none>" for NULL and "<no row>" when there is none.
    QString offlineStatusOf(const char *table, const QString &id) {
        // Counting first is what separates an absent row from a NULL mark, since scalar() returns
        // null for both. The table name is put into the text because SQL cannot bind identifiers;
        // the id is bound.
        const QVariant exists = scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE id = ?").arg(table), {id});
        if (exists.toInt() == 0) {
            return QStringLiteral("<no row>");
        }
        const QVariant value = scalar(QStringLiteral("SELECT offlineStatus FROM \"%1\" WHERE id = ?").arg(table), {id});
        return value.isNull() ? QStringLiteral("<none>") : value.toString();
    }
    int rowCount(const char *table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt(); }
    // Makes every write to the table fail, as a full disk or a damaged file would.
    void failWritesTo(const char *table) {
        // A temporary trigger belongs to this connection and disappears with it. For CDTag the
        // loop creates fail_CDTag_INSERT and fail_CDTag_UPDATE; deletes still go through.
        for (const char *event : {"INSERT", "UPDATE"}) {
            exec(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %2 ON \"%1\" BEGIN SELECT RAISE(ABORT, "
                                "'disk is full'); END")
                     .arg(table, event));
        }
    }

    static QStringList logLines() {
        // Waiting first lets lines that are still queued reach the log before it is read.
        Logger::waitForPendingWork();
        return Logger::logLines();
    }

    QString userId;
    std::unique_ptr<CoreDataDBAdapter> store;
};

// The text needs its trailing Z, because without it Qt reads the time as local.
inline QDateTime at(const char *isoUtc) {
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate);
}

inline Client client(const char *id, const char *name, const char *workspaceId = "w1", bool archived = false) {
    // The workspace comes before the name here but after it in tag(). Both are QStrings, so a swap
    // would compile unnoticed.
    return {QString::fromUtf8(id), QString::fromUtf8(workspaceId), QString::fromUtf8(name), archived};
}

inline Tag tag(const char *id, const char *name, const char *workspaceId = "w1", bool archived = false) {
    return {QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(workspaceId), archived};
}

inline Project project(const char *id, const char *name, std::optional<Client> client = std::nullopt,
                       const char *workspaceId = "w1") {
    Project project;
    project.id = QString::fromUtf8(id);
    project.name = QString::fromUtf8(name);
    project.workspaceId = QString::fromUtf8(workspaceId);
    project.client = std::move(client);
    // Colour, rate and estimate are filled in so that comparing a stored project with its source
    // covers them too.
    project.color = QStringLiteral("#E91E63");
    project.hourlyRate = HourlyRate{2500, QStringLiteral("EUR")};
    project.estimate = Project::Estimate{QStringLiteral("PT10H"), QStringLiteral("MANUAL")};
    return project;
}

inline Project::Task task(const char *id, const char *name, const char *projectId = "p1",
                          const char *workspaceId = "w1") {
    Project::Task task;
    task.id = QString::fromUtf8(id);
    task.name = QString::fromUtf8(name);
    task.projectId = QString::fromUtf8(projectId);
    task.workspaceId = QString::fromUtf8(workspaceId);
    return task;
}

// The end has no default, so a caller states whether the entry is running: std::nullopt means it
// is.
inline TimeEntry entry(const char *id, const QDateTime &start, std::optional<QDateTime> end,
                       const char *workspaceId = "w1", const char *userId = "u1") {
    TimeEntry entry;
    entry.id = QString::fromUtf8(id);
    entry.userId = QString::fromUtf8(userId);
    entry.workspaceId = QString::fromUtf8(workspaceId);
    entry.start = start;
    entry.end = std::move(end);
    entry.timeZone = TimeZone::utc();
    return entry;
}

// The ids of stored records in their order; "<failed>" when the read failed.
template <typename Record> QStringList idsOf(const std::optional<QList<Record>> &records) {
    if (!records) {
        return {QStringLiteral("<failed>")};
    }
    QStringList ids;
    for (const Record &record : *records) {
        ids.append(record.id);
    }
    return ids;
}
// Template deduction does not convert a QList to an optional, so plain lists need this overload.
template <typename Record> QStringList idsOf(const QList<Record> &records) {
    return idsOf(std::optional<QList<Record>>(records));
}

} // namespace hv::test
