#pragma once

#include <QByteArray>
#include <QString>

namespace hv::local {

// The request-signing key pair of the local service: the private key for the client it serves (the one line of
// Base64 the client's key file setting reads), the public key for the service itself.
struct SigningKeys {
    QString privateKeyFile;
    QByteArray publicKeyDer;
};

// The pair kept in the folder, made there on first use; the private key's file is readable by its owner alone.
// Throws std::runtime_error when the folder holds no usable pair and none can be written.
SigningKeys signingKeysIn(const QString &folder);

} // namespace hv::local
