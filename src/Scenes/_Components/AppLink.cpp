#include "Scenes/_Components/AppLink.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerConfigurationManager.h"

namespace hv {

namespace {

void addHost(QSet<QString> &hosts, const QString &address) {
    const QString host = QUrl(address).host().toLower();
    if (!host.isEmpty()) {
        hosts.insert(host);
    }
}

} // namespace

std::optional<AppLink> AppLink::fromUrl(const QUrl &url, const QSet<QString> &trustedHosts) {
    if (!url.isValid() || url.host().isEmpty() || url.path().isEmpty()) {
        return std::nullopt;
    }
    if (url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        !trustedHosts.contains(url.host().toLower())) {
        Logger::log(QStringLiteral("A link to the application was dropped: it is not an https address of the "
                                   "service's front end"),
                    Logger::Level::warning);
        return std::nullopt;
    }
    const QString baseUrl = url.scheme() + QStringLiteral("://") + url.host();
    return fromPathComponents(url.path(QUrl::FullyDecoded).split(QLatin1Char('/')), baseUrl);
}

std::optional<AppLink> AppLink::fromUrl(const QUrl &url) {
    return fromUrl(url, trustedAppLinkHosts());
}

std::optional<AppLink> AppLink::fromPathComponents(const QStringList &components, const QString &baseUrl) {
    if (components.size() != 4 || components[1] != QLatin1String("invitation") ||
        components[3] != QLatin1String("join-workspace")) {
        return std::nullopt;
    }
    return acceptInvite(baseUrl, components[2]);
}

QSet<QString> trustedAppLinkHosts() {
    QSet<QString> hosts;
    addHost(hosts, ServerConfigurationManager::frontendURL());
    if (const std::optional<NetworkSettings> settings = networkSettings()) {
        for (const QString *address :
             {&settings->frontendURL, &settings->baseURL, &settings->writeEndpointURL, &settings->analyticsEndpointURL,
              &settings->vuroAccountApiEndpoint, &settings->locationsBackendURL, &settings->reportsBackendURL,
              &settings->screenshotsBackendURL}) {
            addHost(hosts, *address);
        }
    }
    return hosts;
}

} // namespace hv
