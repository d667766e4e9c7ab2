#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Storage/EntityDescription.h"
#include "Storage/StoreQuery.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>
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
        QString name;
        QVariant value;
        bool onInsertOnly = false;
    };
    const QList<Column> &columns() const { return m_columns; }

private:
    template <typename T> void add(T Row::*member, T value, bool onInsertOnly) {
        const bool known = withAttribute(member, [&](const auto &attribute) {
            m_columns.append({QString::fromLatin1(attribute.name), sqlValue(value), onInsertOnly});
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                if (attribute.searchable == Searchable::yes) {
                    m_columns.append({foldedColumnName(attribute.name),
                                      value ? QVariant(foldedForSearch(*value)) : QVariant(), onInsertOnly});
                }
            }
        });
        if (!known) {
            // Not a column of the entity: the write fails when it runs, as a wrong column would.
            m_columns.append({QStringLiteral("?"), QVariant(), onInsertOnly});
        }
    }
    template <typename Relation>
    void relation(const Relation &described, std::optional<qint64> Row::*key, std::optional<qint64> objectID) {
        if (described.key == key) {
            m_columns.append({QString::fromLatin1(described.name), objectID ? QVariant(*objectID) : QVariant(), false});
        }
    }

    QList<Column> m_columns;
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

    // Runs the block at once, on the calling thread, which must be the main thread; gives its result.
    template <typename Block> decltype(auto) performAndWait(Block &&block) {
        assertMainThread();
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
        query.finish();
        loadRelations(rows);
        return rows;
    }

    template <typename Row> qint64 count(const FetchRequest<Row> &request) {
        QSqlQuery &query =
            run(QStringLiteral("SELECT COUNT(*) FROM (") + selectStatement<Row>(request, true) + QLatin1Char(')'),
                bindings(request));
        const qint64 result = query.next() ? query.value(0).toLongLong() : 0;
        query.finish();
        return result;
    }

    // Deletes the rows the request selects; their links go with them, rows that refer to them lose the reference.
    template <typename Row> void deleteRows(const FetchRequest<Row> &request) {
        const QString table = quoted(entityName<Row>());
        QString statement = QStringLiteral("DELETE FROM ") + table;
        if (request.fetchLimit > 0 || request.fetchOffset > 0) {
            statement += QStringLiteral(" WHERE pk IN (") + selectStatement<Row>(request, true) + QLatin1Char(')');
        } else if (request.predicate) {
            statement += QStringLiteral(" WHERE ") + request.predicate->sql();
        }
        run(statement, bindings(request)).finish();
    }

    void execute(const BatchUpdateRequest &request);

    // Writes the values into the row with the same `conflictColumn` value, or into a new row; gives the row's key.
    template <typename Row> qint64 upsert(const RowValues<Row> &values, const char *conflictColumn = "id") {
        QStringList names;
        QStringList placeholders;
        QStringList updates;
        QVariantList bound;
        for (const auto &column : values.columns()) {
            names.append(quoted(column.name));
            placeholders.append(QStringLiteral("?"));
            bound.append(column.value);
            if (!column.onInsertOnly && column.name != QLatin1String(conflictColumn)) {
                updates.append(quoted(column.name) + QStringLiteral(" = excluded.") + quoted(column.name));
            }
        }
        if (updates.isEmpty()) {
            updates.append(quoted(conflictColumn) + QStringLiteral(" = excluded.") + quoted(conflictColumn));
        }
        const QString statement = QStringLiteral("INSERT INTO ") + quoted(entityName<Row>()) + QStringLiteral(" (") +
                                  names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                  placeholders.join(QLatin1Char(',')) + QStringLiteral(") ON CONFLICT (") +
                                  quoted(conflictColumn) + QStringLiteral(") DO UPDATE SET ") +
                                  updates.join(QLatin1Char(',')) + QStringLiteral(" RETURNING pk");
        QSqlQuery &query = run(statement, bound);
        if (!query.next()) {
            query.finish();
            throw HourvaneError::unknown(QStringLiteral("The store gave no row for the write."));
        }
        const qint64 objectID = query.value(0).toLongLong();
        query.finish();
        return objectID;
    }

    // Makes the rows of a link table for one owner exactly the given targets.
    template <typename Row, typename Target>
    void setLinks(const ToManyLink<Row, Target> &link, qint64 owner, const QList<qint64> &targets) {
        run(QStringLiteral("DELETE FROM ") + quoted(link.table) + QStringLiteral(" WHERE ") + quoted(link.ownerColumn) +
                QStringLiteral(" = ?"),
            {owner})
            .finish();
        for (qint64 target : targets) {
            run(QStringLiteral("INSERT OR IGNORE INTO ") + quoted(link.table) + QStringLiteral(" (") +
                    quoted(link.ownerColumn) + QLatin1Char(',') + quoted(link.targetColumn) +
                    QStringLiteral(") VALUES (?, ?)"),
                {owner, target})
                .finish();
        }
    }

    // Runs one statement, prepared once per text and kept; the caller reads it and then calls finish().
    QSqlQuery &run(const QString &statement, const QVariantList &bindings);

private:
    void assertMainThread() const;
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
        if (request.fetchLimit > 0 || request.fetchOffset > 0) {
            statement += QStringLiteral(" LIMIT %1 OFFSET %2")
                             .arg(request.fetchLimit > 0 ? qint64(request.fetchLimit) : qint64(-1))
                             .arg(qMax(0, request.fetchOffset));
        }
        return statement;
    }

    template <typename Row> static QVariantList bindings(const FetchRequest<Row> &request) {
        return request.predicate ? request.predicate->bindings() : QVariantList();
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
            query.finish();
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
    bool m_loaded = false;
    int m_depth = 0;
    QHash<QString, QSqlQuery> m_statements;
};

} // namespace hv
