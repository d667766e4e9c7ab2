/*
 * Turns the record of server addresses into JSON and back, and keeps it in the user defaults.
 * networkSettings() and setNetworkSettings() are the outer pair, going through decodeJson and
 * encodeJson, while fromJson and toJson share one set of key constants so that the names written
 * and read stay the same. Errors are absorbed at two levels: a failing captcha is dropped inside
 * fromJson, and any other HourvaneError leaves fromJson and becomes "no settings" in
 * networkSettings().
 */
#include "Networking/NetworkSettings.h"

#include "ExtensionsAndHelpers/JsonCoding.h"
#include "ExtensionsAndHelpers/JsonReader.h"

#include <QRegularExpression>

namespace hv {

namespace {

// These values are the names in the stored JSON as well, so changing one makes settings saved
// under the old name unreadable.
const QString analyticsEndpointURLKey = QStringLiteral("analyticsEndpointURL");
const QString baseURLKey = QStringLiteral("baseURL");
const QString vuroAccountApiEndpointKey = QStringLiteral("vuroAccountApiEndpoint");
const QString captchaKey = QStringLiteral("captcha");
const QString frontendURLKey = QStringLiteral("frontendURL");
const QString locationsBackendURLKey = QStringLiteral("locationsBackendURL");
const QString regionNameKey = QStringLiteral("regionName");
const QString reportsBackendURLKey = QStringLiteral("reportsBackendURL");
const QString screenshotsBackendURLKey = QStringLiteral("screenshotsBackendURL");
const QString selfHostedKey = QStringLiteral("selfHosted");
const QString subdomainNameKey = QStringLiteral("subdomainName");
const QString websocketClientIdKey = QStringLiteral("websocketClientId");
const QString websocketURLKey = QStringLiteral("websocketURL");
const QString websocketsVersionKey = QStringLiteral("websocketsVersion");
const QString writeEndpointURLKey = QStringLiteral("writeEndpointURL");

// Digits with an optional sign, nothing else (no blanks), within 64 bits.
std::optional<qint64> wholeNumber(const QString &text) {
    // Built once and reused by later calls. The shape is tested first because toLongLong by itself
    // ignores blanks around the number.
    static const QRegularExpression shape(QStringLiteral("^[+-]?[0-9]+$"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // Text of the right shape can still overflow: "9223372036854775808" is one above the largest
    // qint64, so ok turns false and the result is empty. Base 10 keeps leading zeros decimal, so
    // "010" is 10.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

HV_RECORD_COPIES_DEFAULTED(NetworkSettings);

NetworkSettings::WebsocketVersion NetworkSettings::WebsocketVersion::parse(const QString &text) {
    // Empty pieces go before the count is taken, so "2.1.0." still has three pieces, while "2.1"
    // has two and falls back to the member defaults.
    const QStringList pieces = text.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() != 3) {
        return {};
    }
    const auto major = wholeNumber(pieces[0]);
    const auto minor = wholeNumber(pieces[1]);
    const auto patch = wholeNumber(pieces[2]);
    // One bad piece discards all three: "2.x.0" gives 1.0.0, not 2.0.0. Signs pass, so "-1.0.0"
    // has major -1.
    if (!major || !minor || !patch) {
        return {};
    }
    return {*major, *minor, *patch};
}

NetworkSettings::WebsocketVersion NetworkSettings::WebsocketVersion::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // The values are assigned by position, so their order must follow the declaration order of the
    // fields. Unlike parse, there is no fallback to 1.0.0 here.
    return {reader.integer(QStringLiteral("major")), reader.integer(QStringLiteral("minor")),
            reader.integer(QStringLiteral("patch"))};
}

QJsonObject NetworkSettings::WebsocketVersion::toJson() const {
    // Writes an object of three numbers, the form fromJson reads, not the dotted text that parse
    // takes.
    return {{QStringLiteral("major"), major}, {QStringLiteral("minor"), minor}, {QStringLiteral("patch"), patch}};
}

NetworkSettings NetworkSettings::withFrontendURL(const QString &frontendURL) {
    // Fields not set here keep their defaults: empty addresses, no captcha, not self-hosted,
    // version 1.0.0. isRegional() is false for the result.
    NetworkSettings settings;
    settings.frontendURL = frontendURL;
    settings.regionName = QStringLiteral("global");
    return settings;
}

bool NetworkSettings::isRegional() const {
    return !regionName.isEmpty() && regionName != QStringLiteral("global");
}

NetworkSettings NetworkSettings::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    NetworkSettings settings;
    settings.analyticsEndpointURL = reader.string(analyticsEndpointURLKey);
    settings.baseURL = reader.string(baseURLKey);
    settings.vuroAccountApiEndpoint = reader.string(vuroAccountApiEndpointKey);
    try {
        // The assignment takes place only after a successful read, so a throw leaves captcha
        // empty. The other reads stay outside this try, so their errors end the whole conversion.
        settings.captcha = reader.optionalRecord<Captcha::Config>(captchaKey);
    } catch (const HourvaneError &) {
        // A captcha of another form never costs the rest of the settings.
    }
    settings.frontendURL = reader.string(frontendURLKey);
    settings.locationsBackendURL = reader.string(locationsBackendURLKey);
    settings.regionName = reader.string(regionNameKey);
    settings.reportsBackendURL = reader.string(reportsBackendURLKey);
    settings.screenshotsBackendURL = reader.string(screenshotsBackendURLKey);
    settings.selfHosted = reader.boolean(selfHostedKey);
    settings.subdomainName = reader.string(subdomainNameKey);
    settings.websocketClientId = reader.string(websocketClientIdKey);
    settings.websocketURL = reader.string(websocketURLKey);
    settings.websocketsVersion = reader.record<WebsocketVersion>(websocketsVersionKey);
    settings.writeEndpointURL = reader.string(writeEndpointURLKey);
    return settings;
}

QJsonObject NetworkSettings::toJson() const {
    QJsonObject object{
        {analyticsEndpointURLKey, analyticsEndpointURL},
        {baseURLKey, baseURL},
        {vuroAccountApiEndpointKey, vuroAccountApiEndpoint},
        {frontendURLKey, frontendURL},
        {locationsBackendURLKey, locationsBackendURL},
        {regionNameKey, regionName},
        {reportsBackendURLKey, reportsBackendURL},
        {screenshotsBackendURLKey, screenshotsBackendURL},
        {selfHostedKey, selfHosted},
        {subdomainNameKey, subdomainName},
        {websocketClientIdKey, websocketClientId},
        {websocketURLKey, websocketURL},
        {websocketsVersionKey, websocketsVersion.toJson()},
        {writeEndpointURLKey, writeEndpointURL},
    };
    // Added after the others because the key has to be absent, not null, when there is no captcha.
    if (captcha) {
        object.insert(captchaKey, captcha->toJson());
    }
    return object;
}

std::optional<NetworkSettings> networkSettings(const UserDefaults &defaults) {
    const auto data = defaults.networkSettingsData();
    if (!data) {
        return std::nullopt;
    }
    try {
        // Stored bytes that fail to decode are left in place, and the next setNetworkSettings()
        // replaces them.
        return decodeJson<NetworkSettings>(*data);
    } catch (const HourvaneError &) {
        return std::nullopt;
    }
}

void setNetworkSettings(const std::optional<NetworkSettings> &settings, UserDefaults &defaults) {
    // Stays empty both when no settings are given and when encoding throws, so both cases reach
    // the single store call below and clear the entry.
    std::optional<QByteArray> data;
    if (settings) {
        try {
            data = encodeJson(*settings);
        } catch (const HourvaneError &) {
            // A value that cannot be written removes what was stored, as having none does.
        }
    }
    defaults.setNetworkSettingsData(data);
}

} // namespace hv
