#pragma once

#include "Models/CustomFieldTypes.h"
#include "Models/CustomFieldValue.h"
#include "Models/RecordCopies.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv {

// A custom field's status and default value for the entries of one project.
struct CustomFieldProjectDefaultValue {
    QString projectId;
    CustomFieldStatus status = CustomFieldStatus::visible;
    CustomFieldValue value = CustomFieldValue::string();

    // "projectId", "status" and "value" are required; a null value is the string kind with no payload.
    static CustomFieldProjectDefaultValue fromJson(const QJsonObject &object);
    // The same three keys, the value in its tagged form.
    QJsonObject toJson() const;
};

// The definition of one custom field of a workspace: an extra input that time entries carry.
struct CustomField {
    QString id;
    QString workspaceId;
    QString name;
    std::optional<QString> description;
    QString placeholder;
    CustomFieldType type = CustomFieldType::text;
    bool isRequired = false;
    bool onlyAdminCanEdit = false;
    CustomFieldStatus status = CustomFieldStatus::inactive;
    QStringList allowedValues;
    CustomFieldValue workspaceDefaultValue = CustomFieldValue::string();
    QList<CustomFieldProjectDefaultValue> projectDefaultValues;

    HV_RECORD_COPIES(CustomField);

    // The service's definition; its default values are conformed to the field's type.
    static CustomField fromJson(const QJsonObject &object);

    // Whether the field applies to entries of the project: the first project default naming it decides,
    // and a project without one sees the field.
    bool isVisible(const QString &projectId) const;
};

} // namespace hv
