#include "AppDelegateTestSupport.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Networking/LogCapture.h"
#include "Networking/WebSocketManager.h"
#include "Platform/SingleInstanceChannel.h"
#include "Scenes/Shell/AppCoordinatorView.h"
#include "Scenes/Shell/TrayStatusItem.h"
#include "Scenes/_Components/AppLink.h"
#include "Scenes/_Components/SnackbarManager.h"
#include "Services/RunningTimeEntryManager.h"
#include "Storage/PersistentContainer.h"
#include "TestPaths.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

namespace hv::test {
namespace {

using AppLaunch = AppDelegateTest;

TEST_F(AppLaunch, ASecondInstanceShowsOnlyAlreadyRunningAndQuitsOnOk) {
    // The argument tells whether this is the only instance. launch() does not fit here: it passes
    // true and waits for bootFinished(), which stays false on this path.
    delegate->applicationDidFinishLaunching(false);
    settle(100);
    // Fatal, because the next checks index the first alert.
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Already running"));
    EXPECT_EQ(alerts.alerts[0].message,
              QStringLiteral("Can't open Hourvane — another instance of app is already running"));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, QStringList{QStringLiteral("Ok")});
    // The presenter falls back to button 0 when no title matches its answer, and button 0 is the
    // Ok that leads to quitting. The terminate hook only counts, so the test process lives on.
    EXPECT_EQ(terminations, 1);
    // Nothing of the application was made, and nothing answers afterwards.
    EXPECT_EQ(delegate->window(), nullptr);
    EXPECT_EQ(delegate->menuController(), nullptr);
    EXPECT_TRUE(notices.registrations.isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
    delegate->applicationDidBecomeActive();
    // A running application takes this very link, as OnlyInvitationLinksArePassedOn shows, so the
    // refusal comes from the start that was given up and not from the link.
    EXPECT_FALSE(
        delegate->continueUserActivity(QUrl(QStringLiteral("https://%1/invitation/c0de/join-workspace")
                                                .arg(QUrl(QString::fromUtf8(BuildInfo::frontendUrl)).host()))));
    settle(100);
    EXPECT_FALSE(delegate->bootFinished());
    EXPECT_TRUE(service.requests().isEmpty());
}

// The menus are built and the categories registered before the theme is announced, and the theme before the
// start-up configuration removes the obsolete preferences.
TEST_F(AppLaunch, RunsItsStepsInOrderAndEndsInSignInOnAFirstStart) {
    UserDefaults &shared = UserDefaults::shared();
    // Two obsolete keys and one that has to survive; "log" is also the marker that the theme
    // observer looks for.
    shared.setObject(QStringLiteral("old"), QStringLiteral("log"));
    shared.setObject(true, QStringLiteral("runningTimeEntry"));
    shared.setObject(true, QStringLiteral("keptKey"));
    // Switched on, but nothing recorded: no shortcut.
    shared.setBool(true, QStringLiteral("ShowHideAppGlobalShortcut"));
    // A snapshot taken inside the theme's announcement. The order of the steps cannot be told from
    // the state after the launch, when all of them have run.
    struct Seen {
        bool menus = false;
        int categories = 0;
        bool obsoleteKeyThere = false;
    };
    QList<Seen> themes;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        &context, NotificationName::themeChanged, [&](const Notification &) {
            // The null checks stop at the first missing piece, so a theme announced too early is
            // recorded as false instead of crashing in outlet().
            MenuController *menus = delegate->menuController();
            themes.append({menus && menus->statusMenu() &&
                               menus->outlet(MenuController::newTimerMenuBtn)->text() == QStringLiteral("New"),
                           int(notices.registrations.size()), shared.object(QStringLiteral("log")).has_value()});
        });
    // Called directly instead of through launch(), which would wait for the restore before the
    // missing tray icon could be seen.
    delegate->applicationDidFinishLaunching(true);
    // The tray's icon waits for the window's first paint, then comes.
    const TrayStatusItem *item = delegate->menuController()->statusItem();
    EXPECT_EQ(item->trayIcon(), nullptr);
    EXPECT_TRUE(spinUntil([item] { return item->trayIcon() && item->trayIcon()->isVisible(); }));
    ASSERT_TRUE(spinUntil([this] { return delegate->bootFinished(); }));

