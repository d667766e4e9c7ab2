#pragma once

#include "Scenes/Shell/MainMenuItems.h"

#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <array>

class QAction;
class QMenu;
class QMenuBar;

namespace hv {

class DataProvider;
class MainWindowController;
class TrayStatusItem;

// Stands behind the main menu and the status item's menu: builds both, gives the main menu its localised titles,
// enables and hides the items as the session changes, and carries out every menu command.
class MenuController final : public QObject, public MainMenuItems {
    Q_OBJECT

public:
    // The main menu's items, by their place in outlets().
    enum Outlet {
        timerMenuBtn,
        newTimerMenuBtn,
        startTimerMenuBtn,
        stopTimerMenuBtn,
        discardTimerMenuBtn,
        synchronizeMenuBtn,
        logoutMenuBtn,
        deleteAccountBtn,
        accountMenuBtn,
        aboutMenuBtn,
        preferencesMenuBtn,
        servicesMenuBtn,
        hideHourvaneMenuBtn,
        hideOtherMenuBtn,
        showAllMenuBtn,
        quitMenuBtn,
        helpMenuBtn,
        hourvaneHelpMenuBtn,
        sendFeedbackMenuBtn,
        checkForUpdates,
        bringAllToFrontMenuBtn,
        zoomMenuBtn,
        minimizeMenuBtn,
        getLogFileMenuBtn,
        resetHourvaneMenuBtn,
        clearCacheMenuBtn,
        outletCount
    };

    // The exported log's proposed name, and where the web views keep their cache below the user's cache folder.
    static constexpr const char *logFileName = "hourvane log.txt";
    static constexpr const char *webViewCacheName = "WebKit";
    static constexpr const char *helpPageAddress = "https://www.hourvane.com/help/";

    explicit MenuController(QObject *parent = nullptr);
    ~MenuController() override;

    // Builds the main menu into the bar and connects its items.
    void buildMainMenu(QMenuBar *bar);
    // The controller of the main window that the commands act on; not owned.
    void setWindowController(MainWindowController *controller);

    // Builds the status item's menu and puts the status item into the desktop's tray.
    void setupStatusItemMenu();
    // Sets the localised titles, and gives each of the bar's menus a letter of its own for Alt.
    void localizeMainMenu();
    // The desktop's key for preferences, or Ctrl+, where it names none.
    static QKeySequence preferencesShortcut();
    // Highlights the menu's first item that can be chosen, as a menu opened by the keyboard shows.
    static void highlightFirstItem(QMenu *menu);
    // Marks in each menu's title the first letter that no menu before it took, starting a word where one is free.
    static void placeMnemonics(const QList<QAction *> &menus);

    // The menu states of a session and of no session.
    void enableTimerItems(bool newEntry, bool start, bool stop);
    void enableAccountItems(bool enabled);
    void enableFeedbackItem(bool enabled);
    void hidePreferencesItem(bool hidden);
    // The timer items of both menus, from the running state of the session's timer.
    void updateTimerMenuItems() override;

    // MainMenuItems.
    void setProvider(DataProvider *provider) override;
    void setTimerItemsEnabled(bool newTimer, bool start, bool stopAndDiscard) override {
        enableTimerItems(newTimer, start, stopAndDiscard);
    }
    void setAccountItemsEnabled(bool enabled) override { enableAccountItems(enabled); }
    void setFeedbackItemEnabled(bool enabled) override { enableFeedbackItem(enabled); }
    void setPreferencesItemHidden(bool hidden) override { hidePreferencesItem(hidden); }

    DataProvider *provider() const;
    // The item of the main menu; checkForUpdates, resetHourvaneMenuBtn and clearCacheMenuBtn may be none.
    QAction *outlet(Outlet outlet) const { return m_outlets[outlet]; }
    // The status item, made by setupStatusItemMenu().
    TrayStatusItem *statusItem() const { return m_statusItem; }
    QMenu *statusMenu() const { return m_statusMenu; }
    // The status menu's timer items, each made on first use.
    QAction *startOrStopTimerButton();
    QAction *continueLatestButton();
    QAction *discardTimerButton();

public slots:
    // Status menu.
    void showApp();
    void startAndStopTimerHandler();
    void discardTimerHandler();
    void continueLastTimeEntryHandler();
    // Main menu.
    void presentPreferences();
    void newTimerClicked();
    void startTimerClicked();
    void discardTimerClicked();
    void syncClicked();
    void logoutClicked();
    void deleteAccountClicked();
    void showHourvaneHelp();
    void sendFeedback();
    // Maintenance.
    void resetData();
    void clearCache();
    void getLogFileAction();

private:
    QAction *makeOutlet(Outlet outlet, QMenu *menu, const char *slot = nullptr);
    QAction *lazyItem(QPointer<QAction> &item, const char *title, const char *slot, const QKeySequence &key);
    // Posts the command's notification only while a session whose workspace is not locked is shown.
    void postTimerCommand(const QString &name);

    std::array<QPointer<QAction>, outletCount> m_outlets{};
    QPointer<QMenuBar> m_menuBar;
    QPointer<MainWindowController> m_windowController;
    QPointer<DataProvider> m_provider;
    QPointer<QMenu> m_statusMenu;
    TrayStatusItem *m_statusItem = nullptr;
    QPointer<QAction> m_startOrStopTimerButton;
    QPointer<QAction> m_continueLatestButton;
    QPointer<QAction> m_discardTimerButton;
};

} // namespace hv
