/*
 * Turns signals about the session and the desktop's appearance into posts on two notification
 * centres, through connections made in the constructor. start() builds the process's bridge
 * together with the D-Bus source it listens to.
 */
#include "ExtensionsAndHelpers/SystemNotificationBridge.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Platform/DesktopAppearance.h"
#include "Platform/SessionEvents.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace hv {

SystemNotificationBridge::SystemNotificationBridge(SessionEvents &events, DesktopAppearance &appearance,
                                                   NotificationCenter &distributed, NotificationCenter &workspace,
                                                   QObject *parent)
    : QObject(parent) {
    // The returned slot holds its own copy of the name but only a reference to the centre, so both
    // centres must outlive the bridge.
    const auto poster = [](NotificationCenter &center, const QString &name) {
        return [&center, name] { center.post(name); };
    };
    // With this as the context object, the connections end when the bridge is destroyed.
    connect(&events, &SessionEvents::willSleep, this, poster(workspace, NotificationName::willSleep));
    connect(&events, &SessionEvents::didWake, this, poster(workspace, NotificationName::screensDidWake));
    connect(&events, &SessionEvents::willPowerOff, this, poster(workspace, NotificationName::willPowerOff));
    connect(&events, &SessionEvents::screenLocked, this, poster(distributed, NotificationName::screenIsLocked));
    connect(&events, &SessionEvents::screenUnlocked, this, poster(distributed, NotificationName::screenIsUnlocked));
    connect(&appearance, &DesktopAppearance::colorSchemeChanged, this,
            poster(distributed, NotificationName::AppleInterfaceThemeChangedNotification));
}

void SystemNotificationBridge::start() {
    // A second bridge would post each event twice, so later calls return early.
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    // The bridge becomes a child of the application object and is deleted with it, so start()
    // belongs after that object is made.
    QCoreApplication *application = QCoreApplication::instance();
    auto *events = new DBusSessionEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), application);
    new SystemNotificationBridge(*events, DesktopAppearance::instance(), NotificationCenter::distributedCenter(),
                                 NotificationCenter::workspaceCenter(), application);
}

} // namespace hv
