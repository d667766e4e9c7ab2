#include "Networking/BootResponse.h"

#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/URLString.h"

#include <QUrl>

namespace hv {

namespace {

BootResponse::Captcha::GoogleRecaptcha googleRecaptcha(const QJsonObject &object) {
    const JsonReader keys = JsonReader(object).nested(QStringLiteral("key"));
    return {{keys.string(QStringLiteral("challenge"))}};
}

} // namespace

BootResponse::Captcha BootResponse::Captcha::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Captcha captcha;
    captcha.enabled = reader.boolean(QStringLiteral("enabled"));
    captcha.pageUrl = reader.string(QStringLiteral("pageUrl"));
    captcha.preferredVersion = reader.string(QStringLiteral("preferredVersion"));
    if (const auto recaptcha = reader.optionalObject(QStringLiteral("grecaptcha"))) {
        captcha.grecaptcha = googleRecaptcha(*recaptcha);
    }
    if (const auto turnstile = reader.optionalObject(QStringLiteral("turnstile"))) {
        captcha.turnstile = Turnstile{JsonReader(*turnstile).string(QStringLiteral("siteKey"))};
    }
    return captcha;
}

std::optional<hv::Captcha::Config> BootResponse::Captcha::config() const {
    const auto version = enumFromRaw<hv::Captcha::Version>(preferredVersion);
    if (!version) {
        return std::nullopt;
    }
    QString key;
    switch (*version) {
    case hv::Captcha::Version::turnstile:
        if (!turnstile) {
            return std::nullopt;
        }
        key = turnstile->siteKey;
        break;
    case hv::Captcha::Version::enterprise:
        if (!grecaptcha) {
            return std::nullopt;
        }
        key = grecaptcha->key.challenge;
        break;
    case hv::Captcha::Version::dev:
        break;
    }
    return hv::Captcha::Config{enabled, URLString::fromString(pageUrl), *version, key};
}

BootResponse::Synchronization BootResponse::Synchronization::fromJson(const QJsonObject &object) {
    const JsonReader reader = JsonReader(object).nested(QStringLiteral("websockets"));
    Synchronization synchronization;
    Websockets &websockets = synchronization.websockets;
    websockets.clientId = reader.string(QStringLiteral("clientId"));
    websockets.endpoint = reader.optionalString(QStringLiteral("endpoint"));
    websockets.version = reader.optionalString(QStringLiteral("version"));
    if (const auto apps = reader.optionalObject(QStringLiteral("apps"))) {
        websockets.apps = Websockets::Apps{};
        if (const auto mac = JsonReader(*apps, reader.pathOf(QStringLiteral("apps"))).optionalObject("mac")) {
            websockets.apps->mac = Websockets::Apps::App{
                JsonReader(*mac, reader.pathOf(QStringLiteral("apps.mac"))).optionalString(QStringLiteral("endpoint"))};
        }
    }
    return synchronization;
}

BootResponse BootResponse::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    BootResponse response;
    response.analyticsUrl = reader.optionalString(QStringLiteral("analyticsUrl"));
    response.vuroAccountApiEndpoint = reader.optionalString(QStringLiteral("vuroAccountApiEndpoint"));
    try {
        response.captcha = reader.optionalRecord<Captcha>(QStringLiteral("captcha"));
    } catch (const HourvaneError &) {
        // A captcha section of another form leaves the sign-in without a captcha, nothing more.
    }
    response.endpoint = reader.string(QStringLiteral("endpoint"));
    response.frontendUrl = reader.optionalString(QStringLiteral("frontendUrl"));
    response.locationsEndpoint = reader.optionalString(QStringLiteral("locationsEndpoint"));
    response.reportEndpoint = reader.string(QStringLiteral("reportEndpoint"));
    response.screenShotsEndpoint = reader.optionalString(QStringLiteral("screenShotsEndpoint"));
    response.selfHosted = reader.optionalBool(QStringLiteral("selfHosted"));
    response.synchronization = reader.record<Synchronization>(QStringLiteral("synchronization"));
    response.targetDatacenter = reader.optionalString(QStringLiteral("targetDatacenter"));
    response.writeEndpoint = reader.optionalString(QStringLiteral("writeEndpoint"));
    return response;
}

QString BootResponse::fullAddress(const QString &address, const QString &frontendURL) {
    const QString trimmed = address.endsWith(u'/') ? address.chopped(1) : address;
    return trimmed.startsWith(u'/') ? frontendURL + trimmed : trimmed;
}

QString BootResponse::subdomainName(const QString &frontendURL, const QString &bootFrontendURL) {
    if (frontendURL.contains(bootFrontendURL)) {
        return QString();
    }
    const QUrl url(frontendURL);
    if (!url.isValid() || url.host().isEmpty()) {
        return QString();
    }
    const QStringList labels = url.host().split(u'.', Qt::SkipEmptyParts);
    return labels.isEmpty() ? QString() : labels.first();
}

QString BootResponse::websocketAddress(const QString &address, const QString &baseURL,
                                       const std::optional<QString> &bootFrontendURL) {
    if (!address.startsWith(u'/')) {
        return address;
    }
    const QStringList schemePieces = baseURL.split(u':', Qt::SkipEmptyParts);
    if (schemePieces.isEmpty()) {
        return address;
    }
    const QString path = address.endsWith(u'/') ? address.chopped(1) : address;
    const QString prefix =
        schemePieces.first() == QStringLiteral("https") ? QStringLiteral("wss://") : QStringLiteral("ws://");
    return prefix + bootFrontendURL.value_or(QString()) + path;
}

NetworkSettings BootResponse::settings(const QString &frontendURL) const {
    const auto full = [&](const std::optional<QString> &address) {
        return address ? fullAddress(*address, frontendURL) : QString();
    };
    const Synchronization::Websockets &websockets = synchronization.websockets;

    NetworkSettings settings;
    settings.analyticsEndpointURL = full(analyticsUrl);
    settings.baseURL = full(endpoint);
    settings.vuroAccountApiEndpoint = full(vuroAccountApiEndpoint);
    settings.captcha = captcha ? captcha->config() : std::nullopt;
    settings.frontendURL = frontendURL;
    settings.locationsBackendURL = full(locationsEndpoint);
    settings.regionName = targetDatacenter.value_or(QString());
    settings.reportsBackendURL = full(reportEndpoint);
    settings.screenshotsBackendURL = full(screenShotsEndpoint);
    settings.selfHosted = selfHosted.value_or(false);
    settings.subdomainName = frontendUrl ? subdomainName(frontendURL, *frontendUrl) : QString();
    settings.websocketClientId = websockets.clientId;
    std::optional<QString> socket;
    if (websockets.apps && websockets.apps->mac && websockets.apps->mac->endpoint) {
        socket = websockets.apps->mac->endpoint;
    } else {
        socket = websockets.endpoint;
    }
    settings.websocketURL = socket ? websocketAddress(*socket, settings.baseURL, frontendUrl) : QString();
    settings.websocketsVersion = websockets.version ? NetworkSettings::WebsocketVersion::parse(*websockets.version)
                                                    : NetworkSettings::WebsocketVersion{};
    settings.writeEndpointURL = full(writeEndpoint);
    return settings;
}

} // namespace hv
