/*
 * Turns model records into column values and writes them through StoreContext, starting with the
 * referenced records and ending with the one that refers to them. An entry's project with its
 * client, its task and its tags are stored first, because the entry's relations and links are made
 * of their row keys. An OfflineMark decides what happens to the mark column and, except for
 * entries, which upsert of the context runs. No function here opens a transaction of its own.
 */
#include "Storage/StoreContextUpserts.h"

#include "ExtensionsAndHelpers/DurationText.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "Storage/EntityConversions.h"

namespace hv {

namespace {

// Present texts of the records that the row keeps as the empty text when the record has none.
QString orEmpty(const std::optional<QString> &text) {
    return text.value_or(QString(QLatin1String("")));
}

// The choice depends on why the record is written, not on whether its mark changes: a named mark
// selects upsertMostlyStored even when it carries a status.
template <typename Row> qint64 write(StoreContext &context, const RowValues<Row> &values, OfflineMark offlineMark) {
    return offlineMark.isNamed() ? context.upsertMostlyStored(values) : context.upsert(values);
}

} // namespace

qint64 upsertClient(StoreContext &context, const Client &client, OfflineMark offlineMark) {
    RowValues<CDClient> values;
    values.set(&CDClient::id, client.id)
        .set(&CDClient::name, client.name)
        .set(&CDClient::workspaceId, client.workspaceId);
    offlineMark.apply(values, &CDClient::offlineStatus);
    values.set(&CDClient::archived, client.archived);
    return write(context, values, offlineMark);
}

qint64 upsertTag(StoreContext &context, const Tag &tag, OfflineMark offlineMark) {
    RowValues<CDTag> values;
    values.set(&CDTag::id, tag.id)
        .set(&CDTag::name, tag.name)
        .set(&CDTag::archived, tag.archived)
        .set(&CDTag::workspaceId, tag.workspaceId);
    offlineMark.apply(values, &CDTag::offlineStatus);
    return write(context, values, offlineMark);
}

QList<qint64> upsertTags(StoreContext &context, const QList<Tag> &tags) {
    // A tag listed twice gives the same key twice, since the second upsert finds the row of the
    // first. An empty list writes nothing and gives an empty result.
    QList<qint64> keys;
    keys.reserve(tags.size());
    for (const Tag &tag : tags) {
        keys.append(upsertTag(context, tag, OfflineMark::keepingStored()));
    }
    return keys;
}

qint64 upsertTask(StoreContext &context, const Project::Task &task, OfflineMark offlineMark) {
    RowValues<CDTask> values;
    // Only projectId ties the task to its project; no project row is written or linked here. The
    // estimate goes in as duration text, not as the model's number of hours, so code that reads
    // the column has to convert it back.
    values.set(&CDTask::id, task.id)
        .set(&CDTask::workspaceId, task.workspaceId)
        .set(&CDTask::projectId, task.projectId)
        .set(&CDTask::name, task.name)
        .set(&CDTask::billable, task.billable)
        .set(&CDTask::estimate, durationString(task.estimateInHours))
        .set(&CDTask::status, rawValue(task.status))
        .set(&CDTask::userGroupIds, task.userGroupIds)
        .set(&CDTask::assigneeIds, task.assigneeIds);
    offlineMark.apply(values, &CDTask::offlineStatus);
    return write(context, values, offlineMark);
}

qint64 upsertProject(StoreContext &context, const Project &project, OfflineMark offlineMark) {
    RowValues<CDProject> values;
    // A project without a client, rate or estimate still sets those columns: client id and name to
    // no value, the rate to 0 with USD, the estimate texts to empty. Details that the stored row
    // had before are thus overwritten, not left behind.
    values.set(&CDProject::id, project.id)
        .set(&CDProject::name, project.name)
        .set(&CDProject::billable, project.billable)
        .set(&CDProject::clientId, project.client ? std::optional(project.client->id) : std::nullopt)
        .set(&CDProject::color, project.color)
        .set(&CDProject::workspaceId, project.workspaceId)
        .set(&CDProject::isPublic, project.isPublic)
        .set(&CDProject::archived, project.archived)
        .set(&CDProject::hourlyRateAmount, project.hourlyRate ? project.hourlyRate->amount : 0)
        .set(&CDProject::hourlyRateCurrency, project.hourlyRate ? project.hourlyRate->currency : QStringLiteral("USD"))
        .set(&CDProject::estimateType, project.estimate ? project.estimate->type : QString(QLatin1String("")))
        .set(&CDProject::estimateEstimate, project.estimate ? project.estimate->estimate : QString(QLatin1String("")))
        .set(&CDProject::clientName, project.client ? std::optional(project.client->name) : std::nullopt);
    offlineMark.apply(values, &CDProject::offlineStatus);
    // The client is written before the project because its row key is the value of the relation.
    // Without a client the key stays unset, and setRelation is still called with it.
    std::optional<qint64> client;
    if (project.client) {
        client = upsertClient(context, *project.client, OfflineMark::keepingStored());
    }
    values.setRelation(&CDProject::clientKey, client);
    return write(context, values, offlineMark);
}

qint64 upsertTimeEntry(StoreContext &context, const TimeEntry &entry, OfflineMark offlineMark) {
    // Read once, so that start and end are converted with the same local zone.
    const QTimeZone here = TimeZone::current();
    RowValues<CDTimeEntry> values;
    // The id texts come from the entry's own fields, not from its nested records. An entry with
    // projectId "p1" but no project object stores "p1" and passes no key for projectKey.
    values.set(&CDTimeEntry::id, entry.id)
        .set(&CDTimeEntry::entryDescription, orEmpty(entry.description))
        .set(&CDTimeEntry::startTime, entry.start)
        .set(&CDTimeEntry::endTime, entry.end)
        .set(&CDTimeEntry::billable, entry.billable)
        .set(&CDTimeEntry::type, rawValue(entry.type))
        .set(&CDTimeEntry::taskId, orEmpty(entry.taskId))
        .set(&CDTimeEntry::projectId, orEmpty(entry.projectId))
        .set(&CDTimeEntry::workspaceId, orEmpty(entry.workspaceId))
        .set(&CDTimeEntry::isLocked, entry.isLocked)
        .set(&CDTimeEntry::tagIds, entry.tagIds);
    offlineMark.apply(values, &CDTimeEntry::offlineStatus);
    values.set(&CDTimeEntry::userId, entry.userId)
        .set(&CDTimeEntry::approvalRequestId, orEmpty(entry.approvalRequestId))
        .set(&CDTimeEntry::customFieldsStruct, customFieldsStruct(entry.customFields))
        .set(&CDTimeEntry::timeZone, QString::fromUtf8(entry.timeZone.id()))
        .set(&CDTimeEntry::zonedStart, keepingWallClockTime(entry.start, entry.timeZone, here))
        .set(&CDTimeEntry::zonedEnd,
             entry.end ? std::optional(keepingWallClockTime(*entry.end, entry.timeZone, here)) : std::nullopt);

    // The project is the one nested record whose own status is passed on: if it carries one, that
    // replaces the stored mark. The task and the tags are written with keepingStored().
    std::optional<qint64> project;
    if (entry.project) {
        project = upsertProject(context, *entry.project, OfflineMark::named(entry.project->offlineStatus));
    }
    std::optional<qint64> task;
    if (entry.task) {
        task = upsertTask(context, *entry.task, OfflineMark::keepingStored());
    }
    const QList<qint64> tags = upsertTags(context, entry.tags);
    values.setRelation(&CDTimeEntry::projectKey, project).setRelation(&CDTimeEntry::taskKey, task);

    // The entry takes the plain upsert whatever kind of mark it was given, so it does not go
    // through write().
    const qint64 row = context.upsert(values);
    // The links need the entry's row key and therefore follow its upsert. Index 0 has to be the
    // tags relation in the to-many list of CDTimeEntry; reordering that list would send the tag
    // keys to another relation.
    context.setLinks(std::get<0>(EntityDescription<CDTimeEntry>::toMany), row, tags);
    return row;
}

} // namespace hv
