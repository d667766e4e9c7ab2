#pragma once

#include <QObject>

namespace hv {

class DesktopAppearance;
class NotificationCenter;
class SessionEvents;

// Posts what the system reports as the system's notification names: the screen lock and the desktop's
// appearance on the distributed centre, sleep, wake and power-off on the workspace centre, each on the main
// thread, once per event. The main window answers the appearance's change with themeChanged; the sleep and
// wake handling observes the rest.
class SystemNotificationBridge : public QObject {
    Q_OBJECT
public:
    SystemNotificationBridge(SessionEvents &events, DesktopAppearance &appearance, NotificationCenter &distributed,
                             NotificationCenter &workspace, QObject *parent = nullptr);

    // The process's bridge, from the system and session buses and the desktop's appearance to the shared
    // centres; made once, by the application shell at launch, and kept for the life of the process.
    static void start();
};

} // namespace hv
