/*
 * Builds the application's shell, starts its process-wide services and takes it all down again in
 * a fixed order. A launch makes the menus, window and controller and shows the window at once,
 * then leaves the services and the session's restore to the next turn of the event loop. Global
 * shortcuts run from the stored preferences through setupHotKey to registerHotKey, which picks the
 * way a key is grabbed. The owned objects stay null until loadMainInterface has run, and after a
 * refused launch, so methods that can run without it test for them.
 */
#include "Scenes/Shell/AppDelegate.h"

#include "BuildInfo.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/SystemNotificationBridge.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/CrashReporter.h"
#include "Platform/GlobalHotKeys.h"
#include "Platform/GlobalShortcutPortal.h"
#include "Platform/LoginItem.h"
#include "Platform/UsageAnalyticsCollector.h"
#include "Scenes/Shell/AfterNextPaint.h"
#include "Scenes/Shell/DockTile.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/Shell/MainWindowHints.h"
#include "Scenes/Shell/MenuController.h"
#include "Scenes/Shell/TrayStatusItem.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/SnackbarManager.h"
#include "Services/AutotrackerManager.h"
#include "Services/RemoteConfigService.h"
#include "Storage/StringArrayTransformer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <array>
#include <functional>

namespace hv {

namespace {

// Not owning: the constructor sets it and the destructor clears it.
AppDelegate *sharedDelegate = nullptr;

// Preferences of earlier versions that nothing reads any more.
constexpr std::array obsoleteKeys{
    "log",
    "CurrentUser",
    "keyCurrentUser",
    "workspaceSettingsNew",
    "CurrentWorkspaceId",
    "CurrentWorkspaceSettings",
    "twoFALoginMode",
    "multifactorToken",
    "twoFAUserEmail",
    "twoFAUserId",
    "twoFAWorkspaceName",
    "runningTimeEntry",
    "didOpenNews",
    "savedNewsVersion",
    "didPresentUpdateMessageToUserDesirableUpdate",
    "IsAutomaticMode",
    "CurrentUserStatus",
    "autotrackerDataIcons",
};

// The splash and sign-in screens' size, below the menu bar; the main screen sets its own height.
constexpr QSize initialWindowSize{400, 600};

} // namespace

AppDelegate::AppDelegate() : AppDelegate(Configuration{}) {}

// Fills the empty members that are later used without a test: reachability is dereferenced,
// terminate goes to the alert's button and makeHotKey is called directly. The application object
// must already exist, since its signals are connected here.
AppDelegate::AppDelegate(Configuration configuration, QObject *parent)
    : QObject(parent), m_configuration(std::move(configuration)) {
    if (!m_configuration.reachability) {
        m_configuration.reachability = &ReachabilityManager::shared();
    }
    if (!m_configuration.terminate) {
        m_configuration.terminate = [] { QCoreApplication::quit(); };
    }
    // Only the built-in maker sets m_sessionShortcuts. A maker given in the configuration is used
    // for each registration, and the portal is then not consulted.
    if (!m_configuration.makeHotKey) {
        m_configuration.makeHotKey = &GlobalHotKey::make;
        m_sessionShortcuts = true;
    }
    sharedDelegate = this;
    AppDelegateHooks::install(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Every state other than active counts as resigning, so a change from inactive to hidden
        // runs the resign pair a second time.
        if (state == Qt::ApplicationActive) {
            applicationDidBecomeActive();
        } else {
            applicationWillResignActive();
            applicationDidResignActive();
        }
    });
}

// The order matters, because these objects hold plain pointers and references to one another. Left
// to the members' own destruction, which runs in reverse order of declaration, the window would go
// before the controller.
AppDelegate::~AppDelegate() {
    AppDelegateHooks::uninstall(this);
    // The factory is static and would otherwise outlive the delegate that supplied it.
    if (m_configuration.idlePrompt) {
        IdleTimePrompt::setFactory({});
    }
    // A delegate made later may have taken the place already; its entry must stay.
    if (sharedDelegate == this) {
        sharedDelegate = nullptr;
    }
    // The show/hide action captures this and reads m_window, so both registrations end while the
    // window still exists. They also end before m_ownPortal, through which they may have been
    // made.
    m_showHideAppHotkey.reset();
    m_startStopTimerHotkey.reset();
    // The controller's session and screens end before the window and the menus they refer to.
    if (m_window) {
        // takeCentralWidget hands ownership to the caller, hence the delete. The root view was
        // built with a reference to the controller, so it has to go before the controller is
        // reset; deleting null is harmless when no view was set.
        delete m_window->takeCentralWidget();
    }
    m_windowController.reset();
    m_window.reset();
    m_menuController.reset();
}

