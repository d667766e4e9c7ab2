// Runs the system's network monitor as the application does, in a network namespace of the test's own (started
// under "unshare -rn"): it gives the namespace a default route, reports the backend and the connectivity, takes
// the route away and reports what the monitor says then. Prints one line each: "backend <name>", "kind <kind>",
// "after <kind>"; or "unavailable: <reason>".
#include "Platform/NetworkMonitor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

const char *name(hv::ConnectionKind kind) {
    switch (kind) {
    case hv::ConnectionKind::none:
        return "none";
    case hv::ConnectionKind::wifi:
        return "wifi";
    case hv::ConnectionKind::cellular:
        return "cellular";
    }
    return "?";
}

bool ip(const QStringList &arguments) {
    return QProcess::execute(QStringLiteral("ip"), arguments) == 0;
}

} // namespace

int main(int argc, char **argv) {
    const QCoreApplication app(argc, argv);
    if (!ip({"link", "set", "lo", "up"}) || !ip({"route", "add", "default", "dev", "lo"})) {
        std::printf("unavailable: no route can be made in this namespace\n");
        return 0;
    }
    hv::SystemNetworkMonitor monitor;
    if (!monitor.startNotifier()) {
        std::printf("unavailable: no backend reports reachability\n");
        return 0;
    }
    std::printf("backend %s\nkind %s\n", qPrintable(monitor.backendName()), name(monitor.currentKind()));
    std::fflush(stdout);
    QObject::connect(&monitor, &hv::NetworkMonitor::changed, &app, [&monitor] {
        if (monitor.currentKind() == hv::ConnectionKind::none) {
            QCoreApplication::exit(0);
        }
    });
    QTimer::singleShot(0, &app, [] { ip({"route", "del", "default"}); });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    QCoreApplication::exec();
    std::printf("after %s\n", name(monitor.currentKind()));
    return 0;
}
