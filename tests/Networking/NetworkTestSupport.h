#pragma once

#include "Models/AuthInfo.h"
#include "Networking/NetworkManager.h"
#include "stand-in/StandInService.h"

#include <QCoroTask>

#include <optional>

namespace hv::test {

// The addresses of the stand-in service, as a boot of its front end gives them.
inline NetworkSettings settingsFor(const StandInService &service) {
    NetworkSettings settings = NetworkSettings::withFrontendURL(service.frontendURL());
    settings.baseURL = service.readBaseURL();
    settings.writeEndpointURL = service.writeBaseURL();
    settings.analyticsEndpointURL = service.analyticsBaseURL();
    settings.screenshotsBackendURL = service.screenshotsBaseURL();
    settings.websocketURL = service.websocketURL();
    settings.websocketClientId = QStringLiteral("stand-in-client");
    return settings;
}

// The session's credentials as the data provider keeps them.
struct FakeCredentials {
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    QList<AuthInfo> updates;

    NetworkManager::TokenProvider provider();
};

} // namespace hv::test
