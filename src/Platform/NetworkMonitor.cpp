#include "Platform/NetworkMonitor.h"

#include <QNetworkInformation>

// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace hv {

namespace {

// Loads a backend once; nothing when none can run. The default one declines to load where its service is
// missing (NetworkManager off the system bus), and the next that reports reachability is taken instead.
QNetworkInformation *information() {
    static const bool loaded = QNetworkInformation::loadDefaultBackend() ||
                               QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return loaded ? QNetworkInformation::instance() : nullptr;
}

// Qt's GLib backend follows only GLib's "connectivity" property, which GLib's own monitor of the kernel's routes
// never announces (it announces "network-available" and "network-changed"), so Qt's view would stay as it was at
// the start. With that backend the monitor Qt's backend wraps, the process's one, is read and followed directly.
bool runsOnGlib(const QNetworkInformation *info) {
    return info != nullptr && info->backendName() == QStringLiteral("glib");
}

void networkChanged(GNetworkMonitor *, gboolean, gpointer monitor) {
    emit static_cast<SystemNetworkMonitor *>(monitor)->changed();
}

} // namespace

SystemNetworkMonitor::SystemNetworkMonitor(QObject *parent) : NetworkMonitor(parent) {}

SystemNetworkMonitor::~SystemNetworkMonitor() {
    stopNotifier();
}

ConnectionKind SystemNetworkMonitor::currentKind() const {
    const QNetworkInformation *info = information();
    if (info == nullptr) {
        return ConnectionKind::wifi;
    }
    // A local or site network still routes to a self-hosted service; only a machine without any connection
    // has no way out.
    if (runsOnGlib(info)) {
        return g_network_monitor_get_connectivity(g_network_monitor_get_default()) == G_NETWORK_CONNECTIVITY_LOCAL
                   ? ConnectionKind::none
                   : ConnectionKind::wifi;
    }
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
    if (runsOnGlib(info)) {
        // Delivered by the main thread's loop, which runs GLib's default context.
        m_glibHandler =
            g_signal_connect(g_network_monitor_get_default(), "network-changed", G_CALLBACK(networkChanged), this);
        return true;
    }
    m_reachability = connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkMonitor::changed);
    m_medium = connect(info, &QNetworkInformation::transportMediumChanged, this, &NetworkMonitor::changed);
    return true;
}

QString SystemNetworkMonitor::backendName() const {
    const QNetworkInformation *info = information();
    return info != nullptr ? info->backendName() : QString();
}

void SystemNetworkMonitor::stopNotifier() {
    disconnect(m_reachability);
    disconnect(m_medium);
    if (m_glibHandler != 0) {
        g_signal_handler_disconnect(g_network_monitor_get_default(), m_glibHandler);
        m_glibHandler = 0;
    }
}

} // namespace hv