    // Exactly one announcement during the launch; a second one would mean that the recorded order
    // is not the whole story.
    ASSERT_EQ(themes.size(), 1);
    EXPECT_TRUE(themes[0].menus);
    EXPECT_EQ(themes[0].categories, 1);
    EXPECT_TRUE(themes[0].obsoleteKeyThere);
    // The key was there when the theme was announced and is gone now, which places the clean-up
    // between the two.
    EXPECT_FALSE(shared.object(QStringLiteral("log")));
    EXPECT_FALSE(shared.object(QStringLiteral("runningTimeEntry")));
    EXPECT_TRUE(shared.object(QStringLiteral("keptKey")));
    EXPECT_TRUE(hotKeyRequests.isEmpty());
    EXPECT_EQ(delegate->showHideAppHotkey(), nullptr);
    // No stored session: sign-in, after the remote configuration was asked for.
    EXPECT_NE(controller().authCoordinator(), nullptr);
    EXPECT_FALSE(service.requestsTo(QStringLiteral("/remote-config.json")).isEmpty());
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_TRUE(delegate->menuController()->outlet(MenuController::preferencesMenuBtn)->isVisible() == false);
}

// Both shortcuts get the same recorded key but only one switch is on, so the number of requests
// shows that a key alone registers nothing.
TEST_F(AppLaunch, RegistersEachShortcutFromItsSwitchAndRecordedKey) {
    GlobalKeybindPreferences keys;
    keys.keyCode = 28;
    keys.control = true;
    // Registering translates these flags into the masks of GlobalHotKey: carbonControl |
    // carbonShift becomes controlMask | shiftMask. Only control is set beside them, so the
    // shiftMask expected below comes from the flags.
    keys.carbonFlags = GlobalKeybindPreferences::carbonControl | GlobalKeybindPreferences::carbonShift;
    UserDefaults::shared().setStartStopTimerGlobalShortcutKeybind(keys);
    UserDefaults::shared().setShowHideAppGlobalShortcutKeybind(keys);
    UserDefaults::shared().setBool(true, QStringLiteral("StartStopTimerGlobalShortcut"));
    launch();
    // Only the switched-on one.
    ASSERT_EQ(hotKeyRequests.size(), 1);
    EXPECT_EQ(hotKeyRequests[0],
              (std::pair<std::uint32_t, std::uint16_t>{28, GlobalHotKey::controlMask | GlobalHotKey::shiftMask}));
    ASSERT_NE(delegate->startStopTimerHotkey(), nullptr);
    EXPECT_EQ(delegate->showHideAppHotkey(), nullptr);

    int starts = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::startTimerClicked,
                                                    [&](const Notification &) { ++starts; });
    // The lock modifier is added to the two masks the shortcut was made with: a lock that happens
    // to be on must not keep the key from matching.
    delegate->startStopTimerHotkey()->keyPressed(28, GlobalHotKey::controlMask | GlobalHotKey::shiftMask |
                                                         GlobalHotKey::lockMask);
    EXPECT_EQ(starts, 1);

    // Off drops it; on again registers it anew from the defaults.
    AppSharedData::setStartStopTimerGlobalShortcut(false);
    // The delegate may take up the switch on a later turn of the event loop, so some time passes
    // before the check.
    settle(20);
    EXPECT_EQ(delegate->startStopTimerHotkey(), nullptr);
    AppSharedData::setStartStopTimerGlobalShortcut(true);
    settle(20);
    EXPECT_NE(delegate->startStopTimerHotkey(), nullptr);
    // One request from the launch and one from switching on again; switching off asks for none,
    // and the show/hide switch is still off here.
    EXPECT_EQ(hotKeyRequests.size(), 2);

    // The show/hide shortcut hides a shown application and shows it again.
    AppSharedData::setShowHideAppGlobalShortcut(true);
    settle(20);
    // This key was recorded before the launch while its switch was off, so turning the switch on
    // is enough to register it.
    ASSERT_NE(delegate->showHideAppHotkey(), nullptr);
    ASSERT_TRUE(delegate->window()->isVisible());
    delegate->showHideAppHotkey()->keyPressed(28, GlobalHotKey::controlMask | GlobalHotKey::shiftMask);
    EXPECT_FALSE(delegate->window()->isVisible());
    delegate->showHideAppHotkey()->keyPressed(28, GlobalHotKey::controlMask | GlobalHotKey::shiftMask);
    EXPECT_TRUE(delegate->window()->isVisible());
}

using SessionRestore = AppDelegateTest;

