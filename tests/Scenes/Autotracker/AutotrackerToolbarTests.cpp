#include "AutotrackerWindowTestSupport.h"

#include "Scenes/TabOrderSupport.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ButtonWithHover.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/KeyboardUse.h"

#include <QCalendarWidget>
#include <QEnterEvent>

namespace hv::test {
namespace {

using AutotrackerToolbar = AutotrackerWindowTest;

QString dayText(const QDateTime &moment) {
    return localizedString(moment, AutotrackerItem::dayTitleFormat);
}

// Today is the last day and 45 days back the first; the information label counts the days a shown day
// stays, 46 for today and 1 for the oldest.
TEST_F(AutotrackerToolbar, TheDaySwitcherKeepsTheUserWithinTheLast45Days) {
    add("Mail", "Yesterday", 9, 0, 600, 0, {}, false, QDate(2026, 6, 19));
    open();
    EXPECT_FALSE(view->toolbar().nextDayButton()->isEnabled());
    EXPECT_TRUE(view->toolbar().backOneDayButton()->isEnabled());
    EXPECT_EQ(view->toolbar().todayLabel()->text(), dayText(now));
    EXPECT_TRUE(view->toolbar().infoLabel()->text().startsWith("Only you can see the tracked activity.\n"));
    EXPECT_TRUE(view->toolbar().infoLabel()->text().contains("46"))
        << view->toolbar().infoLabel()->text().toStdString();

    QTest::mouseClick(view->toolbar().backOneDayButton(), Qt::LeftButton);
    EXPECT_EQ(view->store().allItems().size(), 1);
    EXPECT_TRUE(view->toolbar().nextDayButton()->isEnabled());
    EXPECT_EQ(view->store().currentlySelectedDay(), now.addDays(-1));
    for (int step = 1; step < 45; ++step) {
        QTest::mouseClick(view->toolbar().backOneDayButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(view->toolbar().backOneDayButton()->isEnabled());
    EXPECT_TRUE(view->toolbar().infoLabel()->text().endsWith(" 1 days."))
        << view->toolbar().infoLabel()->text().toStdString();
    EXPECT_EQ(events().count("Calendar Previous"), 45);

    QTest::mouseClick(view->toolbar().nextDayButton(), Qt::LeftButton);
    EXPECT_EQ(events().count("Calendar Next"), 1);
    QTest::mouseClick(view->toolbar().todayButton(), Qt::LeftButton);
    EXPECT_EQ(view->store().currentlySelectedDay(), now);
    EXPECT_FALSE(view->toolbar().nextDayButton()->isEnabled());
    EXPECT_EQ(events().count("Calendar Today"), 1);
}

// The days compare as their texts: a moment late this evening is today, wherever the clock stands.
TEST_F(AutotrackerToolbar, ALateMomentOfTodayCountsAsToday) {
    open();
    view->store().showDay(QDateTime(QDate(2026, 6, 20), QTime(23, 50), QTimeZone("Europe/Berlin")).toUTC());
    EXPECT_FALSE(view->toolbar().nextDayButton()->isEnabled());
    now = QDateTime(QDate(2026, 6, 20), QTime(23, 59), QTimeZone("Europe/Berlin")).toUTC();
    view->store().showDay(QDateTime(QDate(2026, 6, 20), QTime(0, 1), QTimeZone("Europe/Berlin")).toUTC());
    EXPECT_FALSE(view->toolbar().nextDayButton()->isEnabled());
}

// The day label toggles the calendar, which opens on the shown day with the limits of the moment; a pick
// loads that day and leaves the calendar open.
TEST_F(AutotrackerToolbar, TheCalendarOpensOnTheShownDayWithFreshLimitsAndAPickLoadsThatDay) {
    add("Mail", "Ten days back", 9, 0, 600, 0, {}, false, QDate(2026, 6, 10));
    open();
    QTest::mouseClick(view->toolbar().backOneDayButton(), Qt::LeftButton);
    QTest::mouseClick(view->toolbar().todayLabel(), Qt::LeftButton);
    ASSERT_TRUE(view->toolbar().datePickerPopover()->isShown());
    QCalendarWidget *calendar = view->toolbar().calendarPopoverViewController()->calendar();
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 6, 19));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 6, 20));
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 5, 6));
    const auto dimmed = [calendar](QDate day) {
        return calendar->dateTextFormat(day).foreground().color() == controlTheme::tertiaryLabel();
    };
    EXPECT_TRUE(dimmed(QDate(2026, 6, 21)));
    EXPECT_FALSE(dimmed(QDate(2026, 6, 20)));

    calendar->setSelectedDate(QDate(2026, 6, 10));
    view->toolbar().calendarPopoverViewController()->calendarClicked();
    EXPECT_EQ(view->toolbar().todayLabel()->text(),
              dayText(QDateTime(QDate(2026, 6, 10), QTime(10, 0), QTimeZone("Europe/Berlin"))));
    EXPECT_EQ(view->store().allItems().size(), 1);
    EXPECT_EQ(events().count("Calendar Select Date"), 1);
    EXPECT_TRUE(view->toolbar().datePickerPopover()->isShown());

    QTest::mouseClick(view->toolbar().todayLabel(), Qt::LeftButton);
    EXPECT_FALSE(view->toolbar().datePickerPopover()->isShown());
    QCoreApplication::processEvents();
    now = now.addDays(3);
    // The account's week, whichever the system's is.
    for (const DayOfTheWeek weekStart : {DayOfTheWeek::monday, DayOfTheWeek::sunday}) {
        User user = provider->user();
        user.settings.weekStart = weekStart;
        provider->setUser(user);
        QTest::mouseClick(view->toolbar().todayLabel(), Qt::LeftButton);
        ASSERT_TRUE(view->toolbar().datePickerPopover()->isShown());
        EXPECT_EQ(calendar->firstDayOfWeek(), weekStart == DayOfTheWeek::monday ? Qt::Monday : Qt::Sunday);
        if (weekStart == DayOfTheWeek::monday) {
            QTest::mouseClick(view->toolbar().todayLabel(), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 6, 10));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 6, 23));
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 5, 9));
    EXPECT_FALSE(dimmed(QDate(2026, 6, 21)));
    calendar->setCurrentPage(2026, 5);
    EXPECT_TRUE(dimmed(QDate(2026, 5, 8)));
    EXPECT_FALSE(dimmed(QDate(2026, 5, 9)));
    view->toolbar().datePickerPopover()->close();
}

