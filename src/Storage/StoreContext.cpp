/*
 * Prepares, caches and runs the store's SQL and turns database errors into exceptions. Text passed
 * to run() is prepared once, then bound and executed by exec(); failures there and in
 * finishReading() end in fail(). The transaction methods share m_depth, which must rise and fall
 * in pairs.
 */
#include "Storage/StoreContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QThread>

namespace hv {

StoreContext::StoreContext(const QString &connectionName)
    : m_connectionName(connectionName), m_thread(QThread::currentThread()) {}

void StoreContext::clear() {
    m_statements.clear();
    m_keyedStatements.clear();
}

void StoreContext::assertOwnThread() const {
    // A default-constructed context has no thread and passes.
    Q_ASSERT(!m_thread || QThread::currentThread() == m_thread);
}

QSqlQuery StoreContext::prepare(const QString &statement) {
    assertOwnThread();
    if (!m_loaded) {
        throw HourvaneError::unknown(QStringLiteral("The store is not loaded."));
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // Rows are read once, in order: Qt need not keep a copy of each.
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        fail(query.lastError());
    }
    return query;
}

QSqlQuery &StoreContext::exec(QSqlQuery &query, const QVariantList &bindings) {
    if (!m_loaded) {
        throw HourvaneError::unknown(QStringLiteral("The store is not loaded."));
    }
    for (qsizetype i = 0; i < bindings.size(); ++i) {
        query.bindValue(int(i), bindings[i]);
    }
    if (!query.exec()) {
        // Copied first, because finish() clears the query's last error.
        const QSqlError error = query.lastError();
        query.finish();
        fail(error);
    }
    return query;
}

void StoreContext::finishReading(QSqlQuery &query) {
    // next() gives false both after the last row and on an error; only the last error tells them
    // apart.
    const QSqlError error = query.lastError();
    query.finish();
    if (error.type() != QSqlError::NoError) {
        fail(error);
    }
}

bool StoreContext::isDamage(const QSqlError &error) {
    // The primary codes: SQLITE_CORRUPT and SQLITE_NOTADB, whatever extended code the driver passes on.
    bool isNumber = false;
    // The low byte is the primary code: an extended 267 gives 267 & 0xff = 11.
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    return isNumber && (code == 11 || code == 26);
}

void StoreContext::fail(const QSqlError &error) {
    ++m_failures;
    if (isDamage(error)) {
        m_damaged = true;
    }
    // SQLITE_READONLY, whatever extended code the driver passes on.
    if (bool isNumber = false; m_writeRefusal && (error.nativeErrorCode().toInt(&isNumber) & 0xff) == 8 && isNumber) {
        throw HourvaneError::unknown(*m_writeRefusal);
    }
    // The database's own words (SQLite's "database or disk is full"), without the driver's step that failed.
    throw HourvaneError::unknown(error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

// The reference points into the cache, so it holds only until another statement is inserted or
// clear() runs. A text that fails to prepare is not kept.
QSqlQuery &StoreContext::run(const QString &statement, const QVariantList &bindings) {
    auto found = m_statements.find(statement);
    if (found == m_statements.end()) {
        found = m_statements.insert(statement, prepare(statement));
    }
    return exec(*found, bindings);
}

void StoreContext::execute(const BatchUpdateRequest &request) {
    QStringList assignments;
    QVariantList bound;
    for (const auto &[column, value] : request.propertiesToUpdate) {
        assignments.append(quoted(column) + QStringLiteral(" = ?"));
        bound.append(value);
    }
    QString statement = QStringLiteral("UPDATE ") + quoted(request.entityName) + QStringLiteral(" SET ") +
                        assignments.join(QLatin1Char(','));
    if (request.predicate) {
        statement += QStringLiteral(" WHERE ") + request.predicate->sql();
        // Binding is by position: the SET values first, then the predicate's.
        bound += request.predicate->bindings();
    }
    run(statement, bound).finish();
}

void StoreContext::begin() {
    run(m_depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT s%1").arg(m_depth), {}).finish();
    // Raised only after success: transaction() does not roll back a failed begin().
    ++m_depth;
}

void StoreContext::commit() {
    // Lowered first to match the name begin() used: depth 2 becomes 1 and releases s1.
    --m_depth;
    try {
        run(m_depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE s%1").arg(m_depth), {}).finish();
    } catch (...) {
        // transaction() now calls rollback(), which lowers the depth again; without this it would
        // address the wrong level.
        ++m_depth;
        throw;
    }
}

void StoreContext::rollback() {
    // Ends the transaction whatever happens: a failed rollback must not leave it open for the next write.
    --m_depth;
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    // Not run(), which could throw and hide the error that transaction() passes on.
    QSqlQuery query(database);
    if (m_depth == 0) {
        query.exec(QStringLiteral("ROLLBACK"));
    } else {
        query.exec(QStringLiteral("ROLLBACK TO s%1").arg(m_depth));
        // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it.
        query.exec(QStringLiteral("RELEASE s%1").arg(m_depth));
    }
}

// One bound text such as [3,7] carries any number of keys to json_each, so the same cached
// statement serves them all. An empty list gives [], which matches no row.
QString StoreContext::keyArray(const QList<qint64> &keys) {
    QJsonArray array;
    for (qint64 key : keys) {
        array.append(key);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace hv
