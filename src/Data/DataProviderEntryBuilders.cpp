/*
 * New time entries for the current user and workspace are assembled here, but neither stored nor
 * sent. Each builder fills a NewTimeEntry for its own case, a break, a continuation or a timer
 * start, and hands it to makeTimeEntry(), which adds the ids, the time zone and the references to
 * related records. Projects and tasks known only by id are looked up through project() and task(),
 * so the result depends on what those can find.
 */
#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

TimeEntry DataProvider::makeTimeEntry(NewTimeEntry fields) const {
    TimeEntry entry;
    // Without a given id the entry gets a temporary one, which marks it as not yet known to the
    // service.
    entry.id = fields.id ? *fields.id : generateOfflineId();
    entry.userId = m_user.id;
    entry.workspaceId = m_workspace.id;
    entry.type = fields.type;
    entry.start = fields.start;
    entry.end = fields.end;
    entry.timeZone = TimeZone::current();
    entry.description = fields.description;
    entry.billable = fields.billable;
    // An explicit project id wins over the id of the project record: with projectId "a" and a
    // project "b" the entry names "a". This lets an entry keep its project's id when the record
    // itself is not at hand.
    entry.projectId = fields.projectId ? fields.projectId
                      : fields.project ? std::optional(fields.project->id)
                                       : std::nullopt;
    // Moved only after its id was read above; the task and the tags below follow the same order.
    entry.project = std::move(fields.project);
    entry.taskId = fields.task ? std::optional(fields.task->id) : std::nullopt;
    entry.task = std::move(fields.task);
    for (const Tag &tag : std::as_const(fields.tags)) {
        entry.tagIds.append(tag.id);
    }
    entry.tags = std::move(fields.tags);
    entry.customFields = std::move(fields.customFields);
    return entry;
}

// The break's task is looked up only in a break project the store holds.
TimeEntry DataProvider::makeBreakEntry() {
    NewTimeEntry fields{.type = TimeEntryType::breakEntry, .start = Clock::now(), .description = localized("Break")};
    const Workspace::Settings &settings = m_workspace.settings;
    // Without a break project, or when it is not found, the entry has no project or task and keeps
    // the default billable value.
    if (auto breakProject = settings.breakProjectId ? project(*settings.breakProjectId) : std::nullopt) {
        fields.billable = breakProject->billable;
        fields.project = std::move(breakProject);
        if (auto breakTask = settings.breakTaskId ? task(*settings.breakTaskId) : std::nullopt) {
            // The task's billable value replaces the project's only when billable tasks are
            // enabled; otherwise the project's value stands.
            if (isTaskBillableEnabled()) {
                fields.billable = breakTask->billable;
            }
            fields.task = std::move(breakTask);
        }
    }
    return makeTimeEntry(std::move(fields));
}

TimeEntryType DataProvider::followingEntryType(const TimeEntry &source) const {
    // A break is followed by a break only while the workspace has breaks enabled; in every other
    // case a regular entry follows.
    return isBreakEnabled() && source.type == TimeEntryType::breakEntry ? TimeEntryType::breakEntry
                                                                        : TimeEntryType::regularEntry;
}

TimeEntry DataProvider::makePomodoroBreakEntry(const TimeEntry &from) {
    // The type follows the source, so a Pomodoro break after a regular entry is itself a regular
    // entry. The source's custom fields are not carried over.
    return makeTimeEntry({.type = followingEntryType(from),
                          .start = Clock::now(),
                          .description = localized("Pomodoro break"),
                          .billable = from.billable,
                          .project = from.project,
                          .task = from.task,
                          .tags = from.tags});
}

// A regular entry without a project gets the default project; its id is kept even when the store does not
// hold that project.
TimeEntry DataProvider::makeContinuationEntry(const TimeEntry &from) {
    NewTimeEntry fields{.type = followingEntryType(from),
                        .start = Clock::now(),
                        .description = from.description.value_or(QString()),
                        .billable = from.billable,
                        .project = from.project,
                        .projectId = from.projectId,
                        .task = from.task,
                        .tags = from.tags,
                        .customFields = from.customFields};
    // Tests the id and not the record, so a source whose project is known only by id keeps it and
    // does not get the default. The billable value stays the source's even when the default
    // project is filled in.
    if (!from.projectId && fields.type == TimeEntryType::regularEntry) {
        if (const auto defaultProjectId = defaultProjectPreference().projectId()) {
            fields.projectId = defaultProjectId;
            fields.project = project(*defaultProjectId);
        }
    }
    return makeTimeEntry(std::move(fields));
}

// A suggestion replaces the default project completely, also when the store does not hold its project.
TimeEntry DataProvider::makeTimerEntry(const QString &description,
                                       const std::optional<TimeEntry::Autocomplete> &autocomplete, bool running) {
    NewTimeEntry fields{.description = description};
    if (autocomplete) {
        fields.description = autocomplete->description.value_or(QString());
        // Only the record is set, not projectId, so a suggested project that is not found leaves
        // the entry without any project.
        fields.project = autocomplete->projectId ? project(*autocomplete->projectId) : std::nullopt;
        fields.task = autocomplete->taskId ? task(*autocomplete->taskId) : std::nullopt;
        fields.tags = autocomplete->tags;
        fields.billable = autocomplete->billable;
    } else if (const auto defaultProjectId = defaultProjectPreference().projectId()) {
        // Unlike in a continuation, a default project that is not found is dropped together with
        // its id.
        if (auto defaultProject = project(*defaultProjectId)) {
            fields.billable = defaultProject->billable;
            fields.project = std::move(defaultProject);
        }
    }
    fields.start = Clock::now();
    // An entry that does not run begins with practically no length, its start and end both being
    // the current time.
    if (!running) {
        fields.end = Clock::now();
    }
    return makeTimeEntry(std::move(fields));
}

} // namespace hv
