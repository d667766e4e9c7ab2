#pragma once

#include "Models/CustomField.h"
#include "Models/Project.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/WorkspaceSettings.h"
#include "Scenes/Editor/Fields/TimeEntryFieldTypes.h"
#include "Scenes/Pickers/CustomFieldPresentation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <variant>

// The time-entry editor's working copy and the small types kept beside it. TimeEntryView names each of them
// as its own nested type (TimeEntryView::Item, TimeEntryView::Mode, ...); they stand apart so that the field
// widgets can take them without the editor's widget.
namespace hv {

class DataProvider;

// What the editor shows and edits: a duration instead of an end (the end is start plus duration), so moving
// the start moves the end with it. No duration means the entry runs.
struct TimeEntryViewItem {
    QString id;
    QDateTime start;
    std::optional<double> duration;
    QString description;
    std::optional<Project> project;
    std::optional<Project::Task> task;
    QList<Tag> tags;
    bool billable = false;
    QList<CustomFieldPresentation> customFields;
    QTimeZone timeZone;

    // The working copy of a stored entry. Its task is looked up in the store, since the entry's own copy of
    // it may be stale; custom fields start included only for an entry the service has never seen.
    static TimeEntryViewItem make(const TimeEntry &entry, DataProvider &provider);
    // A new stopped entry of zero length, now (without seconds), on the workspace's default project.
    static TimeEntryViewItem make(DataProvider &provider);
    // The working copy of the first entry; none for an empty list.
    static std::optional<TimeEntryViewItem> make(const QList<TimeEntry> &entries, DataProvider &provider);

    std::optional<QDateTime> end() const;

    // Whether the workspace's demands are met: a description, a project, a task, a tag, and a value in each
    // required custom field that applies to the chosen project and that this copy presents. Without
    // settings nothing is demanded.
    bool isValid(const std::optional<WorkspaceSettings> &settings,
                 const QList<CustomField> &requiredCustomFields) const;
    // The first demand that is not met, in the order of the form's rows; none when all are.
    std::optional<TimeEntryViewMissingField> firstMissingField(const std::optional<WorkspaceSettings> &settings,
                                                               const QList<CustomField> &requiredCustomFields) const;
};

// The entry to create from a working copy: a regular, unlocked entry of the signed-in user with every
// presented custom field, included or not.
TimeEntry timeEntry(const TimeEntryViewItem &item, const DataProvider &provider);
// The stored entry changed by the working copy; its identity, kind, time zone, lock, approval request and
// pending change stay.
TimeEntry updated(const TimeEntry &entry, const TimeEntryViewItem &item);
// Only the project, task, tags, billable flag and custom fields of the working copy: what a bulk add gives
// each prepared entry, which keeps its own times and description.
TimeEntry updatedClassification(const TimeEntry &entry, const TimeEntryViewItem &item);

// How the editor was opened and where its result goes. Fixed for the editor's life.
class TimeEntryViewMode {
public:
    using EntryCallback = std::function<void(const TimeEntry &)>;
    using EntriesCallback = std::function<void(const QList<TimeEntry> &)>;
    struct Add {
        EntryCallback callback;
    };
    struct Edit {
        TimeEntry entry;
        EntryCallback callback;
    };
    struct BulkAdd {
        QList<TimeEntry> entries;
        EntriesCallback callback;
    };
    using Value = std::variant<Add, Edit, BulkAdd>;

    TimeEntryViewMode(Value value) : m_value(std::move(value)) {}

    const Value &value() const { return m_value; }
    // The entry under edit; none when adding.
    std::optional<TimeEntry> editedEntry() const;
    bool isEdit() const { return std::holds_alternative<Edit>(m_value); }
    bool isBulkAdd() const { return std::holds_alternative<BulkAdd>(m_value); }

private:
    Value m_value;
};

struct TimeEntryViewConfig {
    // Shown unchanged in place of the editor's own title, also when empty.
    std::optional<QString> title = {};
    std::optional<QString> subtitle = {};
    std::optional<TimeEntryViewItem> initialData = {};
    bool focusProjectInitially = false;
};

// The pickers' combo boxes and their create proposals are the form rows' own types.
using TimeEntryViewReferences = TimeEntryReferences;
using TimeEntryViewAddProposal = TimeEntryAddProposal;

} // namespace hv
