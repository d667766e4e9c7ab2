#include "Networking/RequestSignature.h"

#include "ExtensionsAndHelpers/GeneralHelpers.h"
#include "Networking/RSAUtils.h"

namespace hv {

namespace {
constexpr int requestIdLength = 6;
}

std::optional<RequestSignature> signRequest(const QStringList &parts) {
    const QString requestId = randomString(requestIdLength);
    const auto signedData = RSAUtils::signWithRequestSigningKey((QStringList(parts) << requestId).join(u'.'));
    if (!signedData) {
        return std::nullopt;
    }
    return RequestSignature{signedData->signatureBase64, requestId};
}

} // namespace hv
