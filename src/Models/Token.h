#pragma once

#include <QMap>
#include <QString>

#include <utility>

namespace hv {

// A token of one sign-in step, named by its kind, as the next step sends it back to the service.
class Token {
public:
    enum class Kind {
        access,
        specificAccess,
        exchange,
        vuro, // a maker-account exchange token; no sign-in response carries this kind
        subdomainVerification,
    };

    Token(Kind kind, QString value) : m_kind(kind), m_value(std::move(value)) {}
    static Token access(QString value) { return {Kind::access, std::move(value)}; }
    static Token specificAccess(QString value) { return {Kind::specificAccess, std::move(value)}; }
    static Token exchange(QString value) { return {Kind::exchange, std::move(value)}; }
    static Token vuro(QString value) { return {Kind::vuro, std::move(value)}; }
    static Token subdomainVerification(QString value) { return {Kind::subdomainVerification, std::move(value)}; }

    Kind kind() const { return m_kind; }
    const QString &value() const { return m_value; }
    // The one entry under which a request body carries the token.
    QMap<QString, QString> parameters() const;
    // The request key of a kind of token.
    static QString parameterKey(Kind kind);

    friend bool operator==(const Token &, const Token &) = default;

private:
    Kind m_kind;
    QString m_value;
};

} // namespace hv
