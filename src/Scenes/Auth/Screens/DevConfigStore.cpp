/*
 * Boots a client for a typed front end and passes it on once its settings show no sub-domain. The
 * work is done in a free coroutine that holds its own copies of address and callback and only a
 * guarded pointer to the store. The client factory is shared by the whole process.
 */
#include "Scenes/Auth/Screens/DevConfigStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/SignInTasks.h"

#include <QPointer>

namespace hv {

namespace {

DevConfigStore::NetworkManagerFactory &networkManagerFactory() {
    // Starts empty, which makes makeNetworkManager build a real client.
    static DevConfigStore::NetworkManagerFactory factory;
    return factory;
}

std::shared_ptr<NetworkManager> makeNetworkManager(const QString &frontendURL) {
    if (const auto &factory = networkManagerFactory()) {
        return factory(frontendURL);
    }
    return std::make_shared<NetworkManager>(frontendURL);
}

QCoro::Task<> bootFrontEnd(QPointer<DevConfigStore> store, QString frontendURL, DevConfigStore::OnSuccess onSuccess) {
    const std::shared_ptr<NetworkManager> client = makeNetworkManager(frontendURL);
    try {
        QCoro::Task<> booting = client->boot();
        co_await std::move(booting);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
        co_return;
    }
    // The store may have been destroyed during the boot; the callback is then not run.
    if (!store) {
        co_return;
    }
    // The name is read from the client's settings, so this check can only follow the boot.
    if (!client->settings().subdomainName.isEmpty()) {
        AlertService::shared().show(QStringLiteral("Subdomain entered"),
                                    QStringLiteral("You cannot enter subdomain here"), AlertService::Action::ok());
        co_return;
    }
    onSuccess(client);
}

} // namespace

DevConfigStore::DevConfigStore(OnSuccess onSuccess, QObject *parent)
    : QObject(parent), m_onSuccess(std::move(onSuccess)), m_tasks(new SignInTasks(this)) {}

void DevConfigStore::setNetworkManagerFactory(NetworkManagerFactory factory) {
    networkManagerFactory() = std::move(factory);
}

void DevConfigStore::boot(const QString &frontendURL) {
    // The lambda is no coroutine itself: it passes its captures by value into bootFrontEnd, which
    // therefore does not depend on the lambda staying alive.
    m_tasks->run([store = QPointer<DevConfigStore>(this), frontendURL, onSuccess = m_onSuccess]() {
        return bootFrontEnd(store, frontendURL, onSuccess);
    });
}

} // namespace hv
