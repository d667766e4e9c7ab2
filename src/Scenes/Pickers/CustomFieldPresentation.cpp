#include "Scenes/Pickers/CustomFieldPresentation.h"

#include "ExtensionsAndHelpers/Extensions/Collection.h"

#include <algorithm>

namespace hv {

CustomFieldPresentation::CustomFieldPresentation(CustomField customField, CustomFieldSource source,
                                                 CustomFieldValue value, bool isIncludedInTimeEntry)
    : customField(std::move(customField)), source(source), value(std::move(value)),
      isIncludedInTimeEntry(isIncludedInTimeEntry) {}

std::optional<CustomFieldPresentation> CustomFieldPresentation::make(const CustomField &customField,
                                                                     bool isIncludedInTimeEntry,
                                                                     const std::optional<QString> &projectId) {
    const auto &defaults = customField.projectDefaultValues;
    const auto projectDefault =
        projectId ? std::find_if(defaults.cbegin(), defaults.cend(),
                                 [&](const CustomFieldProjectDefaultValue &d) { return d.projectId == *projectId; })
                  : defaults.cend();
    if (projectDefault != defaults.cend()) {
        if (projectDefault->status != CustomFieldStatus::visible) {
            return std::nullopt;
        }
        const CustomFieldValue &shown =
            projectDefault->value.isEmpty() ? customField.workspaceDefaultValue : projectDefault->value;
        return CustomFieldPresentation(customField, CustomFieldSource::project, shown, isIncludedInTimeEntry);
    }
    if (customField.status != CustomFieldStatus::visible) {
        return std::nullopt;
    }
    return CustomFieldPresentation(customField, CustomFieldSource::workspace, customField.workspaceDefaultValue,
                                   isIncludedInTimeEntry);
}

QStringList CustomFieldPresentation::options() const {
    return removingDuplicates(customField.allowedValues);
}

void CustomFieldPresentation::update(const QList<TimeEntryCustomField> &entryValues) {
    for (const TimeEntryCustomField &entryValue : entryValues) {
        if (entryValue.id == id()) {
            source = entryValue.source;
            value = entryValue.value;
            isIncludedInTimeEntry = true;
        }
    }
}

TimeEntryCustomField CustomFieldPresentation::timeEntryCustomField() const {
    return {id(), source, value};
}

QList<TimeEntryCustomField> CustomFieldPresentation::merged(const QList<CustomFieldPresentation> &presentations,
                                                            const QList<TimeEntryCustomField> &entryValues) {
    const auto presentationOf = [&](const QString &fieldId) {
        return std::find_if(presentations.cbegin(), presentations.cend(),
                            [&](const CustomFieldPresentation &p) { return p.id() == fieldId; });
    };
    QList<TimeEntryCustomField> result;
    for (const TimeEntryCustomField &entryValue : entryValues) {
        const auto presentation = presentationOf(entryValue.id);
        result.append(presentation != presentations.cend() ? presentation->timeEntryCustomField() : entryValue);
    }
    for (const CustomFieldPresentation &presentation : presentations) {
        const bool present = std::any_of(result.cbegin(), result.cend(),
                                         [&](const TimeEntryCustomField &v) { return v.id == presentation.id(); });
        if (presentation.isIncludedInTimeEntry && !present) {
            result.append(presentation.timeEntryCustomField());
        }
    }
    return result;
}

void CustomFieldPresentation::setEditedValue(CustomFieldValue newValue) {
    source = CustomFieldSource::entry;
    isIncludedInTimeEntry = true;
    value = std::move(newValue);
}

} // namespace hv
