#include "Networking/BootResponse.h"

#include "Networking/NetworkManager.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/Printers.h"
#include "support/CoroutineTest.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using hv::BootResponse;
using hv::NetworkSettings;

namespace {

const QString frontEnd = "https://acme.app.example.com";

// The smallest document the client accepts, with the given members added or replaced.
QJsonObject document(const QJsonObject &members = {}) {
    QJsonObject object{
        {"endpoint", "/api/v1/"},
        {"reportEndpoint", "https://reports.example.com/"},
        {"synchronization", QJsonObject{{"websockets", QJsonObject{{"clientId", "desktop"}}}}},
    };
    for (auto it = members.begin(); it != members.end(); ++it) {
        // insert() replaces a whole top-level member and does not merge nested objects. Passing
        // "synchronization" therefore drops the default clientId with it.
        object.insert(it.key(), it.value());
    }
    return object;
}

// A document that does not decode throws from fromJson, before the front end is looked at.
NetworkSettings settingsOf(const QJsonObject &members, const QString &frontendURL = frontEnd) {
    return BootResponse::fromJson(document(members)).settings(frontendURL);
}

// Builds a value for "synchronization" that already holds the clientId, without which the document
// would be refused. Tests can so vary one socket option and still get settings back.
QJsonObject websockets(const QJsonObject &members) {
    QJsonObject object{{"clientId", "desktop"}};
    for (auto it = members.begin(); it != members.end(); ++it) {
        object.insert(it.key(), it.value());
    }
    return QJsonObject{{"websockets", object}};
}

} // namespace

TEST(BootDocument, AddressesArePathsAfterTheFrontEndOrAbsolute) {
    // One trailing slash is dropped and no more, so "v1//" keeps "v1/". A leading slash means a
    // path after the front end, even in "//x/", which is not read as a host. An empty address
    // stays empty and does not turn into the front end.
    const std::pair<QString, QString> cases[] = {
        {"/rest/", frontEnd + "/rest"},
        {"https://api.example.com/v1/", "https://api.example.com/v1"},
        {"https://api.example.com/v1//", "https://api.example.com/v1/"},
        {"//x/", frontEnd + "//x"},
        {"", ""},
    };
    for (const auto &[address, full] : cases) {
        EXPECT_EQ(settingsOf({{"endpoint", address}}).baseURL, full) << address.toStdString();
    }
    // Nothing is added or removed between the front end and the path.
    EXPECT_EQ(BootResponse::fullAddress("/rest", "https://app.example.com/"), "https://app.example.com//rest");

    const NetworkSettings settings = settingsOf({{"writeEndpoint", "/write"},
                                                 {"analyticsUrl", "https://analytics.example.com"},
                                                 {"screenShotsEndpoint", "/shots/"},
                                                 {"locationsEndpoint", "/locations"},
                                                 {"vuroAccountApiEndpoint", "https://account.example.com/api/"},
                                                 {"selfHosted", true}});
    EXPECT_EQ(settings.frontendURL, frontEnd);
    EXPECT_EQ(settings.writeEndpointURL, frontEnd + "/write");
    EXPECT_EQ(settings.analyticsEndpointURL, "https://analytics.example.com");
    EXPECT_EQ(settings.screenshotsBackendURL, frontEnd + "/shots");
    EXPECT_EQ(settings.locationsBackendURL, frontEnd + "/locations");
    // Not among the members given above: it comes from the smallest document, less its trailing
    // slash.
    EXPECT_EQ(settings.reportsBackendURL, "https://reports.example.com");
    EXPECT_EQ(settings.vuroAccountApiEndpoint, "https://account.example.com/api");
    EXPECT_TRUE(settings.selfHosted);

    // What the document leaves out has its fallback: no region at all, not the main one.
    const NetworkSettings bare = settingsOf({});
    EXPECT_EQ(bare.regionName, "");
    EXPECT_FALSE(bare.isRegional());
    EXPECT_TRUE(bare.writeEndpointURL.isEmpty() && bare.websocketURL.isEmpty() && !bare.selfHosted);
    EXPECT_EQ(bare.websocketsVersion, (NetworkSettings::WebsocketVersion{1, 0, 0}));
    // A region name is not treated like an address, so its trailing slash stays.
    EXPECT_EQ(settingsOf({{"targetDatacenter", "eu/"}}).regionName, "eu/");
}

