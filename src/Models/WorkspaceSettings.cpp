#include "Models/WorkspaceSettings.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/OfflineId.h"

namespace hv {

namespace {
// The nested objects of the settings count as absent when they are not objects: their members then take the
// defaults, and the settings never fail for them.
std::optional<JsonReader> lenientNested(const JsonReader &reader, const QString &key) {
    const auto object = reader.lenientObject(key);
    return object ? std::optional(JsonReader(*object, reader.pathOf(key))) : std::nullopt;
}

// The rounding step is a text holding nothing but a number.
std::optional<double> minutesValue(const QString &text) {
    if (text.isEmpty() || text.trimmed().size() != text.size()) {
        return std::nullopt;
    }
    bool ok = false;
    const double minutes = text.toDouble(&ok);
    return ok ? std::optional(minutes) : std::nullopt;
}

template <typename T> void take(T &field, const std::optional<T> &value) {
    if (value) {
        field = *value;
    }
}
} // namespace

std::optional<QDateTime> WorkspaceSettings::lockDate(const std::optional<QString> &text) {
    const auto trimmed = trimmedOrNil(text);
    if (!trimmed) {
        return std::nullopt;
    }
    return dateFromString(*trimmed, dateFormatISO8601Milliseconds);
}

WorkspaceSettings WorkspaceSettings::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    const auto breakSettings = lenientNested(reader, QStringLiteral("breakSettings"));
    const auto breakEntities =
        breakSettings ? lenientNested(*breakSettings, QStringLiteral("defaultBreakEntities")) : std::nullopt;
    const auto round = lenientNested(reader, QStringLiteral("round"));
    const auto permissions = lenientNested(reader, QStringLiteral("entityCreationPermissions"));

    WorkspaceSettings s = defaultSettings();
    s.id = generateOfflineId();
    s.workspaceId = QString();

    take(s.forceDescription, reader.optionalBool(QStringLiteral("forceDescription")));
    take(s.forceProjects, reader.optionalBool(QStringLiteral("forceProjects")));
    take(s.forceTags, reader.optionalBool(QStringLiteral("forceTags")));
    take(s.forceTasks, reader.optionalBool(QStringLiteral("forceTasks")));
    if (const auto lock = lockDate(reader.optionalString(QStringLiteral("lockTimeEntries")))) {
        s.lockTimeEntries = lock;
    }
    take(s.activeBillableHours, reader.optionalBool(QStringLiteral("activeBillableHours")));
    take(s.canSeeTimesheet, reader.optionalBool(QStringLiteral("canSeeTimeSheet")));
    take(s.canSeeTracker, reader.optionalBool(QStringLiteral("canSeeTracker")));
    take(s.defaultBillableProjects, reader.optionalBool(QStringLiteral("defaultBillableProjects")));
    take(s.expensesEnabled, reader.optionalBool(QStringLiteral("expensesEnabled")));
    take(s.highResolutionScreenshots, reader.optionalBool(QStringLiteral("highResolutionScreenshots")));
    take(s.isCostRateActive, reader.optionalBool(QStringLiteral("isCostRateActive")));
    take(s.isProjectPublicByDefault, reader.optionalBool(QStringLiteral("isProjectPublicByDefault")));
    take(s.multiFactorEnabled, reader.optionalBool(QStringLiteral("multiFactorEnabled")));
    take(s.projectFavorites, reader.optionalBool(QStringLiteral("projectFavorites")));
    take(s.screenshotsEnabled, reader.optionalBool(QStringLiteral("screenshotsEnabled")));
    take(s.taskBillableEnabled, reader.optionalBool(QStringLiteral("taskBillableEnabled")));
    take(s.timeApprovalEnabled, reader.optionalBool(QStringLiteral("timeApprovalEnabled")));
    take(s.timeRoundingInReports, reader.optionalBool(QStringLiteral("timeRoundingInReports")));
    if (breakSettings) {
        take(s.breaksEnabled, breakSettings->optionalBool(QStringLiteral("breaksEnabled")));
    }
    if (breakEntities) {
        s.breakProjectId = breakEntities->optionalString(QStringLiteral("projectId"));
        s.breakTaskId = breakEntities->optionalString(QStringLiteral("taskId"));
    }
    take(s.durationFormat, reader.optionalEnum<DurationFormat>(QStringLiteral("durationFormat")));
    take(s.numberFormat, reader.optionalEnum<NumberFormat>(QStringLiteral("numberFormat")));
    if (round) {
        take(s.roundType, round->optionalEnum<RoundFormat>(QStringLiteral("round")));
        if (const auto minutes = round->optionalString(QStringLiteral("minutes"))) {
            take(s.roundMinutes, minutesValue(*minutes));
        }
    }
    take(s.timeTrackingMode, reader.optionalEnum<TimeTrackingMode>(QStringLiteral("timeTrackingMode")));
    if (const auto days = reader.optionalStringList(QStringLiteral("workingDays"))) {
        for (const QString &day : *days) {
            s.workingDays.append(fromRaw<DayOfTheWeek>(day));
        }
    }
    if (const auto pages = reader.optionalStringList(QStringLiteral("adminOnlyPages"))) {
        s.adminOnlyPagesReports = pages->contains(QStringLiteral("REPORTS"));
    }
    take(s.canManagerEditUsersTime, reader.optionalBool(QStringLiteral("canManagerEditUsersTime")));
    take(s.onlyAdminsCanChangeBillableStatus, reader.optionalBool(QStringLiteral("onlyAdminsCanChangeBillableStatus")));
    take(s.onlyAdminsCreateProject, reader.optionalBool(QStringLiteral("onlyAdminsCreateProject")));
    take(s.onlyAdminsCreateTag, reader.optionalBool(QStringLiteral("onlyAdminsCreateTag")));
    take(s.onlyAdminsCreateTask, reader.optionalBool(QStringLiteral("onlyAdminsCreateTask")));
    take(s.onlyAdminsSeeAllTimeEntries, reader.optionalBool(QStringLiteral("onlyAdminsSeeAllTimeEntries")));
    take(s.onlyAdminsSeeBillableRates, reader.optionalBool(QStringLiteral("onlyAdminsSeeBillableRates")));
    take(s.onlyAdminsSeeDashboard, reader.optionalBool(QStringLiteral("onlyAdminsSeeDashboard")));
    if (permissions) {
        take(s.whoCanCreateProjectsAndClients,
             permissions->optionalEnum<PermissionRole>(QStringLiteral("whoCanCreateProjectsAndClients")));
        take(s.whoCanCreateTasks, permissions->optionalEnum<PermissionRole>(QStringLiteral("whoCanCreateTasks")));
        take(s.whoCanCreateTags, permissions->optionalEnum<PermissionRole>(QStringLiteral("whoCanCreateTags")));
    }
    take(s.projectGroupingLabel, reader.optionalString(QStringLiteral("projectGroupingLabel")));
    take(s.projectLabel, reader.optionalString(QStringLiteral("projectLabel")));
    take(s.taskLabel, reader.optionalString(QStringLiteral("taskLabel")));
    take(s.timeViewMode, reader.optionalEnum<TimeViewMode>(QStringLiteral("timeViewMode")));
    return s;
}

HV_RECORD_COPIES_DEFAULTED(WorkspaceSettings);

} // namespace hv
