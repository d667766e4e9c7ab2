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

signals:
    // The connectivity changed, while the notifications run.
    void changed();
};

// The monitor over Qt's network information backends (NetworkManager and the like). Where no backend can
// tell, the network counts as reachable: the client then tries the service and learns from its answer.
class SystemNetworkMonitor final : public NetworkMonitor {
    Q_OBJECT

public:
    explicit SystemNetworkMonitor(QObject *parent = nullptr);

    ConnectionKind currentKind() const override;
    bool startNotifier() override;
    void stopNotifier() override;

private:
    QMetaObject::Connection m_reachability;
    QMetaObject::Connection m_medium;
};

} // namespace hv