TEST(BootDocument, RequiredPartsFailTheWholeDocument) {
    QJsonObject withoutSynchronization = document();
    withoutSynchronization.remove("synchronization");
    QJsonObject withoutReports = document();
    withoutReports.remove("reportEndpoint");
    // The first four lack a required part: synchronization, reportEndpoint, the clientId, or an
    // endpoint that is null. The last two hold an optional member of the wrong type, which also
    // fails the document and is not replaced by a fallback.
    const QJsonObject failing[] = {
        withoutSynchronization,
        withoutReports,
        document({{"synchronization", QJsonObject{{"websockets", QJsonObject{{"endpoint", "/socket"}}}}}}),
        document({{"endpoint", QJsonValue::Null}}),
        document({{"selfHosted", "yes"}}),
        document({{"writeEndpoint", 3}}),
    };
    for (const QJsonObject &object : failing) {
        EXPECT_THROW(BootResponse::fromJson(object), hv::HourvaneError);
    }
    // For an optional member null counts as left out, unlike the null endpoint above.
    EXPECT_NO_THROW(BootResponse::fromJson(document({{"writeEndpoint", QJsonValue::Null}})));
}

TEST(BootDocument, TheCaptchaNeedsAKnownVersionAndItsKeyOrIsLeftOut) {
    struct Case {
        QJsonObject captcha;
        std::optional<hv::Captcha::Config> config;
    };
    using V = hv::Captcha::Version;
    // The key sits in a different place for each version: turnstile.siteKey for TURNSTILE,
    // grecaptcha.key.challenge for ENTERPRISE, and DEV needs none and gets an empty one. Version
    // names must match in case, so "turnstile" gives no captcha even with its key present. A
    // disabled captcha is still returned, with its flag false.
    const Case cases[] = {
        {{{"enabled", true},
          {"pageUrl", "/captcha/"},
          {"preferredVersion", "TURNSTILE"},
          {"turnstile", QJsonObject{{"siteKey", "t-key"}}}},
         hv::Captcha::Config{true, hv::URLString::relative("/captcha"), V::turnstile, "t-key"}},
        {{{"enabled", false},
          {"pageUrl", "https://captcha.example.com"},
          {"preferredVersion", "ENTERPRISE"},
          {"grecaptcha", QJsonObject{{"key", QJsonObject{{"challenge", "g-key"}}}}}},
         hv::Captcha::Config{false, hv::URLString::absolute("https://captcha.example.com"), V::enterprise, "g-key"}},
        {{{"enabled", true}, {"pageUrl", "/dev"}, {"preferredVersion", "DEV"}},
         hv::Captcha::Config{true, hv::URLString::relative("/dev"), V::dev, ""}},
        // A page address of another form leaves the page out, not the captcha.
        {{{"enabled", true}, {"pageUrl", "http://plain.example.com"}, {"preferredVersion", "DEV"}},
         hv::Captcha::Config{true, std::nullopt, V::dev, ""}},
        {{{"enabled", true}, {"pageUrl", "/c"}, {"preferredVersion", "TURNSTILE"}}, std::nullopt},
        {{{"enabled", true},
          {"pageUrl", "/c"},
          {"preferredVersion", "turnstile"},
          {"turnstile", QJsonObject{{"siteKey", "t"}}}},
         std::nullopt},
        {{{"enabled", true}, {"preferredVersion", "DEV"}}, std::nullopt},
        {{{"enabled", true}, {"pageUrl", "/c"}, {"preferredVersion", "ENTERPRISE"}, {"grecaptcha", QJsonObject{}}},
         std::nullopt},
    };
    for (const Case &c : cases) {
        const NetworkSettings settings = settingsOf({{"captcha", c.captcha}});
        EXPECT_EQ(settings.captcha, c.config) << QJsonDocument(c.captcha).toJson().toStdString();
        // A captcha that is left out does not harm the rest of the document.
        EXPECT_EQ(settings.baseURL, frontEnd + "/api/v1");
    }
}

