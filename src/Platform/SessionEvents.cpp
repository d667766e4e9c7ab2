/*
 * Turns D-Bus signals from logind and the screen saver into the plain signals of SessionEvents.
 * Sleep, wake and power-off pass straight through, while lock reports come from several sources
 * and so meet in setScreenLocked(), which emits only on a change. The constructor subscribes to
 * what has a fixed path and asks logind for the session's path; sessionFound() adds the session's
 * own signals when the answer arrives.
 */
#include "Platform/SessionEvents.h"

#include "Platform/SystemLog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace hv {

namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString loginSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
// Screen savers publish the interface under either path.
const QStringList screenSaverPaths{QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")};

void logInfo(const QString &entry) {
    SystemLog::instance().write(SystemLog::Type::info, entry);
}

} // namespace

// The two buses are independent: without one, the events of the other are still heard. Slots are
// bound by their text at run time, so a renamed slot or a changed parameter type still compiles
// but no longer receives its signal.
DBusSessionEvents::DBusSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus, QObject *parent)
    : SessionEvents(parent), m_systemBus(std::move(systemBus)), m_sessionBus(std::move(sessionBus)) {
    if (m_systemBus.isConnected()) {
        // Naming the service has each signal's sender checked against the name's current owner.
        m_systemBus.connect(loginService, loginPath, loginManagerInterface, QStringLiteral("PrepareForSleep"), this,
                            SLOT(prepareForSleep(bool)));
        m_systemBus.connect(loginService, loginPath, loginManagerInterface, QStringLiteral("PrepareForShutdown"), this,
                            SLOT(prepareForShutdown(bool)));
        // "auto" is the session of this process, or the user's graphical session when it runs outside one.
        QDBusMessage find = QDBusMessage::createMethodCall(loginService, loginPath, loginManagerInterface,
                                                           QStringLiteral("GetSession"));
        find << QStringLiteral("auto");
        // The call does not block; until its reply comes through the event loop,
        // followsLoginSession() is false and the lock state can come only from the screen saver.
        auto *pending = new QDBusPendingCallWatcher(m_systemBus.asyncCall(find), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, &DBusSessionEvents::sessionFound);
    } else {
        logInfo(QStringLiteral("No system bus: sleep, wake and power-off are not heard"));
    }

    if (m_sessionBus.isConnected()) {
        for (const QString &path : screenSaverPaths) {
            m_sessionBus.connect(screenSaverService, path, screenSaverInterface, QStringLiteral("ActiveChanged"), this,
                                 SLOT(screenSaverActiveChanged(bool)));
        }
    } else {
        logInfo(QStringLiteral("No session bus: the screen saver's locking is not heard"));
    }
}

void DBusSessionEvents::sessionFound(QDBusPendingCallWatcher *watcher) {
    watcher->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
        logInfo(QStringLiteral("logind knows no session of this process (%1): its lock requests are not heard")
                    .arg(reply.error().name()));
        return;
    }
    const QString path = reply.value().path();
    m_sessionPath = path;
    m_systemBus.connect(loginService, path, loginSessionInterface, QStringLiteral("Lock"), this, SLOT(sessionLock()));
    m_systemBus.connect(loginService, path, loginSessionInterface, QStringLiteral("Unlock"), this,
                        SLOT(sessionUnlock()));
    m_systemBus.connect(loginService, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

// logind sends this signal with true before the machine sleeps and with false after it wakes.
void DBusSessionEvents::prepareForSleep(bool start) {
    if (start) {
        emit willSleep();
    } else {
        emit didWake();
    }
}

void DBusSessionEvents::prepareForShutdown(bool start) {
    // A shutdown that was called off ends with false; nothing follows from that.
    if (start) {
        emit willPowerOff();
    }
}

void DBusSessionEvents::screenSaverActiveChanged(bool active) {
    setScreenLocked(active);
}

void DBusSessionEvents::sessionLock() {
    setScreenLocked(true);
}

void DBusSessionEvents::sessionUnlock() {
    setScreenLocked(false);
}

// The signal names the interface whose properties changed, and the object has more than one, so
// the others are passed over first.
void DBusSessionEvents::sessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                 const QStringList &) {
    if (interface != loginSessionInterface) {
        return;
    }
    const auto hint = changed.constFind(QStringLiteral("LockedHint"));
    // A change without the hint leaves the state as it was. The type is checked because toBool()
    // also converts other types: the text "yes" would count as locked.
    if (hint != changed.constEnd() && hint->metaType() == QMetaType::fromType<bool>()) {
        setScreenLocked(hint->toBool());
    }
}

// While the state is unknown, the first report counts as a change, so even a first false emits
// screenUnlocked(). From unlocked, Lock, ActiveChanged(true) and a LockedHint of true in a row
// emit screenLocked() once.
void DBusSessionEvents::setScreenLocked(bool locked) {
    if (m_screenLocked == locked) {
        return;
    }
    // Stored before the emit, so a slot that leads back here compares with the new state.
    m_screenLocked = locked;
    if (locked) {
        emit screenLocked();
    } else {
        emit screenUnlocked();
    }
}

} // namespace hv
