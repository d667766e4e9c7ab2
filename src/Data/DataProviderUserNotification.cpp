#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/NetworkManager.h"

#include <algorithm>

namespace hv {

namespace {

// The notice that an administrator switched screenshot recording on or off in the workspace.
bool isScreenshotNotice(const UserNotificationItem &item, const QString &workspaceId) {
    return item.workspaceId == workspaceId &&
           (item.type == UserNotification::monitoring || item.type == UserNotification::screenshots) &&
           item.title.contains(QStringLiteral("Screenshots"));
}

// What the list banner shows for the notice's title; nothing for a title it has no message for.
std::optional<QString> screenshotNoticeMessage(const QString &title) {
    if (title == QStringLiteral("Screenshots disabled")) {
        // Shown in English in every language.
        return QStringLiteral("Admin has disabled screenshot recording");
    }
    if (title == QStringLiteral("Screenshots enabled")) {
        return localized("Screenshot recording is enabled (you can review screenshots on the website)");
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<> DataProvider::fetchUserNotifications() {
    requireReachable();
    const SessionGuard guard(this);
    const QString userId = m_user.id;
    const QList<UserNotificationItem> items = co_await m_networkManager->getNotifications(userId);
    guard.check();
    const QString workspaceId = m_workspace.id;
    const auto notice = std::find_if(items.cbegin(), items.cend(), [&workspaceId](const UserNotificationItem &item) {
        return isScreenshotNotice(item, workspaceId);
    });
    if (notice == items.cend()) {
        co_return;
    }
    setScreenshotClearanceNotificationId(notice->id);
    if (const auto message = screenshotNoticeMessage(notice->title)) {
        NotificationCenter::defaultCenter().post(NotificationName::showScreenRecordingConsentInformation, {},
                                                 {{NotificationUserInfoKey::message, *message}});
    }
}

QCoro::Task<> DataProvider::markNotificationAsRead(QString id) {
    requireReachable();
    const QString userId = m_user.id;
    co_await m_networkManager->markNotificationAsRead(userId, std::move(id));
}

} // namespace hv
