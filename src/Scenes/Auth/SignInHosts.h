#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace hv {

struct NetworkSettings;

// The hosts to which the sign-in hands tokens. Sign-in moves from the configured front end to the addresses
// that the service names for a workspace, a region or an invitation; such an address is taken only when it is
// an https address of the configured front end's domain (the host without its first label, "hourvane.com" for
// "app.hourvane.com") or one of the hosts that the boot document of an admitted front end names. Plain http is
// admitted for this machine alone, as the request pipeline admits it.
class SignInHosts {
public:
    explicit SignInHosts(const QString &configuredFrontendURL);

    // The policy of the process, for the build's front end.
    static SignInHosts &shared();
    // Points the process's policy at another configured front end (the local service, or a test's stand-in);
    // the hosts learnt from boot documents are forgotten.
    static void setConfiguredFrontendURL(const QString &frontendURL);

    // The configured front end: where sign-in starts, and where "Back to cloud version?" returns.
    const QString &configuredFrontendURL() const { return m_configuredFrontendURL; }

    bool admits(const QUrl &url) const;
    bool admits(const QString &url) const { return admits(QUrl(url, QUrl::StrictMode)); }
    // The hosts of every address in the settings, when their front end is admitted.
    void addNamedBy(const NetworkSettings &settings);

private:
    QString m_configuredFrontendURL;
    QString m_domain;
    QStringList m_namedHosts;
};

} // namespace hv