// The restore may end within the launch (the test's keychain answers at once), so the window's states are watched
// from the moment its controller exists, which the launch's announcement of the theme follows.
void watchStates(QObject &context, const std::function<MainWindowController *()> &controller,
                 std::function<void()> onChange) {
    // The theme can be announced more than once, but a second connection would run onChange twice
    // for each change. The flag is shared because the observer outlives this call: the exchange
    // gives false the first time, which connects, and true from then on.
    auto connected = std::make_shared<bool>(false);
    NotificationCenter::defaultCenter().addObserver(
        &context, NotificationName::themeChanged, [&context, controller, onChange, connected](const Notification &) {
            if (!std::exchange(*connected, true)) {
                // The controller is asked for here and not when the watching begins, since the
                // delegate has none before its launch. The connection ends with context.
                QObject::connect(controller(), &MainWindowController::stateChanged, &context, onChange);
            }
        });
}

TEST_F(SessionRestore, AStoredSessionReachesTheMainStateWithItsRunningEntryTicking) {
    storeSession();
    {
        // The block ends this adapter before the launch opens the user's store for itself.
        CoreDataDBAdapter store(QString::fromLatin1(StandInService::userId));
        // A start in the past and no end is what makes the entry a running one.
        store.add(localEntry(QStringLiteral("running-1"), -120, std::nullopt));
    }
    // Empty means that the moment never came, so comparing with true fails both on a missing
    // notification and on a wrong state.
    std::optional<bool> mainWhenPosted;
    std::optional<bool> runningWhenShown;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        &context, NotificationName::appDidFinishLaunching,
        [&](const Notification &) { mainWhenPosted = controller().isMainState(); });
    watchStates(
        context, [this] { return &controller(); },
        [&] {
            // States without a session are passed over, so the value kept belongs to the last
            // change that had a provider.
            if (DataProvider *shown = controller().dataProvider()) {
                runningWhenShown = runningTimeEntryManager(*shown).isRunning();
            }
        });
    delegate->applicationDidFinishLaunching(true);
    ASSERT_TRUE(spinUntil([this] { return delegate->bootFinished(); }));

    ASSERT_TRUE(controller().isMainState());
    DataProvider &session = *controller().dataProvider();
    EXPECT_EQ(session.workspace().id, QStringLiteral("w1"));
    // The value was sampled inside stateChanged, so the entry was already running when the main
    // screen came up and was not started some time later.
    EXPECT_EQ(runningWhenShown, true);
    EXPECT_EQ(mainWhenPosted, true);
    // The end of the restore does not wait for the change feed, so the connection gets its own
    // wait.
    EXPECT_TRUE(spinUntil([this] { return !service.openFeedConnections().isEmpty(); }));
    // The menus follow the session.
    EXPECT_EQ(delegate->menuController()->provider(), &session);
    EXPECT_TRUE(delegate->menuController()->outlet(MenuController::logoutMenuBtn)->isEnabled());
}

