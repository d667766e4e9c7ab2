#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/AuthInfo.h"
#include "Networking/JWT.h"
#include "Networking/NetworkManager.h"
#include "Networking/WebSocketManager.h"
#include "Scenes/Shell/MainMenuItems.h"
#include "Scenes/_Components/SnackbarManager.h"
#include "Services/AutotrackerManager.h"
#include "Services/DataAnalyticsService.h"
#include "Services/IdleTimeManager.h"
#include "Services/RemindersManager.h"
#include "Services/RemoteConfigService.h"
#include "Services/RunningTimeEntryManager.h"
#include "Services/ScreenshotsManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QApplication>

namespace hv {

namespace {

// Revokes the server's tokens only while the access token is still good for it; nothing is sent otherwise.
QCoro::Task<> revokeTokens(std::shared_ptr<DataProvider> provider) {
    const std::optional<JWT> token = JWT::decode(provider->authInfo().accessToken);
    if (!token || token->expired(Clock::now())) {
        co_return;
    }
    QCoro::Task<> revocation = provider->deleteServerTokens();
    co_await std::move(revocation);
}

} // namespace

// The session's managers that must exist from its start: the running entry takes the loaded pages' running
// entry, idle detection and screenshots follow the running entry, the usage events go to the queue, and the
// automatic tracker is made on first use. The provider's short messages go to the main window's snackbar, and
// its reloads refresh the timer items of the menus.
void MainWindowController::installSessionServices(DataProvider &provider) {
    runningTimeEntryManager(provider);
    idleTimeManager(provider);
    screenshotManager(provider);
    analytics(provider);
    AutotrackerManager::install(provider);
    provider.services().showSnackbar = [](const QString &message, double seconds,
                                          std::optional<DataProvider::SnackbarButton> button) {
        const std::optional<Snackbar::Duration> duration = Snackbar::durationFromRaw(seconds);
        if (button) {
            Snackbar::show(message, duration, Snackbar::Button{button->title, button->action});
        } else {
            Snackbar::show(message, duration);
        }
    };
    QPointer<MainWindowController> self(this);
    provider.services().updateTimerMenuItems = [self] {
        if (self && self->m_menuItems) {
            self->m_menuItems->updateTimerMenuItems();
        }
    };
}

QCoro::Task<> MainWindowController::startSession(AuthCoordinator::Result result) {
    QPointer<MainWindowController> self(this);
    const AuthCoordinator::Provider signIn = result.provider;
    NetworkManager &client = signIn->networkManager();
    const QString token = result.access.token;

    QCoro::Task<User> userFetch = client.getUser(result.access.user.id, token);
    const User user = co_await std::move(userFetch);
    Workspace workspace;
    if (result.workspaceId) {
        QCoro::Task<Workspace> workspaceFetch = client.getWorkspace(*result.workspaceId, token);
        workspace = co_await std::move(workspaceFetch);
    } else {
        QCoro::Task<QList<Workspace>> workspacesFetch = client.getWorkspaces(token);
        const QList<Workspace> workspaces = co_await std::move(workspacesFetch);
        if (workspaces.isEmpty()) {
            throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
        }
        workspace = workspaces.first();
    }
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }

    client.saveSettings();
    auto store = std::make_unique<CoreDataDBAdapter>(result.access.user.id);
    QCoro::Task<> storeReady = store->whenReady();
    co_await std::move(storeReady);
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    store->add(user);
    store->add(workspace);
    // The session's own client, bound to the same servers as the sign-in's; the provider installs its token
    // provider, which reads the provider's credentials and sees none once the provider is gone.
    auto sessionClient = std::make_unique<NetworkManager>(client.settings());
    if (m_reachability) {
        sessionClient->setReachability(m_reachability);
    }
    // The header totals kept for another session's workspace must not show in this one: they go before the new
    // session's header store reads them.
    TimeTrackerHeaderStore(UserDefaults::shared()).clearPersistedTotals();
    auto provider = std::make_shared<DataProvider>(AuthInfo(result.access), std::move(sessionClient), std::move(store),
                                                   user, workspace, m_reachability);
    installSessionServices(*provider);

    dismissPresentedWindows();
    showMain(provider);

    // Both run detached and stop when their session is no longer the one shown.
    const QPointer<DataProvider> weakProvider(provider.get());
    launch([this, weakProvider] { return fetchRemoteConfig(weakProvider); }, this);
    launch([this, weakProvider] { return runFirstSynchronization(weakProvider); }, this);

    QCoro::Task<QList<Organization>> organizations = provider->fetchOrganizations();
    try {
        co_await std::move(organizations);
    } catch (const std::exception &) {
        // The organisations stay as the provider had them.
    }
}

QCoro::Task<> MainWindowController::fetchRemoteConfig(QPointer<DataProvider> provider) {
    if (!isCurrent(provider)) {
        co_return;
    }
    remoteConfigService().setUserId([provider]() -> std::optional<QString> {
        return provider ? std::optional(provider->user().id) : std::nullopt;
    });
    QCoro::Task<bool> fetch = remoteConfigService().fetchConfig();
    co_await std::move(fetch);
}

