#include "ShellTestSupport.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/WebSocketManager.h"
#include "Scenes/Shell/AppCoordinatorStore.h"
#include "Scenes/Shell/AppCoordinatorView.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/SplashView.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Services/RunningTimeEntryManager.h"
#include "stand-in/TestKeys.h"

#include <QDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QTimeZone>

namespace hv::test {
namespace {

// The root view in a main window, with screens that say what they were made for.
class RootViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AppCoordinatorView::Screens screens;
        // The maker runs when the view needs the screen, so the noted address shows both that it
        // was asked for and with which object.
        screens.signIn = [this](AuthCoordinator &coordinator, QWidget *parent) {
            signInMadeFor = &coordinator;
            return new QLabel(QStringLiteral("sign-in"), parent);
        };
        screens.main = [this](MainWindowController &, std::shared_ptr<DataProvider> shown, QWidget *parent) {
            mainMadeFor = shown.get();
            return new QLabel(QStringLiteral("main"), parent);
        };
        screens.sheet = [](const MainWindowController::Sheet &, QWidget *parent) {
            return new QLabel(QStringLiteral("sheet"), parent);
        };
        view = new AppCoordinatorView(*controller, screens, reachability);
        // The window takes the view as its central widget and owns it from here on.
        controller->windowDidLoad(&window, view);
        // A height other than the 500 that the main screen brings, so that the change can be seen.
        window.resize(400, 600);
        window.show();
    }
    void TearDown() override {
        // The view refers to the controller and the reachability manager, so it has to go before
        // the base takes those down. Taking the central widget hands its ownership over, hence the
        // delete.
        delete window.takeCentralWidget();
        ShellTest::TearDown();
    }

    QString shownText() const {
        // Content that is not a label, such as the splash, gives an empty text instead of a crash.
        const auto *label = qobject_cast<QLabel *>(view->content());
        return label ? label->text() : QString();
    }

    MainWindow window;
    AppCoordinatorView *view = nullptr;
    // This and the next pointer are compared for identity and not followed, so they may outlast
    // what they point to.
    AuthCoordinator *signInMadeFor = nullptr;
    DataProvider *mainMadeFor = nullptr;
};

using RootView = RootViewTest;

