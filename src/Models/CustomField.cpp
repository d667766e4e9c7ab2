/*
 * Decodes custom field definitions with their defaults, and decides whether a field shows for a
 * project. A definition is read in two passes: the default values are first decoded by their JSON
 * shape alone, then conformed to the field's type, which therefore has to be read before them.
 * After that, each default has the kind that the type calls for.
 */
#include "Models/CustomField.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

CustomFieldProjectDefaultValue CustomFieldProjectDefaultValue::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    CustomFieldProjectDefaultValue result;
    result.projectId = json.string(QStringLiteral("projectId"));
    result.status = json.exactEnumValue<CustomFieldStatus>(QStringLiteral("status"));
    // An absent key has to be caught here: CustomFieldValue::fromJson() turns any JSON value, even
    // an undefined one, into a value, so absence would pass for an explicit null.
    if (!json.contains(QStringLiteral("value"))) {
        json.fail(QStringLiteral("value"), QStringLiteral("is missing"));
    }
    result.value = CustomFieldValue::fromJson(object.value(QStringLiteral("value")));
    return result;
}

QJsonObject CustomFieldProjectDefaultValue::toJson() const {
    return QJsonObject{
        {QStringLiteral("projectId"), projectId},
        {QStringLiteral("status"), rawValue(status)},
        {QStringLiteral("value"), value.toJson()},
    };
}

CustomField CustomField::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    CustomField field;
    field.id = json.string(QStringLiteral("id"));
    field.workspaceId = json.string(QStringLiteral("workspaceId"));
    field.name = json.string(QStringLiteral("name"));
    field.description = json.optionalString(QStringLiteral("customFieldDescription"));
    field.placeholder = json.string(QStringLiteral("placeholder"));
    field.type = json.exactEnumValue<CustomFieldType>(QStringLiteral("type"));
    field.isRequired = json.boolean(QStringLiteral("required"));
    field.onlyAdminCanEdit = json.boolean(QStringLiteral("onlyAdminCanEdit"));
    field.status = json.exactEnumValue<CustomFieldStatus>(QStringLiteral("status"));
    field.allowedValues = json.optionalStringList(QStringLiteral("allowedValues")).value_or(QStringList());

    std::optional<CustomFieldValue> workspaceDefault;
    if (json.has(QStringLiteral("workspaceDefaultValue"))) {
        workspaceDefault = CustomFieldValue::fromJson(object.value(QStringLiteral("workspaceDefaultValue")));
    }
    // A default of another kind is dropped, not converted: the text "5" on a number field leaves
    // the number kind with no payload. An absent default ends the same way.
    field.workspaceDefaultValue = CustomFieldValue::conformed(workspaceDefault, field.type);

    field.projectDefaultValues =
        json.optionalRecords<CustomFieldProjectDefaultValue>(QStringLiteral("projectDefaultValues"))
            .value_or(QList<CustomFieldProjectDefaultValue>());
    // A project default is decoded without knowing the field it belongs to, so its value can get
    // the right kind only here.
    for (CustomFieldProjectDefaultValue &projectDefault : field.projectDefaultValues) {
        projectDefault.value = CustomFieldValue::conformed(projectDefault.value, field.type);
    }
    return field;
}

bool CustomField::isVisible(const QString &projectId) const {
    for (const CustomFieldProjectDefaultValue &projectDefault : projectDefaultValues) {
        // Invisible and inactive both hide the field. The field's own workspace status is not
        // consulted.
        if (projectDefault.projectId == projectId) {
            return projectDefault.status == CustomFieldStatus::visible;
        }
    }
    return true;
}

HV_RECORD_COPIES_DEFAULTED(CustomField);

} // namespace hv