// The change feed opens whether or not the synchronisation succeeded, but only for the session that is still
// on screen: a sign-out or another sign-in meanwhile ends the task.
QCoro::Task<> MainWindowController::runFirstSynchronization(QPointer<DataProvider> provider) {
    QPointer<MainWindowController> self(this);
    if (!isCurrent(provider)) {
        co_return;
    }
    QCoro::Task<> synchronization = provider->synchronize();
    try {
        co_await std::move(synchronization);
    } catch (const std::exception &) {
        // The feed's own messages bring the data up to date later.
    }
    if (!self || !isCurrent(provider)) {
        co_return;
    }
    provider->webSocketManager().registerConnection();
}

bool MainWindowController::isCurrent(const DataProvider *provider) const {
    return provider && dataProvider() == provider;
}

std::shared_ptr<DataProvider> MainWindowController::sharedProvider(DataProvider *provider) const {
    if (const auto *main = std::get_if<Main>(&m_state); main && (!provider || main->provider.get() == provider)) {
        return main->provider;
    }
    // A provider the state does not hold (the launch's restored one) is the caller's; it is used, not kept.
    return provider ? std::shared_ptr<DataProvider>(provider, [](DataProvider *) {}) : nullptr;
}

void MainWindowController::logOut(DataProvider *provider, bool clearLocalData,
                                  std::optional<AuthCoordinator::Redirect> redirect) {
    logOutSession(sharedProvider(provider), clearLocalData, std::move(redirect));
}

void MainWindowController::logOutSession(std::shared_ptr<DataProvider> session, bool clearLocalData,
                                         std::optional<AuthCoordinator::Redirect> redirect) {
    if (session) {
        // The task holds the provider until the revocation has ended.
        launch([session] { return revokeTokens(session); }, nullptr);
    }
    launch([] { return AuthInfo::save(std::nullopt); }, nullptr);
    endSession(std::move(session), clearLocalData, std::move(redirect));
}

void MainWindowController::endSession(std::shared_ptr<DataProvider> provider, bool clearLocalData,
                                      std::optional<AuthCoordinator::Redirect> redirect) {
    if (provider) {
        provider->setOrganizations({});
        provider->setIsSpecificRegion(false);
        provider->setWasRegionalEverAllowed(false);
        provider->timeTrackerHeaderStore().clearPersistedTotals();
        provider->setScreenshotClearanceNotificationId(std::nullopt);
        runningTimeEntryManager(*provider).clearRunning();
        if (auto *reminders = provider->findChild<RemindersManager *>(QString(), Qt::FindDirectChildrenOnly)) {
            reminders->cancelReminders();
        }
        if (AutotrackerManager *tracker = provider->autotrackerManager()) {
            tracker->disableAutotracker();
        }
    }
    AppSharedData::setIsAutomaticTimeZoneEnabled(true);
    updateMenuItems();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != m_window && widget->isWindow() && widget->isVisible()) {
            widget->close();
        }
    }
    if (provider) {
        provider->webSocketManager().disconnect();
    }
    remoteConfigService().resetUserConfig();
    if (provider && clearLocalData) {
        provider->deleteLocalData();
    }
    if (provider) {
        provider->endSession();
    }
    showAuth(std::move(redirect));
}

void MainWindowController::logOut(bool deleteLocalData) {
    // Callers sit inside the session's own work: the sign-out runs once they have returned.
    QMetaObject::invokeMethod(
        this, [this, deleteLocalData] { logOut(nullptr, deleteLocalData); }, Qt::QueuedConnection);
}

QCoro::Task<> MainWindowController::logOutAndWait(bool deleteLocalData) {
    const QPointer<MainWindowController> self(this);
    std::shared_ptr<DataProvider> session = sharedProvider(nullptr);
    if (session) {
        QCoro::Task<> revocation = revokeTokens(session);
        try {
            co_await std::move(revocation);
        } catch (const std::exception &) {
            // The local sign-out does not depend on the server.
        }
    }
    QCoro::Task<> removal = AuthInfo::save(std::nullopt);
    co_await std::move(removal);
    if (self) {
        self->endSession(std::move(session), deleteLocalData, std::nullopt);
    }
}

void MainWindowController::confirmLogOut(std::function<void()> then) {
    if (!hasUnsynchronizedData()) {
        then();
        return;
    }
    AlertService::shared().show(localized("Log out"),
                                localized("All unsynchronized data will be lost. Do you want to proceed?"),
                                AlertService::Action::ok(std::move(then)), AlertService::Action::cancel());
}

bool MainWindowController::hasUnsynchronizedData() const {
    DataProvider *provider = dataProvider();
    return provider && provider->hasUnsynchronizedData();
}

} // namespace hv
