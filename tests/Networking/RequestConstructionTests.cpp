#include "Networking/NetworkManager.h"
#include "Networking/Printers.h"

#include "ExtensionsAndHelpers/Extensions/Bundle.h"
#include "Networking/NetworkTestSupport.h"
#include "Networking/WebSocketConnectionPath.h"
#include "support/CoroutineTest.h"

#include <QNetworkRequest>
#include <gtest/gtest.h>

using hv::Endpoint;
using hv::NetworkManager;
using Method = Endpoint::Method;
using Server = Endpoint::Server;

namespace {

// Qt returns an empty array for a missing field as well as for an empty one, so checks for absence
// use hasRawHeader() instead.
QByteArray header(const NetworkManager::URLRequest &request, const char *name) {
    return request.request.rawHeader(name);
}

} // namespace

TEST(RequestConstruction, TheQueryIsEncodedHereAndArrivesByteForByte) {
    hv::test::StandInService service;
    NetworkManager client(hv::test::settingsFor(service));
    // The path enters the endpoint already encoded, with "ws/1?x" turned into the single segment
    // "ws%2F1%3Fx", while the parameters are given raw and are encoded by the client.
    const Endpoint endpoint{
        .method = Method::get,
        .path = "/workspaces/" + hv::percentEncodedPathSegment("ws/1?x") + "/users",
        .parameters = {{"page", "2"}, {"archived", "false"}, {"name", "Caf\u00e9 & b+c@d~%20"}, {"flag", std::nullopt}},
        .isAuthorized = false,
    };
    // A "%20" inside a raw value is data and not an escape, so its percent sign becomes "%25" and
    // the text arrives as "%2520". A parameter without a value is sent as its bare name, without
    // "=".
    const QByteArray path = "/api/v1/workspaces/ws%2F1%3Fx/users";
    // QUrl writes the unreserved "~" as itself, which the standard makes equal to its escape.
    const QByteArray query = "page=2&archived=false&name=Caf%C3%A9%20%26%20b%2Bc%40d~%2520&flag";
    const auto request = client.makeURLRequest(endpoint, std::nullopt);
    EXPECT_EQ(request.request.url().toEncoded().toStdString(),
              (service.frontendURL().toLatin1() + path + "?" + query).toStdString());

    service.on("GET", QString::fromLatin1(path), hv::test::Answer::empty(204), false);
    hv::test::await(client.request(endpoint));
    ASSERT_EQ(service.requests().size(), 1);
    const hv::test::RecordedRequest sent = service.requests()[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.header("App-Name"), "desktop-mac");
    // An endpoint that is not authorised sends no token field at all, rather than an empty one.
    EXPECT_EQ(sent.header("X-Auth-Token"), std::nullopt);
    EXPECT_EQ(service.requests()[0].path.toLatin1(), path);
    EXPECT_EQ(service.requests()[0].query.toStdString(), query.toStdString());

    // Without parameters the address must not end in a bare "?".
    EXPECT_FALSE(client.makeURLRequest({.method = Method::get, .path = "/x"}, std::nullopt)
                     .request.url()
                     .toEncoded()
                     .contains('?'));
}

