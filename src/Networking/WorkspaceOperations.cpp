/*
 * Builds the endpoints of three GET requests about workspaces and leaves the rest to request(),
 * whose template argument sets the type of the result.
 */
#include "Networking/NetworkManager.h"

namespace hv {

// The token is taken by value, as are the parameters below: a coroutine keeps its own copy while
// suspended, whereas a reference could outlive the caller's object.
QCoro::Task<QList<Workspace>> NetworkManager::getWorkspaces(std::optional<QString> token) {
    const Endpoint endpoint =
        withExplicitToken({.method = Endpoint::Method::get, .path = QStringLiteral("/workspaces/")}, token);
    co_return co_await request<QList<Workspace>>(endpoint);
}

QCoro::Task<Workspace> NetworkManager::getWorkspace(QString id, std::optional<QString> token) {
    const Endpoint endpoint = withExplicitToken({.method = Endpoint::Method::get, .path = workspacePath(id)}, token);
    co_return co_await request<Workspace>(endpoint);
}

QCoro::Task<bool> NetworkManager::wasRegionalEverAllowed(QString workspaceId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/payments/was-regional-ever-allowed"),
    };
    co_return co_await request<bool>(endpoint);
}

} // namespace hv
