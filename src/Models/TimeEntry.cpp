#include "Models/TimeEntry.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "Models/DurationFormat.h"

#include <QHash>

namespace hv {

namespace {
// Every element of the left list is somewhere in the right one; duplicates are not counted.
template <typename T> bool sameLengthAndContained(const QList<T> &left, const QList<T> &right) {
    return left.size() == right.size() &&
           std::all_of(left.begin(), left.end(), [&right](const T &e) { return right.contains(e); });
}
} // namespace

TimeEntry TimeEntry::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    const JsonReader interval = json.nested(QStringLiteral("timeInterval"));

    TimeEntry entry;
    entry.project = json.optionalRecord<Project>(QStringLiteral("project"));
    entry.task = json.optionalRecord<Project::Task>(QStringLiteral("task"));
    const std::optional<QList<Tag>> tags = json.optionalRecords<Tag>(QStringLiteral("tags"));
    entry.timeZone = TimeZone::named(interval.optionalString(QStringLiteral("timeZone")));

    entry.id = json.string(QStringLiteral("id"));
    entry.userId = json.optionalString(QStringLiteral("userId")).value_or(QString());
    entry.workspaceId = json.optionalString(QStringLiteral("workspaceId"));
    entry.type = json.optionalEnum<TimeEntryType>(QStringLiteral("type")).value_or(TimeEntryType::regularEntry);
    entry.start = dateFromString(interval.string(QStringLiteral("start")));
    if (const auto end = interval.optionalString(QStringLiteral("end"))) {
        entry.end = dateFromString(*end);
    }
    entry.description = json.optionalString(QStringLiteral("description"));
    entry.billable = json.optionalBool(QStringLiteral("billable")).value_or(false);
    entry.projectId =
        entry.project ? std::optional(entry.project->id) : json.optionalString(QStringLiteral("projectId"));
    entry.taskId = entry.task ? std::optional(entry.task->id) : json.optionalString(QStringLiteral("taskId"));
    if (tags) {
        entry.tags = *tags;
        for (const Tag &tag : *tags) {
            entry.tagIds.append(tag.id);
        }
    } else {
        entry.tagIds = json.optionalStringList(QStringLiteral("tagIds")).value_or(QStringList());
    }
    entry.customFields = json.optionalRecords<TimeEntryCustomField>(QStringLiteral("customFieldValues"))
                             .value_or(QList<TimeEntryCustomField>());
    entry.isLocked = json.optionalBool(QStringLiteral("isLocked")).value_or(false);
    entry.approvalRequestId = json.optionalString(QStringLiteral("approvalRequestId"));
    return entry;
}

bool TimeEntry::hasApprovalRequest() const {
    return trimmedOrNil(approvalRequestId).has_value();
}

bool TimeEntry::hasLocalId() const {
    return id.contains(u':');
}

bool TimeEntry::isRunning() const {
    return !end.has_value();
}

double TimeEntry::duration() const {
    return end ? double(start.msecsTo(*end)) / 1000.0 : 0;
}

void TimeEntry::setEnd(const QDateTime &instant) {
    const QDateTime cap = start.addMSecs(qint64(maximumDuration) * 1000);
    end = instant <= cap ? instant : cap;
}

void TimeEntry::setEndToNow() {
    setEnd(Clock::now());
}

QDateTime TimeEntry::startDate(bool useEntryTimeZone) const {
    return useEntryTimeZone ? keepingWallClockTime(start, timeZone, TimeZone::current()) : start;
}

std::optional<QDateTime> TimeEntry::endDate(bool useEntryTimeZone) const {
    if (!end || !useEntryTimeZone) {
        return end;
    }
    return keepingWallClockTime(*end, timeZone, TimeZone::current());
}

TimeEntry TimeEntry::completingRelations(const TimeEntry &from) const {
    TimeEntry entry = *this;
    if (!entry.project && entry.projectId == from.projectId) {
        entry.project = from.project;
    }
    if (!entry.task && entry.taskId == from.taskId) {
        entry.task = from.task;
    }
    if (entry.tags.isEmpty() && entry.tagIds == from.tagIds) {
        entry.tags = from.tags;
    }
    return entry;
}

QList<TimeEntry> TimeEntry::completingRelations(const QList<TimeEntry> &of, const TimeEntry &from) {
    QList<TimeEntry> result;
    result.reserve(of.size());
    for (const TimeEntry &entry : of) {
        result.append(entry.completingRelations(from));
    }
    return result;
}

QList<TimeEntry> TimeEntry::completingRelations(const QList<TimeEntry> &of, const QList<TimeEntry> &fromEntries) {
    QHash<QString, qsizetype> sourceAt;
    for (qsizetype i = 0; i < fromEntries.size(); ++i) {
        sourceAt.insert(fromEntries.at(i).id, i);
    }
    QList<TimeEntry> result;
    result.reserve(of.size());
    for (const TimeEntry &entry : of) {
        const auto source = sourceAt.constFind(entry.id);
        result.append(source == sourceAt.constEnd() ? entry : entry.completingRelations(fromEntries.at(*source)));
    }
    return result;
}

bool operator==(const TimeEntry &a, const TimeEntry &b) {
    return a.description == b.description && a.billable == b.billable && a.projectId == b.projectId &&
           a.taskId == b.taskId && sameLengthAndContained(a.tagIds, b.tagIds) &&
           sameLengthAndContained(a.customFields, b.customFields) && a.hasApprovalRequest() == b.hasApprovalRequest() &&
           a.type == b.type;
}

bool isRequiredFieldError(const HourvaneError &error) {
    using Kind = HourvaneError::Kind;
    switch (error.kind()) {
    case Kind::noTimeEntryCustomFieldEntered:
    case Kind::noEntryDescriptionEntered:
    case Kind::noEntryProjectEntered:
    case Kind::noEntryTagEntered:
    case Kind::noEntryTaskEntered:
    case Kind::someFieldsAreRequired:
        return true;
    default:
        return false;
    }
}

HV_RECORD_COPIES_DEFAULTED(TimeEntry);

} // namespace hv
