#include "Scenes/Shell/AppDelegate.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Attempt.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/AuthInfo.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/WebSocketManager.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Services/DataAnalyticsService.h"
#include "Services/RemoteConfigService.h"
#include "Services/RunningTimeEntryManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QPointer>

namespace hv {

namespace {

// What the store and the defaults keep of the last session; none when anything needed is missing.
struct StoredSession {
    AuthInfo authInfo;
    std::unique_ptr<CoreDataDBAdapter> store;
    User user;
    Workspace workspace;
    NetworkSettings settings;
    // The store was made anew in place of a damaged file, or the disk keeps it from being read, and gave no user:
    // the service gives the user and the workspace back, read with the stored token, before the session starts.
    bool readFromService = false;
};

// Every way back to sign-in says why in the log: a user who must sign in again at every start has no other trace.
void logFallbackToSignIn(const QString &reason) {
    Logger::log(QStringLiteral("The stored session is not restored: ") + reason + QStringLiteral("; sign-in is shown"),
                Logger::Level::warning);
}

QString describe(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HourvaneError &error) {
        return QString::fromUtf8(error.what()) + QStringLiteral(" / ") + error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("an error of unknown type");
    }
}

std::optional<StoredSession> readStoredSession(const AuthInfo::Loaded &loaded,
                                               std::unique_ptr<CoreDataDBAdapter> store) {
    const std::optional<AuthInfo> &authInfo = loaded.authInfo;
    if (!authInfo) {
        logFallbackToSignIn(loaded.keyringLocked
                                ? QStringLiteral("keyring locked, so the stored credentials could not be read")
                                : QStringLiteral("no credentials are stored"));
        return std::nullopt;
    }
    std::optional<User> user = store->getUser(authInfo->userId);
    // A fault of the disk is no sign-out either: a store that cannot even be read lets the service name the user.
    if (!user && (store->persistentContainer().isMadeAnew() || store->persistentContainer().diskFault())) {
        if (std::optional<NetworkSettings> settings = networkSettings()) {
            Logger::log(QStringLiteral("The store was made anew or cannot be read, without the user; the user is read "
                                       "from the service"),
                        Logger::Level::info);
            return StoredSession{*authInfo, std::move(store), User(), Workspace(), std::move(*settings), true};
        }
    }
    if (!user) {
        logFallbackToSignIn(QStringLiteral("the store holds no user for the stored credentials"));
        return std::nullopt;
    }
    std::optional<QString> workspaceId =
        UserDefaults::shared().stringForKey(QString::fromLatin1(DataProvider::workspaceIdKey));
    if (!workspaceId) {
        workspaceId = user->defaultWorkspace;
    }
    std::optional<Workspace> workspace = workspaceId ? store->getWorkspace(*workspaceId) : std::nullopt;
    if (!workspace) {
        logFallbackToSignIn(workspaceId ? QStringLiteral("the store holds no workspace ") + *workspaceId
                                        : QStringLiteral("no workspace is stored"));
        return std::nullopt;
    }
    std::optional<NetworkSettings> settings = networkSettings();
    if (!settings) {
        logFallbackToSignIn(QStringLiteral("the service's addresses are not stored"));
        return std::nullopt;
    }
    return StoredSession{*authInfo, std::move(store), std::move(*user), std::move(*workspace), std::move(*settings)};
}

// The user and the workspace of a store made anew, read with the stored token and kept in the store; false, with
// the reason in the log, when the service cannot give them.
QCoro::Task<bool> readAccountFromService(StoredSession &stored, ReachabilityManager &reachability) {
    if (!reachability.isReachable()) {
        logFallbackToSignIn(
            QStringLiteral("the store was made anew and the service cannot be reached to read the user"));
        co_return false;
    }
    NetworkManager client(stored.settings);
    const QString token = stored.authInfo.accessToken;
    try {
        QCoro::Task<User> userRead = client.getUser(stored.authInfo.userId, token);
        stored.user = co_await std::move(userRead);
        std::optional<QString> workspaceId =
            UserDefaults::shared().stringForKey(QString::fromLatin1(DataProvider::workspaceIdKey));
        if (!workspaceId) {
            workspaceId = stored.user.defaultWorkspace;
        }
        if (workspaceId) {
            QCoro::Task<Workspace> workspaceRead = client.getWorkspace(*workspaceId, token);
            stored.workspace = co_await std::move(workspaceRead);
        } else {
            QCoro::Task<QList<Workspace>> workspacesRead = client.getWorkspaces(token);
            const QList<Workspace> workspaces = co_await std::move(workspacesRead);
            if (workspaces.isEmpty()) {
                logFallbackToSignIn(QStringLiteral("the service names no workspace of the user"));
                co_return false;
            }
            stored.workspace = workspaces.first();
        }
    } catch (const std::exception &) {
        logFallbackToSignIn(
            QStringLiteral("the store was made anew and the user could not be read from the service: ") +
            describe(std::current_exception()));
        co_return false;
    }
    stored.store->add(stored.user);
    stored.store->add(stored.workspace);
    co_return true;
}

QCoro::Task<> fetchRemoteConfig(RemoteConfigService &service) {
    QCoro::Task<bool> fetch = service.fetchConfig();
    co_await std::move(fetch);
}

} // namespace

