#include "BuildInfo.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/AuthInfo.h"
#include "Networking/ServerConfigurationManager.h"
#include "Platform/BrowserAuthenticationSession.h"
#include "Platform/HelperWebSignInWindow.h"
#include "Platform/SingleInstanceChannel.h"
#include "Platform/StartReadAhead.h"
#include "Platform/StoreLock.h"
#include "Platform/TerminationSignals.h"
#include "Platform/WebBrowser.h"
#include "Scenes/Auth/Screens/AuthCoordinatorView.h"
#include "Scenes/Autotracker/AutotrackerWindowController.h"
#include "Scenes/Developer/DeveloperWindowController.h"
#include "Scenes/Developer/SegmentedControl.h"
#include "Scenes/IdleTime/IdleTimeMessageWindowController.h"
#include "Scenes/Shell/AppDelegate.h"
#include "Scenes/Shell/DeferredIconStyle.h"
#include "Scenes/Shell/MainScreen.h"
#include "Scenes/Shell/ScreenMakers.h"
#include "Scenes/TimeTracker/TimeTrackerListAccessible.h"
#include "Scenes/_Components/AccessibleComboBox.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/CaretBlinkRest.h"
#include "Scenes/_Components/KeyboardUse.h"
#include "Scenes/_Components/PressableFrame.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

// The application's own URL scheme: the sign-in callbacks, registered with the desktop as its x-scheme-handler.
const QString appScheme = QStringLiteral("com.norvo.hourvane");

// The arguments that read as addresses: a callback or an invitation the desktop opened the program with.
QStringList links(const QStringList &arguments) {
    QStringList found;
    for (const QString &argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            found.append(argument);
        }
    }
    return found;
}

} // namespace

int main(int argc, char *argv[]) {
    // A front end given in the environment that is refused ends the start before anything reaches a service.
    if (const auto error =
            hv::ServerConfigurationManager::startError(hv::ServerConfigurationManager::configuration())) {
        std::fprintf(stderr, "%s\n", error->toLocal8Bit().constData());
        return 1;
    }
    // The keyring answers while the application and its window are made: the stored session's restore then need
    // not wait for it.
    hv::AuthInfo::readAhead();
    const hv::StartReadAhead readAhead;
    QApplication app(argc, argv);
    // Every web address the program opens reaches the browser with nothing of it printed on the terminal, and one
    // that no browser takes is said so, without the token it may carry.
    hv::WebBrowser browser([](const QString &shownAddress) {
        hv::AlertService::shared().show(
            hv::localized("No web browser"),
            hv::stringWithFormat(hv::localized("No web browser is set up to open %@"), {shownAddress}),
            hv::AlertService::Action::ok());
    });
    browser.install();
    // A sign-in that the keyring refused to keep lasts only until the program quits: the user hears it then.
    hv::AuthInfo::setSessionOnlyNotice([](const QString &message) {
        hv::AlertService::shared().show(hv::localized("Keyring locked"), message, hv::AlertService::Action::ok());
    });
    // The platform's own style, whose overflow buttons' icons are made when first shown rather than with the menus.
    QApplication::setStyle(new hv::DeferredIconStyle);
    // Before the first window, so that a screen reader meets the application's own controls as what they are.
    hv::accessibility::installControls();
    hv::installReturnPressesButtons();
    hv::installCaretBlinkRest();
    hv::installTimeTrackerListAccessible();
    hv::installSegmentedControlAccessible();
    hv::installComboBoxAccessible();
    hv::installKeyboardUseWatch();
    QApplication::setApplicationName(QString::fromUtf8(hv::BuildInfo::bundleIdentifier));
    // The window title and the tray name it; a longer name would be added to every window title.
    QApplication::setApplicationDisplayName(QStringLiteral("Hourvane"));
    QApplication::setApplicationVersion(QString::fromUtf8(hv::BuildInfo::version));
    hv::keepFilesPrivate();
    QGuiApplication::setDesktopFileName(QString::fromUtf8(hv::BuildInfo::bundleIdentifier));
    // Closing the main window hides the application; it quits from its menus.
    QApplication::setQuitOnLastWindowClosed(false);
    // The end of the session, or a kill, quits as the menu's Quit does: the log is written and the feed closed.
    hv::TerminationSignals termination;
    QObject::connect(&termination, &hv::TerminationSignals::received, &app, &QCoreApplication::quit);
    // The web sign-ins open in a helper of their own beside the program: the web engine costs a start nothing.
    hv::HelperWebSignInWindow::install(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("HourvaneDesktopWebSignIn")), {appScheme});

    // The lock on the stores keeps a second copy out even where the channel cannot be had; the channel then only
    // hands the second start's links over.
    const hv::StoreLock storeLock(hv::StoreLock::defaultPath());
    if (storeLock.state() == hv::StoreLock::State::unavailable) {
        hv::Logger::log(QStringLiteral("The lock beside the stores could not be taken: another copy of the program "
                                       "is kept out only by the single-instance channel"),
                        hv::Logger::Level::warning);
    }
    const bool anotherCopyHoldsTheStores = storeLock.state() == hv::StoreLock::State::heldElsewhere;
    // Without a private folder for its socket the program runs without the channel.
    const std::optional<QString> channelName = hv::SingleInstanceChannel::defaultName();
    if (!channelName) {
        hv::Logger::log(QStringLiteral("No private folder for the single-instance channel: links that a second start "
                                       "receives reach no running instance"),
                        hv::Logger::Level::warning);
    }
    hv::SingleInstanceChannel channel(channelName.value_or(QString()));
    const bool onlyInstance = !anotherCopyHoldsTheStores && (!channelName || channel.listen());
    const QStringList given = links(QApplication::arguments().mid(1));
    // A second start, with links or without, hands them to the running instance, which brings its window back, and
    // leaves without a word; only an instance that cannot be reached leaves this copy its "Already running" alert.
    if (!onlyInstance && channelName && hv::SingleInstanceChannel::forward(given, *channelName)) {
        return 0;
    }
    if (!onlyInstance) {
        std::fprintf(stderr, "%s\n",
                     hv::localized("Can't open Hourvane — another instance of app is already running")
                         .toLocal8Bit()
                         .constData());
    }

    hv::AppDelegate::Configuration configuration;
    configuration.screens.signIn = [](hv::AuthCoordinator &coordinator, QWidget *parent) {
        return new hv::AuthCoordinatorView(coordinator, parent);
    };
    configuration.screens.main = &hv::makeMainScreen;
    configuration.windowMakers.preferences = &hv::makePreferencesWindow;
    configuration.screens.sheet = hv::makeMainWindowSheet;
    configuration.windowMakers.autotracker = &hv::AutotrackerWindowController::make;
    configuration.windowMakers.developerConsole = [](hv::DataProvider &provider) {
        return std::make_unique<hv::DeveloperWindowController>(provider);
    };
    configuration.idlePrompt = &hv::IdleTimeMessageWindowController::create;
    hv::AppDelegate delegate(std::move(configuration));
    if (onlyInstance) {
        hv::SystemBrowserAuthenticationSession::receiveCallbacks(channel);
        delegate.receiveSecondStarts(channel);
    }
    delegate.applicationDidFinishLaunching(onlyInstance);
    if (onlyInstance) {
        delegate.receiveArguments(given);
    }
    return app.exec();
}
