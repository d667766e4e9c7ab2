/*
 * Stores the records of ModelRecords in an SQLite table and reads them back in order. The
 * constructor opens the file, checks its version and makes the table; read then returns the whole
 * content, and write applies a list from changesBetween inside one transaction. The object holds
 * only the name of its Qt connection, and each method looks the connection up by that name.
 */
#include "RecordFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace hv::local {

namespace {

// Kept in the file's user_version. The constructor refuses a file with a higher number.
constexpr int schemaVersion = 1;

// The false tells Qt not to open the connection as a side effect of the lookup.
QSqlDatabase database(const QString &connection) {
    return QSqlDatabase::database(connection, false);
}

void run(QSqlQuery &query, const QString &statement) {
    if (!query.exec(statement)) {
        throw std::runtime_error(query.lastError().text().toStdString());
    }
}

} // namespace

// Qt keeps connections in one registry by name, so the random part stops two RecordFile objects
// from replacing each other's connection.
RecordFile::RecordFile(const QString &path)
    : m_connection(QStringLiteral("local-service-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        const std::string reason = db.lastError().text().toStdString();
        // removeDatabase expects that no handle to the connection is left, so db is emptied first,
        // after the error text has been copied out of it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw std::runtime_error(reason);
    }
    // The file holds the service's token key: only its owner reads it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlQuery query(db);
    run(query, QStringLiteral("PRAGMA user_version"));
    // A file SQLite has just made reports version 0, which passes the check below.
    const int version = query.next() ? query.value(0).toInt() : 0;
    if (version > schemaVersion) {
        throw std::runtime_error("the data file was written by a newer local service");
    }
    // position holds a record's place within its kind, and read sorts by it.
    run(query, QStringLiteral("CREATE TABLE IF NOT EXISTS records (kind TEXT NOT NULL, position INTEGER NOT NULL, "
                              "id TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (kind, position))"));
    // write finds its rows by kind and id, which the primary key does not cover.
    run(query, QStringLiteral("CREATE INDEX IF NOT EXISTS records_by_id ON records (kind, id)"));
    run(query, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
}

RecordFile::~RecordFile() {
    database(m_connection).close();
    QSqlDatabase::removeDatabase(m_connection);
}

std::optional<ModelRecords> RecordFile::read() const {
    QSqlQuery query(database(m_connection));
    run(query, QStringLiteral("SELECT kind, id, body FROM records ORDER BY kind, position"));
    ModelRecords records;
    while (query.next()) {
        const QJsonObject body = QJsonDocument::fromJson(query.value(2).toByteArray()).object();
        records[query.value(0).toString()].append({query.value(1).toString(), body});
    }
    if (records.isEmpty()) {
        return std::nullopt;
    }
    return records;
}

bool RecordFile::write(const QList<RecordChange> &changes) {
    QSqlDatabase db = database(m_connection);
    if (!db.transaction()) {
        return false;
    }
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM records WHERE kind = ? AND id = ?"));
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE records SET body = ? WHERE kind = ? AND id = ?"));
    QSqlQuery insert(db);
    // MAX over no rows is NULL, so the first record of a kind gets -1 + 1 = 0; after positions 0,
    // 1 and 4 the next is 5. Gaps left by removals do no harm, as only the order counts.
    insert.prepare(QStringLiteral("INSERT INTO records (kind, position, id, body) "
                                  "SELECT ?, COALESCE(MAX(position), -1) + 1, ?, ? FROM records WHERE kind = ?"));
    bool ok = true;
    for (auto change = changes.cbegin(); ok && change != changes.cend(); ++change) {
        if (change->removed) {
            remove.addBindValue(change->kind);
            remove.addBindValue(change->id);
            ok = remove.exec();
            continue;
        }
        const QString body = QString::fromUtf8(QJsonDocument(change->after).toJson(QJsonDocument::Compact));
        update.addBindValue(body);
        update.addBindValue(change->kind);
        update.addBindValue(change->id);
        ok = update.exec();
        // No row matched, so the record is new to the file. The row count decides this, not the
        // change's added flag.
        if (ok && update.numRowsAffected() == 0) {
            insert.addBindValue(change->kind);
            insert.addBindValue(change->id);
            insert.addBindValue(body);
            // The kind is bound a second time, for the WHERE clause that limits MAX to this kind.
            insert.addBindValue(change->kind);
            ok = insert.exec();
        }
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace hv::local
