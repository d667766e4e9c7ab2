#pragma once

#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace hv {

// The one kind of link the application handles: an invitation to join a workspace, as a web address of the
// service's front end whose path is exactly /invitation/CODE/join-workspace.
struct AppLink {
    enum class Kind { acceptInvite };

    Kind kind = Kind::acceptInvite;
    // The front end that issued the link: scheme, "://" and host, without port, path or trailing "/".
    QString baseUrl;
    QString code;

    static AppLink acceptInvite(QString baseUrl, QString code) {
        return AppLink{Kind::acceptInvite, std::move(baseUrl), std::move(code)};
    }

    // The link of an address that the application was handed, or nothing. Only https addresses on one of the
    // trusted hosts are taken (compared without regard to case); any other address is logged, without its
    // content, and dropped, so no page elsewhere can send the application to a service of its choosing.
    static std::optional<AppLink> fromUrl(const QUrl &url, const QSet<QString> &trustedHosts);
    // The same with the hosts of trustedAppLinkHosts().
    static std::optional<AppLink> fromUrl(const QUrl &url);
    // The path split at every "/", empty components kept, and the base text.
    static std::optional<AppLink> fromPathComponents(const QStringList &components, const QString &baseUrl);

    friend bool operator==(const AppLink &, const AppLink &) = default;
};

// The hosts whose links the application accepts: the build's front end and every server address of the boot
// document of the front end in use, in lower case.
QSet<QString> trustedAppLinkHosts();

} // namespace hv

Q_DECLARE_METATYPE(hv::AppLink)
