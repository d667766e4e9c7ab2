#include "Scenes/Editor/TimeEntryView+Item.h"

#include <algorithm>

namespace hv {

bool TimeEntryViewItem::isValid(const std::optional<WorkspaceSettings> &settings,
                                const QList<CustomField> &requiredCustomFields) const {
    return !firstMissingField(settings, requiredCustomFields);
}

std::optional<TimeEntryViewMissingField>
TimeEntryViewItem::firstMissingField(const std::optional<WorkspaceSettings> &settings,
                                     const QList<CustomField> &requiredCustomFields) const {
    using Kind = TimeEntryViewMissingField::Kind;
    if (!settings) {
        return std::nullopt;
    }
    // A description of blanks counts as given: the rule asks only that something was typed.
    if (settings->forceDescription && description.isEmpty()) {
        return TimeEntryViewMissingField{Kind::description};
    }
    if (settings->forceProjects && !project) {
        return TimeEntryViewMissingField{Kind::project};
    }
    if (settings->forceTasks && !task) {
        return TimeEntryViewMissingField{Kind::task};
    }
    if (settings->forceTags && tags.isEmpty()) {
        return TimeEntryViewMissingField{Kind::tags};
    }
    // Only the required fields that apply to the chosen project and that this copy presents can be missing:
    // a field the form never shows cannot be filled in. The form shows them in the copy's order.
    for (const CustomFieldPresentation &shown : customFields) {
        if (!shown.value.isEmpty()) {
            continue;
        }
        const bool demanded =
            std::any_of(requiredCustomFields.cbegin(), requiredCustomFields.cend(), [&](const CustomField &field) {
                return field.id == shown.id() && (!project || field.isVisible(project->id));
            });
        if (demanded) {
            return TimeEntryViewMissingField{Kind::customField, shown.id()};
        }
    }
    return std::nullopt;
}

} // namespace hv
