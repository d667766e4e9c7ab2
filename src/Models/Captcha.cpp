#include "Models/Captcha.h"

#include "ExtensionsAndHelpers/Extensions/CharacterSet.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/Logger.h"

namespace hv {

namespace {
// The development token is a build setting (HV_DEV_CAPTCHA_TOKEN), or comes from the environment of the
// process; it is never part of the source.
QString developmentToken() {
    const QString fromEnvironment = qEnvironmentVariable("HOURVANE_DEV_CAPTCHA_TOKEN");
    return fromEnvironment.isEmpty() ? QString::fromUtf8(BuildInfo::developmentCaptchaToken) : fromEnvironment;
}
} // namespace

std::optional<Captcha> Captcha::dev(const QString &environment) {
    if (environment != QLatin1String("dev") && environment != QLatin1String("feat")) {
        Logger::log(QStringLiteral("The development captcha is not accepted in the environment ") + environment,
                    Logger::Level::error);
        return std::nullopt;
    }
    const QString token = developmentToken();
    if (token.isEmpty()) {
        Logger::log(QStringLiteral("No development captcha token is set for this build"), Logger::Level::error);
        return std::nullopt;
    }
    return Captcha(Version::dev, token);
}

std::optional<Captcha> Captcha::answer(Version version, const QString &token, const QString &environment) {
    switch (version) {
    case Version::turnstile:
        return turnstile(token);
    case Version::enterprise:
        return enterprise(token);
    case Version::dev:
        break;
    }
    return dev(environment);
}

QMap<QString, QString> Captcha::parameters() const {
    QString version;
    switch (m_version) {
    case Version::turnstile:
        version = QStringLiteral("TURNSTILE");
        break;
    case Version::enterprise:
        // The service names the enterprise answer by its challenge, not by the configuration's text.
        version = QStringLiteral("ENTERPRISE_CHALLENGE");
        break;
    case Version::dev:
        version = QStringLiteral("DEV");
        break;
    }
    return {{QStringLiteral("version"), version}, {QStringLiteral("response"), m_response}};
}

Captcha::Config Captcha::Config::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Config config;
    config.enabled = reader.boolean(QStringLiteral("enabled"));
    if (reader.has(QStringLiteral("pageUrl"))) {
        config.pageUrl = URLString::fromJson(object.value(QStringLiteral("pageUrl")), QStringLiteral("pageUrl"));
    }
    config.preferredVersion = reader.exactEnumValue<Version>(QStringLiteral("preferredVersion"));
    config.key = reader.optionalString(QStringLiteral("key")).value_or(QString());
    return config;
}

QJsonObject Captcha::Config::toJson() const {
    QJsonObject object{{QStringLiteral("enabled"), enabled},
                       {QStringLiteral("preferredVersion"), rawValue(preferredVersion)},
                       {QStringLiteral("key"), key}};
    if (pageUrl) {
        // Reading cuts one trailing "/": a text that would read back as another address, or as none ("/" read
        // as the empty relative address), is written with the "/" that the reading cut.
        const QString text = pageUrl->text();
        object.insert(QStringLiteral("pageUrl"), URLString::fromString(text) == pageUrl ? text : text + u'/');
    }
    return object;
}

QString Captcha::Config::sitePath() const {
    if (preferredVersion == Version::dev) {
        return QString();
    }
    // The key goes into a query value, so it is escaped like every other query value.
    return QStringLiteral("/desktop-mac?siteKey=") + addingPercentEncodingForUrlQueryValue(key).value_or(QString());
}

QString Captcha::Config::url(const QString &frontendURL) const {
    if (!pageUrl) {
        return QString();
    }
    if (pageUrl->kind() == URLString::Kind::relative) {
        return frontendURL + pageUrl->text() + sitePath();
    }
    return pageUrl->text() + sitePath();
}

} // namespace hv
