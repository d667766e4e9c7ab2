/*
 * Builds the main menu and the tray menu and keeps their titles and enabled states in step with
 * the session and the timer. buildMainMenu fills m_outlets, the table through which the later
 * methods reach the main menu's items, so it has to run before the enable and hide methods, which
 * use the entries unchecked. localizeMainMenu then replaces the raw title keys with translated
 * text and hands out the mnemonics. The tray's timer items are separate actions, made on first
 * use, and updateTimerMenuItems sets both groups from the same state.
 */
#include "Scenes/Shell/MenuController.h"

#include "BuildInfo.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/Shell/TrayStatusItem.h"
#include "Services/RunningTimeEntryManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QShortcut>

#include <algorithm>

namespace hv {

namespace {

// The localisation key of each item's title, in the order of MenuController::Outlet.
constexpr std::array<const char *, MenuController::outletCount> titleKeys{
    "Timer",
    "New",
    "Start",
    "Stop",
    "Discard",
    "Synchronize",
    "Log out",
    "Delete account",
    "Account",
    "About Hourvane Desktop",
    "Preferences…",
    "Services",
    "Hide Hourvane Desktop",
    "Hide Others",
    "Show All",
    "Quit Hourvane Desktop",
    "Help",
    "Hourvane Desktop Help",
    "Share feedback",
    "Check for updates...",
    "Bring all to Front",
    "Zoom",
    "Minimize",
    "Get log file...",
    "Reset Hourvane",
    "Clear cache",
};

// The order in which the titles are set.
constexpr std::array localizationOrder{
    MenuController::newTimerMenuBtn,      MenuController::startTimerMenuBtn,   MenuController::stopTimerMenuBtn,
    MenuController::discardTimerMenuBtn,  MenuController::synchronizeMenuBtn,  MenuController::logoutMenuBtn,
    MenuController::deleteAccountBtn,     MenuController::timerMenuBtn,        MenuController::accountMenuBtn,
    MenuController::aboutMenuBtn,         MenuController::checkForUpdates,     MenuController::preferencesMenuBtn,
    MenuController::servicesMenuBtn,      MenuController::hideHourvaneMenuBtn, MenuController::hideOtherMenuBtn,
    MenuController::showAllMenuBtn,       MenuController::quitMenuBtn,         MenuController::helpMenuBtn,
    MenuController::hourvaneHelpMenuBtn,  MenuController::sendFeedbackMenuBtn, MenuController::bringAllToFrontMenuBtn,
    MenuController::minimizeMenuBtn,      MenuController::zoomMenuBtn,         MenuController::getLogFileMenuBtn,
    MenuController::resetHourvaneMenuBtn, MenuController::clearCacheMenuBtn,
};

} // namespace

MenuController::MenuController(QObject *parent) : QObject(parent) {}

// Both objects have no parent and are deleted by hand, the status item first because it was built
// on the menu. The lazily made timer actions are children of the controller and go later, with the
// QObject base.
MenuController::~MenuController() {
    delete m_statusItem;
    delete m_statusMenu;
}

// The title is the untranslated key until localizeMainMenu runs. A null slot leaves the connection
// to the caller. The slot is a SLOT() string resolved at run time, so a misspelt name compiles and
// only gives a warning when the menu is built.
QAction *MenuController::makeOutlet(Outlet outlet, QMenu *menu, const char *slot) {
    QAction *action = menu->addAction(QString::fromUtf8(titleKeys[outlet]));
    if (slot) {
        connect(action, SIGNAL(triggered()), this, slot);
    }
    m_outlets[outlet] = action;
    return action;
}

void MenuController::buildMainMenu(QMenuBar *bar) {
    // The bar must already sit in its window: window() of a bar without a parent is the bar
    // itself, and the shortcuts and window commands below would be attached to that.
    QWidget *window = bar->window();
    QMenu *application = bar->addMenu(localized("Hourvane Desktop"));
    makeOutlet(aboutMenuBtn, application);
    connect(m_outlets[aboutMenuBtn], &QAction::triggered, window, [window] {
        QMessageBox::about(window, localized("About Hourvane Desktop"),
                           localized("Hourvane Desktop") + QStringLiteral("\n") +
                               QStringLiteral("%1 (%2)").arg(QApplication::applicationVersion(),
                                                             QString::fromUtf8(BuildInfo::buildNumber)));
    });
    application->addSeparator();
    makeOutlet(preferencesMenuBtn, application, SLOT(presentPreferences()))->setShortcut(preferencesShortcut());
    application->addSeparator();
    // The desktop has no services menu, and hides or shows no other programs: the items stay out of sight.
    makeOutlet(servicesMenuBtn, application)->setVisible(false);
    makeOutlet(hideHourvaneMenuBtn, application)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_outlets[hideHourvaneMenuBtn], &QAction::triggered, this, [] { applicationWindows::hide(); });
    makeOutlet(hideOtherMenuBtn, application)->setVisible(false);
    makeOutlet(showAllMenuBtn, application)->setVisible(false);
    application->addSeparator();
    makeOutlet(quitMenuBtn, application)->setShortcut(QKeySequence::Quit);
    // Queued, so that the application quits from the event loop, after the menu has finished
    // handling the click.
    connect(m_outlets[quitMenuBtn], &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    // The title stays empty until localizeMainMenu: the menu's own action is stored as an outlet,
    // and setting that action's text renames the menu. The account and help menus work the same
    // way, while the application and window menus get their final titles here.
    QMenu *timer = bar->addMenu(QString());
    m_outlets[timerMenuBtn] = timer->menuAction();
    makeOutlet(newTimerMenuBtn, timer, SLOT(newTimerClicked()))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    makeOutlet(startTimerMenuBtn, timer, SLOT(startTimerClicked()));
    // There is no stop command of its own: start stops a running timer.
    makeOutlet(stopTimerMenuBtn, timer, SLOT(startTimerClicked()));
    makeOutlet(discardTimerMenuBtn, timer, SLOT(discardTimerClicked()));

    QMenu *account = bar->addMenu(QString());
    m_outlets[accountMenuBtn] = account->menuAction();
    makeOutlet(synchronizeMenuBtn, account, SLOT(syncClicked()));
    makeOutlet(logoutMenuBtn, account, SLOT(logoutClicked()));
    makeOutlet(deleteAccountBtn, account, SLOT(deleteAccountClicked()));

    QMenu *windows = bar->addMenu(localized("Window"));
    makeOutlet(minimizeMenuBtn, windows)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(m_outlets[minimizeMenuBtn], &QAction::triggered, window, &QWidget::showMinimized);
    makeOutlet(zoomMenuBtn, windows);
    connect(m_outlets[zoomMenuBtn], &QAction::triggered, window,
            [window] { window->isMaximized() ? window->showNormal() : window->showMaximized(); });
    windows->addSeparator();
    makeOutlet(bringAllToFrontMenuBtn, windows);
    connect(m_outlets[bringAllToFrontMenuBtn], &QAction::triggered, this, [] {
        // Raising changes the stacking only; hidden windows stay hidden and no window is
        // activated.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                widget->raise();
            }
        }
    });

    QMenu *help = bar->addMenu(QString());
    m_outlets[helpMenuBtn] = help->menuAction();
    makeOutlet(hourvaneHelpMenuBtn, help, SLOT(showHourvaneHelp()));
    makeOutlet(sendFeedbackMenuBtn, help, SLOT(sendFeedback()));
    help->addSeparator();
    makeOutlet(getLogFileMenuBtn, help, SLOT(getLogFileAction()));
    makeOutlet(resetHourvaneMenuBtn, help, SLOT(resetData()));
    makeOutlet(clearCacheMenuBtn, help, SLOT(clearCache()));
    // The desktop's packages update the program; there is no check of its own.

    // The bar hides with the window's title bar (the compact strip) and with its taskbar entry, and the keys of a
    // hidden bar's items would go dead: they are the window's own as well.
    for (const QPointer<QAction> &item : std::as_const(m_outlets)) {
        // This loop must come after the shortcuts are set, since an item that gets its key later
        // would not be added to the window. The null test is needed because an outlet without an
        // item, such as checkForUpdates, stays null.
        if (item && !item->shortcut().isEmpty()) {
            window->addAction(item);
        }
    }

    // F10 opens the first menu, as it does in the desktop's other programs.
    m_menuBar = bar;
    auto *openMenus = new QShortcut(QKeySequence(Qt::Key_F10), window);
    connect(openMenus, &QShortcut::activated, bar, [bar] {
        // Opens the first menu that can be used and stops there, so a hidden or disabled menu at
        // the front is passed over.
        for (QAction *menu : bar->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                highlightFirstItem(menu->menu());
                return;
            }
        }
    });
}

