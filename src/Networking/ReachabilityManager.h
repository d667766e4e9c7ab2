#pragma once

#include "Platform/NetworkMonitor.h"

#include <QObject>

#include <functional>
#include <memory>

namespace hv {

// Whether the client can reach the network right now. isReachable() is the live answer that every
// online-or-offline decision asks; status() is what the offline banners show, updated on every change the
// system reports. Main thread only.
class ReachabilityManager : public QObject {
    Q_OBJECT

public:
    explicit ReachabilityManager(std::unique_ptr<NetworkMonitor> monitor, QObject *parent = nullptr);
    ~ReachabilityManager() override;

    // The process's instance over the system's monitor, made on first use and never released.
    static ReachabilityManager &shared();

    // Asks the monitor each time; status() is not consulted.
    bool isReachable() const;
    // none until the first change is handled.
    ConnectionKind status() const { return m_status; }

    // Starts and stops following the system's changes: the shell starts at launch and stops when the
    // application quits.
    void startMonitoring();
    void stopMonitoring();

    // How the snackbars are emptied when the network is lost; the presentation layer installs it.
    void setDismissAllSnackbars(std::function<void()> dismissAll) { m_dismissAllSnackbars = std::move(dismissAll); }

signals:
    // After every handled change, also when the kind stays the same.
    void statusChanged(ConnectionKind status);

private:
    void onChanged();

    std::unique_ptr<NetworkMonitor> m_monitor;
    ConnectionKind m_status = ConnectionKind::none;
    QMetaObject::Connection m_handler;
    bool m_monitoring = false;
    std::function<void()> m_dismissAllSnackbars;
};

} // namespace hv
