#pragma once

#include "Models/RecordCopies.h"
#include "Storage/EntityDescription.h"
#include "Storage/StoreQuery.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// The row types of the store's fourteen entities. A fetched row carries its attributes and, for the entities
// with to-one or link relationships, the related rows. Offline marks: `offlineStatus` holds "CREATE", "UPDATE"
// or "DELETE" for a change the service has not received, the empty text (or nothing) for a row in step with it;
// `updatedOffline` and `objectDeleted` are the marks of earlier versions, read only by the one-time migration.
namespace hv {

template <typename Row> struct ManagedObject {
    qint64 objectID = 0; // the row's "pk"; 0 for a row not read from the store

    static FetchRequest<Row> fetchRequest() { return {}; }
};

struct CDAutotrackerItem : ManagedObject<CDAutotrackerItem> {
    std::optional<QString> color;
    std::optional<QByteArray> iconData;
    std::optional<QString> iconId;
    std::optional<QString> id;
    double idleTime = 0;
    std::optional<QString> itemDescription;
    qint64 itemNo = 0;
    std::optional<QString> itemURL;
    std::optional<QString> name;
    std::optional<QDateTime> timeEnded;
    bool timeEntryAdded = false;
    std::optional<QDateTime> timeStarted;
};

struct CDClient : ManagedObject<CDClient> {
    bool archived = false;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> offlineStatus;
    bool updatedOffline = false;
    std::optional<QString> workspaceId;

    static constexpr ToManyRelationship projects{"CDClient", "CDProject", "client"};
};

struct CDCustomField : ManagedObject<CDCustomField> {
    std::optional<QStringList> allowedValues;
    std::optional<QString> cfDescription;
    std::optional<QString> cfType;
    std::optional<QString> id;
    bool isRequired = false;
    std::optional<QString> name;
    bool onlyAdminCanEdit = false;
    std::optional<QString> placeholder;
    std::optional<QByteArray> projectDefaultValuesStruct;
    std::optional<QString> status;
    std::optional<QByteArray> workspaceDefaultValueStruct;
    std::optional<QString> workspaceId;
};

struct CDProject : ManagedObject<CDProject> {
    bool archived = false;
    bool billable = false;
    std::optional<QString> clientId;
    std::optional<QString> clientName;
    std::optional<QString> color;
    std::optional<QString> estimateEstimate;
    std::optional<QString> estimateType;
    qint64 hourlyRateAmount = 0;
    std::optional<QString> hourlyRateCurrency;
    std::optional<QString> id;
    bool isPublic = false;
    std::optional<QString> name;
    std::optional<QString> offlineStatus;
    bool updatedOffline = false;
    std::optional<QString> workspaceId;

    std::optional<qint64> clientKey;
    std::optional<CDClient> client;

    HV_RECORD_COPIES(CDProject);

    static constexpr ToManyRelationship timeEntries{"CDProject", "CDTimeEntry", "project"};
};

struct CDScreenshot : ManagedObject<CDScreenshot> {
    std::optional<QString> absoluteUrl;
    std::optional<QDateTime> dateCreated;
    std::optional<QString> entryId;
    std::optional<QString> id;
    bool isHighResolution = false;
    std::optional<QString> name;
    qint64 timestampGroup = 0;
};

struct CDTag : ManagedObject<CDTag> {
    bool archived = false;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> offlineStatus;
    bool updatedOffline = false;
    std::optional<QString> workspaceId;

    static constexpr ToManyRelationship timeEntries{"CDTag", "CDTimeEntryTags", "tag"};
};

struct CDTask : ManagedObject<CDTask> {
    std::optional<QStringList> assigneeIds;
    bool billable = false;
    std::optional<QString> estimate; // an ISO 8601 duration
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> offlineStatus;
    std::optional<QString> projectId;
    std::optional<QString> status;
    bool updatedOffline = false;
    std::optional<QStringList> userGroupIds;
    std::optional<QString> workspaceId;

