#pragma once

#include "ShellTestSupport.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/NetworkSettings.h"
#include "Platform/GlobalHotKeys.h"
#include "Scenes/Shell/AppDelegate.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MenuController.h"

#include <QTemporaryDir>

namespace hv::test {

// Keeps every alert and answers it with the title given (else the first button); reads what the window showed at
// the moment the alert opened.
class WatchingAlerts final : public AlertPresenter {
public:
    QList<Alert> alerts;
    QString answer;
    std::function<void()> onShow;
    std::optional<int> runModal(const Alert &alert) override {
        alerts.append(alert);
        if (onShow) {
            onShow();
        }
        const qsizetype index = alert.buttonTitles.indexOf(answer);
        return int(index < 0 ? 0 : index);
    }
};

// The whole application against the stand-in service, with a data and cache folder of the test's own, the
// process's defaults emptied afterwards, a fake network and keychain, and the global shortcuts recorded instead
// of grabbed.
class AppDelegateTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        saved = {qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CACHE_HOME")};
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
        UserDefaults::shared().removePersistentDomain();
        AppSharedData::forgetValuesForTesting();
        SignInHosts::setConfiguredFrontendURL(service.frontendURL());
        AlertService::shared().setPresenter(&alerts);
        UserNotificationCenter::setCurrent(&notices);
        delegate = std::make_unique<AppDelegate>(configuration());
        // A launch makes the controller, then posts the first change of theme, before any session is restored.
        const auto followController = [this](const Notification &) {
            if (MainWindowController *made = delegate ? delegate->windowController() : nullptr) {
                sessions.follow(*made);
            }
        };
        NotificationCenter::defaultCenter().addObserver(&launches, NotificationName::themeChanged, followController);
    }

    void TearDown() override {
        sessions.endWith(delegate);
        UserNotificationCenter::setCurrent(nullptr);
        AlertService::shared().setPresenter(nullptr);
        UserDefaults::shared().removePersistentDomain();
        AppSharedData::forgetValuesForTesting();
        qputenv("XDG_DATA_HOME", saved.first);
        qputenv("XDG_CACHE_HOME", saved.second);
        DataProviderTest::TearDown();
    }

    AppDelegate::Configuration configuration() {
        AppDelegate::Configuration made;
        made.makeRemoteConfigService = [this] {
            return std::make_unique<RemoteConfigService>(service.frontendURL() + QStringLiteral("/remote-config.json"));
        };
        made.reachability = &reachability;
        made.makeHotKey = [this](std::uint32_t keyCode, std::uint16_t modifiers) {
            hotKeyRequests.append({keyCode, modifiers});
            return std::make_unique<GlobalHotKey>(keyCode, modifiers);
        };
        made.terminate = [this] { ++terminations; };
        return made;
    }

    // What a signed-in run leaves for the next start: the credentials, the user and workspace in the user's
    // store, the workspace id and the servers' addresses.
    void storeSession(bool withWorkspaceId = true) {
        await(AuthInfo::save(AuthInfo(accessToken, refreshToken, QString::fromLatin1(StandInService::userId))));
        CoreDataDBAdapter store(QString::fromLatin1(StandInService::userId));
        store.add(provider->user());
        store.add(provider->workspace());
        if (withWorkspaceId) {
            UserDefaults::shared().setObject(QStringLiteral("w1"), QString::fromLatin1(DataProvider::workspaceIdKey));
        }
        setNetworkSettings(settingsFor(service));
    }

    // Launches as the only instance and waits for the restore to end.
    void launch() {
        delegate->applicationDidFinishLaunching(true);
        ASSERT_TRUE(spinUntil([this] { return delegate->bootFinished(); }));
    }

    MainWindowController &controller() { return *delegate->windowController(); }

    WatchingAlerts alerts;
    RecordingCategories notices;
    std::unique_ptr<AppDelegate> delegate;
    ShownSessions sessions;
    QObject launches;
    QList<std::pair<std::uint32_t, std::uint16_t>> hotKeyRequests;
    int terminations = 0;
    std::pair<QByteArray, QByteArray> saved;
};

} // namespace hv::test
