/*
 * Both requests need a reachable service and check the session again after their wait, before the
 * caller gets an answer.
 */
#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"

namespace hv {

QCoro::Task<QList<ApprovalInfo>> DataProvider::fetchPendingApprovalRequests() {
    requireReachable();
    const SessionGuard guard(this);
    // Local copies keep the ids the same through the wait, even if the members change meanwhile.
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    QList<ApprovalInfo> pending = co_await m_networkManager->getPendingApprovalRequests(workspaceId, userId);
    guard.check();
    co_return pending;
}

QCoro::Task<> DataProvider::withdrawAllApprovalRequests() {
    requireReachable();
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const QString userId = m_user.id;
    co_await m_networkManager->withdrawAllApprovalRequests(workspaceId, userId);
    guard.check();
}

} // namespace hv
