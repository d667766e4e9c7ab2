#include "BuildInfo.h"
#include "Platform/BrowserAuthenticationSession.h"
#include "Platform/SingleInstanceChannel.h"
#include "Platform/WebEngine/WebEngineSignInWindow.h"
#include "Scenes/Auth/Screens/AuthCoordinatorView.h"
#include "Scenes/IdleTime/IdleTimeMessageWindowController.h"
#include "Scenes/Settings/FeedbackView.h"
#include "Scenes/Shell/AppDelegate.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/TimeTracker/TimeTrackerViewPartsInstaller.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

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
    // WebEngine shares its GL contexts and learns the application's schemes before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    hv::WebEngineSignInWindow::registerSchemes({appScheme});
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(hv::BuildInfo::bundleIdentifier));
    // The window title and the tray name it; a longer name would be added to every window title.
    QApplication::setApplicationDisplayName(QStringLiteral("Hourvane"));
    QApplication::setApplicationVersion(QString::fromUtf8(hv::BuildInfo::version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(hv::BuildInfo::bundleIdentifier));
    // Closing the main window hides the application; it quits from its menus.
    QApplication::setQuitOnLastWindowClosed(false);
    hv::WebEngineSignInWindow::install({appScheme});

    hv::SingleInstanceChannel channel;
    const bool onlyInstance = channel.listen();
    const QStringList given = links(QApplication::arguments().mid(1));
    // A second start with a link hands it to the running instance and leaves without a word.
    if (!onlyInstance && !given.isEmpty() && hv::SingleInstanceChannel::forward(given)) {
        return 0;
    }

    // The main screen places the timer bar, the list's rows, the editor and the split sheet.
    hv::installTimeTrackerViewParts();
    hv::AppDelegate::Configuration configuration;
    configuration.screens.signIn = [](hv::AuthCoordinator &coordinator, QWidget *parent) {
        return new hv::AuthCoordinatorView(coordinator, parent);
    };
    configuration.screens.main = [](std::shared_ptr<hv::DataProvider> provider, QWidget *parent) {
        return new hv::TimeTrackerView(std::move(provider), parent);
    };
    configuration.screens.sheet = [](const hv::MainWindowController::Sheet &sheet, QWidget *parent) -> QWidget * {
        if (const auto *feedback = std::get_if<hv::FeedbackSheet>(&sheet)) {
            return new hv::FeedbackView(feedback->provider, feedback->onDismiss, parent);
        }
        return nullptr;
    };
    configuration.idlePrompt = &hv::IdleTimeMessageWindowController::create;
    hv::AppDelegate delegate(std::move(configuration));
    if (onlyInstance) {
        hv::SystemBrowserAuthenticationSession::receiveCallbacks(channel);
        QObject::connect(&channel, &hv::SingleInstanceChannel::received, &delegate, &hv::AppDelegate::receiveArguments);
    }
    delegate.applicationDidFinishLaunching(onlyInstance);
    if (onlyInstance) {
        delegate.receiveArguments(given);
    }
    return app.exec();
}
