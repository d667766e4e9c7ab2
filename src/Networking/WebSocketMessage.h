#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// The kinds of change the service reports on the change feed.
enum class WebSocketMessage {
    activeWorkspaceChanged,
    adminPermissionChanged,
    dashboardTimersUpdated,
    newNotifications,
    timeTrackingSettingsUpdated,
    userSettingsUpdated,
    workspaceSettingsUpdated,
    workspaceSettingsUpdatedV1,
    workspaceLockedForTransfer,
    timeEntryCreated,
    timeEntryDeleted,
    timeEntryStarted,
    timeEntryStopped,
    timeEntryUpdated,
    projectCreated,
    projectDeleted,
    projectUpdated,
    clientCreated,
    clientDeleted,
    clientUpdated,
    taskCreated,
    taskDeleted,
    taskUpdated,
    tagCreated,
    tagDeleted,
    tagUpdated,
    customFieldUpdated,
    unknown,
};

// What the client does about a message: it never applies a message's data, it fetches the current state.
enum class WebSocketReaction {
    none,
    reloadTimeEntries,
    synchronize,
    reloadUser,
    refreshBreakProjectAndTask,
    lockedWorkspaceAlert
};

WebSocketReaction reaction(WebSocketMessage message);

// One message of the change feed.
struct WebSocketItem {
    struct EntityID {
        QString id;
        QString type;
        static EntityID fromJson(const QJsonObject &object);
    };

    WebSocketMessage message = WebSocketMessage::unknown;
    // For a workspace locked for transfer: a JSON document in text form.
    std::optional<QString> payload;
    // The connection of the client whose action caused the change.
    std::optional<QString> connectionId;
    QList<EntityID> entityIdentifiers;

    static WebSocketItem fromJson(const QJsonObject &object);
    // Nothing for a text that is not such a message.
    static std::optional<WebSocketItem> decode(const QString &text);
};

// The payload of a workspace locked for transfer; only the body is shown.
struct WorkspaceLockedPayload {
    QString workspaceId;
    QString workspaceName;
    QString body;
    QString startTime;

    static WorkspaceLockedPayload fromJson(const QJsonObject &object);
    static std::optional<WorkspaceLockedPayload> decode(const QString &text);
};

template <> struct RawValues<WebSocketMessage> {
    using M = WebSocketMessage;
    static constexpr std::array cases{
        std::pair{M::activeWorkspaceChanged, "ACTIVE_WORKSPACE_CHANGED"},
        std::pair{M::adminPermissionChanged, "CHANGED_ADMIN_PERMISSION"},
        std::pair{M::dashboardTimersUpdated, "UPDATE_DASHBOARD_TIMERS"},
        std::pair{M::newNotifications, "NEW_NOTIFICATIONS"},
        std::pair{M::timeTrackingSettingsUpdated, "TIME_TRACKING_SETTINGS_UPDATED"},
        std::pair{M::userSettingsUpdated, "USER_SETTINGS_UPDATED"},
        std::pair{M::workspaceSettingsUpdated, "WORKSPACE_SETTINGS_UPDATED"},
        std::pair{M::workspaceSettingsUpdatedV1, "WORKSPACE_SETTINGS_UPDATED_V1"},
        std::pair{M::workspaceLockedForTransfer, "WORKSPACE_LOCKED_FOR_TRANSFER"},
        std::pair{M::timeEntryCreated, "TIME_ENTRY_CREATED"},
        std::pair{M::timeEntryDeleted, "TIME_ENTRY_DELETED"},
        std::pair{M::timeEntryStarted, "TIME_ENTRY_STARTED"},
        std::pair{M::timeEntryStopped, "TIME_ENTRY_STOPPED"},
        std::pair{M::timeEntryUpdated, "TIME_ENTRY_UPDATED"},
        std::pair{M::projectCreated, "PROJECT_CREATED"},
        std::pair{M::projectDeleted, "PROJECT_DELETED"},
        std::pair{M::projectUpdated, "PROJECT_UPDATED"},
        std::pair{M::clientCreated, "CLIENT_CREATED"},
        std::pair{M::clientDeleted, "CLIENT_DELETED"},
        std::pair{M::clientUpdated, "CLIENT_UPDATED"},
        std::pair{M::taskCreated, "TASK_CREATED"},
        std::pair{M::taskDeleted, "TASK_DELETED"},
        std::pair{M::taskUpdated, "TASK_UPDATED"},
        std::pair{M::tagCreated, "TAG_CREATED"},
        std::pair{M::tagDeleted, "TAG_DELETED"},
        std::pair{M::tagUpdated, "TAG_UPDATED"},
        std::pair{M::customFieldUpdated, "CUSTOM_FIELD_UPDATED"},
        std::pair{M::unknown, "unknown"},
    };
    static constexpr WebSocketMessage defaultCase = WebSocketMessage::unknown;
};

} // namespace hv
