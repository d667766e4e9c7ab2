// The tokens the service hands out, read for their expiry before every request.
#include "FuzzSupport.h"

#include "Networking/JWT.h"

#include <QJsonDocument>

namespace {

QString encodedPart(const QJsonObject &object) {
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto token = hv::JWT::decode(hv::fuzz::text(data, size));
    if (!token) {
        return 0;
    }
    const auto expiry = token->expiresAt();
    if (expiry) {
        HV_FUZZ_EXPECT(expiry->isValid());
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    HV_FUZZ_EXPECT(token->expired(now) == (expiry && *expiry <= now));

    // The parts written again read back as the same token; the signature is not read.
    const auto again = hv::JWT::decode(encodedPart(token->header) + u'.' + encodedPart(token->body) + u'.');
    HV_FUZZ_EXPECT(again && again->header == token->header && again->body == token->body);
    return 0;
}