TEST(RequestConstruction, HeadersComeInThreeLayers) {
    hv::test::StandInService service;
    hv::NetworkSettings settings = hv::test::settingsFor(service);
    NetworkManager client(settings);
    const Endpoint plain{.method = Method::post, .path = "/p", .isAuthorized = false, .body = QByteArray("{}")};
    const auto request = client.makeURLRequest(plain, std::nullopt);

    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, QByteArray("{}"));
    // Qt counts this timeout in milliseconds, so a transfer may stall for one minute.
    EXPECT_EQ(request.request.transferTimeout(), 60000);
    EXPECT_EQ(header(request, "Content-Type"), "application/json");
    EXPECT_EQ(header(request, "Accept"), "application/json");
    EXPECT_EQ(header(request, "App-Name"), "desktop-mac");
    EXPECT_EQ(header(request, "App-Version"), hv::appVersion().toUtf8());
    EXPECT_TRUE(header(request, "User-Agent").startsWith("desktop-macos/" + hv::appVersion().toUtf8() + " ("));
    // Only the presence is checked here; how the language is chosen is tested with fixed lists at
    // the end.
    EXPECT_TRUE(request.request.hasRawHeader("Accept-Language"));
    // These fields depend on an authorisation or a configured sub-domain. This request has
    // neither, so they must be missing and not merely empty.
    for (const char *absent : {"X-Auth-Token", "socket-connection-id", "sub-domain-name"}) {
        EXPECT_FALSE(request.request.hasRawHeader(absent)) << absent;
    }

    // The endpoint's own fields replace the defaults, and the checked token replaces the endpoint's.
    const Endpoint own{.method = Method::get,
                       .path = "/p",
                       .headers = {{"Accept", "text/csv"}, {"X-Auth-Token", "stale"}, {"Request-Id", "aB3dE9"}}};
    // The authorisation pairs the token with an optional socket path; when the path is
    // std::nullopt its field is left out, as the check further down shows.
    const auto authorised = client.makeURLRequest(own, NetworkManager::Authorization{"checked", "/hourvane/a/b/mac"});
    EXPECT_EQ(header(authorised, "Accept"), "text/csv");
    EXPECT_EQ(header(authorised, "X-Auth-Token"), "checked");
    EXPECT_EQ(header(authorised, "socket-connection-id"), "/hourvane/a/b/mac");
    EXPECT_EQ(header(authorised, "Request-Id"), "aB3dE9");
    EXPECT_FALSE(client.makeURLRequest(own, NetworkManager::Authorization{"checked", std::nullopt})
                     .request.hasRawHeader("socket-connection-id"));
    // Without an authorisation the endpoint's own token field goes as it is.
    EXPECT_EQ(header(client.makeURLRequest(own, std::nullopt), "X-Auth-Token"), "stale");

    settings.subdomainName = "acme";
    client.setSettings(settings);
    // The sub-domain does not depend on the authorisation: it goes with the open request and with
    // the authorised one.
    EXPECT_EQ(header(client.makeURLRequest(plain, std::nullopt), "sub-domain-name"), "acme");
    EXPECT_EQ(header(client.makeURLRequest(own, NetworkManager::Authorization{"t", std::nullopt}), "sub-domain-name"),
              "acme");

    // value() returns "absent" only for a missing key, so this shows that the field is there even
    // when no language is given.
    EXPECT_EQ(NetworkManager::defaultHeaders(settings, {}).value("Accept-Language", "absent"), QString());
    // Of several languages only the first is sent.
    EXPECT_EQ(NetworkManager::defaultHeaders(settings, {"de-DE", "en-US"}).value("Accept-Language"), "de-DE");
}