// Opened by the keyboard, a menu has its first item highlighted, so that the arrows and Return work from there.
void MenuController::highlightFirstItem(QMenu *menu) {
    if (!menu) {
        return;
    }
    const QList<QAction *> items = menu->actions();
    // Separators are actions too, so they are skipped along with hidden and disabled items. A menu
    // with nothing usable opens without a highlight.
    const auto first = std::find_if(items.cbegin(), items.cend(), [](const QAction *item) {
        return item->isVisible() && item->isEnabled() && !item->isSeparator();
    });
    if (first != items.cend()) {
        menu->setActiveAction(*first);
    }
}

QKeySequence MenuController::preferencesShortcut() {
    // Most Linux desktops name no key for preferences; Ctrl+, is the one their programs settled on.
    const QKeySequence desktops(QKeySequence::Preferences);
    return desktops.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Comma) : desktops;
}

void MenuController::localizeMainMenu() {
    // Titles are looked up from the fixed keys and not from the current text, so the method can be
    // run again. Setting a text drops its mnemonic, which is why placeMnemonics comes last.
    for (const Outlet outlet : localizationOrder) {
        if (QAction *item = m_outlets[outlet]) {
            item->setText(localized(titleKeys[outlet]));
        }
    }
    if (m_menuBar) {
        placeMnemonics(m_menuBar->actions());
    }
}

