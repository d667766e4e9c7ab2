/*
 * Returns the path of the private signing key and the bytes of the public one, reading the pair
 * from a folder or making it there on first use. Both files hold Base64 text with a newline at the
 * end.
 */
#include "SigningKeys.h"

#include "stand-in/TestKeys.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace hv::local {

namespace {

const QString privateKeyName = QStringLiteral("request-signing-key");
const QString publicKeyName = QStringLiteral("request-signing-key.pub");

void writeNew(const QString &path, const QByteArray &contents, QFileDevice::Permissions permissions) {
    QFile file(path);
    // The permissions are set before the contents are written, so the key is not in the file while
    // it still has the default ones.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(permissions) ||
        file.write(contents) != contents.size() || !file.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, just like a missing one.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

SigningKeys signingKeysIn(const QString &folder) {
    const QDir dir(folder);
    const QString privatePath = dir.filePath(privateKeyName);
    const QString publicPath = dir.filePath(publicKeyName);
    const QByteArray publicKey = QByteArray::fromBase64(readAll(publicPath));
    // If either half is missing, both are made anew, since the two must belong together.
    if (!publicKey.isEmpty() && !readAll(privatePath).isEmpty()) {
        return {privatePath, publicKey};
    }
    const test::TestKeyPair pair = test::generateTestKeyPair();
    writeNew(privatePath, pair.privateKeyBase64.toLatin1() + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeNew(publicPath, pair.publicKeyDer.toBase64() + '\n',
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return {privatePath, pair.publicKeyDer};
}

} // namespace hv::local