// The main screen's window is shorter than the sign-in screens: after a sign-out the sign-in screen gets its own
// height back, its footer inside the window.
TEST_F(SessionRestore, EachStateTakesItsOwnWindowSize) {
    storeSession();
    launch();
    // An assertion that fails inside launch() ends only launch() and not the test, so the state is
    // asserted here again before the session is used.
    ASSERT_TRUE(controller().isMainState());
    QWidget *window = delegate->window();
    EXPECT_EQ(window->height(), 500);
    const int top = window->y();
    controller().logOut();
    // Leaving the main state and letting go of the provider are two conditions, and the layout is
    // measured only once both hold.
    ASSERT_TRUE(spinUntil([this] { return !controller().isMainState() && controller().dataProvider() == nullptr; }));
    // One more pass of the event loop lets pending resize and layout events be handled before
    // sizes are read.
    QCoreApplication::processEvents();
    auto *content = window->findChild<QWidget *>(QStringLiteral("AppCoordinatorContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->size(), AppCoordinatorView::framedSize);
    // The content's rectangle in the window's own coordinates: if the window had kept the main
    // screen's 500, the taller sign-in content would reach below it and contains() would fail.
    const QRect inWindow(content->mapTo(window, QPoint(0, 0)), content->size());
    EXPECT_TRUE(window->rect().contains(inWindow))
        << "content " << inWindow.bottom() << " in a window of " << window->height();
    EXPECT_EQ(window->y(), top) << "the top edge stays";
}

// The main screen comes from the store; the service's answers refresh it after.
TEST_F(SessionRestore, TheStoredSessionIsShownBeforeTheServiceIsAskedForItsUser) {
    storeSession();
    // The service knows the user by another name, so the name on the screen tells the source: this
    // one comes from the store, StandInService::userName from the service.
    User stale = provider->user();
    stale.name = QStringLiteral("Name of the last start");
    {
        CoreDataDBAdapter store(QString::fromLatin1(StandInService::userId));
        // The id is that of the user storeSession() has just written, so this replaces that record
        // instead of adding a second user.
        store.add(stale);
        store.add(localEntry(QStringLiteral("running-1"), -120, std::nullopt));
    }
    const QString userPath = QStringLiteral("/api/v1/users/") + QString::fromLatin1(StandInService::userId);
    struct Shown {
        bool main = false;
        bool running = false;
        QString userName;
    };
    std::optional<Shown> whenAsked;
    QObject context;
    QObject::connect(&service, &StandInService::requestReceived, &context, [&] {
        // Only the first request for the user is sampled, because by a later one the answer may
        // have replaced the stored name. Returning early also keeps controller() from being used
        // for requests that come before it.
        if (whenAsked || service.requestsTo(userPath).isEmpty()) {
            return;
        }
        DataProvider *shown = controller().dataProvider();
        // Without a session the fields are recorded as false and an empty name, so the checks
        // after the launch fail plainly instead of the handler crashing.
        whenAsked = Shown{controller().isMainState(), shown && runningTimeEntryManager(*shown).isRunning(),
                          shown ? shown->user().name : QString()};
    });
    launch();

    ASSERT_TRUE(whenAsked);
    EXPECT_TRUE(whenAsked->main);
    EXPECT_TRUE(whenAsked->running);
    EXPECT_EQ(whenAsked->userName, stale.name);
    ASSERT_TRUE(controller().isMainState());
    EXPECT_EQ(controller().dataProvider()->user().name, QString::fromLatin1(StandInService::userName));
}

TEST_F(SessionRestore, EachMissingPieceEndsInSignInWithTheCredentialsKept) {
    const auto userPath = [] { return QStringLiteral("/api/v1/users/") + QString::fromLatin1(StandInService::userId); };
    // One way of lacking something. prepare runs after the loop has wiped the defaults, the
    // credentials and the data folder, so a row builds its whole state from nothing. As the rows
    // all end in sign-in, the logged words are what proves that the intended piece was the missing
    // one.
    struct Row {
        const char *name;
        std::function<void()> prepare;
        bool credentialsStored;
        // What the log says of the way back to sign-in.
        const char *logged;
    };
    const QList<Row> rows{
        {"nothing stored", [] {}, false, "no credentials are stored"},
        {"no user in the store",
         [this] {
             // Credentials and addresses are saved but nothing is put into the user's store, so
             // the restore gets as far as looking for the user.
             await(AuthInfo::save(AuthInfo(accessToken, refreshToken, QStringLiteral("user-1"))));
             setNetworkSettings(settingsFor(service));
         },
         true, "the store holds no user"},
        {"no workspace",
         [this] {
             // false only leaves the workspace id out of the defaults; the workspace itself is
             // still written to the store and has to be deleted as well.
             storeSession(false);
             CoreDataDBAdapter(QString::fromLatin1(StandInService::userId)).deleteAllWorkspaces();
         },
         true, "no workspace is stored"},
        {"no server addresses",
         [this] {
             storeSession();
             UserDefaults::shared().removeObject(QStringLiteral("networkSettings"));
         },
         true, "the service's addresses are not stored"},
        {"a refused request",
         [this, userPath] {
             storeSession();
             // An error is still an answer, and it leads to sign-in. A service that gives no
             // answer at all lets the stored session go on offline, as
             // AServiceThatDoesNotAnswerAtStartLeavesTheStoredSessionOnTheMainScreen shows.
             service.on("GET", userPath(), Answer::error(500, 500, QStringLiteral("Down")));
         },
         true, "the user could not be fetched"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row's application has to end first, or its defaults and data folder would
        // be removed under it while its store is in use.
        delegate.reset();
        UserDefaults::shared().removePersistentDomain();
        await(AuthInfo::save(std::nullopt));
        QDir(home.filePath(QStringLiteral("data"))).removeRecursively();
        // The fixture's theme observer reads the delegate member at each announcement, so it
        // follows this new delegate too.
        delegate = std::make_unique<AppDelegate>(configuration());
        row.prepare();
        // Made for each row, so that a line logged in an earlier row cannot satisfy this row's
        // filter.
        LogCapture log;
        launch();
        EXPECT_TRUE(spinUntil([this] { return controller().authCoordinator() != nullptr; }));
        EXPECT_EQ(await(AuthInfo::load()).authInfo.has_value(), row.credentialsStored);
        EXPECT_FALSE(log.messages().filter(QString::fromLatin1(row.logged)).isEmpty())
            << log.messages().join('\n').toStdString();
        // Takes back the error answer of the last row; the other rows have none set.
        service.remove("GET", userPath());
    }
}

// A keyring that stays locked at start is no sign-out: sign-in shows with an alert that says why, and the stored
// credentials are there once the keyring is unlocked.
TEST_F(SessionRestore, ALockedKeyringShowsSignInAndSaysWhy) {
    class LockedKeychain final : public Keychain {
    public:
        QCoro::Task<bool> setPassword(QString, QString) override { co_return false; }
        // No value, but with the second member set: this is what tells a locked keyring from one
        // that holds nothing, which would end in a silent sign-in.
        QCoro::Task<Read> password(QString) override { co_return Read{std::nullopt, true}; }
        QCoro::Task<bool> removePassword(QString) override { co_return false; }
        bool isPersistent() const override { return true; }
    };
    // Has to come before the keychain is exchanged: the locked one refuses every write, so the
    // credentials would not be stored.
    storeSession();
    LockedKeychain locked;
    Keychain::setInstance(&locked);
    // The instance is set by pointer and locked is a local. Declared after it, the guard runs
    // before it is destroyed, also when a failed assertion leaves the test early.
    const auto unlocking = qScopeGuard([this] { Keychain::setInstance(&keychain); });
    launch();
    EXPECT_TRUE(spinUntil([this] { return controller().authCoordinator() != nullptr; }));
    ASSERT_TRUE(spinUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().title, localized("The keyring is locked"));
    // Exchanged here too, because the credentials are read once more within the test; the guard
    // then only sets the same keychain again.
    Keychain::setInstance(&keychain);
    EXPECT_TRUE(await(AuthInfo::load()).authInfo);
}

// A store made anew in place of a damaged file holds no user: the stored token reads the user and the workspace
// from the service and the session goes on to the main screen, with the rebuild shown while it runs and told once.
TEST_F(SessionRestore, AStoreMadeAnewWithoutItsUserReadsItFromTheServiceAndShowsTheMainScreen) {
    const QString userId = QString::fromLatin1(StandInService::userId);
    storeSession();
    const QString path = QDir(PersistentContainer::defaultDirectoryURL())
                             .filePath(CoreDataDBAdapter::storeName(userId) + QStringLiteral(".sqlite"));
    // SQLite's write-ahead log and its index go as well, since intact pages could otherwise still
    // be read from the log beside the damaged file.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile scribbled(path);
    ASSERT_TRUE(scribbled.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 16384 bytes of 'x' lack the header that a SQLite file begins with, so the file cannot be
    // opened as a database.
    scribbled.write(QByteArray(16384, 'x'));
    scribbled.close();
    // The window shows that it works while the store is rebuilt.
    QList<bool> loading;
    QObject context;
    bool connected = false;
    NotificationCenter::defaultCenter().addObserver(
        &context, NotificationName::themeChanged, [&](const Notification &) {
            // The same once-only hook as in watchStates(), but on the loading signal. A plain
            // local does for the flag, because it lives as long as the test that launches.
            if (!std::exchange(connected, true)) {
                QObject::connect(&controller(), &MainWindowController::isLoadingChanged, &context,
                                 [&] { loading.append(controller().isLoading()); });
            }
        });

    launch();

    // The exact list matters: a missing false would be a window left loading, and further values a
    // second round of work.
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    EXPECT_TRUE(controller().isMainState());
    EXPECT_FALSE(service.requestsTo(QStringLiteral("/api/v1/users/") + userId).isEmpty());
    // A new adapter reads the store afresh, so the fetched user was written back and is not merely
    // held by the session.
    EXPECT_TRUE(CoreDataDBAdapter(userId).getUser(userId));
    // One alert in all: the rebuild is told once, and reading the user from the service adds no
    // other.
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().title, QStringLiteral("The data on this computer was damaged"));
}

// A full disk at start is no sign-out: the stored session shows from the store, read as it is, and the user is told
// why nothing can be saved.
TEST_F(SessionRestore, AFullDiskKeepsTheStoredSessionAndSaysWhy) {
    storeSession();
    {
        CoreDataDBAdapter store(QString::fromLatin1(StandInService::userId));
        store.add(localEntry(QStringLiteral("e-stored"), -7200, -3600));
    }
    // The fault covers the container's directory from here to the end of the test, so the session
    // and its entry must be stored before this line.
    const ScopedDiskFault full(ScopedDiskFault::Kind::full, PersistentContainer::defaultDirectoryURL());
    launch();

    ASSERT_TRUE(controller().isMainState());
    EXPECT_EQ(controller().authCoordinator(), nullptr);
    EXPECT_EQ(controller().dataProvider()->user().id, QString::fromLatin1(StandInService::userId));
    // The entry was written only to the local store, so finding it shows that the store is still
    // read although it cannot be written.
    EXPECT_EQ(idsOf(controller().dataProvider()->storedTimeEntries()), QStringList{"e-stored"});
    ASSERT_FALSE(alerts.alerts.isEmpty());
    EXPECT_EQ(alerts.alerts.first().title, localized("The disk is full"));
}

TEST_F(SessionRestore, OfflineUsesTheStoredAddressesAndStaysSignedIn) {
    storeSession();
    // Set before the launch, because the restore decides by it whether to ask the service for its
    // addresses.
    setReachable(false);
    launch();
    EXPECT_TRUE(service.requestsTo(QStringLiteral("/web/boot")).isEmpty());
    EXPECT_TRUE(controller().isMainState());
    EXPECT_TRUE(await(AuthInfo::load()).authInfo);
}

// The network is up but the service does not answer: the stored session goes on offline, as without a network,
// instead of sending a signed-in user to the sign-in.
TEST_F(SessionRestore, AServiceThatDoesNotAnswerAtStartLeavesTheStoredSessionOnTheMainScreen) {
    storeSession();
    // Unlike setReachable(false), this leaves the fake network reporting a connection; it is the
    // requests that fail.
    service.stopListening();
    launch();
    EXPECT_TRUE(controller().isMainState());
    // The failed requests are what marks the service as unreachable here, and the session goes on
    // in the same way as without a network.
    EXPECT_TRUE(reachability.isServiceUnreachable());
    EXPECT_TRUE(await(AuthInfo::load()).authInfo);
    service.listenAgain();
}

TEST_F(SessionRestore, ARejectedSessionWaitsOnTheSplashUnderTheAlertThenSignsOutKeepingTheStore) {
    // Both members are set before storeSession(), which saves them. The access token ran out 60
    // seconds ago, so the restore has to renew it, and the refresh token is one that the service
    // refuses.
    accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(-60));
    refreshToken = QStringLiteral("not-a-refresh-token");
    storeSession();
    std::optional<bool> splashUnderAlert;
    // onShow runs inside runModal, before the alert is answered. Looking after the launch would be
    // too late, as the splash has by then given way to sign-in.
    alerts.onShow = [this, &splashUnderAlert] {
        splashUnderAlert = std::holds_alternative<MainWindowController::Splash>(controller().state());
    };
    launch();
    EXPECT_TRUE(spinUntil([this] { return controller().authCoordinator() != nullptr; }));
    ASSERT_FALSE(alerts.alerts.isEmpty());
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Authentication error"));
    EXPECT_EQ(alerts.alerts[0].message, QStringLiteral("There was a problem with authentication. Please re-login."));
    EXPECT_EQ(splashUnderAlert, true);
    // Sign-in may show before the sign-out has finished removing the credentials, so it gets time
    // to end before they are read.
    settle();
    EXPECT_FALSE(await(AuthInfo::load()).authInfo);
    // The local data was kept.
    EXPECT_TRUE(CoreDataDBAdapter(QString::fromLatin1(StandInService::userId))
                    .getUser(QString::fromLatin1(StandInService::userId)));
}

TEST_F(SessionRestore, AFailedSynchronisationReplacesTheMainScreenWithSignIn) {
    storeSession();
    // Only the full fetch of the time entries fails. The user and the workspace can still be read,
    // so the main screen comes up first and is then replaced.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full"),
               Answer::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("down")}}, 500));
    bool wasMain = false;
    bool posted = false;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::appDidFinishLaunching,
                                                    [&](const Notification &) { posted = true; });
    // Weak, so that the test does not itself keep alive the session whose end it waits for.
    std::weak_ptr<DataProvider> replaced;
    watchStates(
        context, [this] { return &controller(); },
        [&] {
            // The session is taken from the Main state itself, whose provider is a shared pointer
            // that can be watched for its end.
            if (const auto *main = std::get_if<MainWindowController::Main>(&controller().state())) {
                wasMain = true;
                replaced = main->provider;
            }
        });
    delegate->applicationDidFinishLaunching(true);
    ASSERT_TRUE(spinUntil([this] { return delegate->bootFinished(); }));
    EXPECT_TRUE(wasMain);
    EXPECT_NE(controller().authCoordinator(), nullptr);
    EXPECT_FALSE(posted);
    // A failed load is not a rejected session: the credentials stay, where
    // ARejectedSessionWaitsOnTheSplashUnderTheAlertThenSignsOutKeepingTheStore sees them removed.
    EXPECT_TRUE(await(AuthInfo::load()).authInfo);
    // The replaced session ends its background loads before it goes; it must be gone before the application is.
    EXPECT_TRUE(spinUntil([&] { return wasMain && replaced.expired(); }));
}

