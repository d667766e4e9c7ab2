/*
 * Checks what one load of a day puts on the window: the store's items and groups, the toolbar's
 * labels, the header checkboxes and the table columns. A test writes items and settings through
 * the fixture and opens the window, which loads the day; later changes reach it through a posted
 * notification that makes it load again. Expectations read both the store and the widgets, so a
 * day loaded correctly but shown wrongly fails too. The theme is shared by the whole process, so
 * the test that turns it dark also turns it back.
 */
#include "AutotrackerWindowTestSupport.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

namespace hv::test {
namespace {

using AutotrackerDayLoad = AutotrackerWindowTest;

// Whole seconds per item, idle time included, groups by application with their shares; the labels on the
// 24-hour clock whatever the order of the table.
TEST_F(AutotrackerDayLoad, TotalsGroupsAndLabelsOfTheDay) {
    addDay();
    // Lasts 59.9 s and counts 59, and its 20 idle seconds are not taken off: the 1200 s of addDay
    // plus 59 make the 1259 s expected below, 959 of them in Mail.
    add("Mail", "Inbox", 11, 0, 59.9, 20);
    open();

    EXPECT_EQ(view->store().allItems().size(), 4);
    EXPECT_EQ(names(), (QStringList{"Mail", "Xcode", "Mail", "Mail"})) << "latest first";
    EXPECT_EQ(view->toolbar().totalTimeWorked()->text(), duration(1259));
    EXPECT_EQ(view->toolbar().timeStarted()->text(), "09:00");
    // The last item ends at 11:00:59.9; the label cuts to the minute instead of rounding up to
    // 11:01.
    EXPECT_EQ(view->toolbar().timeFinished()->text(), "11:00");
    ASSERT_EQ(view->store().groups().size(), 2);
    EXPECT_EQ(view->store().groups()[0].name, "Mail");
    EXPECT_EQ(view->store().groups()[0].duration, 959);
    EXPECT_DOUBLE_EQ(view->store().groups()[0].percentage, 959.0 / 1259);
    EXPECT_EQ(view->store().groups()[0].itemDescription, "Inbox") << "the first of the group in the table's order";
    EXPECT_DOUBLE_EQ(view->store().groups()[1].percentage, 300.0 / 1259);
    // 76.2% and 23.8%: the column adds up to the day, where cutting both would read 99%.
    EXPECT_EQ(column(view->tables().groupTableView(), 3), (QStringList{"76%", "24%"}));
    EXPECT_EQ(column(view->tables().groupTableView(), 4), (QStringList{duration(959), duration(300)}));
    EXPECT_EQ(view->store().groupToItemsMap().value("Mail").size(), 3);
}

TEST_F(AutotrackerDayLoad, AnEmptyDayShowsDashesAndTheHeadersFollowTheEmptyTables) {
    // Neither item belongs to the day: the first lies on the 19th, and the second starts at 23:58
    // and runs 300 s, so it ends at 00:03 on the next day.
    add("Mail", "Yesterday", 23, 50, 300, 0, {}, false, QDate(2026, 6, 19));
    add("Mail", "Past midnight", 23, 58, 300);
    open();

    EXPECT_TRUE(view->store().allItems().isEmpty());
    EXPECT_TRUE(view->store().groups().isEmpty());
    for (QLabel *label :
         {view->toolbar().timeStarted(), view->toolbar().timeFinished(), view->toolbar().totalTimeWorked()}) {
        EXPECT_EQ(label->text(), "-");
    }
    // The two headers follow different rules at zero rows: the items box is off yet enabled, the
    // group box is checked but disabled. Sharing one rule between them would fail here.
    EXPECT_EQ(view->tables().itemsCheckboxHeaderCell()->checkState(), Qt::Unchecked);
    EXPECT_TRUE(view->tables().itemsCheckboxHeaderCell()->isEnabled());
    EXPECT_EQ(view->tables().groupCheckboxHeaderCell()->checkState(), Qt::Checked) << "0 selected rows of 0 groups";
    EXPECT_FALSE(view->tables().groupCheckboxHeaderCell()->isEnabled());
    EXPECT_EQ(view->tables().selectionCountLabel()->text(), "Selected 0/0");
    EXPECT_FALSE(view->tables().addSelectedButton()->isEnabled());
}

TEST_F(AutotrackerDayLoad, ItemsShorterThanASecondCountNothingButStillGiveTheTimes) {
    add("Mail", "Inbox", 9, 0, 0.6);
    add("Xcode", "main.cpp", 9, 5, 0.9);
    open();

    // 0.6 s and 0.9 s are cut to 0 one by one; rounding them, or cutting their sum of 1.5 s, would
    // give a total of at least 1 and not the dash.
    EXPECT_EQ(view->toolbar().totalTimeWorked()->text(), "-");
    EXPECT_EQ(view->toolbar().timeStarted()->text(), "09:00");
    EXPECT_EQ(view->toolbar().timeFinished()->text(), "09:05");
    for (const AutotrackerGroupItem &group : view->store().groups()) {
        // The day's total is 0 here, so a plain division would be 0/0, which equals nothing; the
        // share has to come out as 0.
        EXPECT_EQ(group.percentage, 0);
    }
}

// Today while recording the day is in progress; the window keeps the switch it read first.
TEST_F(AutotrackerDayLoad, TodayWhileRecordingIsInProgressAsTheSwitchWasFirstRead) {
    addDay();
    tracker->setTimelineAutotrackerEnabled(true);
    open();
    EXPECT_EQ(view->toolbar().timeFinished()->text(), "In progress");

    tracker->setTimelineAutotrackerEnabled(false);
    // Without this reload the label would stay as it was anyway, and the check below would prove
    // nothing.
    NotificationCenter::defaultCenter().post(NotificationName::updateAutotrackerTable);
    EXPECT_EQ(view->toolbar().timeFinished()->text(), "In progress");
}

TEST_F(AutotrackerDayLoad, ATwelveHourUserSeesTheTableInTheirClockAndTheLabelsOnTheTwentyFourHourOne) {
    User user = provider->user();
    user.settings.timeFormat = TimeFormat::hour12;
    provider->setUser(user);
    add("Mail", "Inbox", 17, 5, 300);
    open();

    EXPECT_EQ(view->toolbar().timeStarted()->text(), "17:05");
    EXPECT_EQ(view->toolbar().timeFinished()->text(), "17:10");
    // Columns 4 and 5 are the start and the end: 17:05 plus 300 s is 17:10.
    EXPECT_EQ(column(view->tables().itemsTableView(), 4), QStringList{"05:05 PM"});
    EXPECT_EQ(column(view->tables().itemsTableView(), 5), QStringList{"05:10 PM"});
}

// The settings apply at the next load: the address and description columns, the grouping and whether
// items already made into entries are listed; a grouping change empties the selection, hiding added items
// deselects them.
TEST_F(AutotrackerDayLoad, SettingsApplyAtTheReloadWithTheirSelectionRules) {
    addDay();
    // The final true marks the item as already made into an entry. It is listed at first because
    // hiding is off, which gives 4 items with the 3 of addDay.
    add("Notes", "Plan", 8, 0, 120, 0, {}, true);
    tracker->setAutotrackerHideAddedItems(false);
    open();
    EXPECT_TRUE(view->tables().itemsTableView()->isColumnHidden(3));
    EXPECT_TRUE(view->tables().groupTableView()->isColumnHidden(2));
    EXPECT_EQ(view->store().allItems().size(), 4);

    view->tables().itemsHeaderCheckboxChanged(Qt::Checked);
    ASSERT_EQ(selectedCount(), 4);

    auto &center = NotificationCenter::defaultCenter();
    tracker->setAutotrackerTrackURLEnabled(true);
    tracker->setAutotrackerHideAddedItems(true);
    // Posted without an object, the reload keeps the selection except for what is no longer
    // listed: 4 selected become 3, and the total drops from 1320 s to 1200 s.
    center.post(NotificationName::autotrackerSettingsUpdated);
    EXPECT_FALSE(view->tables().itemsTableView()->isColumnHidden(3));
    EXPECT_EQ(view->store().allItems().size(), 3);
    EXPECT_EQ(selectedCount(), 3) << "the added item leaves the selection";
    EXPECT_EQ(view->toolbar().totalTimeWorked()->text(), duration(1200));

    tracker->setGroupByDescription(true);
    // The object names the setting that changed, and this time the selection is emptied. Mail
    // splits into Inbox and Drafts, so 2 groups become 3, and a group's key is now the name
    // followed by the description.
    center.post(NotificationName::autotrackerSettingsUpdated, QStringLiteral("GroupByDescription"));
    EXPECT_FALSE(view->tables().groupTableView()->isColumnHidden(2));
    EXPECT_EQ(view->store().groups().size(), 3);
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_TRUE(view->store().groupToItemsMap().contains("MailInbox"));
}

TEST_F(AutotrackerDayLoad, TheWindowFollowsItsNotificationsOnlyWhileShown) {
    // Opened before the item exists, so the item can reach the store only through the
    // notification.
    open();
    add("Mail", "Inbox", 9, 0, 600);
    auto &center = NotificationCenter::defaultCenter();
    center.post(NotificationName::updateAutotrackerTable);
    EXPECT_EQ(view->store().allItems().size(), 1);

    setDarkTheme(true);
    EXPECT_EQ(view->tables().bottomDetailsView()->palette().color(QPalette::Window), colorFromHex("#282828", 0.58));
    setDarkTheme(false);
    EXPECT_EQ(view->tables().bottomDetailsView()->palette().color(QPalette::Window), colorFromHex("#f6f6f6", 0.7));

    // Hidden, the window ignores both notifications and the theme change: the store stays at 1
    // item though the day now has 2, and the pane keeps its light colour.
    view->hide();
    add("Mail", "Drafts", 9, 30, 600);
    center.post(NotificationName::updateAutotrackerTable);
    center.post(NotificationName::autotrackerSettingsUpdated);
    EXPECT_EQ(view->store().allItems().size(), 1);
    setDarkTheme(true);
    EXPECT_EQ(view->tables().bottomDetailsView()->palette().color(QPalette::Window), colorFromHex("#f6f6f6", 0.7));
    setDarkTheme(false);
}

TEST_F(AutotrackerDayLoad, SettingUpAgainObservesOnce) {
    open();
    // If the observers of both setups stayed, one notification would load the day twice and give
    // double the changes of the direct loadDay below.
    view->setup(*provider);
    int loads = 0;
    // Every load sets the header checkboxes.
    QObject::connect(view->tables().itemsCheckboxHeaderCell(), &CheckboxTableHeaderCell::changed, view.get(),
                     [&] { ++loads; });
    NotificationCenter::defaultCenter().post(NotificationName::updateAutotrackerTable);
    const int once = loads;
    // With 0 changes on both sides the comparison below would hold without any load.
    ASSERT_GT(once, 0);
    loads = 0;
    view->store().loadDay();
    EXPECT_EQ(loads, once);
}

TEST_F(AutotrackerDayLoad, ASearchNarrowsTheItemsTableButNotTheDay) {
    addDay();
    open();
    // "inb" finds "Inbox": case does not matter, and a part of the description is enough.
    view->tables().searchField()->setText("inb");
    view->tables().searchFieldTextDidChange(view->tables().searchField());
    EXPECT_EQ(names(), QStringList{"Mail"});
    EXPECT_EQ(view->store().allItems().size(), 3);
    EXPECT_EQ(view->toolbar().totalTimeWorked()->text(), duration(1200));
    EXPECT_EQ(view->store().groups().size(), 2);

    view->tables().searchFieldDidCancel(view->tables().searchField());
    EXPECT_EQ(view->tables().searchField()->text(), "");
    EXPECT_EQ(names().size(), 3);
    // The table has 3 rows again while this list is empty, so an empty filtered list does not mean
    // an empty table.
    EXPECT_TRUE(view->store().filteredItems().isEmpty());
}

} // namespace
} // namespace hv::test
