/*
 * Handles the application's events after launch: activation, termination, links and second starts.
 * Becoming active starts two separate tasks, one for the remote config and version check and one
 * that validates the shown session's credentials. Links from the system and from a second start's
 * arguments both pass through continueUserActivity, which posts them as a notification instead of
 * opening anything itself.
 */
#include "Scenes/Shell/AppDelegate.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/WebSocketManager.h"
#include "Platform/SingleInstanceChannel.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/_Components/AppLink.h"
#include "Services/DataAnalyticsService.h"
#include "Services/RemoteConfigService.h"

#include <QPointer>
#include <QVariant>

namespace hv {

namespace {

// The version check waits for the fetch but ignores its result, so it also runs after a fetch that
// returned false. The controller is tested again because it may be destroyed during the wait.
QCoro::Task<> refreshConfigAndCheckVersion(QPointer<MainWindowController> controller) {
    if (controller) {
        QCoro::Task<bool> fetch = controller->remoteConfigService().fetchConfig();
        co_await std::move(fetch);
    }
    if (controller) {
        controller->checkAppVersion();
    }
}

// Holding the shared pointer keeps the session alive across the wait, even if the window drops it.
QCoro::Task<> revalidate(std::shared_ptr<DataProvider> provider) {
    QCoro::Task<> validation = provider->validateAuthentication();
    std::optional<HourvaneError> failure;
    try {
        co_await std::move(validation);
    } catch (const HourvaneError &error) {
        // Only kept here; whether the user hears of it depends on the session still being live
        // after the wait.
        failure = error;
    } catch (const std::exception &) {
        // Other errors end the check without an alert, and no events are sent.
        co_return;
    }
    // A session that was signed out meanwhile has nothing left to report.
    if (provider->hasSessionEnded()) {
        co_return;
    }
    if (failure) {
        Logger::log(QStringLiteral("app delegate, applicationdidi became active"), Logger::Level::error);
        AlertService::shared().show(*failure);
        co_return;
    }
    analytics(*provider).sendEvents();
    NotificationCenter::defaultCenter().post(NotificationName::updateAutotrackerTable);
}

} // namespace

void AppDelegate::applicationDidBecomeActive() {
    // During the boot restoreSession fetches the config and validates the credentials itself.
    if (!m_bootFinished) {
        return;
    }
    launch([controller = QPointer<MainWindowController>(
                m_windowController.get())] { return refreshConfigAndCheckVersion(controller); },
           this);
    const auto *main =
        m_windowController ? std::get_if<MainWindowController::Main>(&m_windowController->state()) : nullptr;
    // The splash and sign-in states have no session to validate.
    if (main && main->provider) {
        launch([provider = main->provider] { return revalidate(provider); }, this);
    }
}

void AppDelegate::applicationWillResignActive() {
    Logger::flush();
}

void AppDelegate::applicationDidResignActive() {
    Logger::log(QStringLiteral("Saving data..."), Logger::Level::info);
}

void AppDelegate::applicationWillTerminate() {
    // Monitoring stops before the feed is disconnected: a status change in between could make
    // AppCoordinatorStore register the connection again.
    m_configuration.reachability->stopMonitoring();
    if (DataProvider *provider = m_windowController ? m_windowController->dataProvider() : nullptr) {
        provider->webSocketManager().disconnect();
    }
    // Every line logged so far reaches the file before the process ends.
    Logger::waitForPendingWork();
    // Waiting first lets the flush cover lines that were still queued; the second wait is for work
    // the flush leaves pending.
    Logger::flush();
    Logger::waitForPendingWork();
}

// True means the link was recognised and posted, not that a screen has acted on it.
bool AppDelegate::continueUserActivity(const QUrl &url) {
    if (!m_bootValid) {
        return false;
    }
    const std::optional<AppLink> link = AppLink::fromUrl(url);
    if (!link) {
        return false;
    }
    NotificationCenter::defaultCenter().post(NotificationName::HourvaneAppLinkReceived,
                                             QVariant::fromValue(static_cast<QObject *>(this)),
                                             {{NotificationUserInfoKey::appLink, QVariant::fromValue(*link)}});
    return true;
}

void AppDelegate::receiveArguments(const QStringList &arguments) {
    for (const QString &argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        // Plain options and paths can parse as relative URLs: "--verbose" is valid but has no
        // scheme, so it is skipped. One unusable argument does not stop the ones after it.
        if (url.isValid() && !url.scheme().isEmpty()) {
            continueUserActivity(url);
        }
    }
}

bool AppDelegate::applicationShouldHandleReopen() {
    applicationWindows::activate(m_window.get());
    return true;
}

void AppDelegate::receiveSecondStarts(SingleInstanceChannel &channel) {
    connect(&channel, &SingleInstanceChannel::received, this, [this](const QStringList &arguments) {
        // Links are posted before the window is activated, and the window comes forward even when
        // the arguments hold no link.
        receiveArguments(arguments);
        applicationShouldHandleReopen();
    });
}

} // namespace hv
