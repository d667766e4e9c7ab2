#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/NetworkManager.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/WebSocketManager.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/StoreMigration.h"

#include <QTimer>
#include <QUuid>

namespace hv {

namespace {

std::optional<QString> presentOrNone(const QString &token) {
    return token.isEmpty() ? std::nullopt : std::optional<QString>(token);
}

// The network client reaches the credentials only through these, and only while the provider lives.
NetworkManager::TokenProvider tokenProviderOf(DataProvider *provider) {
    QPointer<DataProvider> self(provider);
    return {
        [self]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> token;
            if (self) {
                token = presentOrNone(self->authInfo().accessToken);
            }
            co_return token;
        },
        [self]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> token;
            if (self) {
                token = presentOrNone(self->authInfo().refreshToken);
            }
            co_return token;
        },
        [self](AuthInfo info) -> QCoro::Task<> {
            if (self) {
                self->update(std::move(info));
            }
            co_return;
        },
    };
}

// Whether the service answers the profile read at all; an error it sends is an answer too.
QCoro::Task<bool> serviceAnswers(NetworkManager *client, QString userId) {
    try {
        QCoro::Task<User> read = client->getUser(userId);
        co_await std::move(read);
    } catch (const HourvaneError &error) {
        co_return error.cause() != HourvaneError::Cause::transport;
    }
    co_return true;
}

} // namespace

DataProvider::DataProvider(AuthInfo authInfo, std::unique_ptr<NetworkManager> networkManager,
                           std::unique_ptr<CoreDataDBAdapter> dbAdapter, User user, Workspace workspace,
                           ReachabilityManager *reachability, UserDefaults &defaults, QObject *parent)
    : WebSocketProvider(parent), m_networkManager(std::move(networkManager)), m_dbAdapter(std::move(dbAdapter)),
      m_reachability(reachability ? reachability : &ReachabilityManager::shared()), m_defaults(defaults),
      m_authInfo(std::move(authInfo)), m_user(std::move(user)), m_workspace(std::move(workspace)),
      m_organizations({}, QString::fromLatin1(organizationsKey), defaults),
      m_screenshotClearanceNotificationId(QString::fromLatin1(screenshotClearanceNotificationIdKey), defaults),
      m_wasRegionalEverAllowed(false, QString::fromLatin1(wasRegionalEverAllowedKey), defaults),
      m_analyticsSessionId(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    saveCredentials();
    m_defaults.setObject(m_workspace.id, QString::fromLatin1(workspaceIdKey));
    m_networkManager->setTokenProvider(tokenProviderOf(this));
    // Queued: the operation that found the damage may be inside another, on the connection about to close.
    m_dbAdapter->setDamageHandler([this] { QTimer::singleShot(0, this, [this] { rebuildDamagedStore(); }); });
    // The profile read is the cheapest of the session's requests; any answer of the service will do.
    m_reachability->setServiceCheck(this, [this] { return serviceAnswers(m_networkManager.get(), m_user.id); });
    Logger::log(QStringLiteral("Init DataProvider"), Logger::Level::debug);
}

void DataProvider::rebuildDamagedStore() {
    // The rebuild runs on a thread of its own; the service fills the new store once it holds what was kept.
    m_dbAdapter->rebuildDamagedStore([this] { launch([this] { return synchronize(); }, this); });
}

DataProvider::~DataProvider() {
    // The feed goes first, while everything it may call back into is still whole.
    m_webSocketManager.reset();
    m_autotrackerManager.reset();
}

WebSocketManager &DataProvider::webSocketManager() {
    if (!m_webSocketManager) {
        m_webSocketManager = std::make_unique<WebSocketManager>(this, m_reachability);
    }
    return *m_webSocketManager;
}

AutotrackerManager *DataProvider::autotrackerManager() {
    if (!m_autotrackerManager && m_services.makeAutotrackerManager) {
        m_autotrackerManager = m_services.makeAutotrackerManager(*this);
    }
    return m_autotrackerManager.get();
}

void DataProvider::update(AuthInfo authInfo) {
    m_authInfo = std::move(authInfo);
    saveCredentials();
    webSocketManager().reconnect();
}

void DataProvider::moveSession(const NetworkSettings &server, AuthInfo authInfo, User user, Workspace workspace) {
    m_networkManager->update(server);
    const QString userId = authInfo.userId;
    update(std::move(authInfo));
    setUser(user);
    setWorkspace(workspace);
    m_dbAdapter->recreateContainer(userId);
    m_dbAdapter->add(user);
    m_dbAdapter->add(workspace);
}

void DataProvider::saveCredentials() {
    m_credentialsToSave = m_authInfo;
    if (m_savingCredentials) {
        return;
    }
    m_savingCredentials = true;
    launch([this] { return saveCredentialsInOrder(); }, this);
}

// The credentials belong to the provider, not to one workspace: a switch that brings new tokens must still see
// them saved, so this loop ends only with the provider.
QCoro::Task<> DataProvider::saveCredentialsInOrder() {
    const SessionGuard self = SessionGuard::acrossSessions(this);
    while (self && self->m_credentialsToSave) {
        const AuthInfo next = *std::exchange(self->m_credentialsToSave, std::nullopt);
        co_await AuthInfo::save(next, self->m_defaults);
    }
    if (self) {
        self->m_savingCredentials = false;
    }
}

void DataProvider::setUser(User user) {
    if (user.id != m_user.id) {
        ++m_session;
    }
    m_user = std::move(user);
    emit userChanged();
}

void DataProvider::setWorkspace(Workspace workspace) {
    if (workspace.id != m_workspace.id) {
        ++m_session;
    }
    m_workspace = std::move(workspace);
    m_defaults.setObject(m_workspace.id, QString::fromLatin1(workspaceIdKey));
    emit workspaceChanged();
}

void DataProvider::setUserRoles(QList<UserRoleItem> roles) {
    m_userRoles = std::move(roles);
    emit userRolesChanged();
}

void DataProvider::setOrganizations(QList<Organization> organizations) {
    m_organizations.setWrappedValue(std::move(organizations));
    emit organizationsChanged();
}

void DataProvider::setUnsubmitedPendingApprovalsExist(bool exist) {
    m_unsubmitedPendingApprovalsExist = exist;
    emit unsubmitedPendingApprovalsExistChanged();
}

void DataProvider::migrateStoreIfNeeded() {
    StoreMigration::migrateIfNeeded(*m_dbAdapter, m_defaults);
}

void DataProvider::deleteLocalData() {
    CoreDataDBAdapter &store = *m_dbAdapter;
    store.deleteUsers(m_user.id);
    store.deleteAllWorkspaces();
    store.deleteAllWorkspaceSettings();
    store.deleteAllUserGroups();
    store.deleteAllCustomFields();
    store.deleteAllTimeEntries();
    store.deleteAllClients();
    store.deleteAllProjects();
    store.deleteAllTasks();
    store.deleteAllTags();
    // What the automatic tracker recorded and the screens it captured belong to this user as much as the
    // entries do; they must not outlive a sign-out that clears the local data.
    store.deleteAllAutotrackerItems();
    store.deleteAllScreenshots();
}

bool DataProvider::isReachable() const {
    return m_reachability->isReachable();
}

void DataProvider::requireReachable() const {
    if (!isReachable()) {
        throw HourvaneError(HourvaneError::Kind::noInternetConnection);
    }
}

} // namespace hv
