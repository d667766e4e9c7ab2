#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace hv {

// The kind of a notice that the service keeps for the user.
enum class UserNotification { monitoring, screenshots, unknown };

template <> struct RawValues<UserNotification> {
    static constexpr std::array cases{std::pair{UserNotification::monitoring, "MONITORING"},
                                      std::pair{UserNotification::screenshots, "SCREENSHOTS"},
                                      std::pair{UserNotification::unknown, "unknown"}};
    static constexpr UserNotification defaultCase = UserNotification::unknown;
};

// One notice. (An enumeration cannot hold a nested type in C++, so the notice is a type of its own beside
// its kind.)
struct UserNotificationItem {
    QString id;
    // The workspace the notice concerns, when it concerns one.
    std::optional<QString> workspaceId;
    UserNotification type = UserNotification::unknown;
    QString title;

    static UserNotificationItem fromJson(const QJsonObject &object);
};

} // namespace hv
