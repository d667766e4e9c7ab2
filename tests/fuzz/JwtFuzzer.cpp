// The tokens the service hands out, read for their expiry before every request. The input is read once as a
// token, and once as the JSON texts of its header and body (split at the first line feed) made into a token, so
// that the claims themselves meet every value.
#include "FuzzSupport.h"

#include "Networking/JWT.h"

#include <QJsonDocument>

namespace {

QString encoded(const QByteArray &part) {
    return QString::fromLatin1(part.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString encodedPart(const QJsonObject &object) {
    return encoded(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void check(const QString &text) {
    const auto token = hv::JWT::decode(text);
    if (!token) {
        return;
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray input = hv::fuzz::bytes(data, size);
    check(QString::fromUtf8(input));
    const qsizetype split = input.indexOf('\n');
    if (split >= 0) {
        check(encoded(input.left(split)) + u'.' + encoded(input.mid(split + 1)) + QStringLiteral(".c2ln"));
    }
    return 0;
}
