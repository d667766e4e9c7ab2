#include "ShellTestSupport.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/LogCapture.h"
#include "Scenes/Shell/MenuController.h"
#include "Scenes/Shell/TrayStatusItem.h"
#include "Services/RunningTimeEntryManager.h"

#include <QAction>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

namespace hv::test {
namespace {

// Takes the addresses the commands open instead of the desktop's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    // Qt invokes the handler by the slot's name at run time, so renaming open, or changing its
    // single QUrl argument, would still compile but catch nothing. Addresses of another scheme are
    // not caught.
    BrowserStandIn() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The handler is registered for the whole process, so it is withdrawn with the object and the
    // next test starts without it.
    ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The menus of the application over the shell fixture's controller, in place of the recording ones.
class MenuTest : public ShellTest {
protected:
    // The base goes first because it makes the controller used here. Items are built before
    // localizeMainMenu gives them titles, and the two sides are linked last: the menus know the
    // controller for their commands, the controller knows the menus to switch them with the
    // session.
    void SetUp() override {
        ShellTest::SetUp();
        menus.buildMainMenu(window.menuBar());
        menus.setupStatusItemMenu();
        menus.localizeMainMenu();
        menus.setWindowController(controller.get());
        controller->setMenuItems(&menus);
        controller->setWindow(&window);
    }
    void TearDown() override {
        // The controller belongs to the base class while the menus are a member of this one, and
        // derived members are destroyed first. Taking the pointer back keeps the controller from
        // holding menus that are gone.
        controller->setMenuItems(nullptr);
        ShellTest::TearDown();
    }

    // A workspace of a region whose time tracking was never allowed is locked.
    static void lock(DataProvider &session, bool locked) {
        // Both values matter: a region flag alone does not lock a workspace that was once allowed.
        // A failed ASSERT returns from this helper and not from the test that called it.
        session.setIsSpecificRegion(locked);
        session.setWasRegionalEverAllowed(false);
        ASSERT_EQ(session.isWorkspaceLocked(), locked);
    }

    bool enabled(MenuController::Outlet outlet) { return menus.outlet(outlet)->isEnabled(); }

    // The commands' notifications, by name, in the order posted.
    QStringList watchCommands(QObject *context) {
        posted.clear();
        for (const QString &name : {NotificationName::startTimerClicked, NotificationName::discardTimerClicked,
                                    NotificationName::newEntryClicked, NotificationName::continueLatestTimeEntry,
                                    NotificationName::SyncClicked}) {
            // The name is captured by value: the loop's variable is gone by the time a
            // notification arrives.
            NotificationCenter::defaultCenter().addObserver(
                context, name, [this, name](const Notification &) { posted.append(name); });
        }
        return posted;
    }

