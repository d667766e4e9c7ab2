#include "Storage/EntityConversions.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DurationText.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace hv {

namespace {

QString text(const std::optional<QString> &value) {
    return value.value_or(QString());
}

template <typename E> std::optional<E> status(const std::optional<QString> &raw) {
    return raw ? enumFromRaw<E>(*raw) : std::nullopt;
}

QTimeZone timeZoneNamed(const std::optional<QString> &identifier) {
    if (identifier) {
        const QTimeZone zone(identifier->toUtf8());
        if (zone.isValid()) {
            return zone;
        }
    }
    return TimeZone::current();
}

} // namespace

Client clientFromEntity(const CDClient &entity) {
    return {text(entity.id), text(entity.workspaceId), text(entity.name), entity.archived};
}

Tag tagFromEntity(const CDTag &entity) {
    return {text(entity.id), text(entity.name), text(entity.workspaceId), entity.archived};
}

Project projectFromEntity(const CDProject &entity) {
    Project project;
    project.id = text(entity.id);
    project.workspaceId = trimmedOrNil(entity.workspaceId);
    if (entity.client) {
        project.client = clientFromEntity(*entity.client);
    }
    project.name = entity.name;
    project.billable = entity.billable;
    project.color = trimmedOrNil(entity.color);
    project.badgeColor = Project::badgeColorForHex(entity.color);
    project.hourlyRate = HourlyRate{entity.hourlyRateAmount, text(entity.hourlyRateCurrency)};
    project.estimate = Project::Estimate{text(entity.estimateEstimate), text(entity.estimateType)};
    project.isPublic = entity.isPublic;
    project.archived = entity.archived;
    project.offlineStatus = status<OfflineStatus>(entity.offlineStatus);
    return project;
}

Project::Task taskFromEntity(const CDTask &entity) {
    Project::Task task;
    task.id = text(entity.id);
    task.workspaceId = text(entity.workspaceId);
    task.projectId = text(entity.projectId);
    task.name = trimmedOrNil(entity.name);
    task.billable = entity.billable;
    const std::optional<QString> estimate = trimmedOrNil(entity.estimate);
    task.estimateInHours = estimate ? hours(*estimate) : 0;
    task.status = fromRaw<Project::Task::Status>(text(entity.status));
    task.assigneeIds = entity.assigneeIds.value_or(QStringList());
    task.userGroupIds = entity.userGroupIds.value_or(QStringList());
    return task;
}

TimeEntry timeEntryFromEntity(const CDTimeEntry &entity) {
    TimeEntry entry;
    entry.id = text(entity.id);
    entry.userId = text(entity.userId);
    entry.workspaceId = trimmedOrNil(entity.workspaceId);
    entry.type = fromRaw<TimeEntryType>(text(entity.type));
    entry.start = entity.startTime.value_or(Clock::now());
    entry.end = entity.endTime;
    entry.timeZone = timeZoneNamed(entity.timeZone);
    entry.description = trimmedOrNil(entity.entryDescription);
    entry.billable = entity.billable;
    if (entity.project) {
        entry.project = projectFromEntity(*entity.project);
    }
    entry.projectId = trimmedOrNil(entity.projectId);
    if (entity.task) {
        entry.task = taskFromEntity(*entity.task);
    }
    entry.taskId = trimmedOrNil(entity.taskId);
    for (const CDTag &tag : entity.tags) {
        entry.tags.append(tagFromEntity(tag));
    }
    entry.tagIds = entity.tagIds.value_or(QStringList());
    entry.customFields = customFields(entity.customFieldsStruct);
    entry.isLocked = entity.isLocked;
    entry.approvalRequestId = trimmedOrNil(entity.approvalRequestId);
    entry.offlineStatus = status<OfflineStatus>(entity.offlineStatus);
    return entry;
}

