#include "Data/DataProvider.h"

#include "Data/IgnoringFailure.h"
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

} // namespace

QCoro::Task<Workspace> DataProvider::fetchWorkspace() {
    const QString workspaceId = m_workspace.id;
    if (!isReachable()) {
        auto stored = m_dbAdapter->getWorkspace(workspaceId);
        if (!stored) {
            throw HourvaneError(HourvaneError::Kind::noInternetConnection);
        }
        co_return std::move(*stored);
    }
    const SessionGuard guard(this);
    const Workspace workspace = co_await m_networkManager->getWorkspace(workspaceId);
    guard.check();
    setWorkspace(workspace);
    // The store keeps the current workspace alone.
    m_dbAdapter->deleteAllWorkspaces();
    m_dbAdapter->deleteAllWorkspaceSettings();
    m_dbAdapter->add(workspace);
    m_dbAdapter->add(workspace.settings);
    co_return workspace;
}

QCoro::Task<QList<Organization>> DataProvider::fetchOrganizations() {
    if (!isReachable()) {
        co_return organizations();
    }
    const SessionGuard guard(this);
    auto memberships = co_await m_networkManager->getUserMemberships();
    guard.check();
    setOrganizations(withJoinedWorkspacesOnly(std::move(memberships.organizations)));
    co_return organizations();
}

QCoro::Task<> DataProvider::refreshWasRegionalEverAllowed() {
    const QString regionName = m_networkManager->settings().regionName;
    setIsSpecificRegion(!regionName.isEmpty() && regionName != QStringLiteral("global"));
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
    const Workspace::Settings &settings = m_workspace.settings;
    if (!isBreakEnabled() || !settings.breakProjectId) {
        return;
    }
    // Each fetch stores what it receives; nobody waits for them, and their failures stay unreported.
    if (const QString projectId = *settings.breakProjectId; !project(projectId)) {
        launch([this, projectId] { return ignoringFailure(fetchProject(projectId)); }, this);
    }
    if (!settings.breakTaskId) {
        return;
    }
    if (const QString taskId = *settings.breakTaskId; !task(taskId)) {
        launch([this, taskId] { return ignoringFailure(fetchTask(taskId)); }, this);
    }
}

void DataProvider::updateBreakProjectAndTask() {
    refreshBreakProjectAndTask();
}

} // namespace hv