using AppLifecycle = AppDelegateTest;

TEST_F(AppLifecycle, ActivationRevalidatesTheSessionAndARejectedOneShowsItsAlert) {
    storeSession();
    launch();
    ASSERT_TRUE(controller().isMainState());
    DataProvider &session = *controller().dataProvider();
    // The access token has run out and its renewal is refused.
    session.update(AuthInfo(service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(-60)),
                            QStringLiteral("not-a-refresh-token"), QString::fromLatin1(StandInService::userId)));
    // Alerts and requests left over from the launch would satisfy the waits below, so both lists
    // are emptied right before the activation.
    alerts.alerts.clear();
    service.clearRequests();
    delegate->applicationDidBecomeActive();
    // The configuration is fetched beside the validation: neither waits for the other.
    EXPECT_TRUE(spinUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_TRUE(spinUntil([this] { return !service.requestsTo(QStringLiteral("/remote-config.json")).isEmpty(); }));
}

TEST_F(AppLifecycle, LosingTheNetworkDismissesEverySnackbar) {
    launch();
    // Two at once, so that dismissing only the current one would let the other move up and fail
    // the check. The long duration keeps them from running out before the network is lost.
    Snackbar::show(QStringLiteral("Saved"), Snackbar::Duration::long_);
    Snackbar::show(QStringLiteral("Queued"), Snackbar::Duration::long_);
    ASSERT_TRUE(Snackbar::manager().current());
    monitor->change(ConnectionKind::none);
    EXPECT_TRUE(spinUntil([] { return !Snackbar::manager().current(); }));
    EXPECT_TRUE(Snackbar::manager().items().isEmpty());
}

