// The tray's icon on Qt's X11 platform, in a process of its own, since the choice between a StatusNotifier item
// and an XEmbed icon is Qt's, made once a process. Prints "watching" once the item waits for a tray, and "icon" when
// it has made the icon; then runs until it is ended (a minute at most).
#include "Scenes/Shell/TrayStatusItem.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMenu menu;
    QAction *startStop = menu.addAction(QStringLiteral("Start timer"));
    hv::TrayStatusItem item(&menu, startStop);
    item.show();
    // A round trip on the session bus: what the item asked the bus to watch is in place once it answers.
    if (QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface()) {
        bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    std::printf("watching\n");
    std::fflush(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (item.trayIcon()) {
            std::printf("icon\n");
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(20);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
