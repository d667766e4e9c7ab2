/*
 * Runs the life of one WebSocket: registerConnection() opens it, the signal handlers set
 * m_isConnected and move the timers, and a loss or a long silence leads through reconnect() back
 * to registerConnection(). Incoming text goes from receive(), which awaits the token check, to
 * process(), which filters it and starts the matching reload on the provider. m_socket is the
 * state they share: releaseSocket() empties it first, so that handlers and pings find null once a
 * socket has been given up. Work that ends later holds the manager or the provider through a
 * QPointer and tests it before use.
 */
#include "Networking/WebSocketManager.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/NetworkManager.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/ServerConfigurationManager.h"
#include "Networking/WebSocketConnectionPath.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace hv {

namespace {

// How long a closed socket may take over its closing handshake before it is let go anyway.
constexpr int closingHandshakeMs = 5000;

bool isLoopback(const QString &host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void postRefreshUI() {
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
}

} // namespace

WebSocketManager::WebSocketManager(WebSocketProvider *provider, ReachabilityManager *reachability, QObject *parent)
    : QObject(parent), m_provider(provider),
      m_reachability(reachability != nullptr ? reachability : &ReachabilityManager::shared()) {
    // The watchdog runs before there is a socket, so a manager that is neither registered nor
    // disconnected registers by itself once the 120 s have passed.
    startReconnectTimer();
}

WebSocketManager::~WebSocketManager() {
    // The timers end with this object, their context; the socket goes without a closing handshake.
    releaseSocket(false);
}

// MARK: - Connection

void WebSocketManager::registerConnection() {
    WebSocketProvider *provider = m_provider.data();
    if (provider == nullptr) {
        return;
    }
    Logger::log(QStringLiteral("WS: WebSockets registered"), Logger::Level::info);

    const NetworkManager *client = provider->networkManager();
    const NetworkSettings settings = client != nullptr ? client->settings() : NetworkSettings();
    const ServerConfigurationManager::Environment environment = ServerConfigurationManager::environment();
    const QString path = makeWebSocketConnectionPath(environment, settings.websocketClientId, provider->userEmail());
    // process() compares the connectionId of incoming messages with this path to recognise our own
    // changes, so it has to be in place before the socket opens.
    setWebSocketConnectionPath(path);

    // Stays empty when no new socket is made; open() at the end then repeats the request that the
    // remaining socket already carries.
    std::optional<QNetworkRequest> request;
    if (nilIfBlank(settings.websocketURL)) {
        // StrictMode makes a malformed address invalid instead of repairing it, which lets the
        // check below reject it.
        const QUrl address(settings.websocketURL + path + QStringLiteral("/v2"), QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        // isValid() alone would also accept an address without a host or with another scheme, such
        // as https.
        const bool valid = address.isValid() && !address.host().isEmpty() &&
                           (scheme == QStringLiteral("wss") || scheme == QStringLiteral("ws"));
        if (!valid) {
            // Without an address there is no new socket; one left from before is tried again.
        } else if (scheme == QStringLiteral("ws") && !isLoopback(address.host()) &&
                   environment != ServerConfigurationManager::Environment::dev) {
            Logger::log(QStringLiteral("WS: The change feed's address is not encrypted; it is not used"),
                        Logger::Level::warning);
        } else {
            // A socket left from an earlier registration goes first, so its events cannot mix with the new one's.
            releaseSocket(false);
            m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            request = QNetworkRequest(address);
        }
    }
    if (m_socket == nullptr) {
        return;
    }

    // A socket kept from an earlier registration still has its connections; without this, each of
    // its signals would arrive twice.
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    connect(m_socket, &QWebSocket::connected, this, &WebSocketManager::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &WebSocketManager::onDisconnected);
    // QWebSocket has a getter of the same name, so the signal must be picked by its parameter
    // type.
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &WebSocketManager::onError);
    // Every text frame is a sign of life, even one that process() later drops, so the watchdog is
    // rearmed before the text is looked at.
    connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        startReconnectTimer();
        receive(text);
    });
    // Binary frames are only logged: they neither rearm the watchdog nor reach process().
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, [](const QByteArray &data) {
        Logger::log(QStringLiteral("WS: Received websocket data: ") + QString::fromUtf8(data), Logger::Level::info);
    });
    connect(m_socket, &QWebSocket::pong, this, [this] { startReconnectTimer(); });
    m_socket->open(request ? *request : m_socket->request());
}