TEST_F(RootView, ShowsTheScreenOfEachStateFramedExceptTheMainScreen) {
    // An assertion and not an expectation, because the unchecked cast below relies on it.
    ASSERT_NE(qobject_cast<SplashView *>(view->content()), nullptr);
    EXPECT_EQ(view->content()->size(), AppCoordinatorView::framedSize);
    const auto *splash = static_cast<SplashView *>(view->content());
    EXPECT_EQ(splash->logoRect().size(), SplashView::logoSize);
    EXPECT_EQ(splash->logoRect().center(), splash->rect().center());

    controller->showAuth();
    EXPECT_EQ(shownText(), QStringLiteral("sign-in"));
    EXPECT_EQ(signInMadeFor, controller->authCoordinator());
    EXPECT_EQ(view->content()->size(), AppCoordinatorView::framedSize);
    EXPECT_TRUE(window.windowFlags().testFlags(MainWindow::titleBarButtons));

    DataProvider &session = showFixtureSession();
    EXPECT_EQ(shownText(), QStringLiteral("main"));
    EXPECT_EQ(mainMadeFor, &session);
    // QWIDGETSIZE_MAX is Qt's value for no limit: the main screen may grow with the window, while
    // the others are held to framedSize.
    EXPECT_EQ(view->content()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(window.height(), 500);
}

TEST_F(RootView, WithoutTheOtherScreensAnEmptySurfaceShows) {
    AppCoordinatorView bare(*controller, {}, reachability);
    controller->showAuth();
    ASSERT_NE(bare.content(), nullptr);
    // Comparing the meta-objects asks for a plain QWidget exactly; a cast would also accept a
    // label or the splash.
    EXPECT_EQ(bare.content()->metaObject(), &QWidget::staticMetaObject);
    EXPECT_EQ(bare.content()->size(), AppCoordinatorView::framedSize);
}

TEST_F(RootView, TheSheetFollowsTheController) {
    showFixtureSession();
    controller->showFeedback();
    ASSERT_NE(view->sheetDialog(), nullptr);
    EXPECT_TRUE(view->sheetDialog()->isVisible());
    EXPECT_EQ(view->sheetDialog()->windowModality(), Qt::WindowModal);
    // Closed by the user, the sheet is gone from the controller too.
    view->sheetDialog()->reject();
    EXPECT_FALSE(controller->sheet());
    // The controller lets go of the sheet at once, but the dialog is dropped when the event loop
    // runs.
    settle(20);
    EXPECT_EQ(view->sheetDialog(), nullptr);
}

// A sheet is answered or closed, never minimised or maximised; at its content's size, in the theme's colours.
TEST_F(RootView, TheSheetHasACloseButtonAloneAndTakesTheTheme) {
    showFixtureSession();
    // With the system's theme switched off, the dark setting alone decides. Setting it changes no
    // colours by itself, which is why themeChanged is posted after it.
    AppSharedData::setUseSystemThemeEnabled(false);
    AppSharedData::setDarkModeEnabled(true);
    NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
    // As a scope guard this also runs when an assertion ends the test early, so later tests do not
    // start in the dark.
    const auto light = qScopeGuard([] {
        AppSharedData::setDarkModeEnabled(false);
        NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
    });
    controller->showFeedback();
    QDialog *dialog = view->sheetDialog();
    ASSERT_NE(dialog, nullptr);
    const Qt::WindowFlags flags = dialog->windowFlags();
    // testFlags asks for both hints together, while the & in the next check is empty when neither
    // of its two is set.
    EXPECT_TRUE(flags.testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal limits mean that the user cannot resize the sheet.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->size(), dialog->sizeHint());
    EXPECT_TRUE(isDarkPalette(dialog->palette()));
}

TEST_F(RootView, TheDesktopsStyleChangeReachesTheWindowThroughThemeChanged) {
    int themeChanges = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::themeChanged,
                                                    [&](const Notification &) { ++themeChanges; });
    AppSharedData::setUseSystemThemeEnabled(false);
    AppSharedData::setDarkModeEnabled(false);
    NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
    const QColor light = window.palette().color(QPalette::Window);
    // Nothing is posted on the default center after this change, so the new palette below must
    // come from the desktop's notification.
    AppSharedData::setDarkModeEnabled(true);
    // The post above was counted too. From zero, the 1 below means that the desktop's signal is
    // passed on exactly once.
    themeChanges = 0;
    NotificationCenter::distributedCenter().post(NotificationName::AppleInterfaceThemeChangedNotification);
    EXPECT_EQ(themeChanges, 1);
    EXPECT_NE(window.palette().color(QPalette::Window), light);
    EXPECT_EQ(window.palette().color(QPalette::Window), colors::appBackground());
    AppSharedData::setDarkModeEnabled(false);
    NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
    EXPECT_EQ(window.palette().color(QPalette::Window), light);
}

// The synchronising half is the next test's.
TEST_F(RootView, ARegainedNetworkConnectsAMissingChangeFeed) {
    // The network is off before the session appears, so the feed has no socket to begin with,
    // which the assertion confirms.
    setReachable(false);
    reachability.startMonitoring();
    DataProvider &session = showFixtureSession();
    ASSERT_FALSE(session.webSocketManager().hasSocket());
    monitor->change(ConnectionKind::wifi);
    EXPECT_TRUE(spinUntil([this] { return !service.feedConnections().isEmpty(); }));
    reachability.stopMonitoring();
}

