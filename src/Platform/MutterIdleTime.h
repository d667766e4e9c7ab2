#pragma once

#include "Platform/IdleTime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QDBusPendingCallWatcher;

namespace hv {

// The idle time of a GNOME Wayland session, from the compositor's idle monitor on the session bus. A call
// never waits for the compositor: it asks for a fresh value and answers with the last one received, aged by
// the time since it came. So the first call gives nothing, and each later one is at most one answer behind.
// Lives on the thread that made it (the main thread), which must run an event loop.
class MutterIdleTime final : public QObject, public IdleTime {
    Q_OBJECT
public:
    static constexpr int callTimeoutMs = 500;

    explicit MutterIdleTime(const QDBusConnection &bus, QObject *parent = nullptr);

    std::optional<double> idleTime() override;
    bool isAvailable() const override { return m_available; }
    QString unavailableReason() const override {
        return m_available ? QString() : QStringLiteral("the compositor offers no idle monitor");
    }

private:
    void received(QDBusPendingCallWatcher *watcher);

    QDBusConnection m_bus;
    const QDBusMessage m_call;
    QPointer<QDBusPendingCallWatcher> m_pending;
    std::optional<double> m_lastSeconds;
    QElapsedTimer m_sinceAnswer;
    bool m_available = true;
};

} // namespace hv
