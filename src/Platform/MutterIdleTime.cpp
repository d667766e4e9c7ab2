/*
 * Asks the compositor over D-Bus without blocking and answers from the last reply. idleTime()
 * sends a request unless one is still out; received() stores the value and restarts the clock that
 * ages it. An error showing that the call does not exist turns the source off for good, and no
 * more requests go out.
 */
#include "Platform/MutterIdleTime.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace hv {

MutterIdleTime::MutterIdleTime(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus),
      m_call(QDBusMessage::createMethodCall(
          QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
          QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"))) {}

std::optional<double> MutterIdleTime::idleTime() {
    if (!m_available) {
        return std::nullopt;
    }
    if (!m_pending) {
        m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(m_call, callTimeoutMs), this);
        connect(m_pending, &QDBusPendingCallWatcher::finished, this, &MutterIdleTime::received);
    }
    if (!m_lastSeconds) {
        return std::nullopt;
    }
    // A reply of 4000 ms that came 1.5 s ago gives 4.0 + 1.5 = 5.5 s.
    return *m_lastSeconds + double(m_sinceAnswer.elapsed()) / 1000.0;
}

void MutterIdleTime::received(QDBusPendingCallWatcher *watcher) {
    watcher->deleteLater();
    m_pending = nullptr;
    const QDBusPendingReply<quint64> reply = *watcher;
    if (reply.isError()) {
        // A kept value would go on growing as if there had been no input, so a failed call forgets
        // it.
        m_lastSeconds.reset();
        switch (reply.error().type()) {
        case QDBusError::ServiceUnknown:
        case QDBusError::UnknownObject:
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownMethod:
            // Not a GNOME session: no other compositor answers this call.
            m_available = false;
            break;
        default:
            break; // a slow or busy compositor; the next call asks again
        }
        return;
    }
    m_lastSeconds = double(reply.value()) / 1000.0;
    m_sinceAnswer.start();
}

} // namespace hv