std::optional<Screenshot> screenshotFromEntity(const CDScreenshot &entity) {
    if (!entity.dateCreated || !entity.absoluteUrl) {
        return std::nullopt;
    }
    const QUrl url(*entity.absoluteUrl, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    Screenshot screenshot;
    screenshot.id = text(entity.id);
    screenshot.entryId = text(entity.entryId);
    screenshot.dateCreated = *entity.dateCreated;
    screenshot.name = text(entity.name);
    screenshot.absoluteUrl = url;
    screenshot.type = entity.isHighResolution ? Screenshot::Kind::highResolution : Screenshot::Kind::thumbnail;
    screenshot.timestampGroup = entity.timestampGroup;
    return screenshot;
}

CustomField customFieldFromEntity(const CDCustomField &entity) {
    CustomField field;
    field.id = text(entity.id);
    field.workspaceId = text(entity.workspaceId);
    field.name = text(entity.name);
    field.description = entity.cfDescription;
    field.placeholder = text(entity.placeholder);
    field.type = status<CustomFieldType>(entity.cfType).value_or(CustomFieldType::text);
    field.isRequired = entity.isRequired;
    field.onlyAdminCanEdit = entity.onlyAdminCanEdit;
    field.status = status<CustomFieldStatus>(entity.status).value_or(CustomFieldStatus::inactive);
    field.allowedValues = entity.allowedValues.value_or(QStringList());
    if (entity.workspaceDefaultValueStruct) {
        try {
            field.workspaceDefaultValue =
                CustomFieldValue::fromJson(QJsonValue(parseJsonObject(*entity.workspaceDefaultValueStruct)));
        } catch (const HourvaneError &) {
            // An unreadable default is no default.
        }
    }
    if (entity.projectDefaultValuesStruct) {
        try {
            QList<CustomFieldProjectDefaultValue> values;
            for (const QJsonValue &value : parseJsonArray(*entity.projectDefaultValuesStruct)) {
                if (!value.isObject()) {
                    throw HourvaneError::decoding(QStringLiteral("projectDefaultValues"));
                }
                values.append(CustomFieldProjectDefaultValue::fromJson(value.toObject()));
            }
            field.projectDefaultValues = values;
        } catch (const HourvaneError &) {
            // An unreadable list is an empty one.
        }
    }
    return field;
}

UserGroup userGroupFromEntity(const CDUserGroup &entity) {
    return {text(entity.id), text(entity.name), {}};
}

UserRoleItem userRoleItemFromEntity(const CDUserRole &entity) {
    return {text(entity.id), fromRaw<UserRole>(text(entity.userRole)), text(entity.entityId)};
}

WorkspaceLocalPreferences workspaceLocalPreferencesFromEntity(const CDWorkspaceLocalPreferences &entity) {
    using Type = WorkspaceLocalPreferences::DefaultProjectType;
    using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
    const Type type =
        entity.defaultProjectType ? enumFromRaw<Type>(*entity.defaultProjectType).value_or(Type::none) : Type::none;
    WorkspaceLocalPreferences preferences;
    preferences.workspaceId = text(entity.workspaceId);
    switch (type) {
    case Type::lastUsed:
        preferences.defaultProject = DefaultProject::lastUsed(entity.defaultProjectValue);
        break;
    case Type::specific: {
        const std::optional<QString> value = trimmedOrNil(entity.defaultProjectValue);
        preferences.defaultProject = value ? DefaultProject::specific(*value) : DefaultProject::none();
        break;
    }
    case Type::none:
        preferences.defaultProject = DefaultProject::none();
        break;
    }
    return preferences;
}

QByteArray customFieldsStruct(const QList<TimeEntryCustomField> &customFields) {
    QJsonArray array;
    for (const TimeEntryCustomField &field : customFields) {
        array.append(field.toJson());
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<TimeEntryCustomField> customFields(const std::optional<QByteArray> &customFieldsStruct) {
    if (!customFieldsStruct) {
        return {};
    }
    try {
        QList<TimeEntryCustomField> result;
        for (const QJsonValue &value : parseJsonArray(*customFieldsStruct)) {
            if (!value.isObject()) {
                return {};
            }
            result.append(TimeEntryCustomField::fromJson(value.toObject()));
        }
        return result;
    } catch (const HourvaneError &) {
        return {};
    }
}

} // namespace hv
