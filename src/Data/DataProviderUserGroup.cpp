#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

QCoro::Task<QList<UserGroup>> DataProvider::fetchUserGroups() {
    if (!isReachable()) {
        co_return userGroups();
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    QList<UserGroup> groups = co_await m_networkManager->getUserGroups(workspaceId);
    guard.check();
    groups.removeIf([&userId](const UserGroup &group) { return !group.userIds.contains(userId); });
    m_dbAdapter->deleteAllUserGroups();
    // A group whose row cannot be written is still the user's: it stays in the answer.
    m_dbAdapter->add(groups);
    co_return groups;
}

QList<UserGroup> DataProvider::userGroups() {
    return m_dbAdapter->getUserGroups().value_or(QList<UserGroup>());
}

} // namespace hv