TEST_F(AppLifecycle, QuitDisconnectsTheFeedAndWritesTheLog) {
    storeSession();
    launch();
    ASSERT_TRUE(controller().isMainState());
    ASSERT_TRUE(spinUntil([this] { return !service.openFeedConnections().isEmpty(); }));
    // Written right before quitting, so it is only in the file if quitting writes out what the
    // logger still holds.
    Logger::log(QStringLiteral("the last line before quitting"), Logger::Level::info);
    delegate->applicationWillTerminate();
    const std::optional<QString> logFile = Logger::logFileURL();
    ASSERT_TRUE(logFile);
    QFile file(*logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("the last line before quitting"));
    // The session's own side must be disconnected as soon as applicationWillTerminate() returns.
    // The service learns of it only when the event loop runs, hence the wait in the next check.
    EXPECT_FALSE(controller().dataProvider()->webSocketManager().isConnected());
    EXPECT_TRUE(spinUntil([this] { return service.openFeedConnections().isEmpty(); }));
}

TEST_F(AppLifecycle, ActivationBeforeTheRestoreEndsOrSignedOutValidatesNothing) {
    // Before the launch there is no controller or session to validate, and the call has to return
    // without either.
    delegate->applicationDidBecomeActive();
    settle(100);
    EXPECT_TRUE(service.requests().isEmpty());
    launch();
    service.clearRequests();
    delegate->applicationDidBecomeActive();
    EXPECT_TRUE(spinUntil([this] { return !service.requestsTo(QStringLiteral("/remote-config.json")).isEmpty(); }));
    // Time for a validation to turn up if one had been started beside the configuration.
    settle(100);
    // Equal sizes mean that every request since the clearing went to the configuration. The count
    // itself is left open, so more than one fetch would pass.
    EXPECT_EQ(service.requests().size(), service.requestsTo(QStringLiteral("/remote-config.json")).size());
}

