#include "Storage/EntityDescription.h"

#include "Storage/StringArrayTransformer.h"

namespace hv {

QString foldedColumnName(const char *attribute) {
    return QLatin1String(attribute) + QStringLiteral("Folded");
}

QString quoted(const QString &identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString quoted(const char *identifier) {
    return quoted(QString::fromLatin1(identifier));
}

QVariant sqlValue(const std::optional<QString> &value) {
    if (!value) {
        return {};
    }
    // A null QString binds as NULL; a present text that is empty must stay the empty text.
    return value->isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(*value);
}

QVariant sqlValue(bool value) {
    return QVariant(qint64(value ? 1 : 0));
}

QVariant sqlValue(qint64 value) {
    return QVariant(value);
}

QVariant sqlValue(double value) {
    return QVariant(value);
}

QVariant sqlValue(const std::optional<QDateTime> &value) {
    return value && value->isValid() ? QVariant(value->toMSecsSinceEpoch()) : QVariant();
}

QVariant sqlValue(const std::optional<QByteArray> &value) {
    if (!value) {
        return {};
    }
    return value->isNull() ? QVariant(QByteArray("")) : QVariant(*value);
}

QVariant sqlValue(const std::optional<QStringList> &value) {
    if (!value) {
        return {};
    }
    return QVariant(QString::fromUtf8(StringArrayTransformer::shared().transformedValue(*value)));
}

void readSqlValue(const QVariant &value, bool isNull, std::optional<QString> &into) {
    into = isNull ? std::nullopt : std::optional<QString>(value.toString());
}

void readSqlValue(const QVariant &value, bool isNull, bool &into) {
    into = !isNull && value.toLongLong() != 0;
}

void readSqlValue(const QVariant &value, bool isNull, qint64 &into) {
    into = isNull ? 0 : value.toLongLong();
}

void readSqlValue(const QVariant &value, bool isNull, double &into) {
    into = isNull ? 0 : value.toDouble();
}

void readSqlValue(const QVariant &value, bool isNull, std::optional<QDateTime> &into) {
    if (isNull) {
        into = std::nullopt;
        return;
    }
    into = QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

void readSqlValue(const QVariant &value, bool isNull, std::optional<QByteArray> &into) {
    into = isNull ? std::nullopt : std::optional<QByteArray>(value.toByteArray());
}

void readSqlValue(const QVariant &value, bool isNull, std::optional<QStringList> &into) {
    into = isNull ? std::nullopt : StringArrayTransformer::shared().reverseTransformedValue(value.toByteArray());
}

} // namespace hv
