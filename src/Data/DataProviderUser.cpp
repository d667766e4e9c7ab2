#include "Data/DataProvider.h"

#include "Data/OfflineFallback.h"
#include "Data/Required.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

QCoro::Task<User> DataProvider::fetchUser() {
    const QString userId = m_user.id;
    std::optional<User> served;
    if (isReachable()) {
        // A service that does not answer leaves the stored user, as without a network: the session restored at
        // start goes on offline instead of ending at the sign-in.
        const SessionGuard guard(this);
        served = co_await answerUnlessUnreachable(m_networkManager->getUser(userId), reachabilityForWrites());
        guard.check();
    }
    if (!served) {
        co_return required(m_dbAdapter->getUser(userId), HourvaneError::Kind::noInternetConnection);
    }
    const User user = *served;
    m_dbAdapter->add(user);
    setUser(user);
    // An account that is not active (its e-mail address still unverified) may not go on working.
    if (user.status != User::Status::active) {
        if (MainWindowControllerHooks *controller = MainWindowControllerHooks::instance()) {
            controller->logOut(false);
        }
    }
    co_return user;
}

QCoro::Task<FullUser> DataProvider::fetchFullUser() {
    requireReachable();
    const QString userId = m_user.id;
    co_return co_await m_networkManager->getFullUser(userId);
}

QCoro::Task<> DataProvider::updateUserSettings(FullUser user) {
    requireReachable();
    const SessionGuard guard(this);
    const User updated = co_await m_networkManager->updateUserSettings(std::move(user));
    guard.check();
    m_dbAdapter->add(updated);
    setUser(updated);
}

QCoro::Task<User> DataProvider::updateTimeZone(QString timeZone) {
    // The answers are copies: co_return moves from a member it is given.
    if (m_user.settings.timeZone == timeZone) {
        co_return User(m_user);
    }
    if (!isReachable()) {
        User changed = m_user;
        changed.settings.timeZone = timeZone;
        m_dbAdapter->add(changed, OfflineStatus::update);
        setUser(std::move(changed));
        NotificationCenter::defaultCenter().post(NotificationName::timeZoneChanged);
        co_return User(m_user);
    }
    const SessionGuard guard(this);
    const QString userId = m_user.id;
    std::optional<User> updated;
    std::optional<HourvaneError> failure;
    try {
        updated = co_await m_networkManager->updateTimeZone(timeZone, userId);
    } catch (const HourvaneError &error) {
        failure = error;
    }
    guard.check();
    if (failure) {
        if (failure->isServerError(HourvaneError::Server::timeZoneErrorDueToPendingApprovalRequests)) {
            setUnsubmitedPendingApprovalsExist(true);
        }
        throw *failure;
    }
    if (timeViewMode() == TimeViewMode::aggregatedTimeView) {
        AppSharedData::setIsAutomaticTimeZoneEnabled(true);
    }
    m_dbAdapter->add(*updated);
    setUser(*updated);
    setUnsubmitedPendingApprovalsExist(false);
    NotificationCenter::defaultCenter().post(NotificationName::timeZoneChanged);
    co_return *updated;
}

// The days are kept in the stored settings of the workspace and in the workspace the session holds.
QCoro::Task<QList<DayOfTheWeek>> DataProvider::fetchWorkingDays() {
    requireReachable();
    const SessionGuard guard(this);
    const QString userId = m_user.id;
    const QString workspaceId = m_workspace.id;
    const QList<DayOfTheWeek> workingDays = co_await m_networkManager->getWorkingDays(userId, workspaceId);
    guard.check();
    // Read after the wait: a workspace reload on the way stores its settings under a new id.
    m_dbAdapter->updateWorkspaceSettings(m_workspace.settings.id, workingDays);
    Workspace workspace = m_workspace;
    workspace.settings.workingDays = workingDays;
    setWorkspace(std::move(workspace));
    co_return workingDays;
}

QCoro::Task<UserWorkCapacity> DataProvider::fetchWorkCapacity() {
    requireReachable();
    const SessionGuard guard(this);
    const QString userId = m_user.id;
    const QString workspaceId = m_workspace.id;
    const UserWorkCapacity capacity = co_await m_networkManager->getWorkCapacity(userId, workspaceId);
    guard.check();
    m_dbAdapter->updateWorkCapacity(capacity.userId, capacity.capacity);
    co_return capacity;
}

} // namespace hv
