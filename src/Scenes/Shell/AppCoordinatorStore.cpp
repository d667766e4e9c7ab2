#include "Scenes/Shell/AppCoordinatorStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "Models/User.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/WebSocketManager.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimeZone>

namespace hv {

namespace {

QCoro::Task<> synchronizeThenUpdateTimeZone(QPointer<DataProvider> provider) {
    QCoro::Task<> synchronization = provider->synchronize();
    try {
        co_await std::move(synchronization);
    } catch (const std::exception &) {
        co_return;
    }
    if (!provider) {
        co_return;
    }
    const QString current = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    const bool sends = provider->timeViewMode() == TimeViewMode::aggregatedTimeView ||
                       (AppSharedData::isAutomaticTimeZoneEnabled() && provider->user().settings.timeZone != current);
    if (!sends) {
        co_return;
    }
    QCoro::Task<User> update = provider->updateTimeZone(current);
    try {
        co_await std::move(update);
    } catch (const std::exception &) {
        // The profile keeps its zone until the next change.
    }
}

} // namespace

AppCoordinatorStore::AppCoordinatorStore(ReachabilityManager &reachability, Shell shell, QObject *parent)
    : QObject(parent), m_reachability(reachability), m_shell(std::move(shell)) {
    connect(&reachability, &ReachabilityManager::statusChanged, this, &AppCoordinatorStore::followReachability);
}

void AppCoordinatorStore::screenShown() {
    m_wasReachable = m_reachability.isReachable();
}

void AppCoordinatorStore::followReachability() {
    const bool reachable = m_reachability.isReachable();
    if (m_wasReachable == reachable) {
        return;
    }
    m_wasReachable = reachable;
    if (DataProvider *provider = m_shell.session ? m_shell.session() : nullptr) {
        reachabilityChanged(*provider);
    }
}

// The offline changes go as soon as the service can take them, not only once the change feed is back: a feed that
// cannot reconnect must not hold them back. A service that stopped answering is no reason to synchronise: nothing
// can be pushed, and the synchronisation would first ask that very service again, keeping the list and the timer
// bar busy until it gives up. Its paced checks bring it back, and that change synchronises.
void AppCoordinatorStore::reachabilityChanged(DataProvider &provider) {
    if (provider.reachability().isServiceUnreachable()) {
        return;
    }
    WebSocketManager &feed = provider.webSocketManager();
    const bool connected = feed.hasSocket() && feed.isConnected();
    if (!connected) {
        feed.registerConnection();
    }
    if (connected || provider.reachability().isReachable()) {
        launch([weak = QPointer<DataProvider>(&provider)] { return synchronizeThenUpdateTimeZone(weak); }, &provider);
    }
}

} // namespace hv
