#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace hv {

// An address from the configuration: an absolute "https://" address, or a path that its user puts after a base
// address it knows. Holds the text as read, less one trailing "/".
class URLString {
public:
    enum class Kind { absolute, relative };

    static URLString absolute(QString text) { return URLString(Kind::absolute, std::move(text)); }
    static URLString relative(QString text) { return URLString(Kind::relative, std::move(text)); }
    // A text beginning "/" is relative, one beginning "https://" absolute; nothing else is an address here
    // (plain http included).
    static std::optional<URLString> fromString(const QString &string);

    // A JSON text holding an address; anything else throws HourvaneError::decoding.
    static URLString fromJson(const QJsonValue &value, const QString &path = QString());
    QJsonValue toJson() const { return m_text; }

    Kind kind() const { return m_kind; }
    const QString &text() const { return m_text; }

    friend bool operator==(const URLString &, const URLString &) = default;

private:
    URLString(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind;
    QString m_text;
};

} // namespace hv