    HV_RECORD_COPIES(CDTask);

    static constexpr ToManyRelationship timeEntries{"CDTask", "CDTimeEntry", "task"};
};

struct CDTimeEntry : ManagedObject<CDTimeEntry> {
    std::optional<QString> approvalRequestId;
    bool billable = false;
    std::optional<QByteArray> customFieldsStruct; // JSON array of the entry's custom-field values
    std::optional<QDateTime> endTime;             // none while the entry runs
    std::optional<QString> entryDescription;
    std::optional<QString> id;
    bool isLocked = false;
    bool objectDeleted = false;
    std::optional<QString> offlineStatus;
    std::optional<QString> projectId;
    std::optional<QDateTime> startTime;
    std::optional<QStringList> tagIds;
    std::optional<QString> taskId;
    std::optional<QString> timeZone;
    std::optional<QString> type;
    bool updatedOffline = false;
    std::optional<QString> userId;
    std::optional<QString> workspaceId;
    // The start and end moved so that the current zone's clock shows the wall-clock times of the entry's zone.
    std::optional<QDateTime> zonedEnd;
    std::optional<QDateTime> zonedStart;

    std::optional<qint64> projectKey;
    std::optional<CDProject> project;
    std::optional<qint64> taskKey;
    std::optional<CDTask> task;
    QList<CDTag> tags;