QCoro::Task<> AppDelegate::restoreSession() {
    QPointer<AppDelegate> self(this);
    QPointer<MainWindowController> controller(m_windowController.get());
    ReachabilityManager &reachability = *m_configuration.reachability;

    QCoro::Task<AuthInfo::Loaded> load = AuthInfo::load();
    const AuthInfo::Loaded loaded = co_await std::move(load);
    if (!self || !controller) {
        co_return;
    }
    // The store of the stored user; a damaged one is rebuilt first, while the window shows that it works.
    std::unique_ptr<CoreDataDBAdapter> store =
        loaded.authInfo ? std::make_unique<CoreDataDBAdapter>(loaded.authInfo->userId) : nullptr;
    if (store) {
        QCoro::Task<> storeReady = store->whenReady();
        co_await std::move(storeReady);
        if (!self || !controller) {
            co_return;
        }
    }
    std::optional<StoredSession> stored = readStoredSession(loaded, std::move(store));
    if (stored && stored->readFromService) {
        QCoro::Task<bool> reading = readAccountFromService(*stored, reachability);
        const bool read = co_await std::move(reading);
        if (!self || !controller) {
            co_return;
        }
        if (!read) {
            stored.reset();
        }
    }
    if (!stored) {
        // The credentials stay: a later start may find what was missing.
        QCoro::Task<> fetch = fetchRemoteConfig(controller->remoteConfigService());
        co_await std::move(fetch);
        if (self && controller) {
            controller->showAuth();
            // Without a word the user would take it for a sign-out: the credentials are still there.
            if (loaded.keyringLocked) {
                AlertService::shared().show(localized("The keyring is locked"),
                                            localized("Your saved sign-in could not be read because the keyring is "
                                                      "locked. Unlock the keyring and start Hourvane again, or sign "
                                                      "in again."),
                                            AlertService::Action::ok(), std::nullopt, std::nullopt,
                                            AlertStyle::warning);
            }
        }
        if (self) {
            finishBoot();
        }
        co_return;
    }

    auto client = std::make_unique<NetworkManager>(stored->settings);
    client->setReachability(&reachability);
    auto provider = std::make_shared<DataProvider>(stored->authInfo, std::move(client), std::move(stored->store),
                                                   stored->user, stored->workspace, &reachability);
    controller->installSessionServices(*provider);
    provider->migrateStoreIfNeeded();
    provider->migrateDefaultProjectPreferences();

    // Unless the token has expired and must be renewed, the check reads only the token: the stored list is shown
    // at once, and what the service answers after refreshes it.
    QCoro::Task<Attempt<void>> validation = attempt(provider->validateAuthentication());
    const Attempt<void> validated = co_await std::move(validation);
    std::exception_ptr failure = validated.failure;
    if (!self || !controller) {
        co_return;
    }
    if (failure) {
        logFallbackToSignIn(QStringLiteral("the check of the credentials failed: ") + describe(failure));
        authenticationFailed(failure, provider);
        finishBoot();
        co_return;
    }
    if (const std::optional<TimeEntry> running = provider->storedRunningTimeEntry()) {
        runningTimeEntryManager(*provider).setRunning(*running);
    }
    controller->showMain(provider);

    // The user may sign out of the shown session while the service answers: the rest is that session's only.
    const auto stillShown = [&self, &controller, &provider] {
        return self && controller && controller->dataProvider() == provider.get();
    };
    if (reachability.isReachable()) {
        QCoro::Task<> boot = provider->refreshNetworkSettings();
        try {
            co_await std::move(boot);
        } catch (const std::exception &) {
            // The stored addresses stay in use.
        }
    }
    if (stillShown()) {
        QCoro::Task<Attempt<User>> userFetch = attempt(provider->fetchUser());
        const Attempt<User> fetched = co_await std::move(userFetch);
        failure = fetched.failure;
    }
    if (stillShown() && failure) {
        logFallbackToSignIn(QStringLiteral("the user could not be fetched: ") + describe(failure));
        authenticationFailed(failure, provider);
    }
    if (!stillShown() || failure) {
        if (self) {
            finishBoot();
        }
        co_return;
    }

    const QPointer<DataProvider> weakProvider(provider.get());
    controller->remoteConfigService().setUserId([weakProvider]() -> std::optional<QString> {
        return weakProvider ? std::optional(weakProvider->user().id) : std::nullopt;
    });
    QCoro::Task<> fetch = fetchRemoteConfig(controller->remoteConfigService());
    co_await std::move(fetch);
    if (!stillShown()) {
        if (self) {
            finishBoot();
        }
        co_return;
    }
    analytics(*provider).sendEvents();
    provider->webSocketManager().registerConnection();

    QCoro::Task<> synchronization = provider->synchronize();
    bool synchronized = true;
    try {
        co_await std::move(synchronization);
    } catch (const std::exception &) {
        synchronized = false;
        logFallbackToSignIn(QStringLiteral("the first synchronisation failed: ") + describe(std::current_exception()));
    }
    if (!self) {
        co_return;
    }
    if (synchronized) {
        Logger::log(
            QStringLiteral("AppFinishedLaunching notification posted after error with synchronization occurred."),
            Logger::Level::info);
        NotificationCenter::defaultCenter().post(NotificationName::appDidFinishLaunching);
    } else if (controller && controller->dataProvider() == weakProvider.data()) {
        // The credentials stay, so the next start tries again.
        controller->showAuth();
    }
    finishBoot();
}

void AppDelegate::authenticationFailed(const std::exception_ptr &failure, std::shared_ptr<DataProvider> provider) {
    bool requiresSignIn = false;
    try {
        std::rethrow_exception(failure);
    } catch (const HourvaneError &error) {
        requiresSignIn = error.requiresSignIn();
    } catch (...) {
    }
    if (!requiresSignIn) {
        // The credentials stay.
        m_windowController->showAuth();
        return;
    }
    // The splash stays under the alert; its button signs out with the local data kept.
    QPointer<MainWindowController> controller(m_windowController.get());
    AlertService::shared().show(localized("Authentication error"),
                                localized("There was a problem with authentication. Please re-login."),
                                AlertService::Action::ok([controller, provider] {
                                    if (controller) {
                                        controller->logOutSession(provider, false, std::nullopt);
                                    }
                                }),
                                std::nullopt, std::nullopt, AlertStyle::warning);
}

} // namespace hv