void WebSocketManager::registerInBackground() {
    // The manager is the timer's context, so the call is dropped if the manager is destroyed
    // before the loop turns.
    QTimer::singleShot(0, this, [this] { registerConnection(); });
}

void WebSocketManager::disconnect() {
    // The handlers are detached before the socket closes, so this closing does not come back
    // through onDisconnected() as a loss to recover from.
    releaseSocket(true);
    setWebSocketConnectionPath(std::nullopt);
    stopReconnectTimer();
    stopPinging();
    // A reconnection waits in two stages, first the random delay and then the fixed second before
    // registering. Both are cancelled, since either one left over would open a socket again.
    for (auto *pending : {&m_pendingReconnection, &m_pendingRegistration}) {
        if (*pending) {
            (*pending)->cancel();
            pending->reset();
        }
    }
}

void WebSocketManager::reconnect() {
    releaseSocket(false);
    stopPinging();
    setWebSocketConnectionPath(std::nullopt);
    // A repeated call starts the wait afresh instead of adding a second registration: calls at 0 s
    // and 0.4 s lead to one registration, at 1.4 s.
    if (m_pendingRegistration) {
        m_pendingRegistration->cancel();
    }
    QPointer<WebSocketManager> self(this);
    m_pendingRegistration = launch(
        [self](TaskHandle task) -> QCoro::Task<> {
            co_await sleep(registrationDelay, task);
            if (self) {
                self->m_pendingRegistration.reset();
                self->registerConnection();
            }
        },
        this);
}

