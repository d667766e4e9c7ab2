/*
 * Joins two facts into one online-or-offline answer: the connection kind from the system monitor
 * and the flag that the service does not answer. markServiceUnreachable() sets the flag and starts
 * a timer; the timer, a network change or a caller then enters checkService(), whose run either
 * clears the flag or starts the timer again, with a longer pause after a failed answer. The flag
 * is atomic because isReachable() may be asked off the main thread.
 */
#include "Networking/ReachabilityManager.h"

#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hv {

ReachabilityManager::ReachabilityManager(std::unique_ptr<NetworkMonitor> monitor, QObject *parent)
    : QObject(parent), m_monitor(std::move(monitor)) {
    // Each run starts the timer again itself, so no tick comes due while a check is still waiting
    // for its answer.
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, [this] { launch([this] { return checkService(); }, this); });
}

ReachabilityManager::~ReachabilityManager() = default;

ReachabilityManager &ReachabilityManager::shared() {
    // Held by pointer so that no destructor runs at exit, when the application object may already
    // be gone.
    static ReachabilityManager *instance = new ReachabilityManager(std::make_unique<SystemNetworkMonitor>());
    return *instance;
}

bool ReachabilityManager::isReachable() const {
    return !m_serviceUnreachable && m_monitor->currentKind() != ConnectionKind::none;
}

void ReachabilityManager::startMonitoring() {
    // Drops the connection of an earlier start; otherwise a second start would handle each change
    // twice.
    disconnect(m_handler);
    m_monitoring = true;
    // Queued: the handling always runs on a later turn of the main loop, after the monitor's own work.
    m_handler =
        connect(m_monitor.get(), &NetworkMonitor::changed, this, &ReachabilityManager::onChanged, Qt::QueuedConnection);
    // Started after connecting, so a change signalled during the start is not missed.
    const bool started = m_monitor->startNotifier();
    const QString backend = m_monitor->backendName();
    Logger::log(backend.isEmpty() ? QStringLiteral("Reachability: no network backend; the service's answers tell")
                                  : QStringLiteral("Reachability: the \"") + backend + QStringLiteral("\" backend"),
                Logger::Level::info);
    if (!started) {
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
    m_status = m_serviceUnreachable ? ConnectionKind::none : m_monitor->currentKind();
    emit statusChanged(m_status);
    // Looks at the monitor, not m_status: with the network up and the service unreachable,
    // m_status is none, yet this must take the else branch to ask the service again.
    if (m_monitor->currentKind() == ConnectionKind::none) {
        Logger::log(QStringLiteral("Network became unreachable"), Logger::Level::info);
        if (m_dismissAllSnackbars) {
            m_dismissAllSnackbars();
        }
    } else {
        Logger::log(QStringLiteral("Network reachable"), Logger::Level::info);
        if (m_serviceUnreachable) {
            // Another network may lead to the service: ask it now, and from the shortest pause on.
            m_checkDelay = firstServiceCheckDelay;
            launch([this] { return checkService(); }, this);
        }
    }
}

void ReachabilityManager::markServiceUnreachable() {
    // exchange sets the flag and returns its old value in one step, so of several failing requests
    // only the first goes on.
    if (m_serviceUnreachable.exchange(true)) {
        return;
    }
    Logger::log(QStringLiteral("Service unreachable, working offline"), Logger::Level::info);
    m_checkDelay = firstServiceCheckDelay;
    scheduleServiceCheck();
    // Told on a later turn: the request that found out is still in the middle of its caller's work.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The service may have answered before this queued call runs; the status is then
            // already published and the snackbars stay.
            if (!m_serviceUnreachable) {
                return;
            }
            publishStatus();
            if (m_dismissAllSnackbars) {
                m_dismissAllSnackbars();
            }
        },
        Qt::QueuedConnection);
}

void ReachabilityManager::setServiceCheck(QObject *owner, ServiceCheck check) {
    // A QPointer turns null when the owner is destroyed, which keeps runServiceCheck() from
    // calling a check that may refer to it.
    m_checkOwner = owner;
    m_serviceCheck = std::move(check);
}

QCoro::Task<bool> ReachabilityManager::checkService() {
    if (!m_serviceUnreachable) {
        co_return isReachable();
    }
    // The manager may be destroyed during the wait, so self is tested before the result counts.
    QPointer<ReachabilityManager> self(this);
    // Not a coroutine lambda: the run's frame is the member coroutine's, which checks its object itself.
    QCoro::Task<bool> check = m_checks.execute([this] { return runServiceCheck(); });
    const bool reachable = co_await std::move(check);
    co_return self &&reachable;
}

QCoro::Task<bool> ReachabilityManager::runServiceCheck() {
    QPointer<ReachabilityManager> self(this);
    // An early check replaces the paced one that was due.
    m_checkTimer.stop();
    // The service is not asked without a network, so the pause is kept as it is, not doubled.
    if (m_monitor->currentKind() == ConnectionKind::none) {
        // No network: its return asks again at once.
        scheduleServiceCheck();
        co_return false;
    }
    // With no check installed this stays true, so the flag is cleared and the next request finds
    // out.
    bool answered = true;
    if (m_checkOwner && m_serviceCheck) {
        // Copied because setServiceCheck() may replace the member while this call is suspended.
        const ServiceCheck check = m_serviceCheck;
        try {
            QCoro::Task<bool> asking = check();
            answered = co_await std::move(asking);
        } catch (const std::exception &) {
            // An exception counts as no answer.
            answered = false;
        }
    }
    // Must come before any member is touched after the wait.
    if (!self) {
        co_return false;
    }
    if (!m_serviceUnreachable) {
        co_return isReachable();
    }
    if (answered) {
        serviceAnswered();
    } else {
        // Failed checks give pauses of 10, 20, 40, 80 and then 120 seconds, since 160 is capped.
        m_checkDelay = std::min(m_checkDelay * 2, longestServiceCheckDelay);
        scheduleServiceCheck();
    }
    co_return isReachable();
}

void ReachabilityManager::scheduleServiceCheck() {
    // Rounded up so that a small scaled pause does not become 0 ms; 5 s at scale 1 is 5000 ms.
    // Starting a running timer restarts it.
    m_checkTimer.start(int(std::ceil(m_checkDelay * sleepScale() * 1000.0)));
}

std::optional<double> ReachabilityManager::nextCheckDelay() const {
    if (!m_serviceUnreachable) {
        return std::nullopt;
    }
    // The full pause, neither scaled by sleepScale() nor reduced by the time already waited.
    return m_checkDelay;
}

void ReachabilityManager::serviceAnswered() {
    // Cleared before publishStatus(), which reads the flag and would otherwise still report none.
    m_serviceUnreachable = false;
    m_checkTimer.stop();
    Logger::log(QStringLiteral("Service reachable"), Logger::Level::info);
    publishStatus();
}

void ReachabilityManager::publishStatus() {
    m_status = m_serviceUnreachable ? ConnectionKind::none : m_monitor->currentKind();
    emit statusChanged(m_status);
}

} // namespace hv
