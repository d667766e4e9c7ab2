// HourvaneDesktopWebSignIn: the program's web sign-in windows (a company's identity provider, the service's
// captcha page) in a process of their own, so that only a web sign-in loads the web engine and its OpenGL
// context. The program starts it and talks to it over its standard input and output (see WebSignInRelay).
//
//   HourvaneDesktopWebSignIn [--display-name NAME] [--scheme SCHEME]...

#include "BuildInfo.h"
#include "Platform/WebEngine/WebEngineSignInWindow.h"
#include "WebSignInRelay.h"

#include <QApplication>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
    // The messages own the output; whatever else writes there (the web engine's own log lines) goes to the
    // error output with the rest of the log.
    const int channel = dup(STDOUT_FILENO);
    if (channel < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("HourvaneDesktopWebSignIn");
        return 1;
    }
    // A program that went away is noticed as a failed write, not by a signal.
    signal(SIGPIPE, SIG_IGN);

    QString displayName;
    QStringList schemes;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--display-name") == 0) {
            displayName = QString::fromLocal8Bit(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--scheme") == 0) {
            schemes.append(QString::fromLocal8Bit(argv[i + 1]));
        } else {
            std::fprintf(stderr, "usage: HourvaneDesktopWebSignIn [--display-name NAME] [--scheme SCHEME]...\n");
            return 2;
        }
    }

    // The web engine shares its OpenGL contexts and learns the application's schemes before the application
    // exists. Qt sees none of the helper's own arguments.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    hv::WebEngineSignInWindow::registerSchemes(schemes);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QString::fromUtf8(hv::BuildInfo::bundleIdentifier));
    QApplication::setApplicationDisplayName(displayName);
    // Its windows belong to the application's desktop entry, as the program's own do.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(hv::BuildInfo::bundleIdentifier));
    QApplication::setQuitOnLastWindowClosed(false);
    hv::WebEngineSignInWindow::install(schemes);

    hv::WebSignInRelay relay(STDIN_FILENO, channel);
    QObject::connect(&relay, &hv::WebSignInRelay::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
