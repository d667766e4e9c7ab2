#pragma once

#include "Storage/EntityDescription.h"
#include "Storage/SearchFolding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <type_traits>
#include <utility>

// The one way the store selects, orders and changes rows in bulk: conditions, sort orders and batch updates are
// built from the members of the row types and become SQL over fixed column names. Every constant is a bound
// value; no text from outside ever becomes part of an SQL string.
namespace hv {

class Predicate {
public:
    enum class Operator {
        lessThan,
        lessThanOrEqualTo,
        greaterThan,
        greaterThanOrEqualTo,
        equalTo,
        notEqualTo,
        contains
    };

    // The flag attribute has the value.
    template <typename Row> static Predicate keyPathEquals(bool Row::*keyPath, bool equals) {
        return comparison(qualifiedColumn(keyPath), Operator::equalTo, sqlValue(equals));
    }
    // The attribute compared with a constant of its type. An absent constant is nil: equal to nil selects the
    // rows whose attribute is not set. Not equal matches the rows without a value as well, and "contains" is a
    // plain, case-sensitive substring test.
    template <typename Row, typename T>
    static Predicate keyPath(T Row::*keyPath, Operator operatorType, std::type_identity_t<T> constant) {
        return comparison(qualifiedColumn(keyPath), operatorType, sqlValue(constant));
    }
    // The text attribute is one of the values; no values match nothing.
    template <typename Row> static Predicate keyPathIn(std::optional<QString> Row::*keyPath, const QStringList &in) {
        return membership(qualifiedColumn(keyPath), jsonArray(in));
    }
    // The searchable text attribute contains the text, ignoring case and accents; the empty text is contained
    // in nothing. An attribute that is not searchable fails when the request runs.
    template <typename Row>
    static Predicate keyPathContains(std::optional<QString> Row::*keyPath, const QString &contains) {
        QString column = QStringLiteral("?");
        withAttribute(keyPath, [&](const auto &attribute) { column = foldedColumnName(attribute.name); });
        return comparison(quoted(entityName<Row>()) + QLatin1Char('.') + quoted(column), Operator::contains,
                          QVariant(foldedForSearch(contains)));
    }
    // The number of rows on the far side of a to-many relationship compared with a value.
    static Predicate count(const ToManyRelationship &relationship, Operator operatorType, qint64 value);

    // All of the predicates (none: every row), any of them (none: no row), the negation of one.
    static Predicate and_(const QList<Predicate> &predicates);
    static Predicate or_(const QList<Predicate> &predicates);
    static Predicate not_(const Predicate &predicate);

    // The rows with one of the keys; the store loads related rows this way.
    template <typename Row> static Predicate objectIDIn(const QList<qint64> &keys) {
        return membership(quoted(entityName<Row>()) + QLatin1Char('.') + quoted(primaryKeyColumn), jsonArray(keys));
    }

    const QString &sql() const { return m_sql; }
    const QVariantList &bindings() const { return m_bindings; }

private:
    Predicate(QString sql, QVariantList bindings) : m_sql(std::move(sql)), m_bindings(std::move(bindings)) {}

    static Predicate comparison(const QString &column, Operator operatorType, const QVariant &constant);
    static Predicate membership(const QString &column, const QString &jsonArray);
    static Predicate compound(const QList<Predicate> &predicates, const char *joiner, const char *ifEmpty);
    static QString jsonArray(const QStringList &values);
    static QString jsonArray(const QList<qint64> &values);

    QString m_sql;
    QVariantList m_bindings;
};

struct SortDescriptor {
    template <typename Row, typename T> static SortDescriptor ascending(T Row::*keyPath) {
        return {qualifiedColumn(keyPath), true};
    }
    template <typename Row, typename T> static SortDescriptor descending(T Row::*keyPath) {
        return {qualifiedColumn(keyPath), false};
    }
    // The order in which rows were first stored: the tie-breaker that keeps pages from overlapping.
    template <typename Row> static SortDescriptor byObjectID(bool ascending) {
        return {quoted(entityName<Row>()) + QLatin1Char('.') + quoted(primaryKeyColumn), ascending};
    }

    QString column;
    bool isAscending = true;
};

// The rows of one entity: an optional condition, an order, and a window of at most `fetchLimit` rows (0: all)
// after the first `fetchOffset`.
template <typename Row> struct FetchRequest {
    std::optional<Predicate> predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;
    int fetchOffset = 0;
};

// One assignment of a batch update.
template <typename Row> struct BatchUpdateRequestProperty {
    template <typename T>
    BatchUpdateRequestProperty(T Row::*keyPath, std::type_identity_t<T> newValue) : value(sqlValue(newValue)) {
        attributeName = QStringLiteral("?");
        withAttribute(keyPath, [&](const auto &attribute) {
            attributeName = QString::fromLatin1(attribute.name);
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                if (attribute.searchable == Searchable::yes) {
                    foldedColumn = foldedColumnName(attribute.name);
                    foldedValue = newValue ? QVariant(foldedForSearch(*newValue)) : QVariant();
                }
            }
        });
    }

    QString attributeName;
    QVariant value;
    std::optional<QString> foldedColumn;
    QVariant foldedValue;
};

// Assignments run on the stored rows that the predicate selects, without loading them.
struct BatchUpdateRequest {
    template <typename Row>
    static BatchUpdateRequest forEntity(const QList<BatchUpdateRequestProperty<Row>> &properties) {
        BatchUpdateRequest request;
        request.entityName = QString::fromLatin1(hv::entityName<Row>());
        for (const auto &property : properties) {
            request.propertiesToUpdate.append({property.attributeName, property.value});
            if (property.foldedColumn) {
                request.propertiesToUpdate.append({*property.foldedColumn, property.foldedValue});
            }
        }
        return request;
    }

    QString entityName;
    QList<std::pair<QString, QVariant>> propertiesToUpdate;
    std::optional<Predicate> predicate;
};

} // namespace hv
