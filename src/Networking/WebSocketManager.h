#pragma once

#include "ExtensionsAndHelpers/TaskHandle.h"
#include "Networking/WebSocketMessage.h"
#include "Networking/WebSocketProvider.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <optional>

class QWebSocket;

namespace hv {

class ReachabilityManager;

// The session's change feed: opens the WebSocket to the service, authenticates it with the access token as the
// first text frame, keeps it alive and reconnects after silence or failure, and turns the service's messages
// into reloads through the data provider. Main thread only.
//
// - Silence: a one-shot watchdog of 120 s is armed when the manager is made, on every connection, text message
//   and pong; when it fires, the manager reconnects. The service's own pings are answered by Qt unseen, so the
//   manager pings every 30 s itself and counts the pong as a sign of life.
// - Failure: a lost connection (Qt reports an abrupt drop as an error and a disconnection; both count as one)
//   schedules one reconnection after a random 0 to 5 s, and the reconnection registers anew 1 s later.
// - disconnect() closes the socket with 1000 and stops every timer, so a session that has ended never
//   reconnects with its old credentials; register again to resume.
// - Transport: the feed carries the access token, so plain ws is refused except to this machine and in the
//   dev environment.
class WebSocketManager : public QObject {
    Q_OBJECT

public:
    using Item = WebSocketItem;
    using Message = WebSocketMessage;

    static constexpr double inactivityInterval = 120;
    static constexpr double pingInterval = 30;
    static constexpr double registrationDelay = 1;
    static constexpr double maximumReconnectionDelay = 5;

    // The manager holds the provider weakly; reachability defaults to the process's own.
    explicit WebSocketManager(WebSocketProvider *provider, ReachabilityManager *reachability = nullptr,
                              QObject *parent = nullptr);
    ~WebSocketManager() override;

    // Makes a new connection path and opens the socket ("register" being a keyword of the language).
    void registerConnection();
    // Registers on the main loop's next turn.
    void registerInBackground();
    // Closes the socket with 1000 and forgets it and the path; stops the watchdog, the pings and every pending
    // reconnection.
    void disconnect();
    // Forgets the socket (without a closing handshake) and the path, and registers again 1 s later.
    void reconnect();

    void startReconnectTimer();
    void stopReconnectTimer();

    bool isConnected() const { return m_isConnected; }
    bool hasSocket() const { return m_socket != nullptr; }

    // A text message of the feed: logged without e-mail addresses, then, after the token check, processed.
    void receive(const QString &text);
    // Drops what does not concern this client (offline, no provider, not a message, our own echo, another
    // workspace) and reloads what the message names.
    void process(const QString &text);

    // The header fields for the connection log, with the credentials ("Cookie", "Set-Cookie",
    // "Authorization", "X-Auth-Token") replaced.
    static QString redactedHeaderList(const QList<QPair<QByteArray, QByteArray>> &headers);
    // The text with every e-mail address replaced by "[user_email]".
    static QString redactingEmails(const QString &text);

private:
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void scheduleReconnection();
    void stopPinging();
    // Stops listening to the current socket and lets it go; with a close, after its closing handshake.
    void releaseSocket(bool close);
    void showWorkspaceLockedAlert(const std::optional<QString> &payload);

    QPointer<WebSocketProvider> m_provider;
    ReachabilityManager *m_reachability;
    QWebSocket *m_socket = nullptr;
    bool m_isConnected = false;
    std::optional<TaskHandle> m_reconnectTimer;
    std::optional<TaskHandle> m_pingTimer;
    std::optional<TaskHandle> m_pendingReconnection;
    std::optional<TaskHandle> m_pendingRegistration;
};

} // namespace hv
