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

template <typename E> std::optional<E> caseOf(const std::optional<QString> &raw) {
    return raw ? enumFromRaw<E>(*raw) : std::nullopt;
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
    project.offlineStatus = caseOf<OfflineStatus>(entity.offlineStatus);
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
    entry.timeZone = TimeZone::named(entity.timeZone);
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
    entry.offlineStatus = caseOf<OfflineStatus>(entity.offlineStatus);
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
    field.type = caseOf<CustomFieldType>(entity.cfType).value_or(CustomFieldType::text);
    field.isRequired = entity.isRequired;
    field.onlyAdminCanEdit = entity.onlyAdminCanEdit;
    field.status = caseOf<CustomFieldStatus>(entity.status).value_or(CustomFieldStatus::inactive);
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

User userFromEntity(const CDUser &entity) {
    User user;
    user.id = text(entity.id);
    user.name = text(entity.name);
    user.email = text(entity.email);
    user.profilePicture = entity.profilePicture ? nilIfBlank(*entity.profilePicture).value_or(QString()) : QString();
    user.defaultWorkspace = entity.defaultWorkspace ? nilIfBlank(*entity.defaultWorkspace) : std::nullopt;
    User::Settings &settings = user.settings;
    settings.dashboardPinToTop = entity.dashboardPinToTop;
    settings.groupSimilarEntriesDisabled = entity.groupSimilarEntriesDisabled;
    settings.isCompactViewOn = entity.isCompactViewOn;
    settings.longRunning = entity.longRunning;
    settings.multifactorEnabled = entity.multiFactorEnabled;
    settings.projectPickerSpecialFilter = entity.projectPickerSpecialFilter;
    settings.sendNewsletter = entity.sendNewsletter;
    settings.timeTrackingManual = entity.timeTrackingManual;
    settings.weeklyUpdates = entity.weeklyUpdates;
    settings.dashboardSelection = entity.dashboardSelection.value_or(settings.dashboardSelection);
    settings.dashboardViewType = entity.dashboardViewType.value_or(settings.dashboardViewType);
    settings.myStartOfDay = entity.myStartOfDay.value_or(settings.myStartOfDay);
    settings.summaryReportSettingGroup = entity.summaryReportSettingGroup.value_or(settings.summaryReportSettingGroup);
    settings.summaryReportSettingsSubgroup =
        entity.summaryReportSettingsSubgroup.value_or(settings.summaryReportSettingsSubgroup);
    settings.timeZone = entity.timeZone.value_or(settings.timeZone);
    settings.dateFormat = caseOf<DateFormat>(entity.dateFormat).value_or(settings.dateFormat);
    settings.timeFormat = caseOf<TimeFormat>(entity.timeFormat).value_or(settings.timeFormat);
    settings.weekStart = caseOf<DayOfTheWeek>(entity.weekStartString).value_or(settings.weekStart);
    settings.workCapacity = entity.workCapacity;
    return user;
}

WorkspaceSettings workspaceSettingsFromEntity(const CDWorkspaceSettings &entity) {
    WorkspaceSettings settings = WorkspaceSettings::defaultSettings();
    settings.id = text(entity.id);
    settings.workspaceId = text(entity.workspaceId);
    settings.forceDescription = entity.forceDescription;
    settings.forceProjects = entity.forceProjects;
    settings.forceTags = entity.forceTags;
    settings.forceTasks = entity.forceTasks;
    settings.lockTimeEntries = WorkspaceSettings::lockDate(entity.lockTimeEntries);
    settings.activeBillableHours = entity.activeBillableHours;
    settings.canSeeTimesheet = entity.canSeeTimesheet;
    settings.canSeeTracker = entity.canSeeTracker;
    settings.defaultBillableProjects = entity.defaultBillableProjects;
    settings.expensesEnabled = entity.expensesEnabled;
    settings.highResolutionScreenshots = entity.highResolutionScreenshots;
    settings.isCostRateActive = entity.isCostRateActive;
    settings.isProjectPublicByDefault = entity.isProjectPublicByDefault;
    settings.multiFactorEnabled = entity.multiFactorEnabled;
    settings.projectFavorites = entity.projectFavorites;
    settings.screenshotsEnabled = entity.screenshotsEnabled;
    settings.taskBillableEnabled = entity.taskBillableEnabled;
    settings.timeApprovalEnabled = entity.timeApprovalEnabled;
    settings.timeRoundingInReports = entity.timeRoundingInReports;
    settings.durationFormat = caseOf<DurationFormat>(entity.durationFormat).value_or(DurationFormat::full);
    settings.numberFormat = caseOf<NumberFormat>(entity.numberFormat).value_or(NumberFormat::commaPeriod);
    settings.roundMinutes = entity.roundMinutes;
    settings.roundType = caseOf<RoundFormat>(entity.roundType).value_or(RoundFormat::roundToNearest);
    settings.timeTrackingMode =
        caseOf<TimeTrackingMode>(entity.timeTrackingMode).value_or(TimeTrackingMode::defaultMode);
    settings.timeViewMode = caseOf<TimeViewMode>(entity.timeViewMode).value_or(TimeViewMode::timeSensitiveView);
    settings.workingDays.clear();
    for (const QString &day : entity.workingDays.value_or(QStringList())) {
        if (const auto known = enumFromRaw<DayOfTheWeek>(day)) {
            settings.workingDays.append(*known);
        }
    }
    settings.adminOnlyPagesReports = entity.adminOnlyPagesReports;
    settings.canManagerEditUsersTime = entity.canManagerEditUsersTime;
    settings.onlyAdminsCanChangeBillableStatus = entity.onlyAdminsCanChangeBillableStatus;
    settings.onlyAdminsCreateProject = entity.onlyAdminsCreateProject;
    settings.onlyAdminsCreateTag = entity.onlyAdminsCreateTag;
    settings.onlyAdminsCreateTask = entity.onlyAdminsCreateTask;
    settings.onlyAdminsSeeAllTimeEntries = entity.onlyAdminsSeeAllTimeEntries;
    settings.onlyAdminsSeeBillableRates = entity.onlyAdminsSeeBillableRates;
    settings.onlyAdminsSeeDashboard = entity.onlyAdminsSeeDashboard;
    using Role = WorkspaceSettings::PermissionRole;
    settings.whoCanCreateProjectsAndClients =
        caseOf<Role>(entity.whoCanCreateProjectsAndClients).value_or(Role::admins);
    settings.whoCanCreateTags = caseOf<Role>(entity.whoCanCreateTags).value_or(Role::admins);
    settings.whoCanCreateTasks = caseOf<Role>(entity.whoCanCreateTasks).value_or(Role::admins);
    settings.projectGroupingLabel = trimmedOrNil(entity.projectGroupingLabel).value_or(QStringLiteral("client"));
    settings.projectLabel = trimmedOrNil(entity.projectLabel).value_or(QStringLiteral("project"));
    settings.taskLabel = trimmedOrNil(entity.taskLabel).value_or(QStringLiteral("task"));
    settings.breaksEnabled = entity.breaksEnabled;
    settings.breakProjectId = entity.breakProjectId;
    settings.breakTaskId = entity.breakTaskId;
    return settings;
}

Workspace workspaceFromEntity(const CDWorkspace &entity, const std::optional<WorkspaceSettings> &settings) {
    Workspace workspace;
    workspace.id = text(entity.id);
    workspace.organizationId = text(entity.vuroOrganizationId);
    workspace.name = entity.name;
    workspace.imageUrl = entity.imageUrl;
    workspace.hourlyRateAmount = entity.hourlyRateAmount;
    workspace.hourlyRateCurrency = entity.hourlyRateCurrency;
    workspace.settings = settings.value_or(WorkspaceSettings::defaultSettings());
    workspace.features = featureSet(entity.features.value_or(QStringList()));
    workspace.featureSubscriptionType =
        caseOf<WorkspaceSubscription>(entity.featureSubscriptionType).value_or(WorkspaceSubscription::free);
    workspace.accessEnabled = entity.accessEnabled;
    return workspace;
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
