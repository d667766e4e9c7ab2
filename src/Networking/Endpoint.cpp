#include "Networking/Endpoint.h"

#include "Networking/NetworkSettings.h"

#include <QUrl>

namespace hv {

QString httpMethod(Endpoint::Method method) {
    switch (method) {
    case Endpoint::Method::get:
        return QStringLiteral("GET");
    case Endpoint::Method::getByPost:
    case Endpoint::Method::post:
        return QStringLiteral("POST");
    case Endpoint::Method::put:
        return QStringLiteral("PUT");
    case Endpoint::Method::patch:
        return QStringLiteral("PATCH");
    case Endpoint::Method::delete_:
        return QStringLiteral("DELETE");
    }
    return QStringLiteral("GET");
}

bool isRead(Endpoint::Method method) {
    return method == Endpoint::Method::get || method == Endpoint::Method::getByPost;
}

Endpoint withExplicitToken(Endpoint endpoint, const std::optional<QString> &token) {
    if (token) {
        endpoint.headers.insert(QStringLiteral("X-Auth-Token"), *token);
        endpoint.isAuthorized = false;
        endpoint.carriesCredential = true;
    }
    return endpoint;
}

QString loggablePath(const Endpoint &endpoint) {
    return endpoint.loggedPath.value_or(endpoint.path);
}

QString baseURL(const Endpoint &endpoint, const NetworkSettings &settings) {
    if (endpoint.externalBaseURL) {
        return *endpoint.externalBaseURL;
    }
    switch (endpoint.server) {
    case Endpoint::Server::boot:
        return settings.frontendURL;
    case Endpoint::Server::api:
        return isRead(endpoint.method) ? settings.baseURL : settings.writeEndpointURL;
    case Endpoint::Server::analytics:
        return settings.analyticsEndpointURL;
    case Endpoint::Server::screenshots:
        return settings.screenshotsBackendURL;
    }
    return settings.baseURL;
}

QString percentEncodedPathSegment(const QString &segment) {
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QString workspacePath(const QString &workspaceId) {
    return QStringLiteral("/workspaces/") + percentEncodedPathSegment(workspaceId);
}

} // namespace hv
