#include "Data/DataProvider.h"

#include "Data/IgnoringFailure.h"
#include "Data/Required.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

namespace {

// The organisations with only the workspaces the user has joined; those left without one are dropped.
QList<Organization> withJoinedWorkspacesOnly(QList<Organization> organizations) {
    QList<Organization> joined;
    for (Organization &organization : organizations) {
        organization.workspaces.removeIf(
            [](const Organization::Workspace &workspace) { return workspace.hasInvitation(); });
        if (!organization.workspaces.isEmpty()) {
            joined.append(std::move(organization));
        }
    }
    return joined;
}

// The user's working days have a request of their own, and the workspace's answer does not stand in for it: a
// reload keeps the days already known, so that their readers never find them gone until that request answers
// (or for good when it fails). Only while none are known are the answer's own days taken.
QList<DayOfTheWeek> knownWorkingDays(const Workspace &session, CoreDataDBAdapter &store, const Workspace &fetched) {
    if (session.id == fetched.id && !session.settings.workingDays.isEmpty()) {
        return session.settings.workingDays;
    }
    const std::optional<Workspace::Settings> stored = store.getWorkspaceSettings(fetched.id);
    return stored && !stored->workingDays.isEmpty() ? stored->workingDays : fetched.settings.workingDays;
}

} // namespace

QCoro::Task<Workspace> DataProvider::fetchWorkspace() {
    const QString workspaceId = m_workspace.id;
    if (!isReachable()) {
        co_return required(m_dbAdapter->getWorkspace(workspaceId), HourvaneError::Kind::noInternetConnection);
    }
    const SessionGuard guard(this);
    Workspace workspace = co_await m_networkManager->getWorkspace(workspaceId);
    guard.check();
    workspace.settings.workingDays = knownWorkingDays(m_workspace, *m_dbAdapter, workspace);
    setWorkspace(workspace);
    // The store keeps the current workspace alone.
    m_dbAdapter->deleteAllWorkspaces();
    m_dbAdapter->deleteAllWorkspaceSettings();
    m_dbAdapter->add(workspace);
    m_dbAdapter->add(workspace.settings);
    co_return workspace;
}

QCoro::Task<QList<Organization>> DataProvider::fetchOrganizations() {
    // The answers are copies: co_return moves from a member it is given.
    if (!isReachable()) {
        co_return QList<Organization>(organizations());
    }
    const SessionGuard guard(this);
    auto memberships = co_await m_networkManager->getUserMemberships();
    guard.check();
    setOrganizations(withJoinedWorkspacesOnly(std::move(memberships.organizations)));
    co_return QList<Organization>(organizations());
}

QCoro::Task<> DataProvider::refreshWasRegionalEverAllowed() {
    setIsSpecificRegion(m_networkManager->settings().isRegional());
    requireReachable();
    if (!isSpecificRegion()) {
        setWasRegionalEverAllowed(false);
        NotificationCenter::defaultCenter().post(NotificationName::trackingViewsShouldUpdate);
        co_return;
    }
    const SessionGuard guard(this);
    const QString workspaceId = m_workspace.id;
    const bool allowed = co_await m_networkManager->wasRegionalEverAllowed(workspaceId);
    guard.check();
    setWasRegionalEverAllowed(allowed);
    NotificationCenter::defaultCenter().post(NotificationName::trackingViewsShouldUpdate);
}

void DataProvider::refreshBreakProjectAndTask() {
    const std::optional<QString> projectId = m_workspace.settings.breakProjectId;
    const std::optional<QString> taskId = m_workspace.settings.breakTaskId;
    if (!isBreakEnabled() || !projectId) {
        return;
    }
    // Each fetch stores what it receives; nobody waits for them, and their failures stay unreported.
    if (!project(*projectId)) {
        launch([this, id = *projectId] { return ignoringFailure(fetchProject(id)); }, this);
    }
    if (taskId && !task(*taskId)) {
        launch([this, id = *taskId] { return ignoringFailure(fetchTask(id)); }, this);
    }
}

void DataProvider::updateBreakProjectAndTask() {
    refreshBreakProjectAndTask();
}

} // namespace hv
