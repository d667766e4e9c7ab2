#include "Platform/SingleInstanceChannel.h"

#include "BuildInfo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace hv {

namespace {

// Whether the peer of a connected socket runs as this user.
bool isSameUser(const QLocalSocket &socket) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return descriptor >= 0 && getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QString name, QObject *parent)
    : QObject(parent), m_name(std::move(name)) {}

SingleInstanceChannel::~SingleInstanceChannel() = default;

QString SingleInstanceChannel::defaultName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder + u'/' + QString::fromUtf8(BuildInfo::bundleIdentifier) + u'-' + QString::number(getuid()) +
           QStringLiteral(".socket");
}

bool SingleInstanceChannel::listen() {
    // The server would take the name over from a running instance (it moves its socket into place), so a
    // running instance is asked first; a socket file that nobody answers on is left from one that ended.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        return false;
    }
    QLocalServer::removeServer(m_name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstanceChannel::accept);
    m_server = std::move(server);
    return true;
}

void SingleInstanceChannel::accept() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SingleInstanceChannel::read(QLocalSocket *socket) {
    if (socket->bytesAvailable() > maximumMessageSize) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine()) {
        return;
    }
    const QJsonDocument message = QJsonDocument::fromJson(socket->readLine(maximumMessageSize).trimmed());
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    if (!message.isArray()) {
        return;
    }
    QStringList arguments;
    for (const QJsonValue &value : message.array()) {
        if (value.isString()) {
            arguments.append(value.toString());
        }
    }
    emit received(arguments);
}

bool SingleInstanceChannel::forward(const QStringList &arguments, const QString &name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // The running instance confirms once it has read the message.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.readLine().trimmed() == "ok";
}

} // namespace hv