TEST(RequestConstruction, TheServerAndMethodChooseTheBaseAddress) {
    hv::test::StandInService service;
    NetworkManager client(hv::test::settingsFor(service));
    struct Case {
        Endpoint endpoint;
        QString url;
        QByteArray method;
    };
    // The method picks the address for the default server: getByPost travels as POST but is a
    // read, so it goes to the read address, while post, put, patch and delete_ go to the write
    // address. A server named by the endpoint overrides this, so the analytics GET and the
    // screenshots POST each go to their own address.
    const Case cases[] = {
        {{.method = Method::getByPost, .path = "/r"}, service.readBaseURL() + "/r", "POST"},
        {{.method = Method::get, .path = "/r"}, service.readBaseURL() + "/r", "GET"},
        {{.method = Method::post, .path = "/w"}, service.writeBaseURL() + "/w", "POST"},
        {{.method = Method::put, .path = "/w"}, service.writeBaseURL() + "/w", "PUT"},
        {{.method = Method::patch, .path = "/w"}, service.writeBaseURL() + "/w", "PATCH"},
        {{.method = Method::delete_, .path = "/w"}, service.writeBaseURL() + "/w", "DELETE"},
        {{.method = Method::get, .server = Server::analytics, .path = "/a"}, service.analyticsBaseURL() + "/a", "GET"},
        {{.method = Method::post, .server = Server::screenshots, .path = "/s"},
         service.screenshotsBaseURL() + "/s",
         "POST"},
        {{.method = Method::post, .server = Server::boot, .path = "/web/boot"},
         service.frontendURL() + "/web/boot",
         "POST"},
    };
    for (const Case &c : cases) {
        const auto request = client.makeURLRequest(c.endpoint, std::nullopt);
        EXPECT_EQ(request.request.url().toString(), c.url);
        EXPECT_EQ(request.method, c.method);
    }

    // The base address decides the scheme, whatever the endpoint says.
    hv::NetworkSettings secure = hv::NetworkSettings::withFrontendURL("https://app.example.com");
    secure.baseURL = "https://api.example.com/v1";
    client.setSettings(secure);
    EXPECT_EQ(client.makeURLRequest({.scheme = Endpoint::Scheme::http, .path = "/x"}, std::nullopt).request.url(),
              QUrl("https://api.example.com/v1/x"));

    // An endpoint that names only its path is authorised and goes to the API server, so an open
    // call must say isAuthorized = false itself.
    const Endpoint defaults{.path = "/x"};
    EXPECT_TRUE(defaults.isAuthorized);
    EXPECT_EQ(defaults.server, Server::api);
    EXPECT_TRUE(defaults.parameters.isEmpty());
    EXPECT_TRUE(defaults.headers.isEmpty());

    // A client without settings boots against the build's front end.
    EXPECT_EQ(NetworkManager().urlString({.server = Server::boot, .path = "/web/boot"}),
              hv::ServerConfigurationManager::frontendURL() + "/web/boot");
}

TEST(RequestConstruction, CredentialsNeverTravelInTheClearToAnotherHost) {
    hv::NetworkSettings settings = hv::NetworkSettings::withFrontendURL("http://app.example.com");
    settings.baseURL = "http://api.example.com";
    // Both addresses are remote and unencrypted: the read below uses baseURL and the refresh, a
    // POST, uses writeEndpointURL, so each refusal tests its own address.
    settings.writeEndpointURL = "http://api.example.com";
    NetworkManager client(settings);
    const NetworkManager::Authorization authorization{"token", std::nullopt};
    const Endpoint authorised{.method = Method::get, .path = "/user"};
    // The refresh is not authorised and so gets no token field, but carriesCredential puts it
    // under the same rule as an authorised call.
    const Endpoint refresh{
        .method = Method::post, .path = "/auth/token/refresh", .isAuthorized = false, .carriesCredential = true};
    const Endpoint boot{.method = Method::get, .server = Server::boot, .path = "/web/boot", .isAuthorized = false};
    // A dev build is exempt from this expectation, so the two throws are checked in the other
    // environments only.
    if (hv::ServerConfigurationManager::environment() != hv::ServerConfigurationManager::Environment::dev) {
        EXPECT_THROW(client.makeURLRequest(authorised, authorization), hv::HourvaneError);
        EXPECT_THROW(client.makeURLRequest(refresh, std::nullopt), hv::HourvaneError);
    }
    // Plain http to a remote host is accepted here because the call holds no credential.
    EXPECT_NO_THROW(client.makeURLRequest(boot, std::nullopt));
    // Loopback traffic does not leave the machine, so a token may go over plain http. The IPv4
    // address, the host name and the bracketed IPv6 address must each be recognised.
    for (const char *loopback : {"http://127.0.0.1:8080", "http://localhost:8080", "http://[::1]:8080"}) {
        settings.baseURL = loopback;
        client.setSettings(settings);
        EXPECT_NO_THROW(client.makeURLRequest(authorised, authorization)) << loopback;
    }
    // This refusal has nothing to do with credentials, since the endpoint is open: no usable
    // address can be built from the base.
    settings.baseURL = "not an address";
    client.setSettings(settings);
    EXPECT_THROW(client.makeURLRequest({.method = Method::get, .path = "/x", .isAuthorized = false}, std::nullopt),
                 hv::HourvaneError);
}
