#include "LoopbackPeer.h"

#include <QFile>
#include <QtEndian>

namespace hv::local {

namespace {

// An address and port as the table writes them: "0100007F:1F90", the address's four bytes as they lie in
// memory read as one host-order number.
bool sameEnd(const QByteArray &field, const QHostAddress &address, quint16 port) {
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 2 || parts.at(0).size() != 8) {
        return false;
    }
    bool addressValid = false;
    bool portValid = false;
    const quint32 raw = parts.at(0).toUInt(&addressValid, 16);
    const uint tablePort = parts.at(1).toUInt(&portValid, 16);
    bool isIPv4 = false;
    const quint32 expected = address.toIPv4Address(&isIPv4);
    return addressValid && portValid && isIPv4 && qFromBigEndian(raw) == expected && tablePort == port;
}

} // namespace

std::optional<uint> loopbackPeerOwnerIn(const QByteArray &table, const LoopbackConnection &connection) {
    const QList<QByteArray> lines = table.split('\n');
    // The heading first; then "sl local rem st queues timer retransmits uid timeout inode ...".
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() < 10) {
            continue;
        }
        // The client's socket has the client's end as its own and the service's as its remote; the service's
        // accepted socket has them the other way round, and its owner is the service's user.
        if (!sameEnd(fields.at(1), connection.peerAddress, connection.peerPort) ||
            !sameEnd(fields.at(2), connection.localAddress, connection.localPort)) {
            continue;
        }
        bool uidValid = false;
        bool inodeValid = false;
        const uint uid = fields.at(7).toUInt(&uidValid);
        const qulonglong inode = fields.at(9).toULongLong(&inodeValid);
        // A socket without an inode (one in TIME_WAIT) is held by no process and shows user 0.
        if (uidValid && inodeValid && inode != 0) {
            return uid;
        }
    }
    return std::nullopt;
}

std::optional<uint> loopbackPeerOwner(const LoopbackConnection &connection) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return loopbackPeerOwnerIn(table.readAll(), connection);
}

} // namespace hv::local
