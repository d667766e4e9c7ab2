/*
 * Carries time entries into the editor's working copy and back. The make functions fill a copy
 * from a stored entry, from the first of several or from the default project. On the way back,
 * timeEntry() creates an entry through the provider, while updated() and updatedClassification()
 * change a duplicate of the given entry and share applyClassification() for the part they have in
 * common.
 */
#include "Scenes/Editor/TimeEntryView+Item.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/OfflineId.h"

namespace hv {

namespace {

// The workspace's fields that show for the project, each included or not.
QList<CustomFieldPresentation> presentations(DataProvider &provider, bool included,
                                             const std::optional<QString> &projectId) {
    QList<CustomFieldPresentation> shown;
    for (const CustomField &field : provider.customFields()) {
        if (auto presentation = CustomFieldPresentation::make(field, included, projectId)) {
            shown.append(std::move(*presentation));
        }
    }
    return shown;
}

// Writes each object together with its id so that the two agree: a copy without a project clears
// both project and projectId. The tag ids are rebuilt from empty, or the entry's former ids would
// stay in front of the new ones.
void applyClassification(TimeEntry &entry, const TimeEntryViewItem &item) {
    entry.project = item.project;
    entry.projectId = item.project ? std::optional(item.project->id) : std::nullopt;
    entry.task = item.task;
    entry.taskId = item.task ? std::optional(item.task->id) : std::nullopt;
    entry.tags = item.tags;
    entry.tagIds.clear();
    for (const Tag &tag : item.tags) {
        entry.tagIds.append(tag.id);
    }
    entry.billable = item.billable;
    // The entry's own custom fields are an input here, so they must not be cleared before this
    // line.
    entry.customFields = CustomFieldPresentation::merged(item.customFields, entry.customFields);
}

} // namespace

TimeEntryViewItem TimeEntryViewItem::make(const TimeEntry &entry, DataProvider &provider) {
    TimeEntryViewItem item;
    item.id = entry.id;
    item.start = entry.start;
    item.timeZone = entry.timeZone;
    // From 09:00 to 10:30 is 5,400,000 ms and gives 5400.0 seconds. Without an end the duration
    // stays empty.
    if (entry.end) {
        item.duration = double(entry.start.msecsTo(*entry.end)) / 1000.0;
    }
    item.description = entry.description.value_or(QString());
    item.project = entry.project;
    item.task = entry.taskId ? provider.task(*entry.taskId) : std::nullopt;
    item.tags = entry.tags;
    item.billable = entry.billable;
    // The workspace's fields set the list, then update() brings in the entry's values; a value
    // whose field is not presented adds no row of its own.
    item.customFields = presentations(provider, entry.hasLocalId(), entry.projectId);
    for (CustomFieldPresentation &presentation : item.customFields) {
        presentation.update(entry.customFields);
    }
    return item;
}

TimeEntryViewItem TimeEntryViewItem::make(DataProvider &provider) {
    const std::optional<QString> projectId = provider.defaultProjectPreference().projectId();
    TimeEntryViewItem item;
    item.id = generateOfflineId();
    item.start = withoutSeconds(Clock::now());
    item.duration = 0.0;
    // When the provider finds no project for the preferred id, the copy has none, is not billable
    // and gets its custom fields as for no project.
    item.project = projectId ? provider.project(*projectId) : std::nullopt;
    item.billable = item.project && item.project->billable;
    item.customFields = presentations(provider, true, item.project ? std::optional(item.project->id) : std::nullopt);
    item.timeZone = TimeZone::current();
    return item;
}

std::optional<TimeEntryViewItem> TimeEntryViewItem::make(const QList<TimeEntry> &entries, DataProvider &provider) {
    if (entries.isEmpty()) {
        return std::nullopt;
    }
    return make(entries.first(), provider);
}

// A duration of 0.0 still counts as a value, so a zero-length copy ends at its start; only an
// empty one gives none.
std::optional<QDateTime> TimeEntryViewItem::end() const {
    if (!duration) {
        return std::nullopt;
    }
    return start.addMSecs(qint64(*duration * 1000.0));
}

TimeEntry timeEntry(const TimeEntryViewItem &item, const DataProvider &provider) {
    QList<TimeEntryCustomField> customFields;
    for (const CustomFieldPresentation &presentation : item.customFields) {
        customFields.append(presentation.timeEntryCustomField());
    }
    TimeEntry entry = provider.makeTimeEntry({.id = item.id,
                                              .start = item.start,
                                              .end = item.end(),
                                              .description = item.description,
                                              .billable = item.billable,
                                              .project = item.project,
                                              .task = item.task,
                                              .tags = item.tags,
                                              .customFields = std::move(customFields)});
    // The zone is not among the values given to makeTimeEntry(), so it is set on the result.
    entry.timeZone = item.timeZone;
    return entry;
}

TimeEntry updated(const TimeEntry &entry, const TimeEntryViewItem &item) {
    TimeEntry changed = updatedClassification(entry, item);
    changed.start = item.start;
    // Follows from the new start: a copy moved from 09:00 to 10:00 with 3600.0 seconds now ends at
    // 11:00.
    changed.end = item.end();
    changed.description = item.description;
    return changed;
}

TimeEntry updatedClassification(const TimeEntry &entry, const TimeEntryViewItem &item) {
    TimeEntry changed = entry;
    applyClassification(changed, item);
    return changed;
}

std::optional<TimeEntry> TimeEntryViewMode::editedEntry() const {
    if (const auto *edit = std::get_if<Edit>(&m_value)) {
        return edit->entry;
    }
    return std::nullopt;
}

} // namespace hv
