#include "Scenes/_Components/AppLink.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerConfigurationManager.h"

namespace hv {

namespace {

void addOrigin(QSet<QString> &origins, const QString &address) {
    const QString origin = AppLink::origin(QUrl(address));
    if (!origin.isEmpty()) {
        origins.insert(origin);
    }
}

int defaultPort(const QString &scheme) {
    if (scheme == QLatin1String("https")) {
        return 443;
    }
    return scheme == QLatin1String("http") ? 80 : -1;
}

} // namespace

QString AppLink::origin(const QUrl &url) {
    if (url.host().isEmpty()) {
        return QString();
    }
    const QString scheme = url.scheme().toLower();
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host().toLower());
    // Written by QUrl, so that an IPv6 host keeps its brackets.
    if (const int port = url.port(defaultPort(scheme)); port != defaultPort(scheme)) {
        origin.setPort(port);
    }
    return origin.toString();
}

std::optional<AppLink> AppLink::fromUrl(const QUrl &url, const QSet<QString> &trustedOrigins) {
    if (!url.isValid() || url.host().isEmpty() || url.path().isEmpty()) {
        return std::nullopt;
    }
    const QString baseUrl = origin(url);
    if (url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || !trustedOrigins.contains(baseUrl)) {
        Logger::log(QStringLiteral("A link to the application was dropped: it is not an https address of the "
                                   "service's front end"),
                    Logger::Level::warning);
        return std::nullopt;
    }
    return fromPathComponents(url.path(QUrl::FullyDecoded).split(QLatin1Char('/')), baseUrl);
}

std::optional<AppLink> AppLink::fromUrl(const QUrl &url) {
    return fromUrl(url, trustedAppLinkOrigins());
}

std::optional<AppLink> AppLink::fromPathComponents(const QStringList &components, const QString &baseUrl) {
    if (components.size() != 4 || components[1] != QLatin1String("invitation") ||
        components[3] != QLatin1String("join-workspace") || !NetworkManager::isValidInvitationId(components[2])) {
        return std::nullopt;
    }
    return acceptInvite(baseUrl, components[2]);
}

QSet<QString> trustedAppLinkOrigins() {
    QSet<QString> origins;
    addOrigin(origins, ServerConfigurationManager::frontendURL());
    if (const std::optional<NetworkSettings> settings = networkSettings()) {
        for (const QString *address :
             {&settings->frontendURL, &settings->baseURL, &settings->writeEndpointURL, &settings->analyticsEndpointURL,
              &settings->vuroAccountApiEndpoint, &settings->locationsBackendURL, &settings->reportsBackendURL,
              &settings->screenshotsBackendURL}) {
            addOrigin(origins, *address);
        }
    }
    return origins;
}

} // namespace hv
