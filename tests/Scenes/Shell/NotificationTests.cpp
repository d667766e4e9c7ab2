/*
 * Tests the notification categories the controller registers and what a pressed action button
 * leads to. The fixture's notices record each registration and let a test emit actionInvoked as if
 * a button had been pressed; the outcome is read from the default notification center.
 */
#include "ShellTestSupport.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

namespace hv::test {
namespace {

using Notices = ShellTest;

TEST_F(Notices, RegistersTheFourCategoriesWithTheirActionsAndReplacesThemOnASecondSetUp) {
    controller->setupNotifications();
    controller->setupNotifications();
    ASSERT_EQ(notices.registrations.size(), 2);
    // Two set-ups make two registrations, and the last must be a complete set by itself, not an
    // addition to the first.
    const QList<UserNotificationCategory> &categories = notices.registrations.last();
    // One string per category, written category:action=title. SCREENSHOT has no actions and so
    // ends at its colon.
    QStringList described;
    for (const UserNotificationCategory &category : categories) {
        QStringList actions;
        for (const UserNotificationAction &action : category.actions) {
            actions.append(action.identifier + u'=' + action.title);
        }
        described.append(category.identifier + u':' + actions.join(u','));
    }
    EXPECT_EQ(described, (QStringList{"POMODORO_EXPIRED:START_BREAK_ACTION=Start break",
                                      "POMODORO_BREAK_EXPIRED:CONTINUE_TIMER_ACTION=Continue",
                                      "REMINDER:START_TIMER_ACTION=Start timer", "SCREENSHOT:"}));
}

// Each pressed button posts once, even after a second set-up.
TEST_F(Notices, EachActionPostsTheApplicationNotificationItNames) {
    struct Row {
        QString category;
        QString action;
        QString posts;
    };
    // Category and action must match as a pair, in exact case. An action of another category, a
    // lower-case category or the plain default action posts nothing, which an empty third value
    // stands for.
    const QList<Row> rows{
        {"REMINDER", "START_TIMER_ACTION", NotificationName::startTimerClicked},
        {"POMODORO_EXPIRED", "START_BREAK_ACTION", NotificationName::startTimerClicked},
        {"POMODORO_BREAK_EXPIRED", "CONTINUE_TIMER_ACTION", NotificationName::continueLatestTimeEntryForPomodoro},
        {"SCREENSHOT", "START_TIMER_ACTION", {}},
        {"REMINDER", "CONTINUE_TIMER_ACTION", {}},
        {"reminder", "START_TIMER_ACTION", {}},
        {"REMINDER", "default", {}},
    };
    controller->setupNotifications();
    controller->setupNotifications();
    QObject observer;
    QStringList posted;
    for (const QString &name :
         {NotificationName::startTimerClicked, NotificationName::continueLatestTimeEntryForPomodoro}) {
        NotificationCenter::defaultCenter().addObserver(&observer, name,
                                                        [&posted, name](const Notification &) { posted.append(name); });
    }
    for (const Row &row : rows) {
        SCOPED_TRACE((row.category + u'/' + row.action).toStdString());
        // With the list emptied per row, comparing it to one name also catches a second post
        // caused by the repeated set-up.
        posted.clear();
        emit notices.actionInvoked(QStringLiteral("request"), row.category, row.action);
        EXPECT_EQ(posted, row.posts.isEmpty() ? QStringList() : QStringList{row.posts});
    }
}

} // namespace
} // namespace hv::test
