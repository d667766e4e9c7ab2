#include "Models/AuthResponse.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonCoding.h"
#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

AuthResponse::Access AuthResponse::Access::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Access access;
    access.token = reader.string(QStringLiteral("token"));
    access.refreshToken = reader.string(QStringLiteral("refreshToken"));
    access.user.id = reader.string(QStringLiteral("id"));
    access.user.email = reader.string(QStringLiteral("email"));
    access.user.name = reader.string(QStringLiteral("name"));
    return access;
}

AuthResponse::SpecificAccess AuthResponse::SpecificAccess::fromJson(const QJsonObject &object) {
    return {JsonReader(object).string(QStringLiteral("specificEndpointAccessToken"))};
}

AuthResponse::Exchange AuthResponse::Exchange::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Exchange exchange;
    exchange.token = reader.string(QStringLiteral("exchangeToken"));
    exchange.defaultUsername = reader.optionalString(QStringLiteral("defaultUsername"));
    return exchange;
}

AuthResponse::SubdomainVerification AuthResponse::SubdomainVerification::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    SubdomainVerification verification;
    verification.token = reader.string(QStringLiteral("subdomainVerificationToken"));
    verification.email = reader.string(QStringLiteral("email"));
    return verification;
}

namespace {
template <typename Record> std::optional<AuthResponse> tryDecode(const QJsonObject &object) {
    try {
        return AuthResponse(Record::fromJson(object));
    } catch (const HourvaneError &) {
        // A kind that does not fit says nothing about the next one.
        return std::nullopt;
    }
}
} // namespace

AuthResponse AuthResponse::fromJson(const QJsonObject &object) {
    if (auto response = tryDecode<Access>(object)) {
        return *response;
    }
    if (auto response = tryDecode<SpecificAccess>(object)) {
        return *response;
    }
    if (auto response = tryDecode<Exchange>(object)) {
        return *response;
    }
    if (auto response = tryDecode<SubdomainVerification>(object)) {
        return *response;
    }
    throw HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
}

AuthResponse AuthResponse::fromJsonValue(const QJsonValue &json) {
    if (!json.isObject()) {
        throw HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
    }
    return fromJson(json.toObject());
}

AuthResponse AuthResponse::fromJsonData(const QByteArray &data) {
    return fromJsonValue(parseJsonValue(data));
}

Token AuthResponse::token() const {
    return std::visit(
        [](const auto &payload) {
            using Record = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Record, Access>) {
                return Token::access(payload.token);
            } else if constexpr (std::is_same_v<Record, SpecificAccess>) {
                return Token::specificAccess(payload.token);
            } else if constexpr (std::is_same_v<Record, Exchange>) {
                return Token::exchange(payload.token);
            } else {
                static_assert(std::is_same_v<Record, SubdomainVerification>);
                return Token::subdomainVerification(payload.token);
            }
        },
        m_payload);
}

std::optional<AuthResponse::Access> AuthResponse::accessPayload() const {
    if (const auto *access = std::get_if<Access>(&m_payload)) {
        return *access;
    }
    return std::nullopt;
}

} // namespace hv
