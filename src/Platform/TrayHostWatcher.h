#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QDBusServiceWatcher;
struct xcb_connection_t;

namespace hv {

// Tells when the desktop has a tray that can show an application's icon: a StatusNotifier watcher on the session
// bus that has a host to show its items, or, on X11, the XEmbed tray manager of the screen (the owner of the
// "_NET_SYSTEM_TRAY_S0" selection). Either may start long after the application — a panel that comes up late,
// or restarts. Lives on the main thread.
class TrayHostWatcher final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum class Kind { statusNotifier, xembed };

    // Watches `bus` for a StatusNotifier host, and Qt's X11 connection, when Qt runs on X11, for an XEmbed tray.
    // trayAppeared() follows at once, or from the event loop, for a tray that is there already.
    explicit TrayHostWatcher(const QDBusConnection &bus, QObject *parent = nullptr);
    ~TrayHostWatcher() override;

signals:
    // Each time a tray of that kind comes (or is found at the start).
    void trayAppeared(hv::TrayHostWatcher::Kind kind);

private slots:
    // Asks the watcher whether a host shows its items; the answer comes from the event loop.
    void askForHost();

private:
    void watchXEmbed();
    void checkXEmbedOwner();
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    QDBusConnection m_bus;
    QPointer<QDBusServiceWatcher> m_watcher;
    xcb_connection_t *m_x11 = nullptr; // Qt's, which outlives the application's objects
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_traySelection = 0;
};

} // namespace hv
