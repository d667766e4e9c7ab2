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
    // The front end that issued the link: its origin (origin()), without path or trailing "/".
    QString baseUrl;
    QString code;

    static AppLink acceptInvite(QString baseUrl, QString code) {
        return AppLink{Kind::acceptInvite, std::move(baseUrl), std::move(code)};
    }

    // The link of an address that the application was handed, or nothing. Only https addresses whose origin is
    // one of the trusted ones are taken; any other address is logged, without its content, and dropped, so no
    // page elsewhere can send the application to a service of its choosing.
    static std::optional<AppLink> fromUrl(const QUrl &url, const QSet<QString> &trustedOrigins);
    // The same with the origins of trustedAppLinkOrigins().
    static std::optional<AppLink> fromUrl(const QUrl &url);
    // The path split at every "/", empty components kept, and the base text. A code that the service could
    // never take (NetworkManager::isValidInvitationId) makes no link, so it never leads to a request.
    static std::optional<AppLink> fromPathComponents(const QStringList &components, const QString &baseUrl);

    // Scheme, "://", host and the port when it is not the scheme's own, scheme and host in lower case; empty
    // for an address without a host.
    static QString origin(const QUrl &url);

    friend bool operator==(const AppLink &, const AppLink &) = default;
};

// The origins whose links the application accepts: the build's front end and every server address of the
// boot document of the front end in use.
QSet<QString> trustedAppLinkOrigins();

} // namespace hv

Q_DECLARE_METATYPE(hv::AppLink)
