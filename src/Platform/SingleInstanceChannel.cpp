#include "Platform/SingleInstanceChannel.h"

#include "BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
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

// Whether the path is a socket file of this user, not a link to one.
bool isOwnSocketFile(const QString &path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == getuid();
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QString name, QObject *parent)
    : QObject(parent), m_name(std::move(name)) {}

SingleInstanceChannel::~SingleInstanceChannel() = default;

std::optional<QString> SingleInstanceChannel::defaultName() {
    const QString identifier = QString::fromUtf8(BuildInfo::bundleIdentifier);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // The shared temporary folder is anyone's: the socket goes into a folder of our own inside it.
        folder = QDir::tempPath() + u'/' + identifier + u'-' + QString::number(getuid());
    }
    if (!privateFolder(folder)) {
        return std::nullopt;
    }
    return folder + u'/' + identifier + u'-' + QString::number(getuid()) + QStringLiteral(".socket");
}

bool SingleInstanceChannel::privateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return ::lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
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
    if (!isSameUser(socket) || !isOwnSocketFile(name)) {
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
