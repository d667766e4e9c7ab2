#pragma once

#include <QByteArray>
#include <QString>

namespace hv::test {

// A throwaway RSA key pair made for one test run, in the forms the client and the service keep them.
struct TestKeyPair {
    // One line of standard base64 of the PKCS #1 RSAPrivateKey (DER), the form of the request-signing setting.
    QString privateKeyBase64;
    // The SubjectPublicKeyInfo (DER) that the service verifies signatures with.
    QByteArray publicKeyDer;
    // The public key alone as PKCS #1 RSAPublicKey (DER), base64: well-formed base64 that is no private key.
    QString publicKeyPkcs1Base64;
    // The private key wrapped as PKCS #8 (DER), base64: a private key, but not in the form the setting uses.
    QString privateKeyPkcs8Base64;
};

// Generates a new 2048-bit pair; aborts the test run when OpenSSL cannot.
TestKeyPair generateTestKeyPair();

// Whether the signature (standard base64) is an RSASSA-PKCS1-v1_5 SHA-256 signature of the text's UTF-8 bytes
// under the public key (SubjectPublicKeyInfo, DER).
bool verifySignature(const QByteArray &publicKeyDer, const QString &text, const QString &signatureBase64);

} // namespace hv::test