// Gives each menu a letter no other menu has. With the English titles the order of choice is
// Timer, Account, Window, Help and then the application's menu: the first four take T, A, W and H,
// and the last one, whose H is gone, gets the D of its second word. Old marks are removed first,
// so repeated calls do not pile them up.
void MenuController::placeMnemonics(const QList<QAction *> &menus) {
    // The menus that users reach by a letter of habit (Help by H) choose first; the application's menu, named by
    // the program, takes what is left.
    QList<QAction *> order = menus;
    if (!order.isEmpty()) {
        order.append(order.takeFirst());
    }
    QSet<QChar> taken;
    for (QAction *menu : order) {
        QString title = menu->text();
        title.remove(u'&');
        // The first free letter that starts a word, or else any free letter.
        qsizetype chosen = -1;
        for (const bool wordStartsOnly : {true, false}) {
            for (qsizetype at = 0; at < title.size() && chosen < 0; ++at) {
                const bool wordStart = at == 0 || title[at - 1].isSpace();
                // Letters are compared in lower case because a mnemonic ignores case: a T taken by
                // one title also rules out a t in another.
                if (title[at].isLetter() && (wordStart || !wordStartsOnly) && !taken.contains(title[at].toLower())) {
                    chosen = at;
                }
            }
        }
        // With no free letter left, the title is set without a mnemonic.
        if (chosen >= 0) {
            taken.insert(title[chosen].toLower());
            title.insert(chosen, u'&');
        }
        menu->setText(title);
    }
}

// Makes the action on the first call and returns the same one afterwards, so title, slot and key
// count only then. Callers may ask for it in any order, before or after the tray menu exists. The
// controller owns it, not the menu that shows it.
QAction *MenuController::lazyItem(QPointer<QAction> &item, const char *title, const char *slot,
                                  const QKeySequence &key) {
    if (!item) {
        item = new QAction(localized(title), this);
        item->setShortcut(key);
        connect(item, SIGNAL(triggered()), this, slot);
    }
    return item;
}

