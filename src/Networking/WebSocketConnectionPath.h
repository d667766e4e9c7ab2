#pragma once

#include "Networking/ServerConfigurationManager.h"

#include <QString>

#include <optional>

namespace hv {

// The name of this client's current change-feed connection: the path of the socket address, the
// "socket-connection-id" of every authorised request (so the service can tell which connection made a change),
// and what the feed's messages are compared with to drop the echoes of our own changes. Nothing while no feed
// connection is registered. Main thread only; the change feed alone writes it.
std::optional<QString> webSocketConnectionPath();
void setWebSocketConnectionPath(const std::optional<QString> &path);

// "/" first segment "/" e-mail "/" eight random letters and digits "/mac". The first segment is "hourvane"
// outside prod and the feed's client id in prod. The client id and the e-mail are percent-encoded as path
// segments, so an address holding "/" or "?" cannot change the path.
QString makeWebSocketConnectionPath(ServerConfigurationManager::Environment environment,
                                    const QString &websocketClientId, const QString &email);

} // namespace hv
