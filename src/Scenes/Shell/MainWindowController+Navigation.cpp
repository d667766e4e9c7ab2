#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/Autotracker/AutotrackerView.h"
#include "Scenes/Autotracker/AutotrackerWindowController.h"
#include "Scenes/Preferences/PreferencesViewController.h"
#include "Scenes/Preferences/PreferencesWindowController.h"
#include "Scenes/Shell/AfterNextPaint.h"
#include "Scenes/Shell/AppCoordinatorView.h"
#include "Scenes/Shell/MainMenuItems.h"
#include "Scenes/Shell/MainScreen.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowHints.h"
#include "Services/AutotrackerManager.h"
#include "Services/RunningTimeEntryManager.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace hv {

namespace {

constexpr int mainScreenHeight = 500;

} // namespace

void MainWindowController::showMain(std::shared_ptr<DataProvider> provider) {
    updateMenuItems(*provider);
    setAlwaysOnTop(AppSharedData::showAppOnTopOfAllWindowses());
    DataProvider &session = *provider;
    // The running entry redraws the status item at each tick, start and stop.
    connect(&runningTimeEntryManager(session), &RunningTimeEntryManager::updateStatusItem, this,
            &MainWindowController::updateStatusItem, Qt::UniqueConnection);
    setState(Main{std::move(provider)});
    if (AutotrackerManager *tracker = session.autotrackerManager()) {
        // Every assignment runs its effects: the tracker follows its stored switch.
        tracker->setTimelineAutotrackerEnabled(tracker->timelineAutotrackerEnabled());
    }
    updateStatusItem();
    if (m_window) {
        // The top edge stays where it is.
        QRect frame = m_window->geometry();
        frame.setHeight(mainScreenHeight);
        m_window->setGeometry(frame);
    }
    if (m_window && m_window->isVisible()) {
        // Rendering the icon and handing it to every window would hold the list's first paint back; the icon
        // follows it.
        afterNextPaint(m_window, [self = QPointer<MainWindowController>(this)] {
            if (self) {
                self->updateAppIcon();
            }
        });
    } else {
        updateAppIcon();
    }
}

void MainWindowController::showAuth(std::optional<AuthCoordinator::Redirect> redirect) {
    updateMenuItems();
    setAlwaysOnTop(false);
    setWindowButtonsVisible(true);
    dismissPresentedWindows();
    QPointer<MainWindowController> self(this);
    auto coordinator = std::make_unique<AuthCoordinator>(
        m_window, std::move(redirect), [self](AuthCoordinator::Result result) -> QCoro::Task<> {
            if (!self) {
                throw HourvaneError(HourvaneError::Kind::cancelled);
            }
            QCoro::Task<> start = self->startSession(std::move(result));
            co_await std::move(start);
        });
    setState(Auth{std::move(coordinator)});
    if (auto *window = qobject_cast<QMainWindow *>(m_window.data())) {
        // The sign-in screens have their own size, which the main screen's shorter window would cut off at the
        // footer; the top edge stays where it is.
        QRect frame = window->geometry();
        const int menuBar =
            window->menuBar() && !window->menuBar()->isHidden() ? window->menuBar()->sizeHint().height() : 0;
        frame.setSize(AppCoordinatorView::framedSize + QSize(0, menuBar));
        window->setGeometry(frame);
    }
    if (m_sheet) {
        setSheet(std::nullopt);
    }
    updateStatusItem();
    updateAppIcon();
}

void MainWindowController::updateMenuItems() {
    if (!m_menuItems) {
        return;
    }
    m_menuItems->setProvider(nullptr);
    m_menuItems->setTimerItemsEnabled(false, false, false);
    m_menuItems->setAccountItemsEnabled(false);
    m_menuItems->setFeedbackItemEnabled(false);
    m_menuItems->setPreferencesItemHidden(true);
}

void MainWindowController::updateMenuItems(DataProvider &provider) {
    if (!m_menuItems) {
        return;
    }
    m_menuItems->setProvider(&provider);
    m_menuItems->setTimerItemsEnabled(!provider.isManualModeDisabled(), true, true);
    m_menuItems->setAccountItemsEnabled(true);
    m_menuItems->setFeedbackItemEnabled(true);
    m_menuItems->setPreferencesItemHidden(false);
}

void MainWindowController::setAlwaysOnTop(bool onTop) {
    if (m_window) {
        setWindowFlags(m_window, Qt::WindowStaysOnTopHint, onTop);
        // Kept on top, it would cover the program's own other windows, which stay above it.
        MainWindowHints::shared().setMainWindow(m_window);
        MainWindowHints::shared().setKeptOnTop(onTop);
    }
}

