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

} // namespace

std::optional<QString> name(const QString &identifier) {
    // The whole name counts: the helper's own identifier begins with the application's and is no match.
    const QString ownName = identifier + u'-' + QString::number(getuid());
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // The shared temporary folder is anyone's: the socket goes into a folder of our own inside it.
        folder = QDir::tempPath() + u'/' + ownName;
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
