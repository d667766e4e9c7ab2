#pragma once

#include "Platform/IdleTime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QDBusPendingCallWatcher;

namespace hv {

// The idle time of a Wayland session from a service on the session bus, in the order desktops offer one: the
// freedesktop screen saver's GetSessionIdleTime (Plasma), then the GNOME compositor's idle monitor. A source
// that answers with an error of its own (or is not there) is not asked again and the next one is tried; when none
// is left, the idle time is not available. A call never waits for the bus: it asks for a fresh value and answers
// with the last one received, aged by the time since it came. The first question goes out when the source is
// made, so a screen can soon tell whether idle time can be had. Lives on the thread that made it (the main
// thread), which must run an event loop.
class SessionBusIdleTime final : public QObject, public IdleTime {
    Q_OBJECT
public:
    static constexpr int callTimeoutMs = 500;

    // One way of asking; its reply is the idle time in milliseconds, as an unsigned integer of 32 or 64 bits.
    struct Source {
        QString service;
        QString path;
        QString interface;
        QString method;
    };
    static QList<Source> desktopSources();

    explicit SessionBusIdleTime(const QDBusConnection &bus, QList<Source> sources = desktopSources(),
                                QObject *parent = nullptr);

    std::optional<double> idleTime() override;
    bool isAvailable() const override { return !m_sources.isEmpty(); }
    QString unavailableReason() const override;
    QMetaObject::Connection onAvailabilityChanged(QObject *context, std::function<void()> changed) override;
    // The service of the source asked now; empty when none is left.
    QString currentService() const { return m_sources.isEmpty() ? QString() : m_sources.constFirst().service; }

signals:
    void availabilityChanged();

private:
    void ask();
    void nextSource();
    void received(QDBusPendingCallWatcher *watcher);

    QDBusConnection m_bus;
    QList<Source> m_sources;
    QPointer<QDBusPendingCallWatcher> m_pending;
    std::optional<double> m_lastSeconds;
    QElapsedTimer m_sinceAnswer;
};

} // namespace hv