    HV_RECORD_COPIES(CDTimeEntry);
};

struct CDUser : ManagedObject<CDUser> {
    bool dashboardPinToTop = false;
    std::optional<QString> dashboardSelection;
    std::optional<QString> dashboardViewType;
    std::optional<QString> dateFormat;
    std::optional<QString> defaultWorkspace;
    std::optional<QString> email;
    bool groupSimilarEntriesDisabled = false;
    std::optional<QString> id;
    bool isCompactViewOn = false;
    bool longRunning = false;
    bool multiFactorEnabled = false;
    std::optional<QString> myStartOfDay;
    std::optional<QString> name;
    std::optional<QString> offlineStatus;
    std::optional<QString> profilePicture;
    bool projectPickerSpecialFilter = false;
    bool sendNewsletter = false;
    std::optional<QString> summaryReportSettingGroup;
    std::optional<QString> summaryReportSettingsSubgroup;
    std::optional<QString> timeFormat;
    bool timeTrackingManual = false;
    std::optional<QString> timeZone;
    bool updatedOffline = false;
    bool weeklyUpdates = false;
    std::optional<QString> weekStartString;
    qint64 workCapacity = 0;
};

struct CDUserGroup : ManagedObject<CDUserGroup> {
    std::optional<QString> id;
    std::optional<QString> name;
};

struct CDUserRole : ManagedObject<CDUserRole> {
    std::optional<QString> entityId;
    std::optional<QString> id;
    std::optional<QString> userRole;
};

struct CDWorkspace : ManagedObject<CDWorkspace> {
    bool accessEnabled = false;
    std::optional<QStringList> features;
    std::optional<QString> featureSubscriptionType;
    std::optional<QString> hourlyRateAmount;
    std::optional<QString> hourlyRateCurrency;
    std::optional<QString> id;
    std::optional<QString> imageUrl;
    std::optional<QString> name;
    std::optional<QString> vuroOrganizationId;
};

// One row per workspace, found by `workspaceId`; the only entity without an `id`.
struct CDWorkspaceLocalPreferences : ManagedObject<CDWorkspaceLocalPreferences> {
    std::optional<QString> defaultProjectType;
    std::optional<QString> defaultProjectValue;
    std::optional<QString> workspaceId;
};

struct CDWorkspaceSettings : ManagedObject<CDWorkspaceSettings> {
    bool activeBillableHours = false;
    bool adminOnlyPagesReports = false;
    std::optional<QString> breakProjectId;
    bool breaksEnabled = false;
    std::optional<QString> breakTaskId;
    bool canManagerEditUsersTime = false;
    bool canSeeTimesheet = false;
    bool canSeeTracker = false;
    bool defaultBillableProjects = false;
    std::optional<QString> durationFormat;
    bool expensesEnabled = false;
    bool forceDescription = false;
    bool forceProjects = false;
    bool forceTags = false;
    bool forceTasks = false;
    bool highResolutionScreenshots = false;
    std::optional<QString> id;
    bool isCostRateActive = false;
    bool isProjectPublicByDefault = false;
    std::optional<QString> lockTimeEntries;
    bool multiFactorEnabled = false;
    std::optional<QString> numberFormat;
    bool onlyAdminsCanChangeBillableStatus = false;
    bool onlyAdminsCreateProject = false;
    bool onlyAdminsCreateTag = false;
    bool onlyAdminsCreateTask = false;
    bool onlyAdminsSeeAllTimeEntries = false;
    bool onlyAdminsSeeBillableRates = false;
    bool onlyAdminsSeeDashboard = false;
    bool onlyAdminsSeePublicProjectsEntries = false;
    bool projectFavorites = false;
    std::optional<QString> projectGroupingLabel;
    std::optional<QString> projectLabel;
    double roundMinutes = 0;
    std::optional<QString> roundType;
    bool screenshotsEnabled = false;
    bool taskBillableEnabled = false;
    std::optional<QString> taskLabel;
    bool timeApprovalEnabled = false;
    bool timeRoundingInReports = false;
    std::optional<QString> timeTrackingMode;
    std::optional<QString> timeViewMode;
    std::optional<QString> whoCanCreateProjectsAndClients;
    std::optional<QString> whoCanCreateTags;
    std::optional<QString> whoCanCreateTasks;
    std::optional<QStringList> workingDays;
    std::optional<QString> workspaceId;
};

#define HV_ATTRIBUTE(Row, attribute)                                                                                   \
    Attribute {                                                                                                        \
#attribute, &Row::attribute                                                                                    \
    }
#define HV_SEARCHABLE(Row, attribute)                                                                                  \
    Attribute {                                                                                                        \
#attribute, &Row::attribute, Searchable::yes                                                                   \
    }

template <> struct EntityDescription<CDAutotrackerItem> {
    using R = CDAutotrackerItem;
    static constexpr const char *name = "CDAutotrackerItem";
    static constexpr std::tuple attributes{
        HV_ATTRIBUTE(R, color),     HV_ATTRIBUTE(R, iconData),       HV_ATTRIBUTE(R, iconId),
        HV_ATTRIBUTE(R, id),        HV_ATTRIBUTE(R, idleTime),       HV_SEARCHABLE(R, itemDescription),
        HV_ATTRIBUTE(R, itemNo),    HV_SEARCHABLE(R, itemURL),       HV_SEARCHABLE(R, name),
        HV_ATTRIBUTE(R, timeEnded), HV_ATTRIBUTE(R, timeEntryAdded), HV_ATTRIBUTE(R, timeStarted)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDClient> {
    using R = CDClient;
    static constexpr const char *name = "CDClient";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, archived),       HV_ATTRIBUTE(R, id),
                                           HV_SEARCHABLE(R, name),          HV_ATTRIBUTE(R, offlineStatus),
                                           HV_ATTRIBUTE(R, updatedOffline), HV_ATTRIBUTE(R, workspaceId)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDCustomField> {
    using R = CDCustomField;
    static constexpr const char *name = "CDCustomField";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, allowedValues),
                                           HV_ATTRIBUTE(R, cfDescription),
                                           HV_ATTRIBUTE(R, cfType),
                                           HV_ATTRIBUTE(R, id),
                                           HV_ATTRIBUTE(R, isRequired),
                                           HV_ATTRIBUTE(R, name),
                                           HV_ATTRIBUTE(R, onlyAdminCanEdit),
                                           HV_ATTRIBUTE(R, placeholder),
                                           HV_ATTRIBUTE(R, projectDefaultValuesStruct),
                                           HV_ATTRIBUTE(R, status),
                                           HV_ATTRIBUTE(R, workspaceDefaultValueStruct),
                                           HV_ATTRIBUTE(R, workspaceId)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDProject> {
    using R = CDProject;
    static constexpr const char *name = "CDProject";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, archived),
                                           HV_ATTRIBUTE(R, billable),
                                           HV_ATTRIBUTE(R, clientId),
                                           HV_ATTRIBUTE(R, clientName),
                                           HV_ATTRIBUTE(R, color),
                                           HV_ATTRIBUTE(R, estimateEstimate),
                                           HV_ATTRIBUTE(R, estimateType),
                                           HV_ATTRIBUTE(R, hourlyRateAmount),
                                           HV_ATTRIBUTE(R, hourlyRateCurrency),
                                           HV_ATTRIBUTE(R, id),
                                           HV_ATTRIBUTE(R, isPublic),
                                           HV_SEARCHABLE(R, name),
                                           HV_ATTRIBUTE(R, offlineStatus),
                                           HV_ATTRIBUTE(R, updatedOffline),
                                           HV_ATTRIBUTE(R, workspaceId)};
    static constexpr std::tuple toOne{ToOne<R, CDClient>{"client", &R::clientKey, &R::client}};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDScreenshot> {
    using R = CDScreenshot;
    static constexpr const char *name = "CDScreenshot";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, absoluteUrl),      HV_ATTRIBUTE(R, dateCreated),
                                           HV_ATTRIBUTE(R, entryId),          HV_ATTRIBUTE(R, id),
                                           HV_ATTRIBUTE(R, isHighResolution), HV_ATTRIBUTE(R, name),
                                           HV_ATTRIBUTE(R, timestampGroup)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDTag> {
    using R = CDTag;
    static constexpr const char *name = "CDTag";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, archived),       HV_ATTRIBUTE(R, id),
                                           HV_SEARCHABLE(R, name),          HV_ATTRIBUTE(R, offlineStatus),
                                           HV_ATTRIBUTE(R, updatedOffline), HV_ATTRIBUTE(R, workspaceId)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDTask> {
    using R = CDTask;
    static constexpr const char *name = "CDTask";
    static constexpr std::tuple attributes{
        HV_ATTRIBUTE(R, assigneeIds),  HV_ATTRIBUTE(R, billable),   HV_ATTRIBUTE(R, estimate),
        HV_ATTRIBUTE(R, id),           HV_SEARCHABLE(R, name),      HV_ATTRIBUTE(R, offlineStatus),
        HV_ATTRIBUTE(R, projectId),    HV_ATTRIBUTE(R, status),     HV_ATTRIBUTE(R, updatedOffline),
        HV_ATTRIBUTE(R, userGroupIds), HV_ATTRIBUTE(R, workspaceId)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDTimeEntry> {
    using R = CDTimeEntry;
    static constexpr const char *name = "CDTimeEntry";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, approvalRequestId),
                                           HV_ATTRIBUTE(R, billable),
                                           HV_ATTRIBUTE(R, customFieldsStruct),
                                           HV_ATTRIBUTE(R, endTime),
                                           HV_SEARCHABLE(R, entryDescription),
                                           HV_ATTRIBUTE(R, id),
                                           HV_ATTRIBUTE(R, isLocked),
                                           HV_ATTRIBUTE(R, objectDeleted),
                                           HV_ATTRIBUTE(R, offlineStatus),
                                           HV_ATTRIBUTE(R, projectId),
                                           HV_ATTRIBUTE(R, startTime),
                                           HV_ATTRIBUTE(R, tagIds),
                                           HV_ATTRIBUTE(R, taskId),
                                           HV_ATTRIBUTE(R, timeZone),
                                           HV_ATTRIBUTE(R, type),
                                           HV_ATTRIBUTE(R, updatedOffline),
                                           HV_ATTRIBUTE(R, userId),
                                           HV_ATTRIBUTE(R, workspaceId),
                                           HV_ATTRIBUTE(R, zonedEnd),
                                           HV_ATTRIBUTE(R, zonedStart)};
    static constexpr std::tuple toOne{ToOne<R, CDProject>{"project", &R::projectKey, &R::project},
                                      ToOne<R, CDTask>{"task", &R::taskKey, &R::task}};
    static constexpr std::tuple toMany{ToManyLink<R, CDTag>{"CDTimeEntryTags", "timeEntry", "tag", &R::tags}};
};

template <> struct EntityDescription<CDUser> {
    using R = CDUser;
    static constexpr const char *name = "CDUser";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, dashboardPinToTop),
                                           HV_ATTRIBUTE(R, dashboardSelection),
                                           HV_ATTRIBUTE(R, dashboardViewType),
                                           HV_ATTRIBUTE(R, dateFormat),
                                           HV_ATTRIBUTE(R, defaultWorkspace),
                                           HV_ATTRIBUTE(R, email),
                                           HV_ATTRIBUTE(R, groupSimilarEntriesDisabled),
                                           HV_ATTRIBUTE(R, id),
                                           HV_ATTRIBUTE(R, isCompactViewOn),
                                           HV_ATTRIBUTE(R, longRunning),
                                           HV_ATTRIBUTE(R, multiFactorEnabled),
                                           HV_ATTRIBUTE(R, myStartOfDay),
                                           HV_ATTRIBUTE(R, name),
                                           HV_ATTRIBUTE(R, offlineStatus),
                                           HV_ATTRIBUTE(R, profilePicture),
                                           HV_ATTRIBUTE(R, projectPickerSpecialFilter),
                                           HV_ATTRIBUTE(R, sendNewsletter),
                                           HV_ATTRIBUTE(R, summaryReportSettingGroup),
                                           HV_ATTRIBUTE(R, summaryReportSettingsSubgroup),
                                           HV_ATTRIBUTE(R, timeFormat),
                                           HV_ATTRIBUTE(R, timeTrackingManual),
                                           HV_ATTRIBUTE(R, timeZone),
                                           HV_ATTRIBUTE(R, updatedOffline),
                                           HV_ATTRIBUTE(R, weeklyUpdates),
                                           HV_ATTRIBUTE(R, weekStartString),
                                           HV_ATTRIBUTE(R, workCapacity)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDUserGroup> {
    using R = CDUserGroup;
    static constexpr const char *name = "CDUserGroup";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, id), HV_ATTRIBUTE(R, name)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDUserRole> {
    using R = CDUserRole;
    static constexpr const char *name = "CDUserRole";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, entityId), HV_ATTRIBUTE(R, id), HV_ATTRIBUTE(R, userRole)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDWorkspace> {
    using R = CDWorkspace;
    static constexpr const char *name = "CDWorkspace";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, accessEnabled),
                                           HV_ATTRIBUTE(R, features),
                                           HV_ATTRIBUTE(R, featureSubscriptionType),
                                           HV_ATTRIBUTE(R, hourlyRateAmount),
                                           HV_ATTRIBUTE(R, hourlyRateCurrency),
                                           HV_ATTRIBUTE(R, id),
                                           HV_ATTRIBUTE(R, imageUrl),
                                           HV_ATTRIBUTE(R, name),
                                           HV_ATTRIBUTE(R, vuroOrganizationId)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDWorkspaceLocalPreferences> {
    using R = CDWorkspaceLocalPreferences;
    static constexpr const char *name = "CDWorkspaceLocalPreferences";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, defaultProjectType), HV_ATTRIBUTE(R, defaultProjectValue),
                                           HV_ATTRIBUTE(R, workspaceId)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

template <> struct EntityDescription<CDWorkspaceSettings> {
    using R = CDWorkspaceSettings;
    static constexpr const char *name = "CDWorkspaceSettings";
    static constexpr std::tuple attributes{HV_ATTRIBUTE(R, activeBillableHours),
                                           HV_ATTRIBUTE(R, adminOnlyPagesReports),
                                           HV_ATTRIBUTE(R, breakProjectId),
                                           HV_ATTRIBUTE(R, breaksEnabled),
                                           HV_ATTRIBUTE(R, breakTaskId),
                                           HV_ATTRIBUTE(R, canManagerEditUsersTime),
                                           HV_ATTRIBUTE(R, canSeeTimesheet),
                                           HV_ATTRIBUTE(R, canSeeTracker),
                                           HV_ATTRIBUTE(R, defaultBillableProjects),
                                           HV_ATTRIBUTE(R, durationFormat),
                                           HV_ATTRIBUTE(R, expensesEnabled),
                                           HV_ATTRIBUTE(R, forceDescription),
                                           HV_ATTRIBUTE(R, forceProjects),
                                           HV_ATTRIBUTE(R, forceTags),
                                           HV_ATTRIBUTE(R, forceTasks),
                                           HV_ATTRIBUTE(R, highResolutionScreenshots),
                                           HV_ATTRIBUTE(R, id),
                                           HV_ATTRIBUTE(R, isCostRateActive),
                                           HV_ATTRIBUTE(R, isProjectPublicByDefault),
                                           HV_ATTRIBUTE(R, lockTimeEntries),
                                           HV_ATTRIBUTE(R, multiFactorEnabled),
                                           HV_ATTRIBUTE(R, numberFormat),
                                           HV_ATTRIBUTE(R, onlyAdminsCanChangeBillableStatus),
                                           HV_ATTRIBUTE(R, onlyAdminsCreateProject),
                                           HV_ATTRIBUTE(R, onlyAdminsCreateTag),
                                           HV_ATTRIBUTE(R, onlyAdminsCreateTask),
                                           HV_ATTRIBUTE(R, onlyAdminsSeeAllTimeEntries),
                                           HV_ATTRIBUTE(R, onlyAdminsSeeBillableRates),
                                           HV_ATTRIBUTE(R, onlyAdminsSeeDashboard),
                                           HV_ATTRIBUTE(R, onlyAdminsSeePublicProjectsEntries),
                                           HV_ATTRIBUTE(R, projectFavorites),
                                           HV_ATTRIBUTE(R, projectGroupingLabel),
                                           HV_ATTRIBUTE(R, projectLabel),
                                           HV_ATTRIBUTE(R, roundMinutes),
                                           HV_ATTRIBUTE(R, roundType),
                                           HV_ATTRIBUTE(R, screenshotsEnabled),
                                           HV_ATTRIBUTE(R, taskBillableEnabled),
                                           HV_ATTRIBUTE(R, taskLabel),
                                           HV_ATTRIBUTE(R, timeApprovalEnabled),
                                           HV_ATTRIBUTE(R, timeRoundingInReports),
                                           HV_ATTRIBUTE(R, timeTrackingMode),
                                           HV_ATTRIBUTE(R, timeViewMode),
                                           HV_ATTRIBUTE(R, whoCanCreateProjectsAndClients),
                                           HV_ATTRIBUTE(R, whoCanCreateTags),
                                           HV_ATTRIBUTE(R, whoCanCreateTasks),
                                           HV_ATTRIBUTE(R, workingDays),
                                           HV_ATTRIBUTE(R, workspaceId)};
    static constexpr std::tuple<> toOne{};
    static constexpr std::tuple<> toMany{};
};

#undef HV_ATTRIBUTE
#undef HV_SEARCHABLE

} // namespace hv
