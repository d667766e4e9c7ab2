/*
 * Turns a JSON object into a workspace's client, reading each of the four fields from the key of
 * the same name through one JsonReader.
 */
#include "Models/Client.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

Client Client::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    Client client;
    client.id = json.string(QStringLiteral("id"));
    client.workspaceId = json.string(QStringLiteral("workspaceId"));
    client.name = json.string(QStringLiteral("name"));
    client.archived = json.boolean(QStringLiteral("archived"));
    return client;
}

} // namespace hv
