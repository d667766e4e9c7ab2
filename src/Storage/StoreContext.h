#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Storage/EntityDescription.h"
#include "Storage/StoreQuery.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <optional>

class QThread;
#include <tuple>
#include <type_traits>
#include <utility>

namespace hv {

// The columns one write gives a row, built from the row type's members. A column set "on insert" is written
// only when the write makes a new row; a stored row keeps its value.
template <typename Row> class RowValues {
public:
    template <typename T> RowValues &set(T Row::*member, std::type_identity_t<T> value) {
        add(member, std::move(value), false);
        return *this;
    }
    template <typename T> RowValues &setOnInsert(T Row::*member, std::type_identity_t<T> value) {
        add(member, std::move(value), true);
        return *this;
    }
    // The related row of a to-one relationship, by its key; none clears the relationship.
    RowValues &setRelation(std::optional<qint64> Row::*key, std::optional<qint64> objectID) {
        std::apply([&](const auto &...relations) { ((relation(relations, key, objectID)), ...); },
                   EntityDescription<Row>::toOne);
        return *this;
    }

    struct Column {
        const char *attribute;
        bool folded; // the attribute's shadow column for searching
        QVariant value;
        bool onInsertOnly;

        QString name() const { return folded ? foldedColumnName(attribute) : QString::fromLatin1(attribute); }
    };
    const QList<Column> &columns() const { return m_columns; }
    // Tells apart the column lists of writes, so that each kind of write is turned into SQL only once.
    quint64 signature() const { return m_signature; }

private:
    template <typename T> void add(T Row::*member, T value, bool onInsertOnly) {
        const bool known = withAttribute(member, [&](const auto &attribute) {
            append({attribute.name, false, sqlValue(value), onInsertOnly});
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                if (attribute.searchable == Searchable::yes) {
                    append(
                        {attribute.name, true, value ? QVariant(foldedForSearch(*value)) : QVariant(), onInsertOnly});
                }
            }
        });
        if (!known) {
            // Not a column of the entity: the write fails when it runs, as a wrong column would.
            append({"?", false, QVariant(), onInsertOnly});
        }
    }
    template <typename Relation>
    void relation(const Relation &described, std::optional<qint64> Row::*key, std::optional<qint64> objectID) {
        if (described.key == key) {
            append({described.name, false, objectID ? QVariant(*objectID) : QVariant(), false});
        }
    }
    void append(Column column) {
        // The names are the descriptions' own literals, so their addresses identify them.
        m_signature = (m_signature ^ (quint64(quintptr(column.attribute)) * 4 + (column.folded ? 2 : 0) +
                                      (column.onInsertOnly ? 1 : 0))) *
                      1099511628211ULL;
        m_columns.append(std::move(column));
    }

    QList<Column> m_columns;
    quint64 m_signature = 14695981039346656037ULL;
};

// The one connection to the open store, used on the main thread only. Every failure throws HourvaneError with
// the store's own description; the store operations turn it into their failure values.
class StoreContext {
public:
    StoreContext() = default;
    explicit StoreContext(const QString &connectionName);
    StoreContext(const StoreContext &) = delete;
    StoreContext &operator=(const StoreContext &) = delete;

    // Whether a store is open behind this context; every operation of one that is not fails.
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    // Forgets the prepared statements, before the connection closes.
    void clear();
    // Whether the store answered that its file is damaged or is no store at all; set by the failing statement.
    bool isDamaged() const { return m_damaged; }
    void setDamaged(bool damaged) { m_damaged = damaged; }
    // A store opened for reading only: every write fails with this reason instead of the store's own words.
    void setWriteRefusal(std::optional<QString> reason) { m_writeRefusal = std::move(reason); }
    // The number of statements that failed on this context, for callers that must tell a failure from no rows.
    quint64 failureCount() const { return m_failures; }
    // Whether the error is the store's word for a damaged file or one that is no store.
    static bool isDamage(const QSqlError &error);

