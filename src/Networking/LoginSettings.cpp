/*
 * Turns the JSON that describes the sign-in methods into a LoginSettings. The builders in the
 * unnamed namespace each read one configuration and give nothing when a required member is missing
 * or of the wrong type, so one bad block does not spoil the others. fromJson reads the common logo
 * first, hands it to the builders that use it, and then collects the preferred order.
 */
#include "Networking/LoginSettings.h"

#include "ExtensionsAndHelpers/Extensions/Collection.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonReader.h"

#include <QJsonArray>

namespace hv {

namespace {

// A member read with every error taken as absence.
std::optional<QString> lenientString(const QJsonObject &object, const QString &key) {
    // A missing key reads as an undefined value and fails the type check just as null or a number
    // does. An empty text passes and is returned as a value.
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> lenientBool(const QJsonObject &object, const QString &key) {
    // Nothing is converted: the text "true" or the number 1 counts as absent.
    const QJsonValue value = object.value(key);
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<LoginConfiguration::OAuth> oAuthConfiguration(const JsonReader &reader, const QString &key,
                                                            const std::optional<QString> &logoURL) {
    const auto object = reader.lenientObject(key);
    if (!object) {
        return std::nullopt;
    }
    const auto url = lenientString(*object, QStringLiteral("url"));
    const auto forceSSO = lenientBool(*object, QStringLiteral("forceSSO"));
    // This asks whether forceSSO is there, not whether it is true: a block with "forceSSO": false
    // is kept, one without the member is dropped.
    if (!url || !forceSSO) {
        return std::nullopt;
    }
    // The common logo wins over the block's own "logoUri", which is only a fallback.
    const auto logo = logoURL ? logoURL : lenientString(*object, QStringLiteral("logoUri"));
    return LoginConfiguration::OAuth{true, url, lenientString(*object, QStringLiteral("logoutUrl")), logo, *forceSSO};
}

std::optional<LoginConfiguration::OAuth> appleConfiguration(const JsonReader &reader) {
    const auto object = reader.lenientObject(QStringLiteral("appleConfiguration"));
    // A missing object also leaves url empty, so the one check below covers both cases. Only the
    // URL is required here, and the common logo is not applied.
    const auto url = object ? lenientString(*object, QStringLiteral("url")) : std::nullopt;
    if (!url) {
        return std::nullopt;
    }
    return LoginConfiguration::OAuth{true, url, std::nullopt, std::nullopt, false};
}

std::optional<LoginConfiguration::SAML2> samlConfiguration(const JsonReader &reader,
                                                           const std::optional<QString> &logoURL) {
    const auto object = reader.lenientObject(QStringLiteral("saml2Settings"));
    if (!object) {
        return std::nullopt;
    }
    const auto loginUrl = lenientString(*object, QStringLiteral("loginUrl"));
    const auto samlRequest = lenientString(*object, QStringLiteral("samlRequest"));
    // Both values are required, whereas a missing "logoutUrl" is passed on as absent.
    if (!loginUrl || !samlRequest) {
        return std::nullopt;
    }
    return LoginConfiguration::SAML2{true, loginUrl, lenientString(*object, QStringLiteral("logoutUrl")), samlRequest,
                                     logoURL};
}

} // namespace

LoginSettings LoginSettings::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    const auto logoURL = reader.optionalString(QStringLiteral("logoURL"));

    LoginSettings settings;
    settings.oAuth = oAuthConfiguration(reader, QStringLiteral("oAuthConfiguration"), logoURL);
    settings.google = oAuthConfiguration(reader, QStringLiteral("googleConfiguration"), logoURL);
    settings.microsoft = oAuthConfiguration(reader, QStringLiteral("microsoftConfiguration"), logoURL);
    settings.apple = appleConfiguration(reader);
    settings.saml2 = samlConfiguration(reader, logoURL);

    QList<LoginConfiguration::Identifier> preferences;
    const auto names = reader.optionalArray(QStringLiteral("loginPreferences"));
    // The list is tested before its size is read, so an absent "loginPreferences" skips the loop
    // and leaves the preferences empty.
    for (qsizetype i = 0; names && i < names->size(); ++i) {
        preferences.append(LoginConfiguration::identifierFromJson(names->at(i)));
    }
    // Duplicates are removed after the names are mapped, because different names can map to the
    // same identifier: two unknown names both become the native method and must count once.
    settings.preferences = removingDuplicates(preferences);
    return settings;
}

} // namespace hv
