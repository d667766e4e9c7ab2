#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace hv {

// The readable parts of a JSON Web Token: three base64url parts joined by ".", the first two JSON objects. The
// signature is the service's business and is not checked here.
struct JWT {
    QJsonObject header;
    QJsonObject body;

    // Nothing for a text that is not a JWT.
    static std::optional<JWT> decode(const QString &token);

    // The "exp" claim, seconds since 1970 (a number, fractions allowed); nothing when there is none or it lies
    // further than 100 million days from 1970.
    std::optional<QDateTime> expiresAt() const;
    // Expired once "exp" is not later than now; a token without "exp" never expires.
    bool expired(const QDateTime &now) const;
};

} // namespace hv
