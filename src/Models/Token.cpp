#include "Models/Token.h"

namespace hv {

QString Token::parameterKey(Kind kind) {
    switch (kind) {
    case Kind::access:
        return QStringLiteral("hourvaneAccessToken");
    case Kind::specificAccess:
        return QStringLiteral("hourvaneAccessSpecificEndpointToken");
    case Kind::exchange:
        return QStringLiteral("exchangeToken");
    case Kind::vuro:
        return QStringLiteral("vuroExchangeToken");
    case Kind::subdomainVerification:
        return QStringLiteral("subdomainVerificationToken");
    }
    return {};
}

QMap<QString, QString> Token::parameters() const {
    return {{parameterKey(m_kind), m_value}};
}

} // namespace hv