TEST_F(AppLifecycle, OnlyInvitationLinksArePassedOn) {
    launch();
    QList<QVariant> received;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        &context, NotificationName::HourvaneAppLinkReceived, [&](const Notification &notification) {
            received.append(notification.userInfo.value(NotificationUserInfoKey::appLink));
        });
    const QString host = QUrl(QString::fromUtf8(BuildInfo::frontendUrl)).host();
    // The links differ from a good one in one respect each: here the host is right and the path is
    // not, in the next the path is right and the host is not.
    EXPECT_FALSE(delegate->continueUserActivity(QUrl(QStringLiteral("https://%1/reports").arg(host))));
    EXPECT_FALSE(
        delegate->continueUserActivity(QUrl(QStringLiteral("https://evil.example/invitation/c0de/join-workspace"))));
    EXPECT_TRUE(
        delegate->continueUserActivity(QUrl(QStringLiteral("https://%1/invitation/c0de/join-workspace").arg(host))));
    // The observer was there for all three links, so a single entry also shows that the two
    // refused ones were not posted.
    ASSERT_EQ(received.size(), 1);
    ASSERT_TRUE(received[0].canConvert<AppLink>());
    EXPECT_EQ(received[0].value<AppLink>().code, QStringLiteral("c0de"));
}

TEST_F(AppLifecycle, TheCloseButtonHidesTheWindowAndTheSessionGoesOn) {
    storeSession();
    launch();
    ASSERT_TRUE(controller().isMainState());
    const DataProvider *session = controller().dataProvider();
    MainWindow *window = delegate->window();
    // QWidget::close() returns false when the close event is not accepted: the window is hidden,
    // but it is not closed.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    // The same pointer as before, so the session was neither ended nor made anew.
    EXPECT_EQ(controller().dataProvider(), session);
    delegate->applicationShouldHandleReopen();
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    delegate->menuController()->showApp();
    EXPECT_FALSE(window->isMinimized());
}

