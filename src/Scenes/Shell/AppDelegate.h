#pragma once

#include "ExtensionsAndHelpers/GlobalKeybindPreferences.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "Platform/LoginItem.h"
#include "Scenes/Shell/AppCoordinatorView.h"
#include "Services/IdleTimeManager.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace hv {

class DockTile;
class GlobalHotKey;
class GlobalShortcutPortal;
class MainWindow;
class MainWindowController;
class MenuController;
class ReachabilityManager;
class RemoteConfigService;
class SingleInstanceChannel;

// The application: one for the process. It refuses to run beside another instance, makes the main window, its
// controller and the menus, prepares the process-wide services, restores the stored session or shows sign-in,
// and answers the application's activation, deactivation, reopening, quitting and incoming links.
class AppDelegate final : public QObject, public AppDelegateHooks {
    Q_OBJECT

public:
    using HotKeyMaker = std::function<std::unique_ptr<GlobalHotKey>(std::uint32_t keyCode, std::uint16_t modifiers)>;
    // The two system-wide shortcuts of the application.
    enum class GlobalShortcut { startStopTimer, showHideApp };

    // What the application is made of beyond the shell; every member may stay empty.
    struct Configuration {
        // The screens of the other subsystems that the root view shows.
        AppCoordinatorView::Screens screens;
        // The process's remote configuration; none gives the build's own.
        std::function<std::unique_ptr<RemoteConfigService>()> makeRemoteConfigService;
        // The windows the main window opens (preferences, developer console, automatic tracker).
        AuxiliaryWindowMakers windowMakers;
        // The reachability monitor of the process; none gives the shared one. Must outlive the delegate.
        ReachabilityManager *reachability = nullptr;
        // Registers a global shortcut; none gives the X server's key grab, and where the session has none, the
        // desktop portal's shortcuts.
        HotKeyMaker makeHotKey;
        // The desktop portal's shortcuts used where X11 grabs no key (only with no makeHotKey); none gives one
        // of the session bus, made when first needed. Must outlive the delegate.
        GlobalShortcutPortal *shortcutPortal = nullptr;
        // The idle-time screens' prompt; none opens no prompt.
        IdleTimePrompt::Factory idlePrompt;
        // Ends the application; none quits its event loop.
        std::function<void()> terminate;
    };

    AppDelegate();
    explicit AppDelegate(Configuration configuration, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The application's delegate once it has launched; none before and after.
    static AppDelegate *shared();

    MenuController *menuController() const { return m_menuController.get(); }
    MainWindowController *windowController() const { return m_windowController.get(); }
    MainWindow *window() const { return m_window.get(); }
    GlobalHotKey *showHideAppHotkey() const { return m_showHideAppHotkey.get(); }
    GlobalHotKey *startStopTimerHotkey() const { return m_startStopTimerHotkey.get(); }
    // This process is the only running instance; set once, at launch.
    bool bootValid() const { return m_bootValid; }
    // The session restore has ended, on any path; never reset.
    bool bootFinished() const { return m_bootFinished; }

    // The launch: with another instance running, only the "Already running" alert, whose button quits.
    void applicationDidFinishLaunching(bool onlyInstance);
    // The process-wide services that need no signed-in user; the launch runs it before the restore.
    void configureStartupProcesses();
    // Continues the stored session, or shows sign-in.
    QCoro::Task<> restoreSession();

    // The two global shortcuts, from their switches and recorded keys.
    void setupShowHideAppHotkey();
    void setupStartStopTimerHotkey();
    // Ends the shortcut's registration; what is stored stays.
    void releaseHotKey(GlobalShortcut shortcut);
    // Registers the recorded key for the shortcut, in place of its earlier registration, with the shortcut's
    // key-down action; nothing is held when the key cannot be grabbed.
    void registerHotKey(GlobalShortcut shortcut, const GlobalKeybindPreferences &keybind);
    // Writes or removes the autostart entry of the login-item helper; a failure is logged and returned, for the
    // caller to show.
    static std::optional<LoginItem::Failure> setLoginItemEnabled(bool enabled);
    // A taskbar entry and the main menu, or only the status item.
    void applyActivationPolicy();

    // The application's state changes.
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidResignActive();
    void applicationWillTerminate();
    // A link handed to the application: an invitation is passed on as HourvaneAppLinkReceived; false otherwise.
    bool continueUserActivity(const QUrl &url);
    // The arguments of a second start, handed over by it: each link among them.
    void receiveArguments(const QStringList &arguments);
    // The tray icon clicked: the main window comes back from the task bar. Always true.
    bool applicationShouldHandleReopen();
    // A second start hands its arguments over the channel: their links are taken, and the main window comes back
    // as a reopen brings it, since a launcher clicked again starts a new process rather than reopening this one.
    void receiveSecondStarts(SingleInstanceChannel &channel);

    // AppDelegateHooks.
    void registerShowHideAppHotKey() override { setupShowHideAppHotkey(); }
    void registerStartStopTimerHotKey() override { setupStartStopTimerHotkey(); }
    void setActivationPolicy(ActivationPolicy policy) override;

    // False where neither the X server nor the desktop portal can serve a global shortcut (so far as known: the
    // portal's answer comes a moment after it is first asked).
    bool canServeGlobalShortcuts();

signals:
    // The restore has ended; bootFinished() is true from now on.
    void bootFinishedChanged();
    // canServeGlobalShortcuts() may answer otherwise.
    void globalShortcutsAvailabilityChanged();

private:
    void loadMainInterface();
    void finishBoot();
    std::unique_ptr<GlobalHotKey> &hotKey(GlobalShortcut shortcut);
    std::function<void()> keyDownAction(GlobalShortcut shortcut);
    void setupHotKey(GlobalShortcut shortcut);
    GlobalShortcutPortal &shortcutPortal();
    void observeSystem();
    // The restore's path when the stored session cannot be checked.
    void authenticationFailed(const std::exception_ptr &failure, std::shared_ptr<DataProvider> provider);

    Configuration m_configuration;
    std::unique_ptr<MenuController> m_menuController;
    std::unique_ptr<MainWindowController> m_windowController;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DockTile> m_dockTile;
    std::unique_ptr<GlobalHotKey> m_showHideAppHotkey;
    std::unique_ptr<GlobalHotKey> m_startStopTimerHotkey;
    bool m_bootValid = false;
    bool m_bootFinished = false;
    // The shortcuts are the session's own: the X server's grab, else the portal.
    bool m_sessionShortcuts = false;
    std::unique_ptr<GlobalShortcutPortal> m_ownPortal;
};

} // namespace hv