TEST(BootDocument, TheSocketAddressPrefersTheDesktopsOwnAndFollowsTheApisScheme) {
    struct Case {
        QJsonObject members;
        QString websocketURL;
    };
    const Case cases[] = {
        {{{"synchronization", websockets({{"endpoint", "/socket/"}})}, {"frontendUrl", "app.example.com"}},
         "wss://app.example.com/socket"},
        {{{"synchronization", websockets({{"endpoint", "/socket"}})},
          {"frontendUrl", "app.example.com"},
          {"endpoint", "http://127.0.0.1:8080/api"}},
         "ws://app.example.com/socket"},
        {{{"synchronization", websockets({{"endpoint", "/socket"}})}}, "wss:///socket"},
        {{{"synchronization", websockets({{"endpoint", "wss://feed.example.com/"}})}}, "wss://feed.example.com/"},
        {{{"synchronization", websockets({{"endpoint", "/generic"},
                                          {"apps", QJsonObject{{"mac", QJsonObject{{"endpoint", "/desktop"}}}}}})},
          {"frontendUrl", "app.example.com"}},
         "wss://app.example.com/desktop"},
        {{{"synchronization", websockets({{"endpoint", "/generic"}, {"apps", QJsonObject{}}})},
          {"frontendUrl", "app.example.com"}},
         "wss://app.example.com/generic"},
        {{{"synchronization", websockets({{"endpoint", "/generic"}, {"apps", QJsonObject{{"mac", QJsonObject{}}}}})},
          {"frontendUrl", "app.example.com"}},
         "wss://app.example.com/generic"},
        {{}, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(settingsOf(c.members).websocketURL, c.websocketURL)
            << QJsonDocument(c.members).toJson().toStdString();
    }
    // With the second argument empty the path comes back unchanged, with neither scheme nor host.
    EXPECT_EQ(BootResponse::websocketAddress("/s", "", "host"), "/s");

    // "3.0" has two parts instead of three and ends at 1.0.0, the same as no version.
    const std::pair<QJsonValue, NetworkSettings::WebsocketVersion> versions[] = {
        {"3.0.1", {3, 0, 1}}, {"3.0", {1, 0, 0}}, {QJsonValue::Undefined, {1, 0, 0}}};
    for (const auto &[version, expected] : versions) {
        QJsonObject members;
        // An undefined version stands for a document without that key, so the default
        // synchronization object is used untouched.
        if (!version.isUndefined()) {
            members.insert("synchronization", websockets({{"version", version}}));
        }
        EXPECT_EQ(settingsOf(members).websocketsVersion, expected);
    }
    EXPECT_EQ(settingsOf({{"synchronization", websockets({})}}).websocketClientId, "desktop");
}

TEST(BootDocument, TheSubDomainIsTheFrontEndsFirstLabelUnlessItIsTheServicesOwn) {
    // With frontendUrl "app.example.com", the host "app.example.com" has no subdomain of its own
    // and "acme.example.com" gives "acme". Without a frontendUrl the name is empty even for the
    // acme address.
    EXPECT_EQ(settingsOf({{"frontendUrl", "app.example.com"}}, "https://app.example.com").subdomainName, "");
    EXPECT_EQ(settingsOf({{"frontendUrl", "app.example.com"}}, "https://acme.example.com").subdomainName, "acme");
    EXPECT_EQ(settingsOf({}, "https://acme.example.com").subdomainName, "");
    // An address without a usable host gives an empty name. The port and path of the next address
    // play no part in the label.
    EXPECT_EQ(BootResponse::subdomainName("not a url", "app.example.com"), "");
    EXPECT_EQ(BootResponse::subdomainName("https://acme.example.com:8443/sign-in", "app.example.com"), "acme");
}

TEST(BootDocument, ABootReplacesTheSettingsAndAFailedOneKeepsThem) {
    hv::test::StandInService service;
    hv::NetworkManager client(service.frontendURL());
    hv::test::await(client.boot());
    EXPECT_EQ(client.settings().frontendURL, service.frontendURL());
    EXPECT_EQ(client.settings().baseURL, service.readBaseURL());
    EXPECT_EQ(client.settings().writeEndpointURL, service.writeBaseURL());
    EXPECT_EQ(client.settings().websocketURL, service.websocketURL());
    EXPECT_EQ(client.settings().websocketsVersion, (NetworkSettings::WebsocketVersion{2, 0, 0}));
    EXPECT_EQ(client.settings().regionName, "global");
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].path, "/web/boot");
    // The client was given no token provider, and the boot request goes out without the header.
    EXPECT_EQ(service.requests()[0].header("X-Auth-Token"), std::nullopt);

    // Relative addresses take the client's own front end.
    service.bootDocument = document({{"writeEndpoint", "/write/v1"}});
    hv::test::await(client.boot());
    EXPECT_EQ(client.settings().baseURL, service.frontendURL() + "/api/v1");
    EXPECT_EQ(client.settings().writeEndpointURL, service.writeBaseURL());

    // Taken after the second boot, so it holds values from a real document. The next one lacks
    // reportEndpoint and synchronization; its decoding throws, and the comparison covers the
    // settings as a whole, so a partial update would show.
    const NetworkSettings before = client.settings();
    service.bootDocument = QJsonObject{{"endpoint", "/api"}};
    EXPECT_THROW(hv::test::await(client.boot()), hv::HourvaneError);
    EXPECT_EQ(client.settings(), before);
}
