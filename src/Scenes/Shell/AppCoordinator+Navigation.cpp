/*
 * Switches the main window between the signed-in session and sign-in. showMain and showAuth both
 * follow one order: menu items first, then the stay-on-top flag, then setState, which hands the
 * new screen's data to the controller, and last the status item and app icon. The menu holds a
 * plain pointer to the session, so the overload of updateMenuItems without a provider clears it on
 * the way to sign-in.
 */
#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "Scenes/Shell/MainMenuItems.h"
#include "Services/AutotrackerManager.h"

#include <QWidget>

namespace hv {

namespace {

constexpr int mainScreenHeight = 500;

} // namespace

void MainWindowController::showMain(std::shared_ptr<DataProvider> provider) {
    updateMenuItems(*provider);
    setAlwaysOnTop(AppSharedData::showAppOnTopOfAllWindowses());
    // Taken before the move below empties provider; from then on the Main state holds the session.
    DataProvider &session = *provider;
    setState(Main{std::move(provider)});
    if (AutotrackerManager *tracker = session.autotrackerManager()) {
        // Every assignment runs its effects: the tracker follows its stored switch.
        tracker->setTimelineAutotrackerEnabled(tracker->timelineAutotrackerEnabled());
    }
    if (m_window) {
        // The top edge stays where it is.
        QRect frame = m_window->geometry();
        // Moves only the bottom edge: a window 620 high at y 100 still starts at 100 and ends 120
        // pixels higher. Its width is kept.
        frame.setHeight(mainScreenHeight);
        m_window->setGeometry(frame);
    }
    updateStatusItem();
    updateAppIcon();
}

void MainWindowController::showAuth(std::optional<AuthCoordinator::Redirect> redirect) {
    updateMenuItems();
    setAlwaysOnTop(false);
    dismissPresentedWindows();
    QPointer<MainWindowController> self(this);
    auto coordinator = std::make_unique<AuthCoordinator>(
        m_window, std::move(redirect), [self](AuthCoordinator::Result result) -> QCoro::Task<> {
            // Sign-in can finish after the controller is gone. Throwing tells the coordinator that
            // no session was started, where a plain return would look like success.
            if (!self) {
                throw HourvaneError(HourvaneError::Kind::cancelled);
            }
            QCoro::Task<> start = self->startSession(std::move(result));
            co_await std::move(start);
        });
    setState(Auth{std::move(coordinator)});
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
    // With manual mode disabled only the first of the three flags is off.
    m_menuItems->setTimerItemsEnabled(!provider.isManualModeDisabled(), true, true);
    m_menuItems->setAccountItemsEnabled(true);
    m_menuItems->setFeedbackItemEnabled(true);
    m_menuItems->setPreferencesItemHidden(false);
}

void MainWindowController::setAlwaysOnTop(bool onTop) {
    if (!m_window || m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    // Read before the flag changes, so that a window that was hidden stays hidden.
    const bool visible = m_window->isVisible();
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window's flags hides it.
    if (visible) {
        m_window->show();
    }
}

// The sheets and dialogs over the main window.
void MainWindowController::dismissPresentedWindows() {
    if (!m_window) {
        return;
    }
    for (QWidget *child : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Widgets embedded in the window are direct children too; isWindow leaves them alone.
        if (child->isWindow() && child->isVisible()) {
            child->close();
        }
    }
}

} // namespace hv