AppDelegate *AppDelegate::shared() {
    return sharedDelegate;
}

void AppDelegate::applicationDidFinishLaunching(bool onlyInstance) {
    StringArrayTransformer::registerTransformer();
    // Themes come before the instance check because the refused launch shows an alert too.
    controlTheme::themeApplication();
    controlTheme::themeAlerts();
    m_bootValid = onlyInstance;
    if (!m_bootValid) {
        AlertService::shared().show(
            localized("Already running"), localized("Can't open Hourvane — another instance of app is already running"),
            AlertService::Action::ok(m_configuration.terminate), std::nullopt, std::nullopt, AlertStyle::warning);
        // No window, controller or menu exists after this return, and none of the startup work is
        // scheduled.
        return;
    }
    loadMainInterface();
    if (m_configuration.idlePrompt) {
        IdleTimePrompt::setFactory(m_configuration.idlePrompt);
    }
    m_windowController->setupNotifications();
    m_menuController->setupStatusItemMenu();
    m_menuController->localizeMainMenu();
    // setupStatusItemMenu has run by now; the controller gets the same tray item whose clicks are
    // connected below.
    m_windowController->setStatusItem(m_menuController->statusItem());
    connect(m_menuController->statusItem(), &TrayStatusItem::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click reopens the window; other activation reasons, such as the
                // request for the context menu, are ignored.
                if (reason == QSystemTrayIcon::Trigger) {
                    applicationShouldHandleReopen();
                }
            });
    observeSystem();
    Logger::flush();
    NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
    m_window->show();
    // The tray's icon is made and registered with the desktop over the session bus after the window's first paint:
    // the window and its list come sooner without waiting for it, and nobody looks at the tray in the first moment.
    afterNextPaint(m_window.get(), [tray = QPointer<TrayStatusItem>(m_menuController->statusItem())] {
        // The QPointer becomes null if the tray item is deleted before the first paint, and the
        // callback then does nothing.
        if (tray) {
            tray->show();
        }
    });
    // The start's work waits for the loop's next turn, which sends the window's map request to the X server first:
    // what runs before its first wait (hot keys, the keyring's session) would otherwise hold the window back.
    QTimer::singleShot(0, this, [this] {
        launch(
            [this]() -> QCoro::Task<> {
                // Services come first, so crash reporting, hot keys and the reachability monitor
                // are set up before the restore starts waiting.
                configureStartupProcesses();
                QCoro::Task<> restore = restoreSession();
                co_await std::move(restore);
            },
            this);
    });
}

// What the main window, its controller and the menus are made of.
void AppDelegate::loadMainInterface() {
    // The menus and the controller refer to each other, so both are made before either is given
    // the other's pointer. Everything the controller needs is set before windowDidLoad, which
    // receives the finished window and the root view.
    m_menuController = std::make_unique<MenuController>();
    m_window = std::make_unique<MainWindow>();
    m_windowController = std::make_unique<MainWindowController>(
        m_configuration.makeRemoteConfigService ? m_configuration.makeRemoteConfigService() : nullptr);
    m_windowController->setReachability(m_configuration.reachability);
    m_windowController->setWindowMakers(m_configuration.windowMakers);
    // Read from the application object, so the version has to be set there before the launch.
    m_windowController->versioning().setVersion(QApplication::applicationVersion());
    m_dockTile = std::make_unique<WindowIconDockTile>();
    // A plain pointer: m_dockTile keeps the ownership and is freed only after the destructor's
    // body has reset the controller.
    m_windowController->setDockTile(m_dockTile.get());
    // The menu bar is filled before the resize at the end, which adds the bar's size hint to the
    // window's height.
    m_menuController->buildMainMenu(m_window->menuBar());
    m_menuController->setWindowController(m_windowController.get());
    m_windowController->setMenuItems(m_menuController.get());
    m_windowController->windowDidLoad(
        m_window.get(),
        new AppCoordinatorView(*m_windowController, m_configuration.screens, *m_configuration.reachability));
    // The screens get the whole size; the menu bar comes on top of it.
    m_window->resize(initialWindowSize + QSize(0, m_window->menuBar()->sizeHint().height()));
}

