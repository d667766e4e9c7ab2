#pragma once

#include "Networking/SynchronousEndpointExecutor.h"
#include "Platform/NetworkMonitor.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace hv {

// Whether the client can reach the network right now. isReachable() is the live answer that every
// online-or-offline decision asks; status() is what the offline banners show, updated on every change the
// system reports. Main thread only, except isReachable().
//
// The network may be up while the service is not (stopped, refusing, never answering): a request that fails in
// transport marks the service unreachable for the session, which then works as without a network. A paced
// check of the service (5 s, doubling to 2 minutes; at once on a network change or when asked) brings it back.
class ReachabilityManager : public QObject {
    Q_OBJECT

public:
    static constexpr double firstServiceCheckDelay = 5;
    static constexpr double longestServiceCheckDelay = 120;

    explicit ReachabilityManager(std::unique_ptr<NetworkMonitor> monitor, QObject *parent = nullptr);
    ~ReachabilityManager() override;

    // The process's instance over the system's monitor, made on first use and never released.
    static ReachabilityManager &shared();

    // Asks the monitor each time (status() is not consulted), and no while the service counts as unreachable.
    bool isReachable() const;
    // none until the first change is handled, and while the service counts as unreachable.
    ConnectionKind status() const { return m_status; }

    // Starts and stops following the system's changes: the shell starts at launch and stops when the
    // application quits.
    void startMonitoring();
    void stopMonitoring();

    // How the snackbars are emptied when the network is lost; the presentation layer installs it.
    void setDismissAllSnackbars(std::function<void()> dismissAll) { m_dismissAllSnackbars = std::move(dismissAll); }

    // A request reached no service. Marked once; the paced checks start.
    void markServiceUnreachable();
    bool isServiceUnreachable() const { return m_serviceUnreachable; }
    // The one cheap read that tells whether the service answers (any answer counts, an error too). The session
    // installs it; it goes with its owner, and without one the next request finds out instead.
    using ServiceCheck = std::function<QCoro::Task<bool>()>;
    void setServiceCheck(QObject *owner, ServiceCheck check);
    // Checks the service now when it counts as unreachable (concurrent callers share one check); resumes with
    // isReachable() afterwards.
    QCoro::Task<bool> checkService();
    // The pause before the next paced check, in seconds; none while the service counts as reachable.
    std::optional<double> nextCheckDelay() const;

signals:
    // After every handled change, also when the kind stays the same.
    void statusChanged(ConnectionKind status);

private:
    void onChanged();
    QCoro::Task<bool> runServiceCheck();
    void scheduleServiceCheck();
    void serviceAnswered();
    void publishStatus();

    std::unique_ptr<NetworkMonitor> m_monitor;
    ConnectionKind m_status = ConnectionKind::none;
    QMetaObject::Connection m_handler;
    bool m_monitoring = false;
    std::function<void()> m_dismissAllSnackbars;

    std::atomic<bool> m_serviceUnreachable = false;
    QPointer<QObject> m_checkOwner;
    ServiceCheck m_serviceCheck;
    SynchronousEndpointExecutor<bool> m_checks;
    QTimer m_checkTimer;
    double m_checkDelay = firstServiceCheckDelay;
};

} // namespace hv
