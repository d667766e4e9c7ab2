#pragma once

#include "ExtensionsAndHelpers/AttributedString.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// One suggestion of the description drop-down: an earlier description with the project, task, client and tags
// that went with it, from the service or from a stored entry.
struct TimeEntry::Autocomplete {
    QString id;
    bool billable = false;
    std::optional<QString> clientId;
    std::optional<QString> clientName;
    std::optional<QString> description;
    std::optional<QString> projectColor;
    std::optional<QString> projectId;
    std::optional<QString> projectName;
    QList<Tag> tags;
    std::optional<QString> taskId;
    std::optional<QString> taskName;

    // The service's suggestion; the billable state comes from "billableBasedOnCurrentTaskAndProject".
    static Autocomplete fromJson(const QJsonObject &object);
    // A suggestion from a stored entry, none when the entry has an archived tag or no active task.
    static std::optional<Autocomplete> fromTimeEntry(const TimeEntry &timeEntry, bool billable);

    // The row's text: description (long ones shortened), a dot in the project colour and the project, ": " and
    // the task, " - " and the client, then the tags.
    AttributedString attributedTitle() const;
};

} // namespace hv
