/*
 * Asks one D-Bus service at a time how long the user has been idle and answers callers at once
 * from the last reply. The front of m_sources is the service in use: ask() sends it a call, and
 * received() either stores the reply or has nextSource() drop that service and try the next. An
 * empty list means that the idle time is unavailable, and nothing here fills it again.
 */
#include "Platform/SessionBusIdleTime.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace hv {

QList<SessionBusIdleTime::Source> SessionBusIdleTime::desktopSources() {
    return {
        {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
         QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime")},
        {QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
         QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime")},
    };
}

SessionBusIdleTime::SessionBusIdleTime(const QDBusConnection &bus, QList<Source> sources, QObject *parent)
    : QObject(parent), m_bus(bus), m_sources(std::move(sources)) {
    // Without a bus the list is emptied before ask(), which then sends nothing. No signal is
    // emitted for this, so it shows only through isAvailable().
    if (!m_bus.isConnected()) {
        m_sources.clear();
    }
    ask();
}

QString SessionBusIdleTime::unavailableReason() const {
    if (isAvailable()) {
        return {};
    }
    return m_bus.isConnected() ? QStringLiteral("neither the screen saver service nor the compositor tells it")
                               : QStringLiteral("no session bus");
}

QMetaObject::Connection SessionBusIdleTime::onAvailabilityChanged(QObject *context, std::function<void()> changed) {
    return connect(this, &SessionBusIdleTime::availabilityChanged, context, std::move(changed));
}

std::optional<double> SessionBusIdleTime::idleTime() {
    if (!isAvailable()) {
        return std::nullopt;
    }
    // Asked before the check, so that a call that timed out and left no value is followed by a new
    // one; its reply can only serve a later call.
    ask();
    if (!m_lastSeconds) {
        return std::nullopt;
    }
    // A reply of 90000 ms is kept as 90.0; asked 1500 ms after it came, this gives 91.5.
    return *m_lastSeconds + double(m_sinceAnswer.elapsed()) / 1000.0;
}

void SessionBusIdleTime::ask() {
    if (m_pending || m_sources.isEmpty()) {
        return;
    }
    const Source &source = m_sources.constFirst();
    const QDBusMessage call =
        QDBusMessage::createMethodCall(source.service, source.path, source.interface, source.method);
    m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &SessionBusIdleTime::received);
}

void SessionBusIdleTime::nextSource() {
    m_sources.removeFirst();
    if (m_sources.isEmpty()) {
        emit availabilityChanged();
    } else {
        ask();
    }
}

void SessionBusIdleTime::received(QDBusPendingCallWatcher *watcher) {
    watcher->deleteLater();
    // Cleared before nextSource(), whose ask() would otherwise see a call in flight and send
    // nothing: deleteLater() has not destroyed the watcher yet.
    m_pending = nullptr;
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_lastSeconds.reset();
        const QString error = reply.errorName();
        // A slow or busy service is asked again at the next call; any other error is the service's way of
        // saying it does not tell the idle time (GNOME's screen saver answers GetSessionIdleTime so).
        if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            error == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
            return;
        }
        nextSource();
        return;
    }
    bool ok = false;
    const qulonglong milliseconds = reply.arguments().value(0).toULongLong(&ok);
    const QMetaType type = reply.arguments().value(0).metaType();
    // An empty reply fails the conversion; the type check also refuses a text such as "120", which
    // would convert.
    if (!ok || (type != QMetaType::fromType<uint>() && type != QMetaType::fromType<qulonglong>())) {
        nextSource();
        return;
    }
    m_lastSeconds = double(milliseconds) / 1000.0;
    m_sinceAnswer.start();
}

} // namespace hv
