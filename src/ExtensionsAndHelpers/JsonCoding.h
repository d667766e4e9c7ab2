#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace hv {

// A record with its own JSON keys.
template <typename T>
concept JsonRecord = requires(const T &value, const QJsonObject &object) {
    { T::fromJson(object) } -> std::same_as<T>;
    { value.toJson() } -> std::convertible_to<QJsonObject>;
};

// How a value is written as JSON and read back, the way the stored records and settings are kept: records by
// their own keys, lists element by element, and bare values as JSON fragments (the integer 3 is the text 3).
// decode throws HourvaneError::decoding for a value of the wrong shape; encode throws for a value JSON cannot
// carry.
template <typename T> struct JsonCoding;

template <JsonRecord T> struct JsonCoding<T> {
    static QJsonValue encode(const T &value) { return value.toJson(); }
    static T decode(const QJsonValue &json) {
        if (!json.isObject()) {
            throw HourvaneError::decoding(QStringLiteral("the value is not an object"));
        }
        return T::fromJson(json.toObject());
    }
};

template <> struct JsonCoding<bool> {
    static QJsonValue encode(bool value) { return value; }
    static bool decode(const QJsonValue &json) {
        if (!json.isBool()) {
            throw HourvaneError::decoding(QStringLiteral("the value is not a Boolean"));
        }
        return json.toBool();
    }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct JsonCoding<T> {
    static QJsonValue encode(T value) { return qint64(value); }
    static T decode(const QJsonValue &json) {
        const qint64 value = JsonReader::integerValue(json, QStringLiteral("the value"));
        if (!std::in_range<T>(value)) {
            throw HourvaneError::decoding(QStringLiteral("the value is out of range"));
        }
        return T(value);
    }
};

template <> struct JsonCoding<double> {
    static QJsonValue encode(double value) {
        if (!std::isfinite(value)) {
            throw HourvaneError::unknown(QStringLiteral("A number that is not finite has no JSON form"));
        }
        return value;
    }
    static double decode(const QJsonValue &json) {
        if (!json.isDouble()) {
            throw HourvaneError::decoding(QStringLiteral("the value is not a number"));
        }
        return json.toDouble();
    }
};

template <> struct JsonCoding<QString> {
    static QJsonValue encode(const QString &value) { return value; }
    static QString decode(const QJsonValue &json) { return JsonReader::stringValue(json, QStringLiteral("the value")); }
};

// An instant as the seconds since 1 January 2001 00:00:00 UTC, the reference date of the stored dates.
template <> struct JsonCoding<QDateTime> {
    static QDateTime referenceDate() { return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC); }
    static QJsonValue encode(const QDateTime &value) {
        if (!value.isValid()) {
            throw HourvaneError::unknown(QStringLiteral("An invalid date has no JSON form"));
        }
        return double(referenceDate().msecsTo(value)) / 1000.0;
    }
    static QDateTime decode(const QJsonValue &json) {
        const double seconds = JsonCoding<double>::decode(json);
        if (std::fabs(seconds) > 1e12) {
            throw HourvaneError::decoding(QStringLiteral("the date is out of range"));
        }
        return referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0)));
    }
};

template <typename T> struct JsonCoding<QList<T>> {
    static QJsonValue encode(const QList<T> &values) {
        QJsonArray array;
        for (const T &value : values) {
            array.append(JsonCoding<T>::encode(value));
        }
        return array;
    }
    static QList<T> decode(const QJsonValue &json) {
        if (!json.isArray()) {
            throw HourvaneError::decoding(QStringLiteral("the value is not an array"));
        }
        const QJsonArray array = json.toArray();
        QList<T> result;
        result.reserve(array.size());
        for (const QJsonValue &element : array) {
            result.append(JsonCoding<T>::decode(element));
        }
        return result;
    }
};

template <typename T>
concept JsonCodable = requires(const T &value, const QJsonValue &json) {
    { JsonCoding<T>::encode(value) } -> std::convertible_to<QJsonValue>;
    { JsonCoding<T>::decode(json) } -> std::convertible_to<T>;
};

// The compact JSON text of one value, a bare value as a fragment.
QByteArray jsonData(const QJsonValue &value);
// The one JSON value of a text, fragments included; anything else throws HourvaneError::decoding.
QJsonValue parseJsonValue(const QByteArray &data);

template <JsonCodable T> QByteArray encodeJson(const T &value) {
    return jsonData(JsonCoding<T>::encode(value));
}
template <JsonCodable T> T decodeJson(const QByteArray &data) {
    return JsonCoding<T>::decode(parseJsonValue(data));
}

} // namespace hv
