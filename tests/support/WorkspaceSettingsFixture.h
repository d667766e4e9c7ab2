/*
 * Builds one filled-in WorkspaceSettings value that a test can encode, decode and compare with the
 * original; a field added to that struct needs a line here with a value other than its default, or
 * a coding that drops it goes unnoticed.
 */
#pragma once

#include "Models/WorkspaceSettings.h"

#include <QDateTime>

namespace hv::test {

// Settings with every field away from its default, for the round trips of their codings: a field that a coding
// loses then reads back as its default and the records differ.
inline WorkspaceSettings everyWorkspaceSettingSet() {
    using Role = WorkspaceSettings::PermissionRole;
    WorkspaceSettings s;
    s.id = QStringLiteral("s1");
    s.workspaceId = QStringLiteral("w1");
    s.forceDescription = true;
    s.forceProjects = true;
    s.forceTags = true;
    s.forceTasks = true;
    // The time is given in UTC, so the instant is the same whatever time zone the test machine
    // runs in.
    s.lockTimeEntries = QDateTime(QDate(2025, 1, 31), QTime(23, 0), Qt::UTC);
    s.activeBillableHours = true;
    s.canSeeTimesheet = true;
    s.canSeeTracker = true;
    s.defaultBillableProjects = true;
    s.expensesEnabled = true;
    s.highResolutionScreenshots = true;
    s.isCostRateActive = true;
    s.isProjectPublicByDefault = true;
    s.multiFactorEnabled = true;
    s.projectFavorites = true;
    s.screenshotsEnabled = true;
    s.taskBillableEnabled = true;
    s.timeApprovalEnabled = true;
    s.timeRoundingInReports = true;
    s.durationFormat = DurationFormat::compact;
    s.numberFormat = NumberFormat::periodComma;
    // A fraction on purpose: a coding that passes the number through an integer reads back 7 and
    // the comparison fails.
    s.roundMinutes = 7.5;
    s.roundType = RoundFormat::roundUpTo;
    s.timeTrackingMode = TimeTrackingMode::stopwatchOnly;
    s.timeViewMode = TimeViewMode::aggregatedTimeView;
    s.workingDays = {DayOfTheWeek::monday, DayOfTheWeek::wednesday};
    s.adminOnlyPagesReports = true;
    s.canManagerEditUsersTime = true;
    s.onlyAdminsCanChangeBillableStatus = true;
    s.onlyAdminsCreateProject = true;
    s.onlyAdminsCreateTag = true;
    s.onlyAdminsCreateTask = true;
    s.onlyAdminsSeeAllTimeEntries = true;
    s.onlyAdminsSeeBillableRates = true;
    s.onlyAdminsSeeDashboard = true;
    // The role for tags differs from the two beside it, so a coding that mixes up tags with
    // projects or tasks shows as well.
    s.whoCanCreateProjectsAndClients = Role::adminsAndProjectManagers;
    s.whoCanCreateTags = Role::everyone;
    s.whoCanCreateTasks = Role::adminsAndProjectManagers;
    s.projectGroupingLabel = QStringLiteral("customer");
    s.projectLabel = QStringLiteral("job");
    s.taskLabel = QStringLiteral("activity");
    s.breaksEnabled = true;
    // The four ids, s1, w1, p1 and t1, all differ, so one stored under another's key is noticed.
    s.breakProjectId = QStringLiteral("p1");
    s.breakTaskId = QStringLiteral("t1");
    return s;
}

} // namespace hv::test
