#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/DurationFormat.h"
#include "Models/NumberFormat.h"
#include "Models/RecordCopies.h"
#include "Models/RoundFormat.h"
#include "Models/TimeTrackingMode.h"
#include "Models/TimeViewMode.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// The rules and preferences that a workspace's administrators set on the service. Every value the service
// leaves out takes its value from `defaultSettings()`.
struct WorkspaceSettings {
    enum class PermissionRole { admins, adminsAndProjectManagers, everyone };

    // The service's settings object carries no identifier; each decoding gets a temporary one.
    QString id;
    QString workspaceId;
    bool forceDescription = false;
    bool forceProjects = false;
    bool forceTags = false;
    bool forceTasks = false;
    std::optional<QDateTime> lockTimeEntries;
    bool activeBillableHours = false;
    bool canSeeTimesheet = false;
    bool canSeeTracker = false;
    bool defaultBillableProjects = false;
    bool expensesEnabled = false;
    bool highResolutionScreenshots = false;
    bool isCostRateActive = false;
    bool isProjectPublicByDefault = false;
    bool multiFactorEnabled = false;
    bool projectFavorites = false;
    bool screenshotsEnabled = false;
    bool taskBillableEnabled = false;
    bool timeApprovalEnabled = false;
    bool timeRoundingInReports = false;
    DurationFormat durationFormat = DurationFormat::full;
    NumberFormat numberFormat = NumberFormat::commaPeriod;
    // -1 when the service gave no rounding step.
    double roundMinutes = -1;
    RoundFormat roundType = RoundFormat::roundToNearest;
    TimeTrackingMode timeTrackingMode = TimeTrackingMode::defaultMode;
    TimeViewMode timeViewMode = TimeViewMode::timeSensitiveView;
    QList<DayOfTheWeek> workingDays;
    bool adminOnlyPagesReports = false;
    bool canManagerEditUsersTime = false;
    bool onlyAdminsCanChangeBillableStatus = false;
    bool onlyAdminsCreateProject = false;
    bool onlyAdminsCreateTag = false;
    bool onlyAdminsCreateTask = false;
    bool onlyAdminsSeeAllTimeEntries = false;
    bool onlyAdminsSeeBillableRates = false;
    bool onlyAdminsSeeDashboard = false;
    PermissionRole whoCanCreateProjectsAndClients = PermissionRole::admins;
    PermissionRole whoCanCreateTags = PermissionRole::admins;
    PermissionRole whoCanCreateTasks = PermissionRole::admins;
    // The workspace's own words for what groups projects, for a project and for a task.
    QString projectGroupingLabel = QStringLiteral("client");
    QString projectLabel = QStringLiteral("project");
    QString taskLabel = QStringLiteral("task");
    bool breaksEnabled = false;
    std::optional<QString> breakProjectId;
    std::optional<QString> breakTaskId;

    HV_RECORD_COPIES(WorkspaceSettings);
    friend bool operator==(const WorkspaceSettings &, const WorkspaceSettings &) = default;

    // The fallback of every builder, made afresh on each use.
    static WorkspaceSettings defaultSettings() { return {}; }
    // The workspace's "workspaceSettings" object; the caller sets workspaceId.
    static WorkspaceSettings fromJson(const QJsonObject &object);
    // The lock date as the service and the store write it: blank is no lock, an unreadable text is now.
    static std::optional<QDateTime> lockDate(const std::optional<QString> &text);
};

template <> struct RawValues<WorkspaceSettings::PermissionRole> {
    using R = WorkspaceSettings::PermissionRole;
    static constexpr std::array cases{std::pair{R::admins, "ADMINS"},
                                      std::pair{R::adminsAndProjectManagers, "ADMINS_AND_PROJECT_MANAGERS"},
                                      std::pair{R::everyone, "EVERYONE"}};
    static constexpr R defaultCase = R::admins;
};

} // namespace hv
