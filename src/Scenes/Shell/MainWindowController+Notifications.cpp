#include "Scenes/Shell/MainWindowController.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Platform/UserNotificationCenter.h"

namespace hv {

namespace {

const QString startBreakAction = QStringLiteral("START_BREAK_ACTION");
const QString continueTimerAction = QStringLiteral("CONTINUE_TIMER_ACTION");
const QString startTimerAction = QStringLiteral("START_TIMER_ACTION");
const QString pomodoroExpired = QStringLiteral("POMODORO_EXPIRED");
const QString pomodoroBreakExpired = QStringLiteral("POMODORO_BREAK_EXPIRED");
const QString reminder = QStringLiteral("REMINDER");
const QString screenshot = QStringLiteral("SCREENSHOT");

} // namespace

// The desktop's notification service asks no permission of its own; a notice that cannot be shown is logged by
// the centre.
void MainWindowController::setupNotifications() {
    UserNotificationCenter &center = UserNotificationCenter::current();
    center.setNotificationCategories({
        {pomodoroExpired, {{startBreakAction, localized("Start break")}}},
        {pomodoroBreakExpired, {{continueTimerAction, localized("Continue")}}},
        {reminder, {{startTimerAction, localized("Start timer")}}},
        {screenshot, {}},
    });
    // A second set-up replaces the first, so an action is answered once.
    disconnect(m_notificationActions);
    m_notificationActions = connect(&center, &UserNotificationCenter::actionInvoked, this,
                                    [this](const QString &, const QString &category, const QString &action) {
                                        didReceiveNotificationResponse(category, action);
                                    });
}

void MainWindowController::didReceiveNotificationResponse(const QString &categoryIdentifier,
                                                          const QString &actionIdentifier) {
    const bool startsOrStops = (categoryIdentifier == reminder && actionIdentifier == startTimerAction) ||
                               (categoryIdentifier == pomodoroExpired && actionIdentifier == startBreakAction);
    if (startsOrStops) {
        NotificationCenter::defaultCenter().post(NotificationName::startTimerClicked);
    } else if (categoryIdentifier == pomodoroBreakExpired && actionIdentifier == continueTimerAction) {
        NotificationCenter::defaultCenter().post(NotificationName::continueLatestTimeEntryForPomodoro);
    }
}

} // namespace hv