// The window opens with the keyboard on the day arrow: opened by a key, the arrow shows it at once; opened by a
// click, not until a key is used.
TEST_F(AutotrackerToolbar, OpenedByAKeyTheArrowShowsTheKeyboardAtOnce) {
    installKeyboardUseWatch();
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "by a key" : "by a click");
        openFrom(byKey, [this] { open(); });
        activate();
        QWidget *arrow = view->toolbar().backOneDayButton();
        ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == arrow; }));
        const QImage shown = lookOf(arrow);
        arrow->clearFocus();
        EXPECT_EQ(lookOf(arrow) != shown, byKey);
    }
}

// The recording switch starts and stops the tracker: its flag, its stored key and its notification follow,
// the texts change and the width stays the one measured for "Start recording".
// The keyboard's way to the calendar: Tab stops on the day between its arrows, which a reader hears as a button
// named by the day; Space opens the calendar with the grid on the keyboard, the arrows move the day within the
// limits, Return shows the day and leaves the calendar open, and Escape gives the keyboard back to the day.
TEST_F(AutotrackerToolbar, TheKeyboardOpensTheCalendarFromTheDayAndPicksInIt) {
    accessibility::installControls();
    add("Mail", "Yesterday", 9, 0, 600, 0, {}, false, QDate(2026, 6, 19));
    open();
    activate();
    auto &bar = view->toolbar();
    QWidget *day = bar.dayButton();
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(day);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_EQ(node->text(QAccessible::Name), dayText(now));

    bar.backOneDayButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar.backOneDayButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), day);
    QTest::keyClick(day, Qt::Key_Space);
    ASSERT_TRUE(bar.datePickerPopover()->isShown());
    QCalendarWidget *calendar = bar.calendarPopoverViewController()->calendar();
    const auto keys = [] { return QApplication::focusWidget(); };
    ASSERT_TRUE(spinUntil([&] { return keys() && (keys() == calendar || calendar->isAncestorOf(keys())); }));
    QTest::keyClick(keys(), Qt::Key_Right);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 6, 20)) << "today is the last day to pick";
    QTest::keyClick(keys(), Qt::Key_Left);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 6, 19));
    QTest::keyClick(keys(), Qt::Key_Return);
    EXPECT_EQ(bar.todayLabel()->text(), dayText(now.addDays(-1)));
    EXPECT_EQ(view->store().allItems().size(), 1);
    EXPECT_EQ(events().count("Calendar Select Date"), 1);
    EXPECT_TRUE(bar.datePickerPopover()->isShown());

    QTest::keyClick(keys(), Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !bar.datePickerPopover()->isShown(); }));
    EXPECT_TRUE(spinUntil([&] { return keys() == day; }));
    EXPECT_EQ(node->text(QAccessible::Name), dayText(now.addDays(-1)));
}

