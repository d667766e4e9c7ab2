#include "Scenes/Editor/TimeEntryView+Item.h"

#include <algorithm>

namespace hv {

bool TimeEntryViewItem::isValid(const std::optional<WorkspaceSettings> &settings,
                                const QList<CustomField> &requiredCustomFields) const {
    if (!settings) {
        return true;
    }
    // A description of blanks counts as given: the rule asks only that something was typed.
    if ((settings->forceDescription && description.isEmpty()) || (settings->forceProjects && !project) ||
        (settings->forceTasks && !task) || (settings->forceTags && tags.isEmpty())) {
        return false;
    }
    // Only the required fields that apply to the chosen project and that this copy presents can be missing:
    // a field the form never shows cannot be filled in.
    return std::none_of(requiredCustomFields.cbegin(), requiredCustomFields.cend(), [&](const CustomField &field) {
        if (project && !field.isVisible(project->id)) {
            return false;
        }
        return std::any_of(customFields.cbegin(), customFields.cend(), [&](const CustomFieldPresentation &shown) {
            return shown.id() == field.id && shown.value.isEmpty();
        });
    });
}

} // namespace hv
