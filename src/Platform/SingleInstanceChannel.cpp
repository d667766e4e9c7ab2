#include "Platform/SingleInstanceChannel.h"

#include "BuildInfo.h"
#include "Platform/SingleInstanceSocket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

namespace hv {

SingleInstanceChannel::SingleInstanceChannel(QString name, QObject *parent)
    : QObject(parent), m_name(std::move(name)) {}

SingleInstanceChannel::~SingleInstanceChannel() = default;

std::optional<QString> SingleInstanceChannel::defaultName() {
    return singleInstanceSocket::name(QString::fromUtf8(BuildInfo::bundleIdentifier));
}

bool SingleInstanceChannel::privateFolder(const QString &path) {
    return singleInstanceSocket::privateFolder(path);
}

bool SingleInstanceChannel::listen() {
    // The server would take the name over from a running instance (it moves its socket into place), so a
    // running instance is asked first; a socket file that nobody answers on is left from one that ended, and one
    // that someone else answers on is no instance of ours.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500) && singleInstanceSocket::reachesOwnServer(probe, m_name)) {
        return false;
    }
    probe.abort();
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
        if (!singleInstanceSocket::peerIsSameUser(*socket)) {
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
    const std::optional<QStringList> arguments = readMessage(socket->readLine(maximumMessageSize));
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    if (arguments) {
        emit received(*arguments);
    }
}

QByteArray SingleInstanceChannel::message(const QStringList &arguments) {
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QStringList> SingleInstanceChannel::readMessage(const QByteArray &line) {
    const QJsonDocument message = QJsonDocument::fromJson(line.trimmed());
    if (!message.isArray()) {
        return std::nullopt;
    }
    QStringList arguments;
    for (const QJsonValue &value : message.array()) {
        if (value.isString()) {
            arguments.append(value.toString());
        }
    }
    return arguments;
}

bool SingleInstanceChannel::forward(const QStringList &arguments, const QString &name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // The arguments may hold a sign-in code: they go only to a server of ours, behind a socket file of ours.
    if (!singleInstanceSocket::reachesOwnServer(socket, name)) {
        socket.abort();
        return false;
    }
    socket.write(message(arguments));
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
