#pragma once

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/RawValue.h"
#include "ExtensionsAndHelpers/URLString.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace hv {

// The answer to a captcha that the service demands before it sends a sign-in code; the request for the code
// carries parameters() under "captchaValue".
class Captcha {
public:
    // The captcha provider that the service's configuration names.
    enum class Version { turnstile, enterprise, dev };

    // Whether a captcha is in use, where its page is, and which provider and site key it uses.
    struct Config {
        bool enabled = false;
        // Absolute, or a path after the front-end address.
        std::optional<URLString> pageUrl;
        Version preferredVersion = Version::turnstile;
        // The provider's public site key; empty for the development version.
        QString key;

        static Config fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
        // The query that hands the site key to the captcha page; empty for the development version.
        QString sitePath() const;
        // The address of the captcha page; empty without a page.
        QString url(const QString &frontendURL) const;

        friend bool operator==(const Config &, const Config &) = default;
    };

    static Captcha turnstile(QString token) { return {Version::turnstile, std::move(token)}; }
    static Captcha enterprise(QString token) { return {Version::enterprise, std::move(token)}; }
    // The development answer sends the development token of the build, and only the development services
    // accept it: elsewhere, or without a token in the build settings, there is no development answer.
    static std::optional<Captcha> dev(const QString &environment = QString::fromUtf8(BuildInfo::environment));
    // The answer for the token that the captcha page returned, by the configured version; the development
    // version ignores the page's token.
    static std::optional<Captcha> answer(Version version, const QString &token,
                                         const QString &environment = QString::fromUtf8(BuildInfo::environment));

    Version version() const { return m_version; }
    // {"version": ..., "response": ...}
    QMap<QString, QString> parameters() const;

private:
    Captcha(Version version, QString response) : m_version(version), m_response(std::move(response)) {}

    Version m_version;
    QString m_response;
};

template <> struct RawValues<Captcha::Version> {
    using V = Captcha::Version;
    static constexpr std::array cases{std::pair{V::turnstile, "TURNSTILE"}, std::pair{V::enterprise, "ENTERPRISE"},
                                      std::pair{V::dev, "DEV"}};
};

} // namespace hv
