#pragma once

#include "ExtensionsAndHelpers/Extensions/QtListInstantiation.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "Models/EntryTimeZone.h"
#include "Models/Project.h"
#include "Models/RecordCopies.h"
#include "Models/Tag.h"
#include "Models/TimeEntryCustomField.h"
#include "Models/TimeEntryType.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace hv {

// One span of tracked time. Entries made while offline carry a temporary id that contains ":".
struct TimeEntry {
    struct Autocomplete; // Models/TimeEntryAutocomplete.h

    // The kinds of entry data a workspace can make mandatory.
    enum class RequiredField { description, project, task, tag, customField };

    QString id;
    QString userId;
    std::optional<QString> workspaceId;
    TimeEntryType type = TimeEntryType::regularEntry;
    QDateTime start;
    std::optional<QDateTime> end; // none while the entry is the running timer
    EntryTimeZone timeZone;       // where the entry was tracked
    std::optional<QString> description;
    bool billable = false;
    std::optional<Project> project;
    std::optional<QString> projectId;
    std::optional<Project::Task> task;
    std::optional<QString> taskId;
    QList<Tag> tags;
    QStringList tagIds;
    QList<TimeEntryCustomField> customFields;
    bool isLocked = false;
    std::optional<QString> approvalRequestId;
    std::optional<OfflineStatus> offlineStatus;

    HV_RECORD_COPIES(TimeEntry);

    // The service's entry; its times sit in "timeInterval". Unreadable times become the moment of decoding and
    // an unknown time zone the current one; the identifiers of a resolved project, task and tags win over the
    // plain identifier keys.
    static TimeEntry fromJson(const QJsonObject &object);

    // A blank request identifier counts as none.
    bool hasApprovalRequest() const;
    bool hasLocalId() const;
    bool isRunning() const;
    // Seconds from start to end, 0 while running; negative when the end precedes the start.
    double duration() const;
    // Ends the entry at the instant, but never later than the longest duration after its start.
    void setEnd(const QDateTime &instant);
    void setEndToNow();
    // The start and end read in the entry's own wall clock when asked: the instant that shows in the current
    // zone the time of day the entry showed where it was tracked.
    QDateTime startDate(bool useEntryTimeZone) const;
    std::optional<QDateTime> endDate(bool useEntryTimeZone) const;

    // A copy whose missing project, task and tags are taken from another entry with the same identifiers.
    TimeEntry completingRelations(const TimeEntry &from) const;
    static QList<TimeEntry> completingRelations(const QList<TimeEntry> &of, const TimeEntry &from);
    // Each entry completed from the source with its id (the last of several); entries without one unchanged.
    static QList<TimeEntry> completingRelations(const QList<TimeEntry> &of, const QList<TimeEntry> &fromEntries);

    // Entries of the same content are equal: identifiers, times, time zone, lock, offline change and resolved
    // records take no part.
    friend bool operator==(const TimeEntry &a, const TimeEntry &b);
};

// Whether the error reports a mandatory field left empty.
bool isRequiredFieldError(const HourvaneError &error);

} // namespace hv

// Lists of them are copied and grown in most units; their members are compiled once, in ListInstantiations.cpp.
HV_EXTERN_QT_LIST(hv::TimeEntry);
