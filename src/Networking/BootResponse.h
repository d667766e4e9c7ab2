#pragma once

#include "Models/Captcha.h"
#include "Networking/NetworkSettings.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace hv {

// The boot document that every front end of the service publishes at "/web/boot": the addresses of its
// services, its captcha and the change feed's parameters. Keys not listed are ignored; null counts as absent.
struct BootResponse {
    struct Captcha {
        struct GoogleRecaptcha {
            struct Keys {
                QString challenge;
            };
            Keys key;
        };
        struct Turnstile {
            QString siteKey;
        };

        bool enabled = false;
        QString pageUrl;
        QString preferredVersion;
        std::optional<GoogleRecaptcha> grecaptcha;
        std::optional<Turnstile> turnstile;

        static Captcha fromJson(const QJsonObject &object);
        // The sign-in's captcha: nothing for a version the client does not know or without that version's key.
        std::optional<hv::Captcha::Config> config() const;
    };

    struct Synchronization {
        struct Websockets {
            struct Apps {
                struct App {
                    std::optional<QString> endpoint;
                };
                std::optional<App> mac;
            };
            QString clientId;
            std::optional<QString> endpoint;
            std::optional<QString> version;
            std::optional<Apps> apps;
        };
        Websockets websockets;

        static Synchronization fromJson(const QJsonObject &object);
    };

    std::optional<QString> analyticsUrl;
    std::optional<QString> vuroAccountApiEndpoint;
    // Absent also when the document's captcha has any other form.
    std::optional<Captcha> captcha;
    QString endpoint;
    std::optional<QString> frontendUrl;
    std::optional<QString> locationsEndpoint;
    QString reportEndpoint;
    std::optional<QString> screenShotsEndpoint;
    std::optional<bool> selfHosted;
    Synchronization synchronization;
    std::optional<QString> targetDatacenter;
    std::optional<QString> writeEndpoint;

    static BootResponse fromJson(const QJsonObject &object);

    // The settings this document gives a client whose front end is frontendURL. Cannot fail: every value the
    // document leaves out has its fallback.
    NetworkSettings settings(const QString &frontendURL) const;

    // A path (beginning "/") after the front end, or an absolute address; one trailing "/" is dropped.
    static QString fullAddress(const QString &address, const QString &frontendURL);
    // The first host label of the front end, unless the front end contains the document's own front end.
    static QString subdomainName(const QString &frontendURL, const QString &bootFrontendURL);
    // A socket path (beginning "/") becomes "wss://" (for an https API) or "ws://", the document's front end and
    // the path; an absolute address stays as it is.
    static QString websocketAddress(const QString &address, const QString &baseURL,
                                    const std::optional<QString> &bootFrontendURL);
};

} // namespace hv
