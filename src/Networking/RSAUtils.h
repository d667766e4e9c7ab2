#pragma once

#include <QString>

#include <optional>

namespace hv {

// A signed text: the text itself, as it was passed in (not re-encoded), and its signature in standard base64.
struct SignedData {
    QString dataToSignBase64;
    QString signatureBase64;

    friend bool operator==(const SignedData &, const SignedData &) = default;
};

// The signatures that prove a write comes from this client.
namespace RSAUtils {

// RSASSA-PKCS1-v1_5 with SHA-256 over the text's UTF-8 bytes, with the key given as one line of standard base64
// of a PKCS #1 RSAPrivateKey (DER, no marker lines, no line breaks). Nothing when the key cannot be read or the
// signing fails; the key is read anew on every call and never appears in any output.
std::optional<SignedData> sign(const QString &message, const QString &privateKeyBase64);

// Signs with the deployment's request-signing key (Constants::requestSigningKey()); nothing when the deployment
// sets none, and the write then goes out unsigned.
std::optional<SignedData> signWithRequestSigningKey(const QString &message);

} // namespace RSAUtils

} // namespace hv
