#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <optional>

namespace hv::local {

// One TCP connection on 127.0.0.1 as the service sees it: the client's end and its own.
struct LoopbackConnection {
    QHostAddress peerAddress;
    quint16 peerPort = 0;
    QHostAddress localAddress;
    quint16 localPort = 0;
};

// The user id that owns the client's end of the connection, from the kernel's table of IPv4 sockets
// (/proc/net/tcp); nothing when no live socket there is that end. Any user of the machine can reach a port on
// 127.0.0.1: this tells the service's own user from the others.
std::optional<uint> loopbackPeerOwner(const LoopbackConnection &connection);
// The same, from the text of such a table.
std::optional<uint> loopbackPeerOwnerIn(const QByteArray &table, const LoopbackConnection &connection);

} // namespace hv::local