// The system's sleep and wake reach the session's automatic tracker.
void AppDelegate::observeSystem() {
    SystemNotificationBridge::start();
    // Looked up at each notification rather than captured once, because the controller may have no
    // data provider at that moment, and a provider may have no tracker. Either case gives null,
    // and the notification is ignored.
    const auto tracker = [this]() -> AutotrackerManager * {
        DataProvider *provider = m_windowController ? m_windowController->dataProvider() : nullptr;
        return provider ? provider->autotrackerManager() : nullptr;
    };
    NotificationCenter &workspace = NotificationCenter::workspaceCenter();
    workspace.addObserver(this, NotificationName::willSleep, [tracker](const Notification &) {
        if (AutotrackerManager *autotracker = tracker()) {
            autotracker->suspendForSleep();
        }
    });
    workspace.addObserver(this, NotificationName::screensDidWake, [tracker](const Notification &) {
        if (AutotrackerManager *autotracker = tracker()) {
            autotracker->resumeAfterWake();
        }
    });
}

void AppDelegate::configureStartupProcesses() {
    Logger::log(QStringLiteral("App version: ") + QApplication::applicationVersion() + u' ' +
                    QString::fromUtf8(BuildInfo::buildNumber),
                Logger::Level::info);
    // The crash reporter keeps the recent lines from here on; the usage collector starts with its defaults.
    CrashReporter::shared();
    UsageAnalyticsCollector::shared();
    UserDefaults &defaults = UserDefaults::shared();
    // This runs at every launch, so a name in the list cannot be used again for a new preference:
    // its value would be erased at the next start.
    for (const char *key : obsoleteKeys) {
        defaults.removeObject(QString::fromLatin1(key));
    }
    setupShowHideAppHotkey();
    setupStartStopTimerHotkey();
    applyActivationPolicy();
    // A message about work on the network means nothing once the network is gone.
    m_configuration.reachability->setDismissAllSnackbars([] { Snackbar::dismissAll(); });
    // Monitoring starts after the dismiss callback is in place, so that the first loss of the
    // network already finds it.
    m_configuration.reachability->startMonitoring();
    // The entry is brought in line with the stored preference at each launch. A failure is only
    // logged here; the returned value serves callers that can show it.
    setLoginItemEnabled(AppSharedData::shouldAutoStartApp());
    if (m_windowController) {
        m_windowController->resetStatusItem();
    }
}

// Returns the owning pointer itself by reference, so that callers can reset or replace the
// registration in place.
std::unique_ptr<GlobalHotKey> &AppDelegate::hotKey(GlobalShortcut shortcut) {
    return shortcut == GlobalShortcut::startStopTimer ? m_startStopTimerHotkey : m_showHideAppHotkey;
}

// The timer's action only posts a notification and leaves the decision to start or stop to its
// observers. The window's action checks visibility at each key press, so one key alternates
// between showing and hiding.
std::function<void()> AppDelegate::keyDownAction(GlobalShortcut shortcut) {
    if (shortcut == GlobalShortcut::startStopTimer) {
        return [] { NotificationCenter::defaultCenter().post(NotificationName::startTimerClicked); };
    }
    return [this] {
        QWidget *window = m_window.get();
        if (applicationWindows::isHidden(window)) {
            applicationWindows::activate(window);
        } else {
            applicationWindows::hide();
        }
    };
}

void AppDelegate::releaseHotKey(GlobalShortcut shortcut) {
    hotKey(shortcut).reset();
}

