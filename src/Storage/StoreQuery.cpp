/*
 * Builds SQL conditions as a text plus its bindings: constants travel as ? parameters in the order
 * of their placeholders, while column and table names are part of the text. Simple conditions come
 * from comparison, membership and count; and_, or_ and not_ wrap them in parentheses and carry
 * their bindings along.
 */
#include "Storage/StoreQuery.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace hv {

namespace {

// IS NOT makes a missing value count as different: for a NULL column, <> 'a' gives NULL and drops
// the row, while IS NOT 'a' keeps it. Both callers handle contains before they get here.
const char *sqlOperator(Predicate::Operator operatorType) {
    switch (operatorType) {
    case Predicate::Operator::lessThan:
        return "<";
    case Predicate::Operator::lessThanOrEqualTo:
        return "<=";
    case Predicate::Operator::greaterThan:
        return ">";
    case Predicate::Operator::greaterThanOrEqualTo:
        return ">=";
    case Predicate::Operator::equalTo:
        return "=";
    case Predicate::Operator::notEqualTo:
        return "IS NOT";
    case Predicate::Operator::contains:
        break;
    }
    return "";
}

bool isEmptyText(const QVariant &value) {
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

} // namespace

Predicate Predicate::comparison(const QString &column, Operator operatorType, const QVariant &constant) {
    if (operatorType == Operator::contains) {
        // SQLite's instr finds an empty text at position 1, so without this check an empty search
        // would match every row that has a text.
        if (constant.isNull() || isEmptyText(constant)) {
            return {QStringLiteral("0"), {}};
        }
        return {QStringLiteral("instr(") + column + QStringLiteral(", ?) > 0"), {constant}};
    }
    // In SQL, = NULL is never true, so a null constant needs its own operators.
    if (constant.isNull()) {
        switch (operatorType) {
        case Operator::equalTo:
            return {column + QStringLiteral(" IS NULL"), {}};
        case Operator::notEqualTo:
            return {column + QStringLiteral(" IS NOT NULL"), {}};
        default:
            // An order against nil holds for no row.
            return {QStringLiteral("0"), {}};
        }
    }
    return {column + QLatin1Char(' ') + QLatin1String(sqlOperator(operatorType)) + QStringLiteral(" ?"), {constant}};
}

Predicate Predicate::membership(const QString &column, const QString &jsonArray) {
    // The whole list is a single binding, so the SQL text stays the same for any number of values.
    // An empty array matches no row.
    return {column + QStringLiteral(" IN (SELECT value FROM json_each(?))"), {jsonArray}};
}

Predicate Predicate::count(const ToManyRelationship &relationship, Operator operatorType, qint64 value) {
    // The subquery names the owner table directly, so the enclosing query must select from that
    // table without an alias.
    const QString rows = QStringLiteral("SELECT 1 FROM ") + quoted(relationship.table) + QStringLiteral(" WHERE ") +
                         quoted(relationship.table) + QLatin1Char('.') + quoted(relationship.column) +
                         QStringLiteral(" = ") + quoted(relationship.ownerTable) + QLatin1Char('.') +
                         quoted(primaryKeyColumn);
    // The common questions, no rows and some rows, stop at the first row found.
    if (value == 0 && operatorType == Operator::equalTo) {
        return {QStringLiteral("NOT EXISTS (") + rows + QLatin1Char(')'), {}};
    }
    if (value == 0 && operatorType == Operator::greaterThan) {
        return {QStringLiteral("EXISTS (") + rows + QLatin1Char(')'), {}};
    }
    if (operatorType == Operator::contains) {
        return {QStringLiteral("0"), {}};
    }
    // Asking for more than 2 rows gives (SELECT COUNT(*) ...) > ? with 2 bound. COUNT is never
    // NULL, so a plain <> is enough here.
    return {QStringLiteral("(SELECT COUNT(*) FROM (") + rows + QStringLiteral(")) ") +
                QLatin1String(operatorType == Operator::notEqualTo ? "<>" : sqlOperator(operatorType)) +
                QStringLiteral(" ?"),
            {value}};
}

Predicate Predicate::compound(const QList<Predicate> &predicates, const char *joiner, const char *ifEmpty) {
    // An empty and_ restricts nothing and becomes 1; an empty or_ has no alternative that could
    // hold and becomes 0.
    if (predicates.isEmpty()) {
        return {QLatin1String(ifEmpty), {}};
    }
    QString sql;
    QVariantList bindings;
    for (const Predicate &predicate : predicates) {
        if (!sql.isEmpty()) {
            sql += QLatin1String(joiner);
        }
        // Texts and bindings grow in the same order: a = ? with 1 and b < ? with 5 become (a = ?)
        // AND (b < ?) with 1, 5. The parentheses keep an OR inside an AND together.
        sql += QLatin1Char('(') + predicate.m_sql + QLatin1Char(')');
        bindings += predicate.m_bindings;
    }
    return {sql, bindings};
}

Predicate Predicate::and_(const QList<Predicate> &predicates) {
    return compound(predicates, " AND ", "1");
}

Predicate Predicate::or_(const QList<Predicate> &predicates) {
    return compound(predicates, " OR ", "0");
}

Predicate Predicate::not_(const Predicate &predicate) {
    // A condition on a missing value is NULL in SQL; the negation of a condition that does not hold must hold.
    return {QStringLiteral("NOT coalesce((") + predicate.m_sql + QStringLiteral("), 0)"), predicate.m_bindings};
}

QString Predicate::jsonArray(const QStringList &values) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

QString Predicate::jsonArray(const QList<qint64> &values) {
    QJsonArray array;
    for (qint64 value : values) {
        // Appended as numbers, giving [7,12], so that json_each yields integers and not texts.
        array.append(value);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace hv