// The service stopped and started again on its port, with a change feed that cannot connect: what was done
// meanwhile reaches the service once it answers the paced check, without a press of Sync.
TEST_F(RootView, ChangesKeptWhileTheServiceWasDownReachItWhenItAnswersAgain) {
    // An entry known to both sides: from 7200 to 5400 seconds ago (its start plus 1800), stored
    // locally and added to the service with the same id and times below.
    const TimeEntry edited = [&] {
        TimeEntry made;
        made.id = QStringLiteral("e1");
        made.userId = QString::fromLatin1(StandInService::userId);
        made.workspaceId = QStringLiteral("w1");
        made.start = QDateTime::currentDateTimeUtc().addSecs(-7200);
        made.end = made.start.addSecs(1800);
        made.timeZone = QTimeZone("UTC");
        made.description = QStringLiteral("Before");
        return made;
    }();
    static const TestKeyPair keys = generateTestKeyPair();
    // The service checks signatures with the public half and the application signs with the
    // private half of one pair; without a matching pair the writes could not be accepted. The
    // guard below puts the application's key back.
    service.setSigningPublicKey(keys.publicKeyDer);
    Constants::setRequestSigningKey(keys.privateKeyBase64);
    const auto signing = qScopeGuard([] { Constants::resetRequestSigningKey(); });
    addServiceEntry(edited.id, -7200, -5400);
    provider->dbAdapter().add(edited);
    NetworkSettings settings = settingsFor(service);
    // No feed is expected to answer at this address, so a connecting feed cannot be what starts
    // the catching up. The last check on feedConnections confirms it.
    settings.websocketURL = QStringLiteral("ws://127.0.0.1:1");
    provider->networkManager()->update(settings);
    reachability.startMonitoring();
    DataProvider &session = showFixtureSession();
    RunningTimeEntryManager &timer = runningTimeEntryManager(session);

    service.stopListening();
    const TimeEntry started = await(timer.start(session.makeTimerEntry(QStringLiteral("While down"), std::nullopt)));
    await(timer.stop());
    TimeEntry changed = edited;
    changed.description = QStringLiteral("Edited while down");
    await(session.updateTimeEntry(changed));
    EXPECT_TRUE(reachability.isServiceUnreachable());
    // The entry started and stopped while the service was down, and the edited one. Keeping them
    // must raise no alert.
    EXPECT_EQ(session.unsynchronizedTimeEntries().size(), 2);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    service.listenAgain();
    // Counts by description among the service's finished entries. An expected count of 1 catches
    // an entry that was lost as well as one sent twice.
    const auto onService = [&](const QString &description) {
        const auto entries =
            service.model().timeEntries.entriesOf(QStringLiteral("w1"), QString::fromLatin1(StandInService::userId));
        return std::count_if(entries.cbegin(), entries.cend(),
                             [&](const StoredTimeEntry &e) { return e.description == description && e.end; });
    };
    // The check for the service is paced, so this wait sets its own, long limit.
    EXPECT_TRUE(spinUntil([&] { return session.unsynchronizedTimeEntries().isEmpty(); }, 90000));
    EXPECT_EQ(onService(QStringLiteral("While down")), 1);
    EXPECT_EQ(onService(QStringLiteral("Edited while down")), 1);
    // The copy returned while the service was down still has its local id, which proves that the
    // entry began without the service.
    EXPECT_TRUE(started.hasLocalId());
    EXPECT_TRUE(service.feedConnections().isEmpty());
    reachability.stopMonitoring();
}

// A request that reached no service marks it unreachable while the change feed still looks connected: nothing can
// be pushed, and a synchronisation would first wait on that very service, keeping the list and the timer bar busy.
TEST_F(RootView, AServiceThatStoppedAnsweringStartsNoSynchronisation) {
    DataProvider &session = showFixtureSession();
    session.webSocketManager().registerConnection();
    ASSERT_TRUE(spinUntil([&] { return session.webSocketManager().isConnected(); }));
    int synchronisations = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::syncInProgress,
                                                    [&](const Notification &) { ++synchronisations; });
    bool told = false;
    // Notes when the status change is delivered. Without waiting for it, a count of zero might
    // just mean that the test looked too early.
    QObject::connect(&reachability, &ReachabilityManager::statusChanged, &context, [&] { told = true; });

    reachability.markServiceUnreachable();

    ASSERT_TRUE(spinUntil([&] { return told; }));
    EXPECT_EQ(synchronisations, 0);
}

