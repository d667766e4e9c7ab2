#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "Scenes/Auth/AuthCoordinator.h"
#include "Scenes/Shell/AppVersioning.h"
#include "Scenes/Shell/AuxiliaryWindows.h"
#include "Services/RemoteConfigService.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <variant>

namespace hv {

class DataProvider;
class DockTile;
class MainMenuItems;
class ReachabilityManager;
class StatusItem;
struct AppLink;
struct Notification;

// The main window's coordinator, one for the process: it owns the session (the signed-in DataProvider, or the
// sign-in coordinator), opens and ends it, keeps the main menu, the status item and the application icon in
// step with it, answers the actions of notices, accepts invitation links and checks for a newer version. The
// window, the menus and the tray belong to the application, which hands them over (setWindow, setMenuItems,
// setStatusItem, setDockTile); without them the steps that need them are skipped. Main thread only.
class MainWindowController : public QObject, public MainWindowControllerHooks {
    Q_OBJECT

public:
    struct Auth {
        std::unique_ptr<AuthCoordinator> coordinator;
    };
    struct Main {
        std::shared_ptr<DataProvider> provider;
    };
    struct Splash {};
    // The state owns its payload: replacing it ends the previous coordinator or session, unless a running task
    // still holds the provider.
    using State = std::variant<Splash, Auth, Main>;
    using Sheet = std::variant<SurveySheet, FeedbackSheet>;

    // The remote configuration is kept for the process; none makes the build's own.
    explicit MainWindowController(std::unique_ptr<RemoteConfigService> remoteConfigService = {},
                                  QObject *parent = nullptr);
    ~MainWindowController() override;

    void setWindow(QWidget *window) { m_window = window; }
    // Gives the window its root view and the appearance of the theme; once, when the window is made.
    void windowDidLoad(QMainWindow *window, QWidget *rootView);
    QWidget *window() const { return m_window; }
    // Not owned; each must outlive the controller or be set back to null.
    void setMenuItems(MainMenuItems *items) { m_menuItems = items; }
    void setStatusItem(StatusItem *item) { m_statusItem = item; }
    void setDockTile(DockTile *tile) { m_dockTile = tile; }
    // The reachability monitor of the sessions it starts; none gives the process's own. Must outlive them.
    void setReachability(ReachabilityManager *reachability) { m_reachability = reachability; }
    void setWindowMakers(AuxiliaryWindowMakers makers) { m_windowMakers = std::move(makers); }

    const State &state() const { return m_state; }
    DataProvider *dataProvider() const;
    AuthCoordinator *authCoordinator() const;
    bool isLoading() const { return m_isLoading || m_storeRebuilding; }
    const std::optional<Sheet> &sheet() const { return m_sheet; }
    BaseNSWindowController *preferencesWindowController() const { return m_preferencesWindowController.get(); }
    BaseNSWindowController *developerWindowController() const { return m_developerWindowController.get(); }
    BaseNSWindowController *autotrackerWindowController() const { return m_autotrackerWindowController.get(); }
    RemoteConfigService &remoteConfigService() const { return *m_remoteConfigService; }
    AppVersioning &versioning() { return m_versioning; }

    // Session start and sign-out.
    // Starts the session's background services and installs the calls it makes into the application.
    void installSessionServices(DataProvider &provider);
    QCoro::Task<> startSession(AuthCoordinator::Result result);
    void logOut(DataProvider *provider = nullptr, bool clearLocalData = false,
                std::optional<AuthCoordinator::Redirect> redirect = std::nullopt);
    // The same for a session the caller holds (one that never reached the main state); the sign-out keeps it
    // until its tokens are revoked.
    void logOutSession(std::shared_ptr<DataProvider> session, bool clearLocalData,
                       std::optional<AuthCoordinator::Redirect> redirect);
    // Runs then at once, or from the confirmation alert when a sign-out would lose unsynchronised data.
    void confirmLogOut(std::function<void()> then);
    bool hasUnsynchronizedData() const;

    // Navigation and menus.
    void showMain(std::shared_ptr<DataProvider> provider);
    void showAuth(std::optional<AuthCoordinator::Redirect> redirect = std::nullopt);
    void updateMenuItems();
    void updateMenuItems(DataProvider &provider);
    void setAlwaysOnTop(bool onTop);
    void setWindowButtonsVisible(bool visible);
    // The window's background and palette of the theme in force.
    void updateWindowAppearance();

