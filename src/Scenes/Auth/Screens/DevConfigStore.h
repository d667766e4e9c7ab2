#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace hv {

class NetworkManager;
class SignInTasks;

// The developer's switch to another front end: the address is booted, and a front end that is no company
// sub-domain is handed over with its booted client. A failed boot is shown. Main thread only.
class DevConfigStore : public QObject {
    Q_OBJECT
public:
    using OnSuccess = std::function<void(std::shared_ptr<NetworkManager>)>;
    // Makes the client of an address to boot; tests point it at their stand-in.
    using NetworkManagerFactory = std::function<std::shared_ptr<NetworkManager>(const QString &frontendURL)>;

    explicit DevConfigStore(OnSuccess onSuccess, QObject *parent = nullptr);

    // Nothing restores the default but another call with an empty factory.
    static void setNetworkManagerFactory(NetworkManagerFactory factory);

    const SignInTasks &tasks() const { return *m_tasks; }

    void boot(const QString &frontendURL);

private:
    OnSuccess m_onSuccess;
    SignInTasks *m_tasks;
};

} // namespace hv
