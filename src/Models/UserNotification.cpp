#include "Models/UserNotification.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

UserNotificationItem UserNotificationItem::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    const JsonReader data = reader.nested(QStringLiteral("data"));
    UserNotificationItem item;
    item.id = reader.string(QStringLiteral("id"));
    item.workspaceId = data.optionalString(QStringLiteral("workspaceId"));
    item.type = data.enumValue<UserNotification>(QStringLiteral("type"));
    item.title = data.optionalString(QStringLiteral("title")).value_or(QString());
    return item;
}

} // namespace hv
