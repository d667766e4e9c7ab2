#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

QCoro::Task<> DataProvider::fetchUser() {
    if (!isReachable()) {
        auto stored = m_dbAdapter->getUser(m_authInfo.userId);
        if (!stored) {
            throw HourvaneError(HourvaneError::Kind::someDataAreMissing);
        }
        setUser(std::move(*stored));
        co_return;
    }
    const SessionGuard guard(this);
    User user = co_await m_networkManager->getUser(m_authInfo.userId);
    guard.check();
    m_dbAdapter->add(user);
    setUser(std::move(user));
}

QCoro::Task<Workspace> DataProvider::fetchWorkspace() {
    if (!isReachable()) {
        auto stored = m_dbAdapter->getWorkspace(m_workspace.id);
        if (!stored) {
            throw HourvaneError(HourvaneError::Kind::someDataAreMissing);
        }
        co_return std::move(*stored);
    }
    const SessionGuard guard(this);
    Workspace workspace = co_await m_networkManager->getWorkspace(m_workspace.id);
    guard.check();
    m_dbAdapter->add(workspace);
    m_dbAdapter->add(workspace.settings);
    setWorkspace(workspace);
    co_return workspace;
}

QCoro::Task<> DataProvider::fetchOrganizations() {
    if (!isReachable()) {
        co_return;
    }
    const SessionGuard guard(this);
    auto memberships = co_await m_networkManager->getUserMemberships();
    guard.check();
    setOrganizations(std::move(memberships.organizations));
}

QCoro::Task<> DataProvider::fetchUserRoles() {
    if (!isReachable()) {
        setUserRoles(m_dbAdapter->getUserRoles());
        co_return;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    QList<UserRoleItem> roles = co_await m_networkManager->getUserRoles(workspaceId, userId);
    guard.check();
    m_dbAdapter->deleteAllUserRoles();
    m_dbAdapter->add(roles);
    setUserRoles(std::move(roles));
}

QCoro::Task<> DataProvider::fetchWorkingDays() {
    requireReachable();
    const SessionGuard guard(this);
    const QString userId = m_user.id;
    const QString workspaceId = m_workspace.id;
    const QList<DayOfTheWeek> workingDays = co_await m_networkManager->getWorkingDays(userId, workspaceId);
    guard.check();
    if (const auto stored = m_dbAdapter->getWorkspaceSettings(workspaceId)) {
        m_dbAdapter->updateWorkspaceSettings(stored->id, workingDays);
    }
    Workspace workspace = m_workspace;
    workspace.settings.workingDays = workingDays;
    setWorkspace(std::move(workspace));
}

QCoro::Task<> DataProvider::fetchWorkCapacity() {
    requireReachable();
    const SessionGuard guard(this);
    const QString userId = m_user.id;
    const QString workspaceId = m_workspace.id;
    const UserWorkCapacity capacity = co_await m_networkManager->getWorkCapacity(userId, workspaceId);
    guard.check();
    m_dbAdapter->updateWorkCapacity(userId, capacity.capacity);
}

QCoro::Task<> DataProvider::fetchUserGroups() {
    requireReachable();
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QList<UserGroup> groups = co_await m_networkManager->getUserGroups(workspaceId);
    guard.check();
    m_dbAdapter->deleteAllUserGroups();
    m_dbAdapter->add(groups);
}

QCoro::Task<> DataProvider::fetchNotifications() {
    requireReachable();
    const SessionGuard guard(this);
    const QString userId = m_user.id;
    const QList<UserNotificationItem> notifications = co_await m_networkManager->getNotifications(userId);
    guard.check();
    if (m_services.handleNotifications) {
        m_services.handleNotifications(notifications);
    }
}

} // namespace hv
