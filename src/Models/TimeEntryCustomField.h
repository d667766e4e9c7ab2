#pragma once

#include "Models/CustomFieldTypes.h"
#include "Models/CustomFieldValue.h"

#include <QJsonObject>
#include <QString>

namespace hv {

// The value of one custom field set on a time entry.
struct TimeEntryCustomField {
    QString id; // the custom field's identifier
    CustomFieldSource source = CustomFieldSource::entry;
    CustomFieldValue value = CustomFieldValue::string();

    // Reads either form: the stored one ("id", "source", "value") when "id" is a text, otherwise the
    // service's ("customFieldId", "type", "value", "sourceType"), whose value is conformed to "type".
    static TimeEntryCustomField fromJson(const QJsonObject &object);
    // The stored form, with the value tagged.
    QJsonObject toJson() const;
    // One element of the "customFields" array of an entry's request body.
    QJsonObject requestDictionary() const;

    // The same field with the same value, wherever the value came from.
    friend bool operator==(const TimeEntryCustomField &a, const TimeEntryCustomField &b) {
        return a.id == b.id && a.value == b.value;
    }
};

} // namespace hv
