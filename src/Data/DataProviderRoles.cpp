#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

QCoro::Task<QList<UserRoleItem>> DataProvider::fetchUserRoles() {
    requireReachable();
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    const QList<UserRoleItem> roles = co_await m_networkManager->getUserRoles(workspaceId, userId);
    guard.check();
    setUserRoles(roles);
    m_dbAdapter->deleteAllUserRoles();
    m_dbAdapter->add(roles);
    co_return roles;
}

} // namespace hv
