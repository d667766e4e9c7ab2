#include "HelperAppDelegate.h"

#include "Platform/SingleInstanceSocket.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

// The end of the desktop session arrives as SIGTERM; the handler only wakes the event loop, which quits cleanly.
int terminationPipe[2] = {-1, -1};

void onTermination(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("HourvaneDesktopHelperSA"));

    if (::pipe(terminationPipe) != 0) {
        return 1;
    }
    QSocketNotifier termination(terminationPipe[0], QSocketNotifier::Read);
    QObject::connect(&termination, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    hv::HelperAppDelegate delegate(hv::singleInstanceSocket::name(QStringLiteral(HV_APPLICATION_IDENTIFIER)),
                                   QCoreApplication::applicationDirPath() +
                                       QStringLiteral("/" HV_APPLICATION_EXECUTABLE));
    QTimer::singleShot(0, &delegate, &hv::HelperAppDelegate::applicationDidFinishLaunching);
    // The helper stays until the session ends, whether it started the application or found it running.
    return QCoreApplication::exec();
}