    // Runs the block at once, on the calling thread, which must be the context's own; gives its result.
    template <typename Block> decltype(auto) performAndWait(Block &&block) {
        assertOwnThread();
        return std::forward<Block>(block)(*this);
    }

    // Runs the block as one transaction: committed when it returns, rolled back (and the error passed on) when
    // it throws. A transaction inside another is a savepoint of the outer one.
    template <typename Block> decltype(auto) transaction(Block &&block) {
        begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Block, StoreContext &>>) {
                std::forward<Block>(block)(*this);
                commit();
            } else {
                auto result = std::forward<Block>(block)(*this);
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    // The rows the request selects, in its order, with their related rows.
    template <typename Row> QList<Row> fetch(const FetchRequest<Row> &request) {
        QList<Row> rows;
        QSqlQuery &query = run(selectStatement<Row>(request), bindings(request));
        while (query.next()) {
            rows.append(readRow<Row>(query));
        }
        // A damaged page ends the rows early without failing the statement: the read fails instead of being short.
        finishReading(query);
        loadRelations(rows);
        return rows;
    }

    template <typename Row> qint64 count(const FetchRequest<Row> &request) {
        QSqlQuery &query =
            run(QStringLiteral("SELECT COUNT(*) FROM (") + selectStatement<Row>(request, true) + QLatin1Char(')'),
                bindings(request));
        const qint64 result = query.next() ? query.value(0).toLongLong() : 0;
        finishReading(query);
        return result;
    }

    // Deletes the rows the request selects; their links go with them, rows that refer to them lose the reference.
    template <typename Row> void deleteRows(const FetchRequest<Row> &request) {
        const QString table = quoted(entityName<Row>());
        QString statement = QStringLiteral("DELETE FROM ") + table;
        if (isPaged(request)) {
            statement += QStringLiteral(" WHERE pk IN (") + selectStatement<Row>(request, true) + QLatin1Char(')');
        } else if (request.predicate) {
            statement += QStringLiteral(" WHERE ") + request.predicate->sql();
        }
        run(statement, bindings(request)).finish();
    }

    void execute(const BatchUpdateRequest &request);

    // Writes the values into the row with the same `conflictColumn` value, or into a new row; gives the row's key.
    // A stored row that already holds every value is left as it is, so rewriting unchanged records writes nothing.
    template <typename Row> qint64 upsert(const RowValues<Row> &values, const char *conflictColumn = "id") {
        const quint64 key =
            values.signature() ^ quint64(quintptr(entityName<Row>())) ^ quint64(quintptr(conflictColumn));
        QSqlQuery &query = run(
            key, [&] { return upsertStatement<Row>(values, conflictColumn); }, boundValues(values));
        if (query.next()) {
            const qint64 objectID = query.value(0).toLongLong();
            query.finish();
            return objectID;
        }
        query.finish();
        // Nothing was written: the stored row already held the values.
        if (const auto stored = storedRow(values, conflictColumn, false)) {
            return *stored;
        }
        throw HourvaneError::unknown(QStringLiteral("The store gave no row for the write."));
    }

    // The same write for a row that is most likely stored already with these values, as the records that other
    // records name are: the stored row is looked for first, and only a row that differs or is missing is written.
    template <typename Row> qint64 upsertMostlyStored(const RowValues<Row> &values, const char *conflictColumn = "id") {
        if (const auto stored = storedRow(values, conflictColumn, true)) {
            return *stored;
        }
        return upsert(values, conflictColumn);
    }

    // Makes the rows of a link table for one owner exactly the given targets; links already in place stay.
    template <typename Row, typename Target>
    void setLinks(const ToManyLink<Row, Target> &link, qint64 owner, const QList<qint64> &targets) {
        const quint64 linkKey = quint64(quintptr(link.table)) * 8;
        QList<qint64> stored;
        QSqlQuery &query = run(linkKey | 1,
                               [&] {
                                   return QStringLiteral("SELECT ") + quoted(link.targetColumn) +
                                          QStringLiteral(" FROM ") + quoted(link.table) + QStringLiteral(" WHERE ") +
                                          quoted(link.ownerColumn) + QStringLiteral(" = ?");
                               },
                               {owner});
        while (query.next()) {
            stored.append(query.value(0).toLongLong());
        }
        query.finish();
        QList<qint64> wanted = targets;
        std::sort(stored.begin(), stored.end());
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        if (stored == wanted) {
            return;
        }
        if (!stored.isEmpty()) {
            run(linkKey | 2,
                [&] {
                    return QStringLiteral("DELETE FROM ") + quoted(link.table) + QStringLiteral(" WHERE ") +
                           quoted(link.ownerColumn) + QStringLiteral(" = ?");
                },
                {owner})
                .finish();
        }
        if (!wanted.isEmpty()) {
            run(linkKey | 3,
                [&] {
                    return QStringLiteral("INSERT INTO ") + quoted(link.table) + QStringLiteral(" (") +
                           quoted(link.ownerColumn) + QLatin1Char(',') + quoted(link.targetColumn) +
                           QStringLiteral(") SELECT ?, value FROM json_each(?)");
                },
                {owner, keyArray(wanted)})
                .finish();
        }
    }

    // Runs one statement, prepared once per text and kept; the caller reads it and then calls finish().
    QSqlQuery &run(const QString &statement, const QVariantList &bindings);
    // The same for a statement known by a key, whose text is made only the first time.
    template <typename Statement> QSqlQuery &run(quint64 key, Statement &&statement, const QVariantList &bindings) {
        auto found = m_keyedStatements.find(key);
        if (found == m_keyedStatements.end()) {
            found = m_keyedStatements.insert(key, prepare(statement()));
        }
        return exec(*found, bindings);
    }

private:
    template <typename Row> static QVariantList boundValues(const RowValues<Row> &values) {
        QVariantList bound;
        bound.reserve(values.columns().size());
        for (const auto &column : values.columns()) {
            bound.append(column.value);
        }
        return bound;
    }

    // Whether a column is one that a write changes in a stored row.
    template <typename Column> static bool isUpdated(const Column &column, const char *conflictColumn) {
        return !column.onInsertOnly && (column.folded || std::strcmp(column.attribute, conflictColumn) != 0);
    }

    // The key of the stored row with the values' `conflictColumn` value; with `holdingValues`, only of one that
    // already holds every value a write would change.
    template <typename Row>
    std::optional<qint64> storedRow(const RowValues<Row> &values, const char *conflictColumn, bool holdingValues) {
        QVariantList bound;
        for (const auto &column : values.columns()) {
            if (!column.folded && std::strcmp(column.attribute, conflictColumn) == 0) {
                bound.prepend(column.value);
            } else if (holdingValues && isUpdated(column, conflictColumn)) {
                bound.append(column.value);
            }
        }
        const quint64 key =
            holdingValues
                ? (values.signature() ^ quint64(quintptr(entityName<Row>())) ^ quint64(quintptr(conflictColumn))) * 31 +
                      7
                : (quint64(quintptr(entityName<Row>())) * 31) ^ quint64(quintptr(conflictColumn)) ^ 1;
        QSqlQuery &query = run(
            key,
            [&] {
                QString statement = QStringLiteral("SELECT pk FROM ") + quoted(entityName<Row>()) +
                                    QStringLiteral(" WHERE ") + quoted(conflictColumn) + QStringLiteral(" = ?");
                if (holdingValues) {
                    for (const auto &column : values.columns()) {
                        if (isUpdated(column, conflictColumn)) {
                            statement += QStringLiteral(" AND ") + quoted(column.name()) + QStringLiteral(" IS ?");
                        }
                    }
                }
                return statement;
            },
            bound);
        std::optional<qint64> objectID;
        if (query.next()) {
            objectID = query.value(0).toLongLong();
        }
        query.finish();
        return objectID;
    }

    template <typename Row> static QString upsertStatement(const RowValues<Row> &values, const char *conflictColumn) {
        QStringList names;
        QStringList placeholders;
        QStringList updates;
        QStringList changes;
        for (const auto &column : values.columns()) {
            const QString name = quoted(column.name());
            names.append(name);
            placeholders.append(QStringLiteral("?"));
            if (isUpdated(column, conflictColumn)) {
                updates.append(name + QStringLiteral(" = excluded.") + name);
                changes.append(name + QStringLiteral(" IS NOT excluded.") + name);
            }
        }
        QString statement = QStringLiteral("INSERT INTO ") + quoted(entityName<Row>()) + QStringLiteral(" (") +
                            names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                            placeholders.join(QLatin1Char(',')) + QStringLiteral(") ON CONFLICT (") +
                            quoted(conflictColumn) + QLatin1Char(')');
        statement += updates.isEmpty() ? QStringLiteral(" DO NOTHING")
                                       : QStringLiteral(" DO UPDATE SET ") + updates.join(QLatin1Char(',')) +
                                             QStringLiteral(" WHERE ") + changes.join(QStringLiteral(" OR "));
        return statement + QStringLiteral(" RETURNING pk");
    }

    QSqlQuery prepare(const QString &statement);
    QSqlQuery &exec(QSqlQuery &query, const QVariantList &bindings);
    // Finishes a statement whose rows were read; throws when reading them failed.
    void finishReading(QSqlQuery &query);
    [[noreturn]] void fail(const QSqlError &error);
    // A connection serves only the thread that opened it: the main thread's, or a rebuild's own.
    void assertOwnThread() const;
    void begin();
    void commit();
    void rollback();

    template <typename Row> static const QString &columnList() {
        static const QString list = [] {
            const QString table = quoted(entityName<Row>()) + QLatin1Char('.');
            QStringList columns{table + quoted(primaryKeyColumn)};
            std::apply([&](const auto &...attribute) { (columns.append(table + quoted(attribute.name)), ...); },
                       EntityDescription<Row>::attributes);
            std::apply([&](const auto &...relation) { (columns.append(table + quoted(relation.name)), ...); },
                       EntityDescription<Row>::toOne);
            return columns.join(QLatin1Char(','));
        }();
        return list;
    }

    template <typename Row> static QString selectStatement(const FetchRequest<Row> &request, bool keysOnly = false) {
        QString statement = QStringLiteral("SELECT ") + (keysOnly ? QStringLiteral("pk") : columnList<Row>()) +
                            QStringLiteral(" FROM ") + quoted(entityName<Row>());
        if (request.predicate) {
            statement += QStringLiteral(" WHERE ") + request.predicate->sql();
        }
        if (!request.sortDescriptors.isEmpty()) {
            QStringList order;
            for (const SortDescriptor &sort : request.sortDescriptors) {
                order.append(sort.column + (sort.isAscending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
            }
            statement += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
        }
        // Bound, not written into the text: a statement made for each page would be kept for each page.
        if (isPaged(request)) {
            statement += QStringLiteral(" LIMIT ? OFFSET ?");
        }
        return statement;
    }

    template <typename Row> static bool isPaged(const FetchRequest<Row> &request) {
        return request.fetchLimit > 0 || request.fetchOffset > 0;
    }

    // The values of the statement's placeholders, in the order selectStatement writes them.
    template <typename Row> static QVariantList bindings(const FetchRequest<Row> &request) {
        QVariantList bound = request.predicate ? request.predicate->bindings() : QVariantList();
        if (isPaged(request)) {
            bound << (request.fetchLimit > 0 ? qint64(request.fetchLimit) : qint64(-1))
                  << qint64(qMax(0, request.fetchOffset));
        }
        return bound;
    }

    template <typename Row> static Row readRow(const QSqlQuery &query) {
        Row row;
        row.objectID = query.value(0).toLongLong();
        int index = 1;
        std::apply(
            [&](const auto &...attribute) {
                ((readSqlValue(query.value(index), query.isNull(index), row.*(attribute.member)), ++index), ...);
            },
            EntityDescription<Row>::attributes);
        std::apply(
            [&](const auto &...relation) {
                ((row.*(relation.key) =
                      query.isNull(index) ? std::nullopt : std::optional<qint64>(query.value(index).toLongLong()),
                  ++index),
                 ...);
            },
            EntityDescription<Row>::toOne);
        return row;
    }

    template <typename Row> void loadRelations(QList<Row> &rows) {
        if (rows.isEmpty()) {
            return;
        }
        std::apply([&](const auto &...relation) { (loadToOne(rows, relation), ...); }, EntityDescription<Row>::toOne);
        std::apply([&](const auto &...link) { (loadLink(rows, link), ...); }, EntityDescription<Row>::toMany);
    }

    template <typename Target> QHash<qint64, Target> rowsByKey(const QList<qint64> &keys) {
        FetchRequest<Target> request;
        request.predicate = Predicate::objectIDIn<Target>(keys);
        QHash<qint64, Target> result;
        for (Target &target : fetch(request)) {
            const qint64 key = target.objectID;
            result.insert(key, std::move(target));
        }
        return result;
    }

    template <typename Row, typename Target> void loadToOne(QList<Row> &rows, const ToOne<Row, Target> &relation) {
        QList<qint64> keys;
        for (const Row &row : rows) {
            if (const auto &key = row.*(relation.key); key && !keys.contains(*key)) {
                keys.append(*key);
            }
        }
        if (keys.isEmpty()) {
            return;
        }
        const QHash<qint64, Target> targets = rowsByKey<Target>(keys);
        for (Row &row : rows) {
            if (const auto &key = row.*(relation.key)) {
                const auto found = targets.constFind(*key);
                if (found != targets.constEnd()) {
                    row.*(relation.member) = *found;
                }
            }
        }
    }

    template <typename Row, typename Target> void loadLink(QList<Row> &rows, const ToManyLink<Row, Target> &link) {
        QHash<qint64, qsizetype> indexOfOwner;
        QList<qint64> owners;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            indexOfOwner.insert(rows[i].objectID, i);
            owners.append(rows[i].objectID);
        }
        QList<std::pair<qint64, qint64>> pairs;
        QList<qint64> targetKeys;
        {
            QSqlQuery &query = run(QStringLiteral("SELECT ") + quoted(link.ownerColumn) + QLatin1Char(',') +
                                       quoted(link.targetColumn) + QStringLiteral(" FROM ") + quoted(link.table) +
                                       QStringLiteral(" WHERE ") + quoted(link.ownerColumn) +
                                       QStringLiteral(" IN (SELECT value FROM json_each(?))"),
                                   {keyArray(owners)});
            while (query.next()) {
                pairs.append({query.value(0).toLongLong(), query.value(1).toLongLong()});
                targetKeys.append(query.value(1).toLongLong());
            }
            finishReading(query);
        }
        if (pairs.isEmpty()) {
            return;
        }
        const QHash<qint64, Target> targets = rowsByKey<Target>(targetKeys);
        for (const auto &[owner, target] : pairs) {
            const auto found = targets.constFind(target);
            if (found != targets.constEnd()) {
                (rows[indexOfOwner.value(owner)].*(link.member)).append(*found);
            }
        }
    }

    static QString keyArray(const QList<qint64> &keys);

    QString m_connectionName;
    QThread *m_thread = nullptr;
    bool m_loaded = false;
    bool m_damaged = false;
    std::optional<QString> m_writeRefusal;
    quint64 m_failures = 0;
    int m_depth = 0;
    QHash<QString, QSqlQuery> m_statements;
    QHash<quint64, QSqlQuery> m_keyedStatements;
};

} // namespace hv
