#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace hv {

// What proves that a time-entry write or a screenshot upload comes from this client: the "Signature" header
// over a short text and the "Request-Id" header with the random end of that text.
struct RequestSignature {
    QString signature;
    QString requestId;
};

// Signs the parts joined by "." and followed by "." and a new 6-character request id of letters and digits,
// with the deployment's request-signing key. Nothing when the request cannot be signed: it then goes out
// without the two headers and the service's answer decides.
std::optional<RequestSignature> signRequest(const QStringList &parts);

} // namespace hv
