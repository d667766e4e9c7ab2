#include "Platform/NetworkMonitor.h"

#include <QNetworkInformation>

namespace hv {

namespace {

// Loads the system's backend once; nothing when there is none.
QNetworkInformation *information() {
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

} // namespace

SystemNetworkMonitor::SystemNetworkMonitor(QObject *parent) : NetworkMonitor(parent) {}

ConnectionKind SystemNetworkMonitor::currentKind() const {
    const QNetworkInformation *info = information();
    if (info == nullptr) {
        return ConnectionKind::wifi;
    }
    // A local or site network still routes to a self-hosted service; only a machine without any connection
    // has no way out.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
        return ConnectionKind::none;
    }
    return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? ConnectionKind::cellular
                                                                                     : ConnectionKind::wifi;
}

bool SystemNetworkMonitor::startNotifier() {
    QNetworkInformation *info = information();
    if (info == nullptr || !info->supports(QNetworkInformation::Feature::Reachability)) {
        return false;
    }
    stopNotifier();
    m_reachability = connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkMonitor::changed);
    m_medium = connect(info, &QNetworkInformation::transportMediumChanged, this, &NetworkMonitor::changed);
    return true;
}

void SystemNetworkMonitor::stopNotifier() {
    disconnect(m_reachability);
    disconnect(m_medium);
}

} // namespace hv
