/*
 * Turns the text of a feed message into a WebSocketItem and maps its kind to what the client does
 * about it. Each decode() parses the JSON and passes the object to the matching fromJson(), and
 * reports an HourvaneError from either step as an empty optional. WebSocketManager::process()
 * decodes the item first and then switches over reaction(); the locked workspace's payload is
 * decoded only when that reaction is reached.
 */
#include "Networking/WebSocketMessage.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

WebSocketReaction reaction(WebSocketMessage message) {
    using M = WebSocketMessage;
    // There is no default label, so a compiler that checks switches over enums can point out a
    // newly added kind that has no case here.
    switch (message) {
    case M::adminPermissionChanged:
    case M::workspaceSettingsUpdated:
    case M::workspaceSettingsUpdatedV1:
    case M::customFieldUpdated:
        return WebSocketReaction::synchronize;
    case M::userSettingsUpdated:
        return WebSocketReaction::reloadUser;
    case M::workspaceLockedForTransfer:
        return WebSocketReaction::lockedWorkspaceAlert;
    case M::timeEntryCreated:
    case M::timeEntryDeleted:
    case M::timeEntryStarted:
    case M::timeEntryStopped:
    case M::timeEntryUpdated:
    // Deleting one of these reloads the time entries just as a changed entry does; creating one
    // falls in the group without a reaction.
    case M::projectDeleted:
    case M::clientDeleted:
    case M::taskDeleted:
    case M::tagDeleted:
        return WebSocketReaction::reloadTimeEntries;
    case M::projectUpdated:
        return WebSocketReaction::refreshBreakProjectAndTask;
    case M::activeWorkspaceChanged:
    case M::dashboardTimersUpdated:
    case M::newNotifications:
    case M::timeTrackingSettingsUpdated:
    case M::projectCreated:
    case M::clientCreated:
    case M::clientUpdated:
    case M::taskCreated:
    case M::taskUpdated:
    case M::tagCreated:
    case M::tagUpdated:
    case M::unknown:
        return WebSocketReaction::none;
    }
    return WebSocketReaction::none;
}

WebSocketItem::EntityID WebSocketItem::EntityID::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // The values are matched to the struct's fields by position, and both are strings, so a
    // swapped order would still compile.
    return {reader.string(QStringLiteral("id")), reader.string(QStringLiteral("type"))};
}

WebSocketItem WebSocketItem::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    WebSocketItem item;
    // RawValues pairs "TAG_CREATED" with tagCreated, for instance, and names unknown as its
    // default case, which reaction() answers with none.
    item.message = reader.enumValue<WebSocketMessage>(QStringLiteral("message"));
    item.payload = reader.optionalString(QStringLiteral("payload"));
    item.connectionId = reader.optionalString(QStringLiteral("connectionId"));
    item.entityIdentifiers = reader.records<EntityID>(QStringLiteral("entityIdentifiers"));
    return item;
}

std::optional<WebSocketItem> WebSocketItem::decode(const QString &text) {
    try {
        return fromJson(parseJsonObject(text.toUtf8()));
    } catch (const HourvaneError &) {
        // Any other type of exception passes through to the caller.
        return std::nullopt;
    }
}

WorkspaceLockedPayload WorkspaceLockedPayload::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // Filled by position too: the order must stay that of the fields in WorkspaceLockedPayload.
    return {reader.string(QStringLiteral("workspaceId")), reader.string(QStringLiteral("workspaceName")),
            reader.string(QStringLiteral("body")), reader.string(QStringLiteral("startTime"))};
}

std::optional<WorkspaceLockedPayload> WorkspaceLockedPayload::decode(const QString &text) {
    try {
        return fromJson(parseJsonObject(text.toUtf8()));
    } catch (const HourvaneError &) {
        return std::nullopt;
    }
}

} // namespace hv