void AppDelegate::registerHotKey(GlobalShortcut shortcut, const GlobalKeybindPreferences &keybind) {
    std::unique_ptr<GlobalHotKey> &held = hotKey(shortcut);
    // The earlier grab goes first, so that the same combination can be grabbed again.
    held.reset();
    // Three outcomes: a configured maker or a working X grab goes to makeHotKey; a session without
    // grabs goes to the portal; and where the portal is not offered either, held stays empty.
    if (m_sessionShortcuts && !GlobalHotKey::grabsAreAvailable()) {
        GlobalShortcutPortal &portal = shortcutPortal();
        // Only a definite notOffered rules the portal out. While its answer is still pending, the
        // shortcut is registered with it.
        if (portal.state() != GlobalShortcutPortal::State::notOffered) {
            const bool startStop = shortcut == GlobalShortcut::startStopTimer;
            // The first string is a fixed identifier, while the title after it is localized and
            // changes with the language.
            held = GlobalHotKey::throughPortal(
                portal, startStop ? QStringLiteral("start-stop-timer") : QStringLiteral("show-hide-app"),
                localized(startStop ? "Start/Stop Hourvane timer" : "Hide/Show Hourvane app"), keybind.description(),
                keybind.keyCode, keybind.x11ModifierMask());
        }
    } else {
        held = m_configuration.makeHotKey(keybind.keyCode, keybind.x11ModifierMask());
    }
    // Empty when the maker returned nothing or the portal is not offered; there is then no handler
    // to attach.
    if (held) {
        held->setKeyDownHandler(keyDownAction(shortcut));
    }
}

GlobalShortcutPortal &AppDelegate::shortcutPortal() {
    if (m_configuration.shortcutPortal) {
        return *m_configuration.shortcutPortal;
    }
    // Made on first use, so a session where X grabs work does not create one for its shortcuts.
    if (!m_ownPortal) {
        m_ownPortal = std::make_unique<GlobalShortcutPortal>(QDBusConnection::sessionBus());
        connect(m_ownPortal.get(), &GlobalShortcutPortal::stateChanged, this,
                &AppDelegate::globalShortcutsAvailabilityChanged);
    }
    return *m_ownPortal;
}

// Asking may itself create the portal. A true answer can therefore be provisional, and
// globalShortcutsAvailabilityChanged tells listeners to ask again.
bool AppDelegate::canServeGlobalShortcuts() {
    if (!m_sessionShortcuts || GlobalHotKey::grabsAreAvailable()) {
        return true;
    }
    return shortcutPortal().state() != GlobalShortcutPortal::State::notOffered;
}

// Switched on without a recorded key, a registration already held keeps going.
void AppDelegate::setupHotKey(GlobalShortcut shortcut) {
    const bool startStop = shortcut == GlobalShortcut::startStopTimer;
    // The switch is read before the key: switching off ends the registration but leaves the
    // recorded key stored, so switching on again brings the same combination back.
    if (!(startStop ? AppSharedData::startStopTimerGlobalShortcut() : AppSharedData::showHideAppGlobalShortcut())) {
        releaseHotKey(shortcut);
        return;
    }
    const UserDefaults &defaults = UserDefaults::shared();
    const std::optional<GlobalKeybindPreferences> keybind =
        startStop ? defaults.startStopTimerGlobalShortcutKeybind() : defaults.showHideAppGlobalShortcutKeybind();
    if (keybind) {
        registerHotKey(shortcut, *keybind);
    }
}

// Also reached through AppDelegateHooks when the preference changes; repeating it is fine, since
// registerHotKey replaces what is held.
void AppDelegate::setupShowHideAppHotkey() {
    setupHotKey(GlobalShortcut::showHideApp);
}

void AppDelegate::setupStartStopTimerHotkey() {
    setupHotKey(GlobalShortcut::startStopTimer);
}

std::optional<LoginItem::Failure> AppDelegate::setLoginItemEnabled(bool enabled) {
    std::optional<LoginItem::Failure> failure = LoginItem::setEnabled(enabled);
    if (failure) {
        Logger::log(QStringLiteral("Login item not %1: ").arg(enabled ? u"registered" : u"removed") +
                        failure->description,
                    Logger::Level::error);
    }
    return failure;
}

void AppDelegate::applyActivationPolicy() {
    setActivationPolicy(AppSharedData::shouldPresentInDock() ? ActivationPolicy::regular : ActivationPolicy::accessory);
}

// Without a window the policy is dropped, not remembered, so applyActivationPolicy has to run
// after loadMainInterface, as the launch does.
void AppDelegate::setActivationPolicy(ActivationPolicy policy) {
    if (m_window) {
        MainWindowHints::shared().setShownInTaskbar(m_window.get(), policy == ActivationPolicy::regular);
    }
}

void AppDelegate::finishBoot() {
    // Set before the signal, so that a listener reading bootFinished() in its slot already gets
    // true.
    m_bootFinished = true;
    emit bootFinishedChanged();
}

} // namespace hv
