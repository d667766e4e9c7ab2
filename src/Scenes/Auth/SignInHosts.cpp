/*
 * Decides by host and scheme whether an address may take part in sign-in. The domain is derived
 * once from the configured front end, and hosts from admitted settings widen the list afterwards.
 */
#include "Scenes/Auth/SignInHosts.h"

#include "Networking/NetworkSettings.h"
#include "Networking/ServerConfigurationManager.h"

#include <QHostAddress>

namespace hv {

namespace {

// A name's domain is the name without its first label once it has three labels or more; an address or a
// shorter name is its own domain.
QString domainOf(const QString &host) {
    if (!QHostAddress(host).isNull()) {
        return host;
    }
    const QStringList labels = host.split(u'.');
    return labels.size() >= 3 ? labels.mid(1).join(u'.') : host;
}

bool isLoopback(const QString &host) {
    return host == QStringLiteral("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

SignInHosts::SignInHosts(const QString &configuredFrontendURL)
    : m_configuredFrontendURL(configuredFrontendURL), m_domain(domainOf(QUrl(configuredFrontendURL).host().toLower())) {
}

SignInHosts &SignInHosts::shared() {
    static SignInHosts hosts(ServerConfigurationManager::frontendURL());
    return hosts;
}

void SignInHosts::setConfiguredFrontendURL(const QString &frontendURL) {
    // Assigning over the one static object keeps references from shared() valid.
    shared() = SignInHosts(frontendURL);
}

bool SignInHosts::admits(const QUrl &url) const {
    if (!url.isValid() || !url.userInfo().isEmpty()) {
        return false;
    }
    const QString host = url.host().toLower();
    const QString scheme = url.scheme().toLower();
    // Loopback only lifts the need for https; the host must still pass the match below.
    if (host.isEmpty() || m_domain.isEmpty() ||
        !(scheme == QStringLiteral("https") || (scheme == QStringLiteral("http") && isLoopback(host)))) {
        return false;
    }
    // With the leading dot, "hourvane.com" matches "eu.hourvane.com" but not "myhourvane.com".
    return host == m_domain || host.endsWith(u'.' + m_domain) || m_namedHosts.contains(host);
}

void SignInHosts::addNamedBy(const NetworkSettings &settings) {
    if (!admits(settings.frontendURL)) {
        return;
    }
    for (const QString &address : {settings.analyticsEndpointURL, settings.baseURL, settings.vuroAccountApiEndpoint,
                                   settings.frontendURL, settings.locationsBackendURL, settings.reportsBackendURL,
                                   settings.screenshotsBackendURL, settings.websocketURL, settings.writeEndpointURL}) {
        // An empty or unparsable address yields an empty host and is passed over.
        const QString host = QUrl(address).host().toLower();
        if (!host.isEmpty() && !m_namedHosts.contains(host)) {
            m_namedHosts.append(host);
        }
    }
}

} // namespace hv