TEST_F(AutotrackerToolbar, TheRecordingButtonStartsAndStopsTheTracker) {
    int toggles = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::autotrackerToggled,
                                                    [&](const Notification &) { ++toggles; });
    open();
    ButtonWithHoverAutotrackerRecording *button = view->toolbar().recordingButton();
    const int width = button->width();
    EXPECT_EQ(width, view->toolbar().recordingButtonWidth());
    EXPECT_EQ(button->text(), "Start recording");

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(tracker->timelineAutotrackerEnabled());
    EXPECT_TRUE(view->store().isRecording());
    EXPECT_EQ(defaults->optionalBool("timelineAutotrackerEnabled"), std::optional(true));
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(button->text(), "Recording...");
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->text(), "Stop recording");
    EXPECT_EQ(button->width(), width);
    EXPECT_EQ(events().count("Start Autotracker"), 1);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(tracker->timelineAutotrackerEnabled());
    EXPECT_EQ(defaults->optionalBool("timelineAutotrackerEnabled"), std::optional(false));
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(button->text(), "Start recording");
    EXPECT_EQ(events().count("Stop Autotracker"), 1);
}

// Where the session shows no other window, a switch stored on neither reads on nor can be turned on, and the
// window says why in place of its information line; the main screen's indicator stays off too.
TEST_F(AutotrackerToolbar, ASessionThatShowsNoOtherWindowsCannotRecord) {
    defaults->setBool(true, "timelineAutotrackerEnabled");
    reader.setAvailable(false);
    tracker->setTimelineAutotrackerEnabled(true);
    open();
    ButtonWithHoverAutotrackerRecording *button = view->toolbar().recordingButton();
    EXPECT_FALSE(view->store().isRecording());
    EXPECT_FALSE(tracker->isRecording());
    EXPECT_EQ(button->text(), "Start recording");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(view->toolbar().infoLabel()->text(), autotrackerUnavailableText());
    EXPECT_EQ(button->toolTip(), autotrackerUnavailableText());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Start recording");
    EXPECT_EQ(events().count("Start Autotracker") + events().count("Stop Autotracker"), 0);

    reader.setAvailable(true);
    view.reset();
    open();
    EXPECT_TRUE(view->toolbar().recordingButton()->isEnabled());
    EXPECT_EQ(view->toolbar().recordingButton()->text(), "Recording...")
        << "the stored switch reads on again where it can";
}

// The typed text first, then names and descriptions containing it in any case, each once, at most six.
TEST_F(AutotrackerToolbar, SuggestionsFollowTheTypedTextWithTheItemsOwnCase) {
    add("Xcode", "main.cpp", 9, 0, 300);
    add("Xcode", "main.cpp", 9, 10, 300);
    add("Mail", "Inbox", 9, 20, 300);
    for (int i = 0; i < 8; ++i) {
        add(QStringLiteral("Notes %1").arg(i), QStringLiteral("note page %1").arg(i), 10, i * 6, 300);
    }
    open();
    struct Case {
        QString typed;
        QStringList expected;
    };
    const Case cases[] = {
        {"xc", {"xc", "Xcode"}}, {"XC", {"XC", "Xcode"}}, {"in", {"in", "Inbox", "main.cpp"}}, {"", {}},
        {"zzz", {"zzz"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(view->store().suggestions(c.typed), c.expected) << c.typed.toStdString();
    }
    const QStringList many = view->store().suggestions("note");
    EXPECT_EQ(many.size(), 7);
    EXPECT_EQ(many.mid(0, 3), QStringList({"note", "Notes 7", "note page 7"})) << "the latest item first";

    QTest::keyClicks(view->tables().searchField(), "Xc");
    EXPECT_EQ(view->store().displayedItems().size(), 2);
    EXPECT_TRUE(events().contains("Search Filter"));
    view->tables().searchFieldDidCancel(view->tables().searchField());
    EXPECT_TRUE(view->store().searchText().isEmpty());
    EXPECT_EQ(view->store().displayedItems().size(), view->store().allItems().size());
}

TEST_F(AutotrackerToolbar, TheHelpButtonsToggleTheirPopovers) {
    open();
    for (auto [button, popover] :
         {std::pair{view->toolbar().additionalInfoButton(), view->toolbar().privacyInfoPopover()},
          std::pair{view->tables().searchTooltipButton(), view->tables().searchInfoPopover()}}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(popover->frame()->isShown());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(popover->frame()->isShown());
    }
    EXPECT_EQ(view->toolbar().privacyInfoPopover()->contentViewController()->label()->text(),
              "Application names and window titles come from the window manager. Web addresses and documents are "
              "not read.");
}

} // namespace
} // namespace hv::test
