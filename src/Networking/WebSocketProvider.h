#pragma once

#include "Models/User.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace hv {

class NetworkManager;

// What the change feed needs of the session's data provider. The data provider implements it; the feed holds
// it weakly (through QPointer) and does nothing once it is gone. Main thread only.
class WebSocketProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The session's current access token, sent as the first frame of every connection.
    virtual QString accessToken() const = 0;
    // The signed-in user's e-mail address and the current workspace's id.
    virtual QString userEmail() const = 0;
    virtual QString workspaceId() const = 0;
    // The session's client, whose settings name the feed's address and client id.
    virtual NetworkManager *networkManager() const = 0;

    // Checks the access token with the service when the network is reachable, renewing it when needed.
    virtual QCoro::Task<> validateAuthentication() = 0;
    // Pushes the offline changes and reloads the workspace.
    virtual QCoro::Task<> synchronize() = 0;
    // Reloads the time entries; posts refreshUI itself on success.
    virtual QCoro::Task<> reloadTimeEntries() = 0;
    // Reloads the signed-in user.
    virtual QCoro::Task<User> fetchUser() = 0;
    // Takes over the break project and task named by the workspace settings.
    virtual void updateBreakProjectAndTask() = 0;
};

} // namespace hv
