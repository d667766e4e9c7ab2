#pragma once

#include "ExtensionsAndHelpers/RawValue.h"
#include "ExtensionsAndHelpers/URLQueryItem.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace hv {

struct NetworkSettings;

// One call of the service's REST API, as the REST operations describe it and the network client sends it:
//
//   Endpoint{.method = Endpoint::Method::get, .path = "/workspaces/" + percentEncodedPathSegment(id)}
//
// Query names and values are given as they are: the network client encodes them when it builds the request.
// Identifiers and other text from outside that go into `path` are encoded by the caller with
// percentEncodedPathSegment(), since only the caller knows where a segment begins and ends.
struct Endpoint {
    enum class Scheme { http, https };

    // The HTTP method, and whether the call reads from or writes to the API server.
    // delete_ is the DELETE method ("delete" being a keyword).
    enum class Method { get, getByPost, post, put, patch, delete_ };

    // Which base address of the network settings the path is appended to.
    enum class Server { boot, api, analytics, screenshots };

    // Not read when the request is built: the base address decides the scheme.
    Scheme scheme = Scheme::https;
    Method method = Method::get;
    Server server = Server::api;
    // Below the base address, beginning with "/", appended as it is.
    QString path = {};
    // Sent as the query, in this order.
    QList<URLQueryItem> parameters = {};
    // Extra header fields of this call; they replace default fields of the same name.
    QMap<QString, QString> headers = {};
    // The access token is checked and sent in "X-Auth-Token", with "socket-connection-id".
    bool isAuthorized = true;
    // True for calls without the access token whose body carries a credential (a refresh token, a sign-in
    // code): like authorised calls, they are never sent over plain http to a remote host.
    bool carriesCredential = false;
    std::optional<QByteArray> body = {};
    // What log lines show in place of `path` when the path itself holds a personal value or a secret (an
    // e-mail address, a verification value).
    std::optional<QString> loggedPath = {};
    // A document outside the service's servers (the remote configuration on a file host): this address takes the
    // place of the server's base address.
    std::optional<QString> externalBaseURL = {};

    bool sendsCredential() const { return isAuthorized || carriesCredential; }

    friend bool operator==(const Endpoint &, const Endpoint &) = default;
};

// The HTTP method name of a method: getByPost is sent as "POST".
QString httpMethod(Endpoint::Method method);
// Whether the method reads (get, getByPost) rather than writes.
bool isRead(Endpoint::Method method);

// The endpoint sent with a token that is not (yet) the session's: with a token, that token alone travels in
// "X-Auth-Token" and the session's is neither checked nor sent; without one, the endpoint as it is.
Endpoint withExplicitToken(Endpoint endpoint, const std::optional<QString> &token);

// The path as log lines show it.
QString loggablePath(const Endpoint &endpoint);

// The base address of the endpoint's server in the settings: reads of the API go to baseURL and its writes to
// writeEndpointURL; boot, analytics and screenshots have one address each, whatever the method. An external
// base address comes before all of them.
QString baseURL(const Endpoint &endpoint, const NetworkSettings &settings);

// One path segment taken from outside (an id, an e-mail address), with every character but the ASCII letters,
// digits and "-._~" written as "%" and two hexadecimal digits per UTF-8 byte, so it can neither end the
// segment nor start a query.
QString percentEncodedPathSegment(const QString &segment);

// The path of one workspace's resources, "/workspaces/" and its encoded id; the "/v1" paths put that before it.
QString workspacePath(const QString &workspaceId);

// The result of calls whose answer body is not read. As JSON an empty object; it reads from any JSON value.
struct EmptyCodable {
    static EmptyCodable fromJson(const QJsonValue &) { return {}; }
    QJsonObject toJson() const { return {}; }
    friend bool operator==(const EmptyCodable &, const EmptyCodable &) = default;
};

template <> struct RawValues<Endpoint::Scheme> {
    static constexpr std::array cases{std::pair{Endpoint::Scheme::http, "http"},
                                      std::pair{Endpoint::Scheme::https, "https"}};
};

} // namespace hv
