#include "Networking/NetworkSettings.h"

#include "ExtensionsAndHelpers/JsonCoding.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/Printers.h"
#include "support/CoroutineTest.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using hv::NetworkSettings;
using Version = NetworkSettings::WebsocketVersion;

namespace {

NetworkSettings sample() {
    NetworkSettings settings = NetworkSettings::withFrontendURL("https://eu.app.example.com");
    settings.analyticsEndpointURL = "https://analytics.example.com";
    settings.baseURL = "https://api.example.com/v1";
    settings.writeEndpointURL = "https://write.example.com/v1";
    settings.regionName = "eu-central";
    settings.subdomainName = "acme";
    settings.websocketURL = "wss://eu.app.example.com/socket";
    settings.websocketClientId = "desktop";
    settings.websocketsVersion = {2, 1, 0};
    settings.selfHosted = true;
    return settings;
}

} // namespace

TEST(NetworkSettings, ADefaultNamesOnlyTheFrontEndAndTheMainRegion) {
    const NetworkSettings settings = NetworkSettings::withFrontendURL("https://app.example.com");
    EXPECT_EQ(settings.frontendURL, "https://app.example.com");
    EXPECT_EQ(settings.regionName, "global");
    EXPECT_FALSE(settings.isRegional());
    EXPECT_EQ(settings.websocketsVersion, (Version{1, 0, 0}));
    EXPECT_FALSE(settings.captcha);
    EXPECT_TRUE(settings.baseURL.isEmpty() && settings.websocketURL.isEmpty() && !settings.selfHosted);
}

TEST(NetworkSettings, RegionalMeansANamedRegionOtherThanGlobal) {
    const std::pair<QString, bool> cases[] = {
        {"", false}, {"global", false}, {"GLOBAL", true}, {"Global", true}, {"eu-central", true}};
    for (const auto &[region, regional] : cases) {
        NetworkSettings settings;
        settings.regionName = region;
        EXPECT_EQ(settings.isRegional(), regional) << region.toStdString();
    }
}

TEST(NetworkSettings, VersionTextsNeedThreeWholeNumbers) {
    const std::pair<QString, Version> cases[] = {
        {"2.1.0", {2, 1, 0}},
        {"2.1", {1, 0, 0}},
        {"2.1.0.4", {1, 0, 0}},
        {"2..1.0", {2, 1, 0}},
        {"2.1.x", {1, 0, 0}},
        {"", {1, 0, 0}},
        {"-2.+1.0", {-2, 1, 0}},
        {"2. 1.0", {1, 0, 0}},
        {"2.1.99999999999999999999", {1, 0, 0}},
        // Every 64-bit piece is kept, and the settings it is stored with read back exactly.
        {"5166693099849646079.1.0", {5166693099849646079, 1, 0}},
        {"9007199254740993.1.0", {9007199254740993, 1, 0}},
        {"9223372036854775807.1.-9223372036854775808",
         {std::numeric_limits<qint64>::max(), 1, std::numeric_limits<qint64>::min()}},
        {"9223372036854775808.1.0", {1, 0, 0}},
    };
    for (const auto &[text, version] : cases) {
        const Version parsed = Version::parse(text);
        EXPECT_EQ(parsed, version) << text.toStdString();
        EXPECT_EQ(Version::fromJson(hv::parseJsonObject(hv::jsonData(parsed.toJson()))), parsed) << text.toStdString();
    }
}

TEST(NetworkSettings, TheStoredFormKeepsEveryKeyAndOnlyTheCaptchaIsLenient) {
    const NetworkSettings settings = sample();
    const QJsonObject json = settings.toJson();
    EXPECT_EQ(json.size(), 14);
    EXPECT_FALSE(json.contains("captcha"));
    EXPECT_EQ(json.value("websocketsVersion").toObject(), (QJsonObject{{"major", 2}, {"minor", 1}, {"patch", 0}}));
    EXPECT_EQ(NetworkSettings::fromJson(json), settings);

    NetworkSettings withCaptcha = settings;
    withCaptcha.captcha =
        hv::Captcha::Config{true, hv::URLString::relative("/captcha"), hv::Captcha::Version::turnstile, "site-key"};
    EXPECT_EQ(NetworkSettings::fromJson(withCaptcha.toJson()), withCaptcha);

    QJsonObject stringCaptcha = json;
    stringCaptcha.insert("captcha", "turnstile");
    EXPECT_EQ(NetworkSettings::fromJson(stringCaptcha), settings);

    for (const char *key : {"subdomainName", "selfHosted", "websocketsVersion", "frontendURL"}) {
        QJsonObject missing = json;
        missing.remove(key);
        EXPECT_THROW(NetworkSettings::fromJson(missing), hv::HourvaneError) << key;
    }
    QJsonObject wrongKind = json;
    wrongKind.insert("selfHosted", "true");
    EXPECT_THROW(NetworkSettings::fromJson(wrongKind), hv::HourvaneError);
    QJsonObject partialVersion = json;
    partialVersion.insert("websocketsVersion", QJsonObject{{"major", 2}, {"minor", 1}});
    EXPECT_THROW(NetworkSettings::fromJson(partialVersion), hv::HourvaneError);
}

TEST(NetworkSettings, TheClientSavesItsSettingsUnderTheirKey) {
    QTemporaryDir folder;
    hv::UserDefaults defaults(folder.filePath("defaults.cbor"));
    EXPECT_EQ(hv::networkSettings(defaults), std::nullopt);
    hv::setNetworkSettings(sample(), defaults);
    EXPECT_EQ(hv::networkSettings(defaults), sample());
    defaults.synchronize();
    EXPECT_EQ(hv::networkSettings(hv::UserDefaults(folder.filePath("defaults.cbor"))), sample());

    defaults.setNetworkSettingsData(QByteArray("{\"baseURL\": 1}"));
    EXPECT_EQ(hv::networkSettings(defaults), std::nullopt);
    EXPECT_EQ(defaults.networkSettingsData(), QByteArray("{\"baseURL\": 1}"));
    hv::setNetworkSettings(std::nullopt, defaults);
    EXPECT_EQ(defaults.networkSettingsData(), std::nullopt);

    // The client keeps its own settings in the shared defaults.
    hv::NetworkManager client(sample());
    client.saveSettings();
    EXPECT_EQ(hv::networkSettings(), sample());
    NetworkSettings moved = sample();
    moved.baseURL = "https://other.example.com";
    client.update(moved);
    EXPECT_EQ(client.settings(), moved);
    EXPECT_EQ(hv::networkSettings(), moved);
}
