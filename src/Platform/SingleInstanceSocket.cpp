#include "Platform/SingleInstanceSocket.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv::singleInstanceSocket {

namespace {

// Whether the path is a socket file of this user, not a link to one.
bool isOwnSocketFile(const QString &path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == getuid();
}

// Whether the folder (a link to one counts) is this user's and nobody else may add or replace what is in it.
bool ownedAndClosedToOthers(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::optional<QString> name(const QString &identifier) {
    // The whole name counts: the helper's own identifier begins with the application's and is no match.
    const QString ownName = identifier + u'-' + QString::number(getuid());
    // Only a runtime folder the session gave is this user's for sure; the fallback Qt makes without one lies in
    // the shared temporary folder, where anyone may take a name first and so switch the channel off.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty() || !QDir().mkpath(cache) || !ownedAndClosedToOthers(cache)) {
            return std::nullopt;
        }
        folder = cache + u'/' + ownName;
    }
    if (!privateFolder(folder)) {
        return std::nullopt;
    }
    return folder + u'/' + ownName + QStringLiteral(".socket");
}

bool privateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return ::lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool peerIsSameUser(const QLocalSocket &socket) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return descriptor >= 0 && getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

bool reachesOwnServer(const QLocalSocket &socket, const QString &path) {
    return peerIsSameUser(socket) && isOwnSocketFile(path);
}

} // namespace hv::singleInstanceSocket
