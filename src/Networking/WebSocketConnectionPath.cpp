/*
 * Keeps the name of the current feed connection for the whole process and builds new names. Making
 * a name does not register it; that takes a separate call of the setter.
 */
#include "Networking/WebSocketConnectionPath.h"

#include "ExtensionsAndHelpers/GeneralHelpers.h"
#include "Networking/Endpoint.h"

namespace hv {

namespace {

// Returns a reference so that getter and setter share one static value, which starts out empty at
// first use.
std::optional<QString> &currentPath() {
    static std::optional<QString> path;
    return path;
}

} // namespace

std::optional<QString> webSocketConnectionPath() {
    return currentPath();
}

void setWebSocketConnectionPath(const std::optional<QString> &path) {
    currentPath() = path;
}

QString makeWebSocketConnectionPath(ServerConfigurationManager::Environment environment,
                                    const QString &websocketClientId, const QString &email) {
    const QString firstSegment = environment == ServerConfigurationManager::Environment::prod
                                     ? percentEncodedPathSegment(websocketClientId)
                                     : QStringLiteral("hourvane");
    // The random part is drawn anew on each call, so a repeated call with equal arguments gives
    // another name.
    return u'/' + firstSegment + u'/' + percentEncodedPathSegment(email) + u'/' + randomString(8) +
           QStringLiteral("/mac");
}

} // namespace hv