    // Declared before the menus and so destroyed after them, since they are built into its bar.
    QMainWindow window;
    MenuController menus;
    QStringList posted;
};

using MenuItems = MenuTest;

TEST_F(MenuItems, TimerItemsFollowTheirFlagsWithDiscardTiedToStopAndNewToManualMode) {
    struct Row {
        // The first three are the flags passed to enableTimerItems. Discard has no flag of its
        // own, so one expectation covers it and Stop.
        bool newEntry, start, stop, manualDisabled;
        bool expectNew, expectStart, expectStopAndDiscard;
    };
    const QList<Row> rows{
        {true, true, true, true, false, true, true},
        {true, false, false, false, true, false, false},
        {false, true, false, false, false, true, false},
        {false, false, true, false, false, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.newEntry << row.start << row.stop << row.manualDisabled);
        if (row.manualDisabled) {
            setFeatures({QStringLiteral("DISABLE_MANUAL_MODE")});
            // The feature and the workspace's setting are both put in place before the menus get
            // the provider. The assertion ends the test if they do not add up to a disabled manual
            // mode, as the row would then prove nothing.
            Workspace workspace = provider->workspace();
            workspace.settings.timeTrackingMode = TimeTrackingMode::stopwatchOnly;
            provider->setWorkspace(workspace);
            ASSERT_TRUE(provider->isManualModeDisabled());
            menus.setProvider(provider.get());
        } else {
            // Takes back the provider of the first row, so its disabled manual mode does not hold
            // New down here: the second row passes true, false, false and expects New on.
            menus.setProvider(nullptr);
        }
        menus.enableTimerItems(row.newEntry, row.start, row.stop);
        EXPECT_EQ(enabled(MenuController::newTimerMenuBtn), row.expectNew);
        EXPECT_EQ(enabled(MenuController::startTimerMenuBtn), row.expectStart);
        EXPECT_EQ(enabled(MenuController::stopTimerMenuBtn), row.expectStopAndDiscard);
        EXPECT_EQ(enabled(MenuController::discardTimerMenuBtn), row.expectStopAndDiscard);
    }
}

// No setProvider call is needed here: showing the sign-in or a session through the controller
// moves the menus' provider between null and the session.
TEST_F(MenuItems, TheSessionSwitchesAccountFeedbackAndPreferences) {
    QAction *preferences = menus.outlet(MenuController::preferencesMenuBtn);
    controller->showAuth();
    EXPECT_EQ(menus.provider(), nullptr);
    EXPECT_FALSE(preferences->isVisible());
    for (const auto outlet :
         {MenuController::synchronizeMenuBtn, MenuController::logoutMenuBtn, MenuController::deleteAccountBtn,
          MenuController::sendFeedbackMenuBtn, MenuController::startTimerMenuBtn}) {
        EXPECT_FALSE(enabled(outlet)) << outlet;
    }
    DataProvider &session = showFixtureSession();
    EXPECT_EQ(menus.provider(), &session);
    EXPECT_TRUE(preferences->isVisible());
    EXPECT_TRUE(preferences->isEnabled());
    // The start item is left out, because in a session it also depends on the running entry and
    // the lock, which the next test covers.
    for (const auto outlet : {MenuController::synchronizeMenuBtn, MenuController::logoutMenuBtn,
                              MenuController::deleteAccountBtn, MenuController::sendFeedbackMenuBtn}) {
        EXPECT_TRUE(enabled(outlet)) << outlet;
    }
}

TEST_F(MenuItems, TheTimerRefreshFollowsTheRunningStateAndTheLock) {
    struct Row {
        const char *name;
        // These three set the scene; the rest is read back. startStop, continueLatest and discard
        // belong to the status menu's buttons, newEntry, start and stop to the outlets.
        bool session, running, locked;
        QString startStopTitle;
        bool startStop, continueLatest, discard, newEntry, start, stop;
    };
    const QList<Row> rows{
        {"running", true, true, false, "Stop timer", true, true, true, false, false, true},
        {"stopped", true, false, false, "Start timer", true, true, false, true, true, false},
        // The title stays as the last refresh left it.
        {"locked", true, false, true, "Start timer", false, false, false, false, false, false},
        {"signed out", false, false, false, "Start timer", false, false, false, false, false, false},
    };
    int serial = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A provider of its own for each row, named -timer1 to -timer4, so that neither the lock
        // nor a running entry passes from one row to the next.
        provider = makeProvider(QStringLiteral("-timer") + QString::number(++serial));
        DataProvider &session = showFixtureSession();
        if (row.running) {
            runningTimeEntryManager(session).setRunning(localEntry(QStringLiteral("run"), -30, std::nullopt));
        }
        if (row.locked) {
            lock(session, true);
        }
        // This row opens a session as well and then leaves it, so the refresh is tested on menus
        // that have had a provider and lost it.
        if (!row.session) {
            runningTimeEntryManager(session).clearRunning();
            controller->showAuth();
        }
        // The rows change the session after it was shown, so the refresh is asked for explicitly
        // before reading the items.
        menus.updateTimerMenuItems();
        EXPECT_EQ(menus.startOrStopTimerButton()->text(), row.startStopTitle);
        EXPECT_EQ(menus.startOrStopTimerButton()->isEnabled(), row.startStop);
        EXPECT_EQ(menus.continueLatestButton()->isEnabled(), row.continueLatest);
        EXPECT_EQ(menus.discardTimerButton()->isEnabled(), row.discard);
        EXPECT_EQ(enabled(MenuController::newTimerMenuBtn), row.newEntry);
        EXPECT_EQ(enabled(MenuController::startTimerMenuBtn), row.start);
        EXPECT_EQ(enabled(MenuController::stopTimerMenuBtn), row.stop);
        EXPECT_EQ(enabled(MenuController::discardTimerMenuBtn), row.stop);
        if (row.session) {
            runningTimeEntryManager(session).clearRunning();
        }
    }
}

TEST_F(MenuItems, TheStatusMenuHoldsItsItemsInOrderAndTheTitlesAreLocalised) {
    QStringList titles;
    for (const QAction *action : menus.statusMenu()->actions()) {
        // Hidden items are left out and separators become dashes, so one comparison checks order
        // and grouping together.
        if (action->isVisible()) {
            titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
    }
    EXPECT_EQ(titles,
              (QStringList{"Bring to front", "-", "Start timer", "Continue latest", "Discard timer", "-", "Quit"}));
    // Asked twice, the getter must give the same action, the one that sits in the menu, and not a
    // new one per call.
    EXPECT_EQ(menus.startOrStopTimerButton(), menus.startOrStopTimerButton());
    EXPECT_TRUE(menus.statusMenu()->actions().contains(menus.startOrStopTimerButton()));
    EXPECT_EQ(menus.startOrStopTimerButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(menus.discardTimerButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    EXPECT_EQ(menus.outlet(MenuController::preferencesMenuBtn)->text(), QStringLiteral("Preferences…"));
    EXPECT_EQ(menus.outlet(MenuController::getLogFileMenuBtn)->text(), QStringLiteral("Get log file..."));

    // An optional item that is gone is skipped; the ones after it still get their titles.
    delete menus.outlet(MenuController::resetHourvaneMenuBtn);
    // Emptied first, so that the title found afterwards can only come from the second
    // localizeMainMenu and not from the one in SetUp.
    menus.outlet(MenuController::clearCacheMenuBtn)->setText(QString());
    menus.localizeMainMenu();
    EXPECT_EQ(menus.outlet(MenuController::clearCacheMenuBtn)->text(), QStringLiteral("Clear cache"));
}

// Each menu of the bar has a letter of its own, one that starts a word where it can, Help keeping its H; the
// titles keep them when set again.
TEST_F(MenuItems, TheMenuTitlesCarryALetterEachForAlt) {
    const auto titles = [this] {
        QStringList found;
        for (const QAction *menu : window.menuBar()->actions()) {
            found.append(menu->text());
        }
        return found;
    };
    const QStringList expected{"Hourvane &Desktop", "&Timer", "&Account", "&Window", "&Help"};
    EXPECT_EQ(titles(), expected);
    menus.localizeMainMenu();
    EXPECT_EQ(titles(), expected);

    // In the first case Tasks takes T, and Tools and Time, having no other word to start, fall
    // back to o and i. In the second, H is kept for Help although two titles with an H stand
    // around it, so Hide All takes the start of its second word and Hold its o. In the third, the
    // one-letter titles A and B get their letters, which leaves none for Ab although it comes
    // first; a title without letters stays as it is.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"App", "Tasks", "Tools", "Time"}, {"&App", "&Tasks", "T&ools", "T&ime"}},
        {{"Hide All", "Help", "Hold"}, {"Hide &All", "&Help", "H&old"}},
        {{"Ab", "A", "B", "…"}, {"Ab", "&A", "&B", "…"}},
    };
    for (const auto &[given, marked] : cases) {
        QList<QAction *> bar;
        // Parent of the actions made below, which deletes them at the end of the round; the list
        // holds plain pointers.
        QObject owner;
        for (const QString &title : given) {
            bar.append(new QAction(title, &owner));
        }
        MenuController::placeMnemonics(bar);
        QStringList placed;
        for (const QAction *menu : bar) {
            placed.append(menu->text());
        }
        EXPECT_EQ(placed, marked) << given.join(u',').toStdString();
    }
}

// F10 opens the first menu; Preferences has the desktop's key, or Ctrl+, without one, shown beside its title, which
// works with the bar hidden too.
TEST_F(MenuItems, F10OpensTheMenusAndPreferencesHasItsKey) {
    window.show();
    // Window shortcuts fire in the active window, so without activation the key presses below
    // would say nothing about the menus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F10);
    QAction *first = window.menuBar()->actions().constFirst();
    EXPECT_EQ(window.menuBar()->activeAction(), first);
    EXPECT_TRUE(spinUntil([&] { return first->menu()->isVisible(); }));
    // Its first item highlighted, as a menu the keyboard opens has.
    QAction *firstItem = first->menu()->actions().constFirst();
    EXPECT_EQ(first->menu()->activeAction(), firstItem) << firstItem->text().toStdString();
    // An open popup takes the keyboard, so it is closed before the next key is tested.
    first->menu()->close();

    // On a desktop without a standard key this sequence is empty and has no first combination to
    // press, hence the fallback.
    const QKeySequence desktops(QKeySequence::Preferences);
    const QKeySequence expected = desktops.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Comma) : desktops;
    QAction *preferences = menus.outlet(MenuController::preferencesMenuBtn);
    EXPECT_EQ(preferences->shortcut(), expected);
    EXPECT_TRUE(window.menuBar()->actions().constFirst()->menu()->actions().contains(preferences));
    QSignalSpy triggered(preferences, &QAction::triggered);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, expected[0].key(), expected[0].keyboardModifiers());
    EXPECT_EQ(triggered.size(), 1);

    // The compact strip and a window kept out of the taskbar hide the bar; the items' keys work on.
    window.menuBar()->hide();
    // In Qt a shortcut reached through a hidden menu bar alone does not fire, so this press shows
    // that the action is reachable another way. The spy counts on from the first press, hence 2.
    QTest::keyClick(&window, expected[0].key(), expected[0].keyboardModifiers());
    EXPECT_EQ(triggered.size(), 2);
}

using MenuCommands = MenuTest;

TEST_F(MenuCommands, TimerCommandsPostOnlyForAnUnlockedSessionAndSyncAlways) {
    QObject context;
    watchCommands(&context);
    // Eight calls, so at most eight names. The start/stop handler, Start and the Stop item all
    // post startTimerClicked, both discard calls post discardTimerClicked, and the last three post
    // one name each.
    const auto runAll = [this] {
        menus.startAndStopTimerHandler();
        menus.startTimerClicked();
        menus.outlet(MenuController::stopTimerMenuBtn)->trigger();
        menus.discardTimerHandler();
        menus.discardTimerClicked();
        menus.continueLastTimeEntryHandler();
        menus.newTimerClicked();
        menus.syncClicked();
    };
    controller->showAuth();
    runAll();
    EXPECT_EQ(posted, QStringList{NotificationName::SyncClicked});

    DataProvider &session = showFixtureSession();
    lock(session, true);
    // Cleared after the session is shown and locked, so that whatever the switch itself posts is
    // not counted as a command's.
    posted.clear();
    runAll();
    EXPECT_EQ(posted, QStringList{NotificationName::SyncClicked});

    lock(session, false);
    posted.clear();
    runAll();
    EXPECT_EQ(posted, (QStringList{NotificationName::startTimerClicked, NotificationName::startTimerClicked,
                                   NotificationName::startTimerClicked, NotificationName::discardTimerClicked,
                                   NotificationName::discardTimerClicked, NotificationName::continueLatestTimeEntry,
                                   NotificationName::newEntryClicked, NotificationName::SyncClicked}));
}

TEST_F(MenuCommands, LogOutAsksOnlyWithUnsynchronisedDataAndClearsTheStore) {
    DataProvider &session = showFixtureSession();
    // A running entry with a local id is data the service does not have yet, which is what brings
    // up the question; the answer Cancel must leave the session open.
    runningTimeEntryManager(session).setRunning(localEntry(QStringLiteral("local:1"), -30, std::nullopt));
    alerts.answer = QStringLiteral("Cancel");
    menus.logoutClicked();
    settle(50);
    ASSERT_EQ(alerts.titles(), QStringList{QStringLiteral("Log out")});
    EXPECT_TRUE(controller->isMainState());

    runningTimeEntryManager(*controller->dataProvider()).clearRunning();
    controller->dataProvider()->dbAdapter().add(localEntry(QStringLiteral("e1"), -600, -60), std::nullopt);
    // Logging out takes the provider from the controller, so it is watched from here. A QPointer
    // turns null when its object is deleted, and the assertion on it guards the read of the store.
    const QPointer<DataProvider> ended(controller->dataProvider());
    // Drops the first question, so that an empty list below speaks of the second log-out alone.
    alerts.alerts.clear();
    menus.logoutClicked();
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_FALSE(controller->isMainState());
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->storedTimeEntries().isEmpty());
}

TEST_F(MenuCommands, HelpOpensTheHelpPageAndDeleteAccountOfflineOpensNothing) {
    BrowserStandIn browser;
    LogCapture log;
    menus.showHourvaneHelp();
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(QString::fromLatin1(MenuController::helpPageAddress)));
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Default browser was successfully opened")));

    showFixtureSession();
    setReachable(false);
    menus.deleteAccountClicked();
    // Nothing is expected to happen, so there is no condition to wait for, just time for an
    // address or an alert to turn up. The count of 1 is still the help page from above.
    settle(200);
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(MenuCommands, FeedbackOpensItsSheetOnlyInASession) {
    // Sheets are made possible first, so that the missing session is the one reason left for no
    // sheet in the first half.
    controller->setSheetsPresentable(true);
    menus.sendFeedback();
    EXPECT_FALSE(controller->sheet());
    showFixtureSession();
    menus.sendFeedback();
    ASSERT_TRUE(controller->sheet());
    EXPECT_TRUE(std::holds_alternative<FeedbackSheet>(*controller->sheet()));
}

} // namespace
} // namespace hv::test

#include "MenuControllerTests.moc"
