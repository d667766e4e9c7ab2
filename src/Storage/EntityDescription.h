#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <tuple>
#include <type_traits>

// How the row types of the store map onto their tables: each entity is one table named after it, each attribute
// one column of the same name, and every table has the integer key "pk" besides its own "id" text. The types an
// attribute can have, and their stored forms:
//
//   text       std::optional<QString>      TEXT, NULL when absent (distinct from the empty text)
//   flag       bool                        INTEGER 0 or 1
//   integer    qint64                      INTEGER
//   decimal    double                      REAL
//   date       std::optional<QDateTime>    INTEGER milliseconds since 1970 (UTC)
//   data       std::optional<QByteArray>   BLOB
//   text list  std::optional<QStringList>  TEXT holding a JSON array (StringArrayTransformer)
//
// A searchable text attribute has a shadow column, its name followed by "Folded", holding foldedForSearch() of
// the text, so that case- and accent-insensitive searches compare plain substrings.
namespace hv {

constexpr const char *primaryKeyColumn = "pk";

QString foldedColumnName(const char *attribute);

enum class Searchable { no, yes };

template <typename Row, typename T> struct Attribute {
    const char *name;
    T Row::*member;
    Searchable searchable = Searchable::no;
};
// Spelt out for compilers without deduction for aggregates (clang before 17).
template <typename Row, typename T> Attribute(const char *, T Row::*) -> Attribute<Row, T>;
template <typename Row, typename T> Attribute(const char *, T Row::*, Searchable) -> Attribute<Row, T>;

// A to-one relationship kept as a foreign key column that names the related row's "pk" (cleared when that row
// is deleted). `key` holds the column's value in a fetched row; `member` the related row, loaded with it.
template <typename Row, typename Target> struct ToOne {
    const char *name;
    std::optional<qint64> Row::*key;
    std::optional<Target> Row::*member;
};

// A to-many relationship kept in a link table of two keys; the related rows are loaded with the row.
template <typename Row, typename Target> struct ToManyLink {
    const char *table;
    const char *ownerColumn;
    const char *targetColumn;
    QList<Target> Row::*member;
};

// The far side of a relationship, for counting the rows that refer to a row: the rows of `table` whose
// `column` holds the owner's key. Never loaded.
struct ToManyRelationship {
    const char *ownerTable;
    const char *table;
    const char *column;
};

// Specialised for every row type: `name`, the `attributes` tuple, the `toOne` and `toMany` tuples.
template <typename Row> struct EntityDescription;

template <typename Row> constexpr const char *entityName() {
    return EntityDescription<Row>::name;
}

// The stored form of a value, ready to be bound.
QVariant sqlValue(const std::optional<QString> &value);
QVariant sqlValue(bool value);
QVariant sqlValue(qint64 value);
QVariant sqlValue(double value);
QVariant sqlValue(const std::optional<QDateTime> &value);
QVariant sqlValue(const std::optional<QByteArray> &value);
QVariant sqlValue(const std::optional<QStringList> &value);

// The value read back from a stored form; `isNull` tells an absent value.
void readSqlValue(const QVariant &value, bool isNull, std::optional<QString> &into);
void readSqlValue(const QVariant &value, bool isNull, bool &into);
void readSqlValue(const QVariant &value, bool isNull, qint64 &into);
void readSqlValue(const QVariant &value, bool isNull, double &into);
void readSqlValue(const QVariant &value, bool isNull, std::optional<QDateTime> &into);
void readSqlValue(const QVariant &value, bool isNull, std::optional<QByteArray> &into);
void readSqlValue(const QVariant &value, bool isNull, std::optional<QStringList> &into);

// The attribute that a member is, found in the entity's description; calls `found(attribute)`. A member that
// is no attribute of the entity finds nothing and returns false.
template <typename Row, typename T, typename Found> bool withAttribute(T Row::*member, Found &&found) {
    bool matched = false;
    std::apply(
        [&](const auto &...attributes) {
            (
                [&](const auto &attribute) {
                    using Member = decltype(attribute.member);
                    if constexpr (std::is_same_v<Member, T Row::*>) {
                        if (!matched && attribute.member == member) {
                            matched = true;
                            found(attribute);
                        }
                    }
                }(attributes),
                ...);
        },
        EntityDescription<Row>::attributes);
    return matched;
}

// "CDTag"."name": the column of a member, named with its table. A member the entity does not describe gives a
// column the store does not have, so the request fails when it runs.
template <typename Row, typename T> QString qualifiedColumn(T Row::*member) {
    QString column = QStringLiteral("?");
    withAttribute(member, [&](const auto &attribute) { column = QString::fromLatin1(attribute.name); });
    return QLatin1Char('"') + QLatin1String(entityName<Row>()) + QStringLiteral("\".\"") + column + QLatin1Char('"');
}

QString quoted(const QString &identifier);
QString quoted(const char *identifier);

} // namespace hv
