#include "Networking/JWT.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace hv {

namespace {

std::optional<QJsonObject> decodePart(const QString &part) {
    const auto bytes = QByteArray::fromBase64Encoding(part.toLatin1(), QByteArray::Base64UrlEncoding |
                                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

} // namespace

std::optional<JWT> JWT::decode(const QString &token) {
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    auto header = decodePart(parts[0]);
    auto body = decodePart(parts[1]);
    if (!header || !body) {
        return std::nullopt;
    }
    return JWT{*std::move(header), *std::move(body)};
}

std::optional<QDateTime> JWT::expiresAt() const {
    const QJsonValue exp = body.value(QStringLiteral("exp"));
    if (!exp.isDouble()) {
        return std::nullopt;
    }
    // A claim further than 100 million days from 1970, the range of the dates the service's own code keeps, is
    // no instant (and past what a 64-bit count of milliseconds holds well before infinity): no expiry to read.
    const double milliseconds = std::floor(exp.toDouble() * 1000.0);
    constexpr double limit = 8.64e15;
    if (!(std::fabs(milliseconds) <= limit)) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), Qt::UTC);
}

bool JWT::expired(const QDateTime &now) const {
    const auto expiry = expiresAt();
    return expiry && *expiry <= now;
}

} // namespace hv