// One action serves for both starting and stopping: updateTimerMenuItems changes its text, while
// its slot posts the same notification either way.
QAction *MenuController::startOrStopTimerButton() {
    return lazyItem(m_startOrStopTimerButton, "Start timer", SLOT(startAndStopTimerHandler()),
                    QKeySequence(Qt::CTRL | Qt::Key_R));
}

QAction *MenuController::continueLatestButton() {
    return lazyItem(m_continueLatestButton, "Continue latest", SLOT(continueLastTimeEntryHandler()),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
}

QAction *MenuController::discardTimerButton() {
    return lazyItem(m_discardTimerButton, "Discard timer", SLOT(discardTimerHandler()),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
}

// Runs once; later calls leave the existing menu and status item in place. The start or stop
// action goes both into the menu and to the status item, so the two share its text and enabled
// state.
void MenuController::setupStatusItemMenu() {
    if (m_statusMenu) {
        return;
    }
    auto *menu = new QMenu();
    QAction *bringToFront = menu->addAction(localized("Bring to front"), this, &MenuController::showApp);
    bringToFront->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    menu->addSeparator();
    menu->addAction(startOrStopTimerButton());
    menu->addAction(continueLatestButton());
    menu->addAction(discardTimerButton());
    menu->addSeparator();
    // Quits as the main menu's item does, whichever window is active.
    QAction *quit = menu->addAction(localized("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    m_statusMenu = menu;
    m_statusItem = new TrayStatusItem(menu, startOrStopTimerButton());
}

void MenuController::setWindowController(MainWindowController *controller) {
    m_windowController = controller;
}

// Only stores the pointer. The items keep their previous state until updateTimerMenuItems runs.
void MenuController::setProvider(DataProvider *provider) {
    m_provider = provider;
}

DataProvider *MenuController::provider() const {
    return m_provider;
}

// New has a condition of its own: with manual mode disabled, a call with newEntry and start both
// true leaves New disabled and Start enabled.
void MenuController::enableTimerItems(bool newEntry, bool start, bool stop) {
    m_outlets[newTimerMenuBtn]->setEnabled(newEntry && !(m_provider && m_provider->isManualModeDisabled()));
    m_outlets[startTimerMenuBtn]->setEnabled(start);
    // Discard goes with Stop: both need a running timer.
    m_outlets[stopTimerMenuBtn]->setEnabled(stop);
    m_outlets[discardTimerMenuBtn]->setEnabled(stop);
}

void MenuController::enableAccountItems(bool enabled) {
    for (const Outlet outlet : {synchronizeMenuBtn, logoutMenuBtn, deleteAccountBtn}) {
        m_outlets[outlet]->setEnabled(enabled);
    }
}

void MenuController::enableFeedbackItem(bool enabled) {
    m_outlets[sendFeedbackMenuBtn]->setEnabled(enabled);
}

void MenuController::hidePreferencesItem(bool hidden) {
    m_outlets[preferencesMenuBtn]->setVisible(!hidden);
}

// There are three cases. Without a provider or with a locked workspace, every timer item is
// disabled. With a running timer, Stop and Discard are enabled and New and Start are not.
// Otherwise Start is enabled, New too if manual mode allows it, and Stop and Discard are disabled.
void MenuController::updateTimerMenuItems() {
    const bool available = m_provider && !m_provider->isWorkspaceLocked();
    // The manager is asked for only when available is true, which also guarantees that m_provider
    // is not null here.
    const bool running = available && runningTimeEntryManager(*m_provider).isRunning();
    const bool startable = available && !running;
    enableTimerItems(startable, startable, running);
    QAction *startOrStop = startOrStopTimerButton();
    if (running) {
        startOrStop->setText(localized("Stop timer"));
        startOrStop->setEnabled(true);
    } else if (startable) {
        startOrStop->setText(localized("Start timer"));
        startOrStop->setEnabled(true);
    } else {
        // The text is left as it was, so a disabled item may still read as stop or start.
        startOrStop->setEnabled(false);
    }
    // Unlike Start in the main menu, continuing the latest entry stays enabled while a timer runs;
    // it is disabled only when no timer command is available.
    continueLatestButton()->setEnabled(running || startable);
    discardTimerButton()->setEnabled(running);
}

} // namespace hv
