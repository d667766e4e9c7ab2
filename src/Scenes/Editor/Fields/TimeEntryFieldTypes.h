#pragma once

#include "Models/CustomField.h"
#include "Models/Project.h"
#include "Models/Tag.h"
#include "Models/TimeEntryType.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/Pickers/CustomFieldPresentation.h"
#include "Scenes/_Components/HourvaneComboBox.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <variant>

namespace hv {

// The fields of the editor's working copy that its rows read and write; the editor keeps the values.
struct TimeEntryItemBindings {
    Binding<QDateTime> start;
    Binding<std::optional<double>> duration;
    Binding<QString> description;
    Binding<std::optional<Project>> project;
    Binding<std::optional<Project::Task>> task;
    Binding<QList<Tag>> tags;
    Binding<bool> billable;
    Binding<QList<CustomFieldPresentation>> customFields;
};

// A request to create a record from one of the editor's pickers; its create form lies over the editor until it
// saves or is cancelled.
struct ProjectAddProposal {
    HourvaneDropdown::AddProposal proposal;
};
struct TaskAddProposal {
    HourvaneDropdown::AddProposal proposal;
    // The project of the task picker that asked.
    Project project;
};
struct TagAddProposal {
    HourvaneDropdown::AddProposal proposal;
};
using TimeEntryAddProposal = std::variant<ProjectAddProposal, TaskAddProposal, TagAddProposal>;

// A part of the working copy that the workspace demands and that is not filled in; the custom field's id
// names which one.
struct TimeEntryViewMissingField {
    enum class Kind { description, project, task, tags, customField };
    Kind kind;
    QString customFieldId = {};

    bool operator==(const TimeEntryViewMissingField &) const = default;
};

// The editor's pickers, for the moves of the keyboard between them. The pickers own their combo boxes: a
// reference turns empty when its picker goes.
struct TimeEntryReferences {
    QPointer<HourvaneComboBox> projectCombobox;
    QPointer<HourvaneComboBox> taskCombobox;
    QPointer<HourvaneComboBox> tagCombobox;
};

} // namespace hv
