#pragma once

#include <QString>

#include <optional>

class QLocalSocket;

// Where a program's single-instance channel lies for this user, and whom a connection to it reaches. The
// application listens there and its login-item helper looks there, so both find the same socket and trust the
// same server: a folder of this user's that nobody else may enter, a socket file of this user's, a peer running
// as this user. Qt Core, Qt Network and POSIX only: the helper links nothing else.
namespace hv::singleInstanceSocket {

// The socket of the program with this identifier for this user: in the session's runtime folder, or without one
// in a folder of our own in the user's cache folder (never in the shared temporary folder); nothing when that
// folder is not a privateFolder, or the cache folder is not the user's alone.
std::optional<QString> name(const QString &identifier);
// Whether the folder, made 0700 when it is missing, is a folder (not a link) of this user that nobody else may
// read, write or enter.
bool privateFolder(const QString &path);
// Whether a socket connected to the path reaches a server of this user, behind a socket file (not a link) of this
// user's; anything else is someone else's and no instance of ours.
bool reachesOwnServer(const QLocalSocket &socket, const QString &path);
// Whether the peer of a connected socket runs as this user.
bool peerIsSameUser(const QLocalSocket &socket);

} // namespace hv::singleInstanceSocket
