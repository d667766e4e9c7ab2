#pragma once

#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/Captcha.h"
#include "Models/RecordCopies.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace hv {

// Where every server of the service lives, as learnt from the front end's boot document: the REST API (reads
// and writes apart), analytics, screenshots, reports, locations and the maker-account API, the change feed's
// address, client id and version, the captcha of the sign-in, the region and the sub-domain. A plain value:
// every change replaces the whole record.
struct NetworkSettings {
    struct WebsocketVersion {
        qint64 major = 1;
        qint64 minor = 0;
        qint64 patch = 0;

        // "2.1.0"; empty pieces are dropped ("2..1.0" is 2.1.0); anything but three whole numbers is 1.0.0.
        static WebsocketVersion parse(const QString &text);

        static WebsocketVersion fromJson(const QJsonObject &object);
        QJsonObject toJson() const;
        friend bool operator==(const WebsocketVersion &, const WebsocketVersion &) = default;
    };

    QString analyticsEndpointURL;
    QString baseURL;
    QString vuroAccountApiEndpoint;
    std::optional<Captcha::Config> captcha;
    QString frontendURL;
    QString locationsBackendURL;
    QString regionName;
    QString reportsBackendURL;
    QString screenshotsBackendURL;
    bool selfHosted = false;
    // The first host label of a front end that is a sub-domain of the service's own; sent as "sub-domain-name".
    QString subdomainName;
    QString websocketClientId;
    // "ws://" or "wss://".
    QString websocketURL;
    WebsocketVersion websocketsVersion;
    QString writeEndpointURL;

    HV_RECORD_COPIES(NetworkSettings);

    // The settings before the first boot of a front end: only the front end and the region "global".
    static NetworkSettings withFrontendURL(const QString &frontendURL);

    // A region other than "global" (compared exactly); an empty region is not one.
    bool isRegional() const;

    // Every key but "captcha" is required with its kind; a captcha that does not read is left out.
    static NetworkSettings fromJson(const QJsonObject &object);
    // Every key, "captcha" only when there is one.
    QJsonObject toJson() const;

    friend bool operator==(const NetworkSettings &, const NetworkSettings &) = default;
};

// The settings kept between runs under "networkSettings"; nothing when none are stored or they do not read.
std::optional<NetworkSettings> networkSettings(const UserDefaults &defaults = UserDefaults::shared());
// Nothing removes the stored settings.
void setNetworkSettings(const std::optional<NetworkSettings> &settings,
                        UserDefaults &defaults = UserDefaults::shared());

} // namespace hv
