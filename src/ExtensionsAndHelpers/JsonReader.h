#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/RawValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// Strict reading of one JSON object, the way the service's records are decoded. A required key that is
// absent or null, and any key of the wrong kind, throws HourvaneError::decoding with the key's path; an
// optional key gives nothing when it is absent or null, and still throws when it holds the wrong kind.
class JsonReader {
public:
    explicit JsonReader(QJsonObject object, QString path = QString());

    const QJsonObject &object() const { return m_object; }
    bool contains(const QString &key) const { return m_object.contains(key); }
    // Present and not null.
    bool has(const QString &key) const;

    QString string(const QString &key) const;
    std::optional<QString> optionalString(const QString &key) const;
    bool boolean(const QString &key) const;
    std::optional<bool> optionalBool(const QString &key) const;
    qint64 integer(const QString &key) const;
    std::optional<qint64> optionalInteger(const QString &key) const;
    double number(const QString &key) const;
    std::optional<double> optionalNumber(const QString &key) const;
    QJsonObject objectValue(const QString &key) const;
    std::optional<QJsonObject> optionalObject(const QString &key) const;
    QJsonArray array(const QString &key) const;
    std::optional<QJsonArray> optionalArray(const QString &key) const;
    QStringList stringList(const QString &key) const;
    std::optional<QStringList> optionalStringList(const QString &key) const;

    JsonReader nested(const QString &key) const;

    // A record decoded by T::fromJson(const QJsonObject &).
    template <typename T> T record(const QString &key) const { return decodeNested<T>(key, objectValue(key)); }
    template <typename T> std::optional<T> optionalRecord(const QString &key) const {
        const auto value = optionalObject(key);
        return value ? std::optional<T>(decodeNested<T>(key, *value)) : std::nullopt;
    }
    template <typename T> QList<T> records(const QString &key) const { return decodeList<T>(key, array(key)); }
    template <typename T> std::optional<QList<T>> optionalRecords(const QString &key) const {
        const auto value = optionalArray(key);
        return value ? std::optional<QList<T>>(decodeList<T>(key, *value)) : std::nullopt;
    }

    // A service enumeration: unknown raw values become its default case; a value of the wrong kind throws.
    template <DecodableByRawValue E> E enumValue(const QString &key) const {
        if constexpr (hasTextRawValues<E>) {
            return fromRaw<E>(string(key));
        } else {
            return fromRaw<E>(integer(key));
        }
    }
    template <DecodableByRawValue E> std::optional<E> optionalEnum(const QString &key) const {
        return has(key) ? std::optional<E>(enumValue<E>(key)) : std::nullopt;
    }
    // An enumeration that knows every value the service may send: a raw value that names no case fails.
    template <typename E> E exactEnumValue(const QString &key) const requires hasTextRawValues<E> {
        const auto value = enumFromRaw<E>(string(key));
        if (!value) {
            fail(key, QStringLiteral("names no case"));
        }
        return *value;
    }

    // A nested object read leniently: absent, null and any value that is not an object give nothing.
    std::optional<QJsonObject> lenientObject(const QString &key) const;

    [[noreturn]] void fail(const QString &key, const QString &problem) const;
    QString pathOf(const QString &key) const;

    // The strict reading of a single value, for arrays and bare values.
    static QString stringValue(const QJsonValue &value, const QString &path);
    static qint64 integerValue(const QJsonValue &value, const QString &path);

private:
    QJsonValue required(const QString &key) const;

    template <typename T> T decodeNested(const QString &key, const QJsonObject &value) const {
        try {
            return T::fromJson(value);
        } catch (const HourvaneError &error) {
            throw HourvaneError::decoding(pathOf(key) + '.' + error.detail());
        }
    }
    template <typename T> QList<T> decodeList(const QString &key, const QJsonArray &values) const {
        QList<T> result;
        result.reserve(values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString element = key + '[' + QString::number(i) + ']';
            if (!values.at(i).isObject()) {
                fail(element, QStringLiteral("is not an object"));
            }
            result.append(decodeNested<T>(element, values.at(i).toObject()));
        }
        return result;
    }

    QJsonObject m_object;
    QString m_path;
};

// Parses a whole JSON text into an object; anything else throws HourvaneError::decoding.
QJsonObject parseJsonObject(const QByteArray &data);
QJsonArray parseJsonArray(const QByteArray &data);

} // namespace hv
