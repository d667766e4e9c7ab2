#include "ExtensionsAndHelpers/JsonReader.h"

#include <QJsonDocument>

namespace hv {

namespace {
// Integers travel as JSON numbers; the parser keeps those that fit 64 bits exactly, and a whole number read as a
// double counts while a 64-bit integer holds it. toInteger() answers its default for anything else, so two
// defaults tell a stored value from a refusal.
std::optional<qint64> exactInteger(const QJsonValue &value) {
    const qint64 integer = value.toInteger(0);
    if (integer != 0 || value.toInteger(1) == 0) {
        return integer;
    }
    return std::nullopt;
}
} // namespace

JsonReader::JsonReader(QJsonObject object, QString path) : m_object(std::move(object)), m_path(std::move(path)) {}

bool JsonReader::has(const QString &key) const {
    const auto it = m_object.constFind(key);
    return it != m_object.constEnd() && !it->isNull();
}

QString JsonReader::pathOf(const QString &key) const {
    return m_path.isEmpty() ? key : m_path + '.' + key;
}

void JsonReader::fail(const QString &key, const QString &problem) const {
    throw HourvaneError::decoding(pathOf(key) + ' ' + problem);
}

QJsonValue JsonReader::required(const QString &key) const {
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd()) {
        fail(key, QStringLiteral("is missing"));
    }
    if (it->isNull()) {
        fail(key, QStringLiteral("is null"));
    }
    return *it;
}

QString JsonReader::stringValue(const QJsonValue &value, const QString &path) {
    if (!value.isString()) {
        throw HourvaneError::decoding(path + QStringLiteral(" is not a text"));
    }
    return value.toString();
}

qint64 JsonReader::integerValue(const QJsonValue &value, const QString &path) {
    const auto integer = exactInteger(value);
    if (!integer) {
        throw HourvaneError::decoding(path + QStringLiteral(" is not an integer"));
    }
    return *integer;
}

QString JsonReader::string(const QString &key) const {
    return stringValue(required(key), pathOf(key));
}

std::optional<QString> JsonReader::optionalString(const QString &key) const {
    return has(key) ? std::optional(string(key)) : std::nullopt;
}

bool JsonReader::boolean(const QString &key) const {
    const QJsonValue value = required(key);
    if (!value.isBool()) {
        fail(key, QStringLiteral("is not a Boolean"));
    }
    return value.toBool();
}

std::optional<bool> JsonReader::optionalBool(const QString &key) const {
    return has(key) ? std::optional(boolean(key)) : std::nullopt;
}

qint64 JsonReader::integer(const QString &key) const {
    return integerValue(required(key), pathOf(key));
}

std::optional<qint64> JsonReader::optionalInteger(const QString &key) const {
    return has(key) ? std::optional(integer(key)) : std::nullopt;
}

double JsonReader::number(const QString &key) const {
    const QJsonValue value = required(key);
    if (!value.isDouble()) {
        fail(key, QStringLiteral("is not a number"));
    }
    return value.toDouble();
}

std::optional<double> JsonReader::optionalNumber(const QString &key) const {
    return has(key) ? std::optional(number(key)) : std::nullopt;
}

QJsonObject JsonReader::objectValue(const QString &key) const {
    const QJsonValue value = required(key);
    if (!value.isObject()) {
        fail(key, QStringLiteral("is not an object"));
    }
    return value.toObject();
}

std::optional<QJsonObject> JsonReader::optionalObject(const QString &key) const {
    return has(key) ? std::optional(objectValue(key)) : std::nullopt;
}

QJsonArray JsonReader::array(const QString &key) const {
    const QJsonValue value = required(key);
    if (!value.isArray()) {
        fail(key, QStringLiteral("is not an array"));
    }
    return value.toArray();
}

std::optional<QJsonArray> JsonReader::optionalArray(const QString &key) const {
    return has(key) ? std::optional(array(key)) : std::nullopt;
}

QStringList JsonReader::stringList(const QString &key) const {
    const QJsonArray values = array(key);
    QStringList result;
    result.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        result.append(stringValue(values.at(i), pathOf(key) + '[' + QString::number(i) + ']'));
    }
    return result;
}

std::optional<QStringList> JsonReader::optionalStringList(const QString &key) const {
    return has(key) ? std::optional(stringList(key)) : std::nullopt;
}

std::optional<QJsonObject> JsonReader::lenientObject(const QString &key) const {
    const QJsonValue value = m_object.value(key);
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

JsonReader JsonReader::nested(const QString &key) const {
    return JsonReader(objectValue(key), pathOf(key));
}

QJsonObject parseJsonObject(const QByteArray &data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        throw HourvaneError::decoding(error.errorString());
    }
    if (!document.isObject()) {
        throw HourvaneError::decoding(QStringLiteral("the text is not a JSON object"));
    }
    return document.object();
}

QJsonArray parseJsonArray(const QByteArray &data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        throw HourvaneError::decoding(error.errorString());
    }
    if (!document.isArray()) {
        throw HourvaneError::decoding(QStringLiteral("the text is not a JSON array"));
    }
    return document.array();
}

} // namespace hv
