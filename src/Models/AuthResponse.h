#pragma once

#include "Models/Token.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <concepts>
#include <optional>
#include <utility>
#include <variant>

namespace hv {

// The service's answer to a step of the sign-in, by the kind of token it hands out: a full sign-in with the
// user's tokens, a token that opens one further endpoint, a token with which a new user goes on to create an
// account, or a token with which the sign-in goes on at a workspace's sub-domain.
class AuthResponse {
public:
    // A full sign-in. The user's fields stand beside the tokens in one flat object.
    struct Access {
        struct User {
            QString id;
            QString name;
            QString email;
            friend bool operator==(const User &, const User &) = default;
        };

        QString token;
        QString refreshToken;
        User user;

        static Access fromJson(const QJsonObject &object);
        friend bool operator==(const Access &, const Access &) = default;
    };

    struct SpecificAccess {
        QString token;

        static SpecificAccess fromJson(const QJsonObject &object);
        friend bool operator==(const SpecificAccess &, const SpecificAccess &) = default;
    };

    struct Exchange {
        QString token;
        std::optional<QString> defaultUsername;

        static Exchange fromJson(const QJsonObject &object);
        friend bool operator==(const Exchange &, const Exchange &) = default;
    };

    struct SubdomainVerification {
        QString token;
        QString email;

        static SubdomainVerification fromJson(const QJsonObject &object);
        friend bool operator==(const SubdomainVerification &, const SubdomainVerification &) = default;
    };

    using Payload = std::variant<Access, SpecificAccess, Exchange, SubdomainVerification>;

    // From one of the payload records.
    template <typename Record>
    requires std::constructible_from<Payload, Record> AuthResponse(Record record) // NOLINT(google-explicit-constructor)
        : m_payload(std::move(record)) {}

    // The first kind the object fits, tried in the order access, specific access, exchange, sub-domain
    // verification; an object that fits none throws HourvaneError::cantCreateObjectFromJSON.
    static AuthResponse fromJson(const QJsonObject &object);
    // The same for any JSON value: one that is not an object fits no kind.
    static AuthResponse fromJsonValue(const QJsonValue &json);
    // From the body of an answer; a body that is not JSON throws the JSON reader's error.
    static AuthResponse fromJsonData(const QByteArray &data);

    const Payload &payload() const { return m_payload; }
    Token token() const;
    std::optional<Access> accessPayload() const;

    friend bool operator==(const AuthResponse &, const AuthResponse &) = default;

private:
    Payload m_payload;
};

} // namespace hv
