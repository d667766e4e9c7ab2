#include "Models/TimeEntryCustomField.h"

#include "ExtensionsAndHelpers/JsonReader.h"

#include <QJsonArray>

namespace hv {

namespace {
// Only the space character is cut: a tab or a line break the user typed stays.
QString trimmingSpaces(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ') {
        ++begin;
    }
    while (end > begin && text.at(end - 1) == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}
} // namespace

TimeEntryCustomField TimeEntryCustomField::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    TimeEntryCustomField field;
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (id.isString()) {
        field.id = id.toString();
        field.source = json.enumValue<CustomFieldSource>(QStringLiteral("source"));
        if (!json.contains(QStringLiteral("value"))) {
            json.fail(QStringLiteral("value"), QStringLiteral("is missing"));
        }
        field.value = CustomFieldValue::fromJson(object.value(QStringLiteral("value")));
        return field;
    }
    const auto type = json.exactEnumValue<CustomFieldType>(QStringLiteral("type"));
    std::optional<CustomFieldValue> value;
    if (json.has(QStringLiteral("value"))) {
        value = CustomFieldValue::fromJson(object.value(QStringLiteral("value")));
    }
    field.id = json.string(QStringLiteral("customFieldId"));
    field.source = json.enumValue<CustomFieldSource>(QStringLiteral("sourceType"));
    field.value = CustomFieldValue::conformed(value, type);
    return field;
}

QJsonObject TimeEntryCustomField::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("source"), rawValue(source)},
        {QStringLiteral("value"), value.toJson()},
    };
}

QJsonObject TimeEntryCustomField::requestDictionary() const {
    QJsonValue payload = QJsonValue::Null;
    if (const auto text = value.stringPayload()) {
        payload = trimmingSpaces(*text);
    } else if (const auto number = value.doublePayload()) {
        payload = *number;
    } else if (const auto flag = value.boolPayload()) {
        payload = *flag;
    } else if (const auto list = value.arrayPayload()) {
        payload = QJsonArray::fromStringList(*list);
    }
    return QJsonObject{
        {QStringLiteral("customFieldId"), id},
        {QStringLiteral("sourceType"), rawValue(source)},
        {QStringLiteral("value"), payload},
    };
}

} // namespace hv
