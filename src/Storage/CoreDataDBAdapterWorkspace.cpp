#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"

namespace hv {

namespace {

QStringList rawValues(const QList<DayOfTheWeek> &days) {
    QStringList texts;
    for (DayOfTheWeek day : days) {
        texts.append(rawValue(day));
    }
    return texts;
}

void upsertWorkspaceSettings(StoreContext &context, const Workspace::Settings &settings) {
    using S = CDWorkspaceSettings;
    RowValues<S> values;
    values.set(&S::id, settings.id)
        .set(&S::workspaceId, settings.workspaceId)
        .set(&S::defaultBillableProjects, settings.defaultBillableProjects)
        .set(&S::whoCanCreateProjectsAndClients, rawValue(settings.whoCanCreateProjectsAndClients))
        .set(&S::whoCanCreateTasks, rawValue(settings.whoCanCreateTasks))
        .set(&S::whoCanCreateTags, rawValue(settings.whoCanCreateTags))
        .set(&S::onlyAdminsCreateProject, settings.onlyAdminsCreateProject)
        .set(&S::onlyAdminsCreateTag, settings.onlyAdminsCreateTag)
        .set(&S::onlyAdminsCreateTask, settings.onlyAdminsCreateTask)
        .set(&S::onlyAdminsSeeBillableRates, settings.onlyAdminsSeeBillableRates)
        .set(&S::onlyAdminsCanChangeBillableStatus, settings.onlyAdminsCanChangeBillableStatus)
        .set(&S::activeBillableHours, settings.activeBillableHours)
        .set(&S::onlyAdminsSeeDashboard, settings.onlyAdminsSeeDashboard)
        .set(&S::onlyAdminsSeePublicProjectsEntries, false)
        .set(&S::timeRoundingInReports, settings.timeRoundingInReports)
        .set(&S::projectFavorites, settings.projectFavorites)
        .set(&S::projectGroupingLabel, settings.projectGroupingLabel)
        .set(&S::roundMinutes, settings.roundMinutes)
        .set(&S::roundType, rawValue(settings.roundType))
        .set(&S::lockTimeEntries,
             settings.lockTimeEntries ? std::optional(iso8601String(*settings.lockTimeEntries)) : std::nullopt)
        .set(&S::forceProjects, settings.forceProjects)
        .set(&S::forceTasks, settings.forceTasks)
        .set(&S::forceTags, settings.forceTags)
        .set(&S::forceDescription, settings.forceDescription)
        .set(&S::canSeeTimesheet, settings.canSeeTimesheet)
        .set(&S::canSeeTracker, settings.canSeeTracker)
        .set(&S::adminOnlyPagesReports, settings.adminOnlyPagesReports)
        .set(&S::onlyAdminsSeeAllTimeEntries, settings.onlyAdminsSeeAllTimeEntries)
        .set(&S::isProjectPublicByDefault, settings.isProjectPublicByDefault)
        .set(&S::isCostRateActive, settings.isCostRateActive)
        .set(&S::timeApprovalEnabled, settings.timeApprovalEnabled)
        .set(&S::timeTrackingMode, rawValue(settings.timeTrackingMode))
        .set(&S::taskBillableEnabled, settings.taskBillableEnabled)
        .set(&S::canManagerEditUsersTime, settings.canManagerEditUsersTime)
        .set(&S::expensesEnabled, settings.expensesEnabled)
        .set(&S::breaksEnabled, settings.breaksEnabled)
        .set(&S::breakProjectId, settings.breakProjectId)
        .set(&S::breakTaskId, settings.breakTaskId)
        .set(&S::workingDays, rawValues(settings.workingDays))
        .set(&S::multiFactorEnabled, settings.multiFactorEnabled)
        .set(&S::numberFormat, rawValue(settings.numberFormat))
        .set(&S::durationFormat, rawValue(settings.durationFormat))
        .set(&S::projectLabel, settings.projectLabel)
        .set(&S::taskLabel, settings.taskLabel)
        .set(&S::screenshotsEnabled, settings.screenshotsEnabled)
        .set(&S::highResolutionScreenshots, settings.highResolutionScreenshots)
        .set(&S::timeViewMode, rawValue(settings.timeViewMode));
    // Each reading of the settings from the service gives them a new id: the workspace is what they belong to.
    context.upsert(values, "workspaceId");
}

} // namespace

bool CoreDataDBAdapter::add(const Workspace &workspace) {
    return write([&](StoreContext &context) {
        RowValues<CDWorkspace> values;
        values.set(&CDWorkspace::id, workspace.id)
            .set(&CDWorkspace::vuroOrganizationId, workspace.organizationId)
            .set(&CDWorkspace::name, workspace.name)
            .set(&CDWorkspace::imageUrl, workspace.imageUrl)
            .set(&CDWorkspace::hourlyRateAmount, workspace.hourlyRateAmount)
            .set(&CDWorkspace::hourlyRateCurrency, workspace.hourlyRateCurrency)
            .set(&CDWorkspace::features, featureTexts(workspace.features))
            .set(&CDWorkspace::accessEnabled, workspace.accessEnabled)
            .set(&CDWorkspace::featureSubscriptionType, rawValue(workspace.featureSubscriptionType));
        context.upsert(values);
    });
}

std::optional<Workspace> CoreDataDBAdapter::getWorkspace(const QString &id) {
    const std::optional<Workspace::Settings> settings = getWorkspaceSettings(id);
    FetchRequest<CDWorkspace> request;
    request.predicate = Predicate::keyPath(&CDWorkspace::id, Predicate::Operator::equalTo, id);
    request.fetchLimit = 1;
    const auto workspaces = get(
        request, [&](const CDWorkspace &row) { return std::optional<Workspace>(workspaceFromEntity(row, settings)); });
    return workspaces && !workspaces->isEmpty() ? std::optional(workspaces->first()) : std::nullopt;
}

bool CoreDataDBAdapter::deleteAllWorkspaces() {
    return delete_(FetchRequest<CDWorkspace>());
}

bool CoreDataDBAdapter::add(const Workspace::Settings &workspaceSettings) {
    return write([&](StoreContext &context) { upsertWorkspaceSettings(context, workspaceSettings); });
}

std::optional<Workspace::Settings> CoreDataDBAdapter::getWorkspaceSettings(const QString &workspaceId) {
    FetchRequest<CDWorkspaceSettings> request;
    request.predicate =
        Predicate::keyPath(&CDWorkspaceSettings::workspaceId, Predicate::Operator::equalTo, workspaceId);
    request.fetchLimit = 1;
    const auto settings = get(request, [](const CDWorkspaceSettings &row) {
        return std::optional<Workspace::Settings>(workspaceSettingsFromEntity(row));
    });
    return settings && !settings->isEmpty() ? std::optional(settings->first()) : std::nullopt;
}

bool CoreDataDBAdapter::updateWorkspaceSettings(const QString &id, const QList<DayOfTheWeek> &workingDays) {
    auto request = BatchUpdateRequest::forEntity<CDWorkspaceSettings>(
        {{&CDWorkspaceSettings::workingDays, std::optional<QStringList>(rawValues(workingDays))}});
    request.predicate = Predicate::keyPath(&CDWorkspaceSettings::id, Predicate::Operator::equalTo, id);
    return execute(request);
}

bool CoreDataDBAdapter::hasCreationPermissionSettings() {
    using S = CDWorkspaceSettings;
    FetchRequest<S> request;
    request.predicate = Predicate::and_(
        {Predicate::keyPath(&S::whoCanCreateProjectsAndClients, Predicate::Operator::notEqualTo, std::nullopt),
         Predicate::keyPath(&S::whoCanCreateProjectsAndClients, Predicate::Operator::notEqualTo,
                            QString(QLatin1String("")))});
    request.fetchLimit = 1;
    return count(request) > 0;
}

bool CoreDataDBAdapter::deleteAllWorkspaceSettings() {
    return delete_(FetchRequest<CDWorkspaceSettings>());
}

bool CoreDataDBAdapter::add(const WorkspaceLocalPreferences::DefaultProject &defaultProject,
                            const QString &forWorkspaceId) {
    using P = CDWorkspaceLocalPreferences;
    return write([&](StoreContext &context) {
        RowValues<P> values;
        values.set(&P::workspaceId, forWorkspaceId)
            .set(&P::defaultProjectType, rawValue(defaultProject.type()))
            .set(&P::defaultProjectValue, defaultProject.projectId());
        context.upsert(values, "workspaceId");
    });
}

std::optional<WorkspaceLocalPreferences> CoreDataDBAdapter::getLocalPreferences(const QString &workspaceId) {
    using P = CDWorkspaceLocalPreferences;
    FetchRequest<P> request;
    request.predicate = Predicate::keyPath(&P::workspaceId, Predicate::Operator::equalTo, workspaceId);
    const auto preferences = get(request, [](const P &row) {
        return std::optional<WorkspaceLocalPreferences>(workspaceLocalPreferencesFromEntity(row));
    });
    return preferences && !preferences->isEmpty() ? std::optional(preferences->first()) : std::nullopt;
}

} // namespace hv