// A launcher clicked again starts a second copy: it hands its links over the channel and ends at once, and the
// window of the running copy comes back, from hidden or minimised, with its links taken.
TEST_F(AppLifecycle, ASecondStartBringsTheWindowBackAndHandsOverItsLinks) {
    launch();
    // The channel's name lies in a folder of the test's own, so it cannot meet the channel of
    // another running copy.
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("channel"));
    SingleInstanceChannel channel(name);
    ASSERT_TRUE(channel.listen());
    delegate->receiveSecondStarts(channel);
    QList<QVariant> received;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        &context, NotificationName::HourvaneAppLinkReceived, [&](const Notification &notification) {
            received.append(notification.userInfo.value(NotificationUserInfoKey::appLink));
        });
    const QString invitation = QStringLiteral("https://%1/invitation/c0de/join-workspace")
                                   .arg(QUrl(QString::fromUtf8(BuildInfo::frontendUrl)).host());
    MainWindow *window = delegate->window();
    // Only the second start carries a link, so exactly one may arrive in the end; the first shows
    // that the window comes back without any.
    const std::pair<const char *, QStringList> starts[] = {{"hidden", {}}, {"minimised", {invitation}}};
    for (const auto &[state, links] : starts) {
        // Wrapped in a QByteArray to compare the text; two plain char pointers would be compared
        // by address.
        if (QByteArray(state) == "hidden") {
            window->close();
        } else {
            window->showMinimized();
        }
        // Minimising may take effect only after the window system has answered. Without this wait
        // the last check of the round could pass on a window that had not gone yet.
        ASSERT_TRUE(spinUntil([&] { return !window->isVisible() || window->isMinimized(); })) << state;
        QProcess second;
        // A real second process, given the channel's name first and then its links.
        second.start(QStringLiteral(HV_CALLBACK_FORWARDER_PROBE), QStringList{name} + links);
        // The running copy serves the channel on this thread's event loop, so the wait has to keep
        // that loop turning. QProcess::waitForFinished() would block it, and the second process
        // could wait for an answer that never comes.
        ASSERT_TRUE(spinUntil([&] { return second.state() == QProcess::NotRunning; }, 30000)) << state;
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << state;
        EXPECT_EQ(second.exitCode(), 0) << state;
        EXPECT_TRUE(spinUntil([&] { return window->isVisible() && !window->isMinimized(); }, 10000)) << state;
    }
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].value<AppLink>().code, QStringLiteral("c0de"));
}

} // namespace
} // namespace hv::test
