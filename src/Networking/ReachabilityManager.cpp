#include "Networking/ReachabilityManager.h"

#include "ExtensionsAndHelpers/Logger.h"

#include <cstdio>

namespace hv {

ReachabilityManager::ReachabilityManager(std::unique_ptr<NetworkMonitor> monitor, QObject *parent)
    : QObject(parent), m_monitor(std::move(monitor)) {}

ReachabilityManager::~ReachabilityManager() = default;

ReachabilityManager &ReachabilityManager::shared() {
    static ReachabilityManager *instance = new ReachabilityManager(std::make_unique<SystemNetworkMonitor>());
    return *instance;
}

bool ReachabilityManager::isReachable() const {
    return m_monitor->currentKind() != ConnectionKind::none;
}

void ReachabilityManager::startMonitoring() {
    disconnect(m_handler);
    m_monitoring = true;
    // Queued: the handling always runs on a later turn of the main loop, after the monitor's own work.
    m_handler =
        connect(m_monitor.get(), &NetworkMonitor::changed, this, &ReachabilityManager::onChanged, Qt::QueuedConnection);
    if (!m_monitor->startNotifier()) {
        std::puts("Could not start reachability notifier");
        std::fflush(stdout);
    }
}

void ReachabilityManager::stopMonitoring() {
    m_monitoring = false;
    m_monitor->stopNotifier();
    disconnect(m_handler);
}

void ReachabilityManager::onChanged() {
    // A change queued before the stop is not handled after it.
    if (!m_monitoring) {
        return;
    }
    m_status = m_monitor->currentKind();
    emit statusChanged(m_status);
    if (m_monitor->currentKind() == ConnectionKind::none) {
        Logger::log(QStringLiteral("Network became unreachable"), Logger::Level::info);
        if (m_dismissAllSnackbars) {
            m_dismissAllSnackbars();
        }
    } else {
        Logger::log(QStringLiteral("Network reachable"), Logger::Level::info);
    }
}

} // namespace hv
