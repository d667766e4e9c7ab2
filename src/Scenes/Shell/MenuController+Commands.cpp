/*
 * Turns clicks in the main menu and the tray menu into actions elsewhere in the application. Timer
 * and synchronisation commands are posted as named notifications, so their outcome is not seen
 * here. Preferences, feedback and sign-out go to the window controller and do nothing while none
 * is set. The methods serve as slots that buildMainMenu and lazyItem connect by name, so a rename
 * has to be made there too.
 */
#include "Scenes/Shell/MenuController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/Preferences/Account/AccountWebPages.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace hv {

// The provider and the lock are tested again at the click, since an item's enabled state is only
// as fresh as the last updateTimerMenuItems.
void MenuController::postTimerCommand(const QString &name) {
    if (!m_provider || m_provider->isWorkspaceLocked()) {
        return;
    }
    NotificationCenter::defaultCenter().post(name);
}

void MenuController::showApp() {
    QWidget *mainWindow = m_windowController ? m_windowController->window() : nullptr;
    applicationWindows::activate(mainWindow);
}

void MenuController::startAndStopTimerHandler() {
    postTimerCommand(NotificationName::startTimerClicked);
}

void MenuController::discardTimerHandler() {
    postTimerCommand(NotificationName::discardTimerClicked);
}

void MenuController::continueLastTimeEntryHandler() {
    postTimerCommand(NotificationName::continueLatestTimeEntry);
}

void MenuController::newTimerClicked() {
    postTimerCommand(NotificationName::newEntryClicked);
}

void MenuController::startTimerClicked() {
    startAndStopTimerHandler();
}

void MenuController::discardTimerClicked() {
    discardTimerHandler();
}

void MenuController::syncClicked() {
    NotificationCenter::defaultCenter().post(NotificationName::SyncClicked);
}

void MenuController::presentPreferences() {
    if (m_windowController) {
        m_windowController->openPreferences(Preferences::general);
    }
}

void MenuController::logoutClicked() {
    if (!m_windowController) {
        return;
    }
    // The callback may run later, from the confirmation alert, so it holds its own copy of the
    // controller pointer and tests it before use. The true clears the local data with the
    // sign-out.
    m_windowController->confirmLogOut([controller = m_windowController] {
        if (controller) {
            controller->logOut(nullptr, true, std::nullopt);
        }
    });
}

void MenuController::deleteAccountClicked() {
    launch([provider = m_provider] { return openAccountDeletionPage(provider); }, this);
}

void MenuController::showHourvaneHelp() {
    const QUrl address(QString::fromLatin1(helpPageAddress), QUrl::StrictMode);
    if (!address.isValid()) {
        return;
    }
    if (QDesktopServices::openUrl(address)) {
        Logger::log(QStringLiteral("Default browser was successfully opened"), Logger::Level::info);
    }
}

void MenuController::sendFeedback() {
    if (m_windowController) {
        m_windowController->showFeedback();
    }
}

} // namespace hv