TEST_F(RootView, AfterASynchronisationTheTimeZoneIsSentAsTheViewAndPreferenceSay) {
    struct Row {
        const char *name;
        TimeViewMode mode;
        bool automatic;
        bool profileHasCurrentZone;
        bool sends;
    };
    // The aggregated view sends the zone even with the automatic setting off. The time view needs
    // that setting on and a profile whose zone differs from the machine's, so its last two rows
    // each fail one of these conditions.
    const QList<Row> rows{
        {"aggregated view, not automatic", TimeViewMode::aggregatedTimeView, false, false, true},
        {"time view, automatic, other zone", TimeViewMode::timeSensitiveView, true, false, true},
        {"time view, automatic, same zone", TimeViewMode::timeSensitiveView, true, true, false},
        {"time view, not automatic", TimeViewMode::timeSensitiveView, false, false, false},
    };
    const QString current = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    int serial = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        provider = makeProvider(QStringLiteral("-zone") + QString::number(++serial));
        DataProvider &session = showFixtureSession();
        Workspace workspace = session.workspace();
        workspace.settings.timeViewMode = row.mode;
        session.setWorkspace(workspace);
        // The synchronisation brings the service's profile.
        const QString zone = row.profileHasCurrentZone ? current : QStringLiteral("Pacific/Chatham");
        model.users[QString::fromLatin1(StandInService::userId)].settings.insert(QStringLiteral("timeZone"), zone);
        // The session's own profile gets the same zone, so the decision does not depend on whether
        // it is made before or after the synchronisation.
        User user = session.user();
        user.settings.timeZone = zone;
        session.setUser(user);
        AppSharedData::setIsAutomaticTimeZoneEnabled(row.automatic);
        session.webSocketManager().registerConnection();
        ASSERT_TRUE(spinUntil([&] { return session.webSocketManager().isConnected(); }));
        // Connecting makes requests of its own. They are dropped here, so that what is found below
        // was caused by reachabilityChanged.
        service.clearRequests();
        AppCoordinatorStore::reachabilityChanged(session);
        const QString timeZone = QStringLiteral("/write/v1/users/user-1/timezone");
        if (row.sends) {
            EXPECT_TRUE(spinUntil([&] { return !service.requestsTo(timeZone).isEmpty(); }));
        } else {
            // A request that must not come can just be given time: 500 here, where the sending
            // rows stop waiting as soon as theirs arrives.
            settle(500);
            EXPECT_TRUE(service.requestsTo(timeZone).isEmpty());
        }
    }
    AppSharedData::setIsAutomaticTimeZoneEnabled(true);
}

using WindowButtons = RootViewTest;

TEST_F(WindowButtons, CompactModeFloatsTheWindowWithoutButtonsAndBackAgain) {
    const QRect before = window.geometry();
    controller->setAlwaysOnTop(true);
    // In Qt, changing the flags of a visible window hides it until it is shown again. The checks
    // on visibility and geometry below make sure that it comes back where it was.
    controller->setWindowButtonsVisible(false);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The mask must come out empty, so a single button left over fails here; the way back asks for
    // the whole set again.
    EXPECT_FALSE(window.windowFlags() & MainWindow::titleBarButtons);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);
    controller->setAlwaysOnTop(false);
    controller->setWindowButtonsVisible(true);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowFlags().testFlags(MainWindow::titleBarButtons));
}

} // namespace
} // namespace hv::test