// The main menu lives in the window here; the strip of compact mode, which hides the buttons, has no room for it,
// nor for a window manager's title bar, which would take most of its 48 points: it goes with the buttons.
void MainWindowController::setWindowButtonsVisible(bool visible) {
    if (!m_window) {
        return;
    }
    setWindowFlags(m_window, MainWindow::titleBarButtons, visible);
    setWindowFlags(m_window, Qt::FramelessWindowHint, !visible);
    if (auto *window = qobject_cast<QMainWindow *>(m_window.data()); window && window->menuWidget()) {
        window->menuWidget()->setVisible(visible);
    }
}

void MainWindowController::windowDidLoad(QMainWindow *window, QWidget *rootView) {
    setWindow(window);
    window->setCentralWidget(rootView);
    updateWindowAppearance();
}

void MainWindowController::updateWindowAppearance() {
    if (!m_window) {
        return;
    }
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, colors::appBackground());
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
}

// The sheets and dialogs over the main window.
void MainWindowController::dismissPresentedWindows() {
    if (!m_window) {
        return;
    }
    for (QWidget *child : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible()) {
            child->close();
        }
    }
}

} // namespace hv

namespace hv {

BaseNSWindowController *MainWindowController::openWindow(std::unique_ptr<BaseNSWindowController> &slot,
                                                         const AuxiliaryWindowMakers::Maker &maker) {
    DataProvider *provider = dataProvider();
    if (!provider) {
        return nullptr;
    }
    if (!slot) {
        if (!maker || !(slot = maker(*provider)) || !slot->window()) {
            slot.reset();
            return nullptr;
        }
        QPointer<MainWindowController> self(this);
        BaseNSWindowController *made = slot.get();
        made->onClose = [self, &slot, made] {
            // Dropped once the window has finished closing.
            if (self && slot.get() == made) {
                QMetaObject::invokeMethod(
                    self,
                    [self, &slot, made] {
                        if (self && slot.get() == made) {
                            slot.reset();
                        }
                    },
                    Qt::QueuedConnection);
            }
        };
        applicationWindows::centreOnScreen(made->window());
    }
    applicationWindows::bringToFront(slot->window());
    return slot.get();
}

void MainWindowController::openPreferences(Preferences tab) {
    BaseNSWindowController *controller = openWindow(m_preferencesWindowController, m_windowMakers.preferences);
    if (!controller) {
        return;
    }
    if (auto *preferences = qobject_cast<PreferencesWindowController *>(controller)) {
        if (PreferencesViewController *tabs = preferences->viewController()) {
            tabs->selectTab(tab);
        }
    }
}

void MainWindowController::openDeveloperConsole() {
    openWindow(m_developerWindowController, m_windowMakers.developerConsole);
}

void MainWindowController::openAutotracker() {
    if (GlobalSettings::appType == GlobalSettings::AppType::AppStore) {
        return;
    }
    // The window's toolbar opens the preferences through this controller, whoever made the window.
    if (auto *autotracker = qobject_cast<AutotrackerWindowController *>(
            openWindow(m_autotrackerWindowController, m_windowMakers.autotracker))) {
        autotracker->contentView()->toolbar().setShell(autotrackerShell(*this));
    }
}

void MainWindowController::dismissSheet() {
    if (!m_sheet) {
        return;
    }
    const std::function<void()> onDismiss = std::visit([](const auto &sheet) { return sheet.onDismiss; }, *m_sheet);
    if (onDismiss) {
        onDismiss();
    }
    setSheet(std::nullopt);
}

QCoro::Task<> MainWindowController::showSurveyIfNeeded() {
    QPointer<MainWindowController> self(this);
    const QPointer<DataProvider> provider(dataProvider());
    if (!provider) {
        co_return;
    }
    std::optional<Survey> survey;
    try {
        QCoro::Task<Survey> fetch = provider->getShortSurvey();
        survey = co_await std::move(fetch);
    } catch (const std::exception &) {
        // Offline or failed: no survey this time.
    }
    if (!self || !survey || !survey->show || !isCurrent(provider) || !canPresentSheets()) {
        co_return;
    }
    // The session's menu items wait while the survey is up.
    updateMenuItems();
    setSheet(SurveySheet{*survey, provider, [self, provider] {
                             if (!self) {
                                 return;
                             }
                             if (provider && self->isCurrent(provider)) {
                                 self->updateMenuItems(*provider);
                             }
                             self->setSheet(std::nullopt);
                         }});
}

void MainWindowController::showFeedback() {
    DataProvider *provider = dataProvider();
    if (!provider) {
        return;
    }
    QPointer<MainWindowController> self(this);
    setSheet(FeedbackSheet{provider, [self] {
                               if (self) {
                                   self->setSheet(std::nullopt);
                               }
                           }});
}

} // namespace hv
