#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Calendar.h"

#include <algorithm>

namespace hv {

namespace {

using PermissionRole = Workspace::Settings::PermissionRole;

} // namespace

bool DataProvider::hasFeature(Workspace::Feature feature) const {
    return m_workspace.features.contains(feature);
}

bool DataProvider::hasRole(UserRole role) const {
    return std::any_of(m_userRoles.cbegin(), m_userRoles.cend(),
                       [role](const UserRoleItem &item) { return item.role == role; });
}

bool DataProvider::isAdmin() const {
    return hasRole(UserRole::workspaceOwner) || hasRole(UserRole::admin);
}

bool DataProvider::isProjectManager() const {
    return hasRole(UserRole::projectManager);
}

bool DataProvider::isProjectManager(const QString &projectId) const {
    return std::any_of(m_userRoles.cbegin(), m_userRoles.cend(), [&projectId](const UserRoleItem &item) {
        return item.role == UserRole::projectManager && item.entityId == projectId;
    });
}

bool DataProvider::isBreakEnabled() const {
    return hasFeature(Workspace::Feature::breaks) && m_workspace.settings.breaksEnabled;
}

bool DataProvider::canEditBillable() const {
    const Workspace::Settings &settings = m_workspace.settings;
    return hasFeature(Workspace::Feature::billableHours) && settings.activeBillableHours &&
           (!settings.onlyAdminsCanChangeBillableStatus || isAdmin());
}

bool DataProvider::isTaskBillableEnabled() const {
    return hasFeature(Workspace::Feature::taskRates) && m_workspace.settings.taskBillableEnabled;
}

bool DataProvider::isManualModeDisabled() const {
    return hasFeature(Workspace::Feature::disableManualMode) &&
           m_workspace.settings.timeTrackingMode == TimeTrackingMode::stopwatchOnly;
}

bool DataProvider::isSplitEnabled() const {
    return hasFeature(Workspace::Feature::splitTimeEntry);
}

bool DataProvider::isPrivateProjectAccessEnabled() const {
    return hasFeature(Workspace::Feature::privateProjectAccess);
}

std::optional<QDateTime> DataProvider::timeEntriesLockDate() const {
    if (!hasFeature(Workspace::Feature::workspaceLockTimeEntries) || isAdmin()) {
        return std::nullopt;
    }
    return m_workspace.settings.lockTimeEntries;
}

bool DataProvider::isWorkspaceLocked() const {
    if (!m_isSpecificRegion) {
        return false;
    }
    if (!wasRegionalEverAllowed()) {
        return true;
    }
    return !hasFeature(Workspace::Feature::timeTracking);
}

bool DataProvider::canCreateProjectsAndClients() const {
    switch (m_workspace.settings.whoCanCreateProjectsAndClients) {
    case PermissionRole::admins:
        return isAdmin();
    case PermissionRole::adminsAndProjectManagers:
        return isAdmin() || isProjectManager();
    case PermissionRole::everyone:
        return true;
    }
    return false;
}

bool DataProvider::canCreateTags() const {
    return m_workspace.settings.whoCanCreateTags != PermissionRole::admins || isAdmin();
}

bool DataProvider::canCreateTasks(const QString &projectId) const {
    switch (m_workspace.settings.whoCanCreateTasks) {
    case PermissionRole::admins:
        return isAdmin();
    case PermissionRole::adminsAndProjectManagers:
        return isAdmin() || isProjectManager(projectId);
    case PermissionRole::everyone:
        return true;
    }
    return false;
}

bool DataProvider::canAccess(const Project &project) const {
    if (project.archived) {
        return false;
    }
    if (!isPrivateProjectAccessEnabled() || project.isPublic || isAdmin()) {
        return true;
    }
    return isProjectManager(project.id);
}

// What duplicating, splitting and deleting share: an entry of an approval request stays as it is, and a
// locked entry is changed only by an administrator.
bool DataProvider::isRowActionAllowed(const TimeEntry &entry) const {
    return !isWorkspaceLocked() && !entry.hasApprovalRequest() && (!entry.isLocked || isAdmin());
}

bool DataProvider::canContinue(const TimeEntry &) const {
    return !isWorkspaceLocked();
}

bool DataProvider::canDuplicate(const TimeEntry &entry) const {
    return !isManualModeDisabled() && isRowActionAllowed(entry);
}

bool DataProvider::canSplit(const TimeEntry &entry) const {
    if (isManualModeDisabled() || !isSplitEnabled() || !isRowActionAllowed(entry)) {
        return false;
    }
    const QDateTime end = entry.end.value_or(Clock::now());
    return numberOfMinutes(QTimeZone::systemTimeZone(), entry.start, end) >= 2;
}

bool DataProvider::canDelete(const TimeEntry &entry) const {
    return isRowActionAllowed(entry);
}

} // namespace hv
