#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Extensions/String.h"

namespace hv {

namespace {

bool holdsValue(const TimeEntry &entry, const CustomField &field) {
    for (const TimeEntryCustomField &value : entry.customFields) {
        if (value.id == field.id && !value.value.isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

// A missing required custom field wins over every other missing part, and the first by name is named.
std::optional<HourvaneError> DataProvider::checkRequiredFields(const TimeEntry &entry) {
    QList<TimeEntry::RequiredField> missing;
    const Workspace::Settings &settings = m_workspace.settings;
    if (settings.forceDescription && !trimmedOrNil(entry.description)) {
        missing.append(TimeEntry::RequiredField::description);
    }
    if (settings.forceProjects && (!entry.project || !entry.projectId)) {
        missing.append(TimeEntry::RequiredField::project);
    }
    if (settings.forceTasks && !entry.taskId) {
        missing.append(TimeEntry::RequiredField::task);
    }
    if (settings.forceTags && entry.tags.isEmpty()) {
        missing.append(TimeEntry::RequiredField::tag);
    }
    for (const CustomField &field : requiredCustomFields()) {
        if (entry.projectId && !field.isVisible(*entry.projectId)) {
            continue;
        }
        if (!holdsValue(entry, field)) {
            return HourvaneError::noTimeEntryCustomFieldEntered(field.name);
        }
    }
    if (!missing.isEmpty()) {
        return HourvaneError(HourvaneError::Kind::someFieldsAreRequired);
    }
    return std::nullopt;
}

} // namespace hv