    // Auxiliary windows and sheets; each opens only while a session is shown.
    void openPreferences(Preferences tab = Preferences::general);
    void openDeveloperConsole();
    void openAutotracker();
    QCoro::Task<> showSurveyIfNeeded();
    void showFeedback();
    // The user closed the sheet: it ends as its own dismissal ends it, which also restores what its opening
    // changed (the menus the survey holds back).
    void dismissSheet();
    // The window says whether it can present sheets (it has their maker); a sheet it cannot present is never
    // set, and what would wait for it (the session's menus) stays as it is.
    void setSheetsPresentable(bool presentable) { m_sheetsPresentable = presentable; }
    bool canPresentSheets() const { return m_sheetsPresentable; }

    // Notices: registers the categories and answers their actions.
    void setupNotifications();
    void didReceiveNotificationResponse(const QString &categoryIdentifier, const QString &actionIdentifier);

    // Invitation links.
    void handleAppLink(const Notification &notification);
    void handle(const AppLink &appLink);
    QCoro::Task<> acceptInvite(QString baseUrl, QString code);

    // Status item and application icon.
    void updateAppIcon() override;
    void updateStatusItem();
    void resetStatusItem();
    // Compares the running version with the lowest allowed and the store's, and asks for an update when needed.
    void checkAppVersion() { m_versioning.checkForAppUpdate(this); }
    void setStatusItem(const QString &time, bool isBreak, const QString &project, const std::optional<QColor> &color);

    // MainWindowControllerHooks.
    bool isMainState() const override { return std::holds_alternative<Main>(m_state); }
    void logOut(bool deleteLocalData) override;
    QCoro::Task<> logOutAndWait(bool deleteLocalData) override;

signals:
    void stateChanged();
    void isLoadingChanged();
    void sheetChanged();

private:
    // The invitation, after its lookup.
    struct Invitation {
        QString code;
        AuthUserInfo::WithWorkspace response;
        AuthCoordinator::Provider provider;
    };

    void setState(State state);
    void setLoading(bool loading);
    void setSheet(std::optional<Sheet> sheet);
    // Makes the window on first use and brings it to the front; it is dropped when it closes.
    BaseNSWindowController *openWindow(std::unique_ptr<BaseNSWindowController> &slot,
                                       const AuxiliaryWindowMakers::Maker &maker);
    bool isCurrent(const DataProvider *provider) const;
    void dismissPresentedWindows();
    QCoro::Task<> runFirstSynchronization(QPointer<DataProvider> provider);
    QCoro::Task<> fetchRemoteConfig(QPointer<DataProvider> provider);
    void endSession(std::shared_ptr<DataProvider> provider, bool clearLocalData,
                    std::optional<AuthCoordinator::Redirect> redirect);
    std::shared_ptr<DataProvider> sharedProvider(DataProvider *provider) const;

    void acceptInvitation(Invitation invitation, bool afterAccountSwitch = false);
    QCoro::Task<> joinInvitedWorkspace(Invitation invitation, bool afterAccountSwitch);
    void showInvitationExpired();

    State m_state = Splash{};
    bool m_isLoading = false;
    bool m_storeRebuilding = false;
    std::optional<Sheet> m_sheet;
    bool m_sheetsPresentable = false;
    AuxiliaryWindowMakers m_windowMakers;
    std::unique_ptr<BaseNSWindowController> m_preferencesWindowController;
    std::unique_ptr<BaseNSWindowController> m_developerWindowController;
    // Kept while its window is open, so that the window lives as long as it is shown.
    std::unique_ptr<BaseNSWindowController> m_autotrackerWindowController;
    std::unique_ptr<RemoteConfigService> m_remoteConfigService;
    AppVersioning m_versioning;
    QPointer<QWidget> m_window;
    MainMenuItems *m_menuItems = nullptr;
    StatusItem *m_statusItem = nullptr;
    DockTile *m_dockTile = nullptr;
    ReachabilityManager *m_reachability = nullptr;
    QMetaObject::Connection m_notificationActions;
};

} // namespace hv