void WebSocketManager::releaseSocket(bool close) {
    if (m_socket == nullptr) {
        return;
    }
    // The member is emptied and the signals are cut before abort() or close(), because either may
    // emit disconnected, and onDisconnected() would then schedule a reconnection for a socket
    // given up on purpose.
    QWebSocket *socket = std::exchange(m_socket, nullptr);
    QObject::disconnect(socket, nullptr, this, nullptr);
    m_isConnected = false;
    // Only an established connection can do a closing handshake; a socket that is still connecting
    // or already closed is aborted even when a close is asked for.
    if (!close || socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The closing handshake needs the socket a little longer; it goes once the peer has answered.
    socket->setParent(nullptr);
    // Without a parent the socket must see to its own deletion: the peer's answer or the 5 s limit
    // triggers it, whichever comes first. The socket is also the timer's context, so the timer is
    // void once it is gone.
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(closingHandshakeMs, socket, &QObject::deleteLater);
    socket->close(QWebSocketProtocol::CloseCodeNormal);
}

void WebSocketManager::scheduleReconnection() {
    // An abrupt drop arrives as an error and as a disconnection: it reconnects once.
    if (m_pendingReconnection && !m_pendingReconnection->isFinished() && !m_pendingReconnection->isCancelled()) {
        return;
    }
    // bounded() gives a value from 0 up to but not including 5, which spreads out clients that
    // were dropped together. With the second that reconnect() adds, a delay of 3.2 s means
    // registering after 4.2 s.
    const double delay = QRandomGenerator::global()->bounded(maximumReconnectionDelay);
    QPointer<WebSocketManager> self(this);
    m_pendingReconnection = timer(
        delay, false,
        [self] {
            if (self) {
                // Cleared before reconnecting, so that the guard above cannot take this timer,
                // whose callback is still running, for a reconnection yet to come.
                self->m_pendingReconnection.reset();
                self->reconnect();
            }
        },
        this);
}

// Replacing the timer moves the deadline: a message 100 s after arming puts it at 220 s instead of
// 120 s. With a ping every 30 s, about four in a row must go unanswered, with no text either,
// before it fires.
void WebSocketManager::startReconnectTimer() {
    stopReconnectTimer();
    QPointer<WebSocketManager> self(this);
    m_reconnectTimer = timer(
        inactivityInterval, false,
        [self] {
            if (self) {
                self->reconnect();
            }
        },
        this);
}

void WebSocketManager::stopReconnectTimer() {
    if (m_reconnectTimer) {
        m_reconnectTimer->cancel();
        m_reconnectTimer.reset();
    }
}

void WebSocketManager::stopPinging() {
    if (m_pingTimer) {
        m_pingTimer->cancel();
        m_pingTimer.reset();
    }
}

void WebSocketManager::onConnected() {
    if (!m_provider || m_socket == nullptr) {
        return;
    }
    m_isConnected = true;
    // Qt gives the opening request's fields, not the answer's.
    QList<QPair<QByteArray, QByteArray>> fields;
    const QNetworkRequest request = m_socket->request();
    for (const QByteArray &name : request.rawHeaderList()) {
        fields.append({name, request.rawHeader(name)});
    }
    Logger::log(QStringLiteral("WS: WebSocket is connected ") + redactedHeaderList(fields), Logger::Level::info);
    // The pings start only further down, so the token is the first thing sent on the new
    // connection.
    m_socket->sendTextMessage(m_provider->accessToken());
    startReconnectTimer();
    // The ping timer repeats, so one left from before is cancelled rather than left running beside
    // the new one.
    stopPinging();
    QPointer<WebSocketManager> self(this);
    m_pingTimer = timer(
        pingInterval, true,
        [self] {
            // After a loss m_socket stays set until reconnect() releases it, so the pointer alone
            // does not show that there is a connection.
            if (self && self->m_socket != nullptr && self->m_isConnected) {
                self->m_socket->ping();
            }
        },
        this);
}

void WebSocketManager::onDisconnected() {
    if (!m_provider || m_socket == nullptr) {
        return;
    }
    m_isConnected = false;
    Logger::log(QStringLiteral("WS: WebSocket is disconnected: ") + m_socket->closeReason() +
                    QStringLiteral(" with code: ") + QString::number(int(m_socket->closeCode())),
                Logger::Level::info);
    // The reconnection scheduled below takes over from the watchdog, which could otherwise fire
    // during the random delay and reconnect a second time.
    stopReconnectTimer();
    stopPinging();
    scheduleReconnection();
}

// An attempt that never got as far as a connection ends here too, so a failed reconnection
// schedules the next one, with no growing delay between them.
void WebSocketManager::onError(QAbstractSocket::SocketError) {
    if (!m_provider || m_socket == nullptr) {
        return;
    }
    m_isConnected = false;
    Logger::log(QStringLiteral("WS: WebSocket error: ") + m_socket->errorString(), Logger::Level::error);
    stopReconnectTimer();
    stopPinging();
    scheduleReconnection();
}

// MARK: - Messages

QString WebSocketManager::redactingEmails(const QString &text) {
    // Addresses inside a path or query come percent-encoded, their "@" written "%40".
    static const QRegularExpression email(QStringLiteral("[a-zA-Z0-9._%+-]+(?:@|%40)[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}"));
    // The characters allowed before the "@" include "%", so an escaped plus sign, "%2B", is
    // matched as part of the address and no half of it stays in the text.
    QString redacted = text;
    redacted.replace(email, QStringLiteral("[user_email]"));
    return redacted;
}

// Writes the fields in the form ["Accept": "x", "Cookie": "[redacted]"], and an empty list as [:].
QString WebSocketManager::redactedHeaderList(const QList<QPair<QByteArray, QByteArray>> &headers) {
    static const QList<QByteArray> credentials{"cookie", "set-cookie", "authorization", "x-auth-token"};
    if (headers.isEmpty()) {
        return QStringLiteral("[:]");
    }
    QStringList fields;
    for (const auto &[name, value] : headers) {
        // Header names ignore case, so the name is lowered to match the lower-case list:
        // "Authorization" is found as "authorization".
        const bool secret = credentials.contains(name.toLower());
        fields.append(u'"' + QString::fromUtf8(name) + QStringLiteral("\": \"") +
                      (secret ? QStringLiteral("[redacted]") : QString::fromUtf8(value)) + u'"');
    }
    return u'[' + fields.join(QStringLiteral(", ")) + u']';
}

void WebSocketManager::receive(const QString &text) {
    Logger::log(QStringLiteral("WS: Received websocket message: ") + redactingEmails(text), Logger::Level::info);
    QPointer<WebSocketManager> self(this);
    QPointer<WebSocketProvider> provider = m_provider;
    if (!provider) {
        return;
    }
    // receive() returns before the token check is done, so a message whose check takes longer may
    // be processed after one that arrived later.
    launch(
        [self, provider, text]() -> QCoro::Task<> {
            try {
                co_await provider->validateAuthentication();
            } catch (const HourvaneError &error) {
                // Only this kind of failure is shown to the user; a check that is cancelled or
                // fails in another way drops the message silently.
                Logger::log(QStringLiteral("Websocket manager: receiveMessage: text: validate token error"),
                            Logger::Level::error);
                AlertService::shared().show(error);
                co_return;
            } catch (const CancellationError &) {
                co_return;
            } catch (const std::exception &) {
                co_return;
            }
            // The manager may have been destroyed while the check was awaited.
            if (self) {
                self->process(text);
            }
        },
        this);
}

void WebSocketManager::process(const QString &text) {
    if (!m_reachability->isReachable()) {
        return;
    }
    WebSocketProvider *provider = m_provider.data();
    if (provider == nullptr) {
        return;
    }
    const auto item = Item::decode(text);
    if (!item) {
        return;
    }
    // Our own change, echoed back.
    if (item->connectionId == webSocketConnectionPath()) {
        return;
    }
    const QString workspaceId = provider->workspaceId();
    // Only an entity of type "WorkspaceId" can rule a message out. With workspace "b" open, one
    // naming workspace "a" is dropped, while a message that names no workspace goes on.
    for (const Item::EntityID &entity : item->entityIdentifiers) {
        if (entity.type == QStringLiteral("WorkspaceId") && entity.id != workspaceId) {
            return;
        }
    }

    // The reloads below hold the provider and not the manager, and each tests it when it starts,
    // as it may be gone by then.
    QPointer<WebSocketProvider> weak(provider);
    switch (reaction(item->message)) {
    case WebSocketReaction::reloadTimeEntries:
        Logger::log(QStringLiteral("WS: Reloading all time entries"), Logger::Level::info);
        launch(
            [weak]() -> QCoro::Task<> {
                try {
                    if (weak) {
                        co_await weak->reloadTimeEntries();
                    }
                } catch (const std::exception &) {
                    // The next message or synchronisation brings the entries up to date.
                }
                // Reached after a failed reload and without a provider as well, unlike the user's
                // reload below, which returns before its post.
                postRefreshUI();
            },
            nullptr);
        break;
    case WebSocketReaction::synchronize:
        Logger::log(QStringLiteral("WS: Reloading workspaces"), Logger::Level::info);
        launch(
            [weak]() -> QCoro::Task<> {
                try {
                    if (weak) {
                        co_await weak->synchronize();
                    }
                } catch (const std::exception &) {
                }
            },
            nullptr);
        break;
    case WebSocketReaction::reloadUser:
        launch(
            [weak]() -> QCoro::Task<> {
                try {
                    if (!weak) {
                        co_return;
                    }
                    // The fetched user is not needed here; awaiting it delays the refresh until
                    // the fetch has succeeded.
                    co_await weak->fetchUser();
                } catch (const std::exception &) {
                    co_return;
                }
                postRefreshUI();
            },
            nullptr);
        break;
    case WebSocketReaction::refreshBreakProjectAndTask:
        Logger::log(QStringLiteral("WS: Reloading break project and task"), Logger::Level::info);
        provider->updateBreakProjectAndTask();
        break;
    case WebSocketReaction::lockedWorkspaceAlert:
        showWorkspaceLockedAlert(item->payload);
        break;
    case WebSocketReaction::none:
        break;
    }
}

// The payload is JSON inside a JSON string, so it is decoded a second time here. If it is absent
// or cannot be decoded, no alert appears and nobody is signed out.
void WebSocketManager::showWorkspaceLockedAlert(const std::optional<QString> &payload) {
    if (!payload) {
        return;
    }
    const auto locked = WorkspaceLockedPayload::decode(*payload);
    if (!locked) {
        return;
    }
    // The only button signs out: closing the alert means signing out.
    AlertService::shared().show(localized("Workspace locked"), locked->body,
                                AlertService::Action{localized("Log out"), [] {
                                                         if (auto *controller = MainWindowControllerHooks::instance()) {
                                                             controller->logOut(false);
                                                         }
                                                     }});
}

} // namespace hv
