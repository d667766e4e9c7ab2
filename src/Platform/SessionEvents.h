#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <optional>

class QDBusPendingCallWatcher;

namespace hv {

// What the system tells the application about its session: the machine going to sleep, waking and powering
// off, and the screen being locked and unlocked. Used on the main thread; a test emits the signals itself.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void willSleep();
    void didWake();
    void willPowerOff();
    // Each lock is announced once, however many of the system's sources report it.
    void screenLocked();
    void screenUnlocked();
};

// The events as the desktop's D-Bus services publish them:
// - sleep, wake and power-off from logind's PrepareForSleep and PrepareForShutdown on the system bus;
// - the screen lock from the screen saver's ActiveChanged on the session bus, and from the Lock and Unlock
//   requests and the LockedHint of logind's object for the application's session.
// A signal counts only when its sender is the current owner of the service's well-known name, so no other
// program on the bus can make the application believe that the machine sleeps or the screen is locked (the
// bus connection checks each signal's sender, also one sent to the application alone). A missing bus, or a
// logind that knows no session of the process, is logged and gives no events from it.
class DBusSessionEvents final : public SessionEvents {
    Q_OBJECT
public:
    DBusSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus, QObject *parent = nullptr);

    // Whether logind's object for this session was found, so that its lock requests are heard.
    bool followsLoginSession() const { return m_sessionPath.has_value(); }

private slots:
    void prepareForSleep(bool start);
    void prepareForShutdown(bool start);
    void screenSaverActiveChanged(bool active);
    void sessionLock();
    void sessionUnlock();
    void sessionPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void sessionFound(QDBusPendingCallWatcher *watcher);
    void setScreenLocked(bool locked);

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    std::optional<QString> m_sessionPath;
    std::optional<bool> m_screenLocked; // unknown until a source reports it
};

} // namespace hv
