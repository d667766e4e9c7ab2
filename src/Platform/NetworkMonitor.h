#pragma once

#include <QObject>

namespace hv {

// The kind of the current connection: none means no usable route to the network.
enum class ConnectionKind { none, wifi, cellular };

// The system's view of general connectivity (no particular host). Lives on the main thread.
class NetworkMonitor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asked afresh on every call.
    virtual ConnectionKind currentKind() const = 0;
    // Starts the change notifications; false when the system cannot report changes.
    virtual bool startNotifier() = 0;
    virtual void stopNotifier() = 0;
    // What tells the connectivity, for the log; empty when nothing does.
    virtual QString backendName() const { return {}; }

signals:
    // The connectivity changed, while the notifications run.
    void changed();
};

// The monitor over Qt's network information backends: the system's default (NetworkManager's), else any that
// reports reachability (GLib's network monitor, which reads the kernel's routes where NetworkManager is absent).
// Where no backend can tell, the network counts as reachable: the client then tries the service and learns from
// its answer.
class SystemNetworkMonitor final : public NetworkMonitor {
    Q_OBJECT

public:
    explicit SystemNetworkMonitor(QObject *parent = nullptr);
    ~SystemNetworkMonitor() override;

    ConnectionKind currentKind() const override;
    bool startNotifier() override;
    void stopNotifier() override;
    QString backendName() const override;

private:
    QMetaObject::Connection m_reachability;
    QMetaObject::Connection m_medium;
    unsigned long m_glibHandler = 0;
};

} // namespace hv
