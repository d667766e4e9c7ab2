/*
 * Tests the window's two tables from the inside out: the store's sorting as plain functions, the
 * text of the cells, the headers under mouse and keyboard, the action button, and the parts around
 * them such as the popover and the split pane. Sorting and cutting of long texts are checked on
 * items made here; other tests fill a day, open the window, act with clicks or keys, and read the
 * result from the model, the store or the header. A sort flag of true puts the greatest first
 * throughout, though the store calls it ascending. Item columns go by number, from 0 for the
 * checkbox to 8 for the action button.
 */
#include "AutotrackerWindowTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"
#include "Scenes/LongTextSupport.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Autotracker/AutotrackerTableContent.h"

namespace hv::test {
namespace {

using Column = AutotrackerStore::SelectionSortColumn;
using Sort = AutotrackerGroupItem::Sort;

// Makes an item without a database. The id is the name followed by the start minute, counted from
// 09:00 UTC; without seconds the end stays unset, which is an open item. For example, item("c",
// 20, 300, 30) is "c20", from 09:20 to 09:25 with 30 s idle.
AutotrackerItem item(const QString &name, int startMinute, std::optional<double> seconds, double idle = 0,
                     const QString &description = {}) {
    AutotrackerItem made;
    made.itemId = name + QString::number(startMinute);
    made.name = name;
    made.itemDescription = description;
    made.timeStarted = QDateTime(QDate(2026, 6, 20), QTime(9, 0), Qt::UTC).addSecs(startMinute * 60);
    if (seconds) {
        // Goes through milliseconds so that a fraction of a second survives; addSecs takes whole
        // seconds.
        made.timeEnded = made.timeStarted.addMSecs(qint64(*seconds * 1000));
    }
    made.idleTime = idle;
    return made;
}

QStringList idsOf(const QList<AutotrackerItem> &items) {
    QStringList ids;
    for (const AutotrackerItem &each : items) {
        ids << each.itemId;
    }
    return ids;
}

// The flag set puts the greatest first; open items come last in both directions; ties keep their order.
TEST(AutotrackerSort, EveryColumnBothWaysWithOpenItemsLast) {
    // The values give the columns different orders and hold no ties: ends at 09:10, none, 09:11
    // and 09:25; lengths of 600, none, 60 and 300 s; idle times of 300, 10, 0 and 30 s.
    const QList<AutotrackerItem> items{item("b", 0, 600, 300), item("open", 5, std::nullopt, 10), item("a", 10, 60),
                                       item("c", 20, 300, 30)};
    struct Case {
        Column column;
        bool ascending;
        QStringList ids;
    };
    // The open item comes last just where its missing end matters, by end and by total. By start,
    // name or idle time it has a value and is placed by it: 300, 30, 10 and 0 s idle give b0, c20,
    // open5, a10.
    const Case cases[] = {
        {Column::startTime, true, {"c20", "a10", "open5", "b0"}},
        {Column::startTime, false, {"b0", "open5", "a10", "c20"}},
        {Column::name, true, {"open5", "c20", "b0", "a10"}},
        {Column::endTime, true, {"c20", "a10", "b0", "open5"}},
        {Column::endTime, false, {"b0", "a10", "c20", "open5"}},
        {Column::totalTime, true, {"b0", "c20", "a10", "open5"}},
        {Column::totalTime, false, {"a10", "c20", "b0", "open5"}},
        {Column::idle, true, {"b0", "c20", "open5", "a10"}},
        {Column::idle, false, {"open5", "a10", "c20", "b0"}},
    };
    for (const Case &each : cases) {
        EXPECT_EQ(idsOf(AutotrackerStore::sortedItems(items, each.column, each.ascending)), each.ids)
            << rawValue(each.column).toStdString() << " " << each.ascending;
    }
}

// By code point after composition: upper case before lower case, a composed and a decomposed é alike, no
// locale rules.
TEST(AutotrackerSort, TextsCompareAsPlainStrings) {
    const auto group = [](const QString &name) {
        AutotrackerGroupItem made;
        made.name = name;
        return made;
    };
    const auto names = [](const QList<AutotrackerGroupItem> &groups) {
        QStringList texts;
        for (const auto &each : groups) {
            texts << each.name;
        }
        return texts;
    };
    // By code point f (102) comes after Z, X and M (90, 88 and 77), so "finder" is the greatest
    // and leads when the flag is set.
    const QList<AutotrackerGroupItem> groups{group("Mail"), group("finder"), group("Zoom"), group("Xcode")};
    EXPECT_EQ(names(AutotrackerStore::sortedGroups(groups, Sort::name, true)),
              (QStringList{"finder", "Zoom", "Xcode", "Mail"}));
    EXPECT_EQ(names(AutotrackerStore::sortedGroups(groups, Sort::name, false)),
              (QStringList{"Mail", "Xcode", "Zoom", "finder"}));

    // Unnormalised, the decomposed E\u0301b would come between Ez and \u00C9a.
    const QString decomposed = QString::fromUtf8("E\u0301b");
    const QString composed = QString::fromUtf8("\u00C9a");
    // Once composed, both accented names begin with the same letter, which comes after E; their a
    // and b then settle the order. The ids keep the spelling they were made with, so the expected
    // ones use it too.
    const QList<AutotrackerItem> accented{item(decomposed, 0, 1), item(composed, 1, 1), item("Ez", 2, 1)};
    EXPECT_EQ(idsOf(AutotrackerStore::sortedItems(accented, Column::name, false)),
              (QStringList{"Ez2", composed + "1", decomposed + "0"}));
}

TEST(AutotrackerSort, GroupsByShareAndTotal) {
    AutotrackerGroupItem small{"a", {}, "a", {}, 0.1, 60};
    AutotrackerGroupItem large{"b", {}, "b", {}, 0.9, 540};
    const auto first = [](const QList<AutotrackerGroupItem> &groups) { return groups.first().name; };
    // The input comes in the reverse of the expected order, so a sort that left the list alone
    // would fail all four checks.
    EXPECT_EQ(first(AutotrackerStore::sortedGroups({small, large}, Sort::use, true)), "b");
    EXPECT_EQ(first(AutotrackerStore::sortedGroups({large, small}, Sort::use, false)), "a");
    EXPECT_EQ(first(AutotrackerStore::sortedGroups({small, large}, Sort::total, true)), "b");
    EXPECT_EQ(first(AutotrackerStore::sortedGroups({large, small}, Sort::total, false)), "a");
}

using AutotrackerTables = AutotrackerWindowTest;

TEST_F(AutotrackerTables, HeaderClicksSortFromTheGreatestAndThenBack) {
    addDay();
    add("Notes", "Plan", 8, 0, 900);
    open();
    // The totals are 900 s for Notes, 600 and 300 s for the Mail items and 300 s for Xcode. The
    // first click on the column starts from the greatest, the second turns the order round.
    clickHeader(view->tables().itemsTableView(), 6);
    EXPECT_EQ(view->store().itemsSortByColumn(), Column::totalTime);
    EXPECT_EQ(names(), (QStringList{"Notes", "Mail", "Mail", "Xcode"}));
    clickHeader(view->tables().itemsTableView(), 6);
    EXPECT_EQ(names().first(), "Mail");
    EXPECT_FALSE(view->store().itemsSortAscending());
    EXPECT_EQ(names().last(), "Notes");

    clickHeader(view->tables().groupTableView(), 1);
    EXPECT_EQ(groupNames(), (QStringList{"Xcode", "Notes", "Mail"}));
    clickHeader(view->tables().groupTableView(), 1);
    EXPECT_EQ(groupNames(), (QStringList{"Mail", "Notes", "Xcode"}));

    clickHeader(view->tables().itemsTableView(), 0);
    clickHeader(view->tables().itemsTableView(), 8);
    EXPECT_EQ(view->store().itemsSortByColumn(), Column::totalTime) << "the checkbox and action columns do not sort";
    // A Qt header can move its indicator on a click by itself, so the arrow is checked apart from
    // the store's sort column.
    EXPECT_EQ(view->tables().itemsTableView()->horizontalHeader()->sortIndicatorSection(), 6);
}

// The header is one Tab stop, before its rows: the arrows walk the sections a click acts on, past the hidden URL
// column and the action column, Space and Return act as the click does, the section under the keyboard wears the
// ring, and a reader hears each by its title with its state.
TEST_F(AutotrackerTables, TheKeyboardReachesTheHeaderSectionsThatActOnAClick) {
    addDay();
    open();
    // Keyboard focus belongs to the active window, so the window is activated before any focus is
    // checked.
    activate();
    AutotrackerTableView *items = view->tables().itemsTableView();
    CustomTableHeaderView *header = items->customHeader();
    ASSERT_TRUE(header->isSectionHidden(3)) << "the URL column is hidden while URLs are not tracked";
    const auto headerCell = [this](const QString &name) {
        return findAccessible(
            QAccessible::queryAccessibleInterface(view->tables().itemsTableView()), [&](QAccessibleInterface *node) {
                return node->role() == QAccessible::ColumnHeader && node->text(QAccessible::Name) == name;
            });
    };
    const auto described = [&](const QString &name) {
        QAccessibleInterface *cell = headerCell(name);
        // A missing cell gives a text that no check expects; an empty one would pass the check for
        // Duration below, which expects no description.
        return cell ? cell->text(QAccessible::Description) : QStringLiteral("no header cell");
    };

    // Focus starts just before the header, so the Tab press itself has to arrive there. Focusing
    // the header directly would not test the tab order.
    view->tables().sidebarButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), header);
    EXPECT_EQ(header->keyboardSection(), 0);
    EXPECT_EQ(described("Select all"), "None selected");
    QTest::keyClick(header, Qt::Key_Space);
    EXPECT_EQ(selectedRows(items), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(described("Select all"), "All selected");
    QTest::keyClick(header, Qt::Key_Return);
    EXPECT_TRUE(selectedRows(items).empty());

    QList<int> walked{header->keyboardSection()};
    // Section 3 is the hidden URL column and 8 the action column. Seven presses give 1, 2, 4, 5,
    // 6, 7 and 7 again, since the walk stops at its end and does not wrap.
    for (int press = 0; press < 7; ++press) {
        QTest::keyClick(header, Qt::Key_Right);
        walked << header->keyboardSection();
    }
    EXPECT_EQ(walked, (QList<int>{0, 1, 2, 4, 5, 6, 7, 7}));
    QTest::keyClick(header, Qt::Key_Home);
    EXPECT_EQ(header->keyboardSection(), 0);
    QTest::keyClick(header, Qt::Key_End);
    EXPECT_EQ(header->keyboardSection(), 7);

    QTest::keyClick(header, Qt::Key_Return);
    EXPECT_EQ(view->store().itemsSortByColumn(), Column::idle);
    // The flag set means greatest first, so the reader hears the opposite word: "Sorted
    // descending" while it is set, "Sorted ascending" once it is cleared.
    EXPECT_TRUE(view->store().itemsSortAscending());
    EXPECT_EQ(described("Idle"), "Sorted descending");
    QTest::keyClick(header, Qt::Key_Enter);
    EXPECT_FALSE(view->store().itemsSortAscending());
    EXPECT_EQ(described("Idle"), "Sorted ascending");
    EXPECT_EQ(described("Duration"), "");

    // The ring stands on the keyboard's section only, and only while the header has the keyboard.
    const auto section = [header](int logical) {
        return header
            ->grab(QRect(header->sectionViewportPosition(logical), 0, header->sectionSize(logical), header->height()))
            .toImage();
    };
    // Both pictures are taken while the header has the focus. After Tab, Idle must look different
    // because it lost the ring, and Duration the same because it had none.
    const QImage focusedIdle = section(7);
    const QImage focusedDuration = section(6);
    QTest::keyClick(header, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), items) << "the rows come after their header";
    EXPECT_NE(section(7), focusedIdle);
    EXPECT_EQ(section(6), focusedDuration);
}

// Without groups the group table's checkbox cannot act: the keyboard starts on the first title and stays off it.
TEST_F(AutotrackerTables, TheHeaderKeyboardPassesADisabledCheckbox) {
    open();
    activate();
    CustomTableHeaderView *header = view->tables().groupTableView()->customHeader();
    ASSERT_FALSE(view->tables().groupCheckboxHeaderCell()->isEnabled());
    // The box shows as checked, 0 of 0 groups, although it is disabled; its state is kept to see
    // that Space leaves it alone.
    const Qt::CheckState shown = view->tables().groupCheckboxHeaderCell()->checkState();
    header->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(header->keyboardSection(), 1);
    QTest::keyClick(header, Qt::Key_Left);
    EXPECT_EQ(header->keyboardSection(), 1);
    // Space acts on the section under the keyboard, here the first title, so it sorts by name.
    QTest::keyClick(header, Qt::Key_Space);
    EXPECT_EQ(view->tables().groupCheckboxHeaderCell()->checkState(), shown);
    EXPECT_EQ(view->store().groupSortByColumn(), AutotrackerGroupItem::Sort::name);
}

// The cells: times in the user's clock, durations in the workspace's format, the idle share capped and cut
// to whole percent, the icon's fallback, and the action button's check once an entry was made.
TEST_F(AutotrackerTables, CellsOfTheItemsTable) {
    open();
    // The table lists these latest first, so the expected columns run from Almost to Half idle. Of
    // the idle shares, 999/1000 is cut to 99%, the open item and the one of 0 s give 0% instead of
    // a division by nothing, 170/100 is capped at 100%, and 60/120 is 50%.
    view->store().setItems({item("Half idle", 0, 120, 60), item("Over idle", 10, 100, 170), item("Empty", 20, 0, 5),
                            item("Open", 30, std::nullopt, 5), item("Almost", 40, 1000, 999)});
    const AutotrackerTableView *table = view->tables().itemsTableView();
    EXPECT_EQ(column(view->tables().itemsTableView(), 7), (QStringList{"99%", "0%", "0%", "100%", "50%"}));
    EXPECT_EQ(column(view->tables().itemsTableView(), 4).value(0), "11:40") << "09:40 UTC in Berlin";
    EXPECT_EQ(column(view->tables().itemsTableView(), 5).value(1), "") << "an open item has no end";
    EXPECT_EQ(column(view->tables().itemsTableView(), 6).value(1), "") << "nor a duration";
    EXPECT_EQ(column(view->tables().itemsTableView(), 6).value(4), duration(120));
    // The item was given no icon, so the cell must show what cgImage makes of an empty image.
    // QIcon has no comparison of its own, so both are drawn at 16 and compared as pixels in one
    // format.
    const QIcon icon = table->model()->index(0, 1).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32),
              QIcon(QPixmap::fromImage(cgImage(QImage()))).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32));
}

// The "Use" column adds up to the whole day: each share cut to whole percent, the points lost going to the
// largest cut-off parts. Cut alone, 75, 75, 31, 30 and 15 minutes read 33, 33, 13, 13 and 6, which is 98%.
TEST_F(AutotrackerTables, TheUseColumnAddsUpToTheWholeDay) {
    // The first day has 226 minutes: 33.19, 33.19, 13.72, 13.27 and 6.64 percent. Cutting loses 2
    // points, which go to the parts .72 and .64, so 31 minutes read 14% and 15 read 7%, while 30
    // minutes stay at 13%.
    const struct {
        QList<int> minutes;
        QStringList shown;
    } days[] = {
        {{75, 75, 31, 30, 15}, {"33%", "33%", "14%", "13%", "7%"}},
        // 36.4, 33.3 and 30.3: cut alone, 99%.
        {{12, 11, 10}, {"37%", "33%", "30%"}},
        {{20}, {"100%"}},
    };
    for (const auto &day : days) {
        // The days share one database, so the items of the day before would count in this one's
        // shares.
        provider->dbAdapter().deleteAllAutotrackerItems();
        int start = 0;
        for (qsizetype i = 0; i < day.minutes.size(); ++i) {
            // Items are laid end to end from 08:00 so that none overlap: the third of the first
            // day starts after 150 minutes, at 10:30.
            add(QStringLiteral("App %1").arg(i), "", 8 + start / 60, start % 60, day.minutes[i] * 60.0);
            start += day.minutes[i];
        }
        open();
        AutotrackerTableView *groups = view->tables().groupTableView();
        QStringList shown(day.shown.size());
        for (int row = 0; row < groups->model()->rowCount(); ++row) {
            // The rows need not come in the order of the input, so the number in a name such as
            // "App 3" tells where the row's share belongs.
            const qsizetype app = groups->model()->index(row, 1).data().toString().section(u' ', 1).toInt();
            shown[app] = groups->model()->index(row, 3).data().toString();
        }
        EXPECT_EQ(shown, day.shown);
    }
}

// A window title or address of megabytes would be measured whole at each paint of its cell or tool tip.
TEST_F(AutotrackerTables, VeryLongTitlesAreCutInTheCellsAndTheirToolTips) {
    const QString huge = megabytesOf(u't');
    // Name, description and address are all huge, so each column below has a long text to cut. The
    // cell functions are called directly, without a table.
    AutotrackerItem titled = item(huge, 0, 60, 0, huge);
    titled.itemURL = huge;
    AutotrackerGroupItem group;
    group.name = huge;
    group.itemDescription = huge;
    for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
        for (const QString &identifier :
             {autotrackerTableContent::appInfoColumn, QStringLiteral("descriptionColumnIdentifier"),
              QStringLiteral("urlColumnIdentifier")}) {
            EXPECT_TRUE(
                isShownCut(autotrackerTableContent::itemCell(titled, identifier, role, *provider).toString(), u't'))
                << identifier.toStdString() << " " << role;
        }
        for (const QString &identifier :
             {autotrackerTableContent::appInfoColumn, QStringLiteral("appDescriptionColumnIdentifier")}) {
            EXPECT_TRUE(
                isShownCut(autotrackerTableContent::groupCell(group, 0, identifier, role, *provider).toString(), u't'))
                << identifier.toStdString() << " " << role;
        }
    }
}

// Takes the action cell's requests as its delegate and notes their rows in the order of the
// clicks.
struct RecordingActionReceiver : QObject, AutotrackerTableActionCellProtocol {
    QList<int> rows;
    void makeTimeEntryClicked(int row) override { rows << row; }
};

TEST_F(AutotrackerTables, TheActionButtonAsksForAnEntryUnlessOneWasMade) {
    // Already made into an entry, so it is listed only because hiding is turned off below. With
    // the latest first it is row 1, and Xcode is row 0.
    add("Mail", "Inbox", 9, 0, 600, 0, {}, true);
    add("Xcode", "main.cpp", 9, 30, 300);
    tracker->setAutotrackerHideAddedItems(false);
    open();
    RecordingActionReceiver receiver;
    AutotrackerTableView *table = view->tables().itemsTableView();
    // The clicks go to the recorder from here on, so the test sees the request itself and not what
    // would follow from it.
    table->actionCell()->setDelegate(&receiver);
    EXPECT_FALSE(table->model()->index(0, 8).data(AutotrackerTableModel::timeEntryAddedRole).toBool());
    EXPECT_TRUE(table->model()->index(1, 8).data(AutotrackerTableModel::timeEntryAddedRole).toBool());
    for (int row : {0, 1}) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellRect(table, row, 8).center());
    }
    EXPECT_EQ(receiver.rows, QList<int>{0});
    EXPECT_TRUE(table->selectedRowIndexes().empty()) << "the button selects no row";
}

TEST_F(AutotrackerTables, EveryRowIsThirtyPointsAndTheCellsNeedTheProvider) {
    addDay();
    open();
    EXPECT_EQ(view->tables().itemsTableView()->rowHeight(0), 30);
    EXPECT_EQ(view->tables().groupTableView()->rowHeight(0), 30);
    // Drops the provider while the window lives on: the cells then give an invalid value instead
    // of text, and a load leaves the three items in place.
    provider.reset();
    EXPECT_FALSE(view->tables().itemsTableView()->model()->index(0, 1).data().isValid());
    EXPECT_FALSE(view->tables().groupTableView()->model()->index(0, 4).data().isValid());
    clickRow(view->tables().itemsTableView(), 0);
    EXPECT_EQ(view->tables().selectionCountLabel()->text(), "Selected 0/3") << "the summary keeps what it showed";
    view->store().loadDay();
    EXPECT_EQ(view->store().allItems().size(), 3);
}

// The checkbox cell shows the mixed mark where a group is partly selected; a click moves it on.
TEST_F(AutotrackerTables, AMixedGroupCheckboxTurnsOnWhenClicked) {
    addDay();
    open();
    // Row 1 is Mail Drafts, one of the two Mail items, so the Mail group in row 0 is partly
    // selected.
    clickRow(view->tables().itemsTableView(), 1);
    AutotrackerTableView *groups = view->tables().groupTableView();
    ASSERT_EQ(groups->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    // From the mixed mark a click goes to checked, not to off, and so selects the whole group.
    clickCheckbox(groups, 0);
    EXPECT_EQ(groups->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(groups->selectedRowIndexes(), (std::set<int>{0}));
}

TEST(CheckboxTableHeaderCell, MixedOnlyWhileShownAndClicksReachTheCallback) {
    CheckboxTableHeaderCell cell;
    cell.checkboxClicked();
    EXPECT_EQ(cell.checkState(), Qt::Checked) << "without a callback only the box changes";

    QList<Qt::CheckState> heard;
    cell.onCheckboxStateChange = [&](Qt::CheckState state) { heard << state; };
    // The second argument enables the box. Setting a state from code is not reported: the callback
    // hears three states for the three clicks below, not four.
    cell.setCheckboxState(Qt::PartiallyChecked, true);
    EXPECT_TRUE(cell.allowsMixedState());
    // This click leaves the mixed state and disallows it, so the clicks give checked, unchecked,
    // checked without passing through mixed.
    cell.checkboxClicked();
    EXPECT_FALSE(cell.allowsMixedState());
    cell.checkboxClicked();
    cell.checkboxClicked();
    EXPECT_EQ(heard, (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));

    // Disabled now, so the click changes neither the box nor the count of states heard.
    cell.setCheckboxState(Qt::Unchecked, false);
    cell.checkboxClicked();
    EXPECT_EQ(cell.checkState(), Qt::Unchecked);
    EXPECT_EQ(heard.size(), 3);
}

TEST(AutotrackerThemedParts, TheHeaderBackgroundAndTheDividerFollowTheTheme) {
    setDarkTheme(false);
    EXPECT_EQ(CustomBackgroundTableHeaderCell::backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(CustomNSSplitView::dividerColor(), colorFromHex("#000000", 0.08));
    setDarkTheme(true);
    // 26 of 255 is an alpha of about 0.1. Just the alpha is compared here, not the colour
    // channels.
    EXPECT_EQ(CustomBackgroundTableHeaderCell::backgroundColor().alphaF(), QColor(0, 0, 0, 26).alphaF());
    EXPECT_EQ(CustomNSSplitView::dividerColor(), colorFromHex("#FFFFFF", 0.08));
    // The theme outlives the test; left dark, it would break tests that expect light colours
    // without setting them, such as the popover's below.
    setDarkTheme(false);
}

TEST(AutotrackerHoverPopover, TakesItsTextsWhenShownAndRecoloursOnThemeChange) {
    AutotrackerHoverPopoverViewController popover;
    popover.autotrackerItemName = "Mail";
    popover.autotrackerItemDuration = "10 min";
    // The fields are plain storage until show() copies them into the labels, so a change made
    // while the popover is shown waits for the next show.
    EXPECT_EQ(popover.itemName()->text(), "");
    popover.show();
    EXPECT_EQ(popover.itemName()->text(), "Mail");
    EXPECT_EQ(popover.itemTime()->text(), "10 min");
    popover.autotrackerItemName = "Xcode";
    EXPECT_EQ(popover.itemName()->text(), "Mail");
    popover.hide();
    popover.show();
    EXPECT_EQ(popover.itemName()->text(), "Xcode");

    EXPECT_EQ(popover.itemName()->palette().color(QPalette::WindowText), colorFromHex("#333333"));
    // Colours, unlike the texts, follow at once while the popover is shown.
    setDarkTheme(true);
    EXPECT_EQ(popover.itemName()->palette().color(QPalette::WindowText), colorFromHex("#f0f0f0"));
    EXPECT_EQ(popover.backgroundColor(), colorFromHex("#000000", 0.29));
    setDarkTheme(false);
}

// A hidden pane stays collapsed through layout passes without any event; the user's choice is recorded.
TEST_F(AutotrackerTables, AHiddenGroupPaneStaysCollapsedWithoutEventsAtLayout) {
    tracker->setIsGroupViewHidden(true);
    open();
    EXPECT_FALSE(view->tables().isGroupPaneVisible());
    // Resizing forces new layout passes, in which a splitter could hand the collapsed pane some
    // width again.
    view->resize(900, 600);
    view->resize(1000, 640);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->tables().isGroupPaneVisible());
    // The event records a choice made in the window, so a pane hidden by the stored setting must
    // not send it.
    EXPECT_FALSE(events().contains("Group View Collapse"));

    view->tables().setGroupPaneVisible(true);
    EXPECT_TRUE(view->tables().isGroupPaneVisible());
    // Shown again, the first pane takes 70% of the width; 2 pixels are allowed for rounding and
    // the handle.
    EXPECT_NEAR(view->tables().splitView()->sizes().value(0), view->tables().splitView()->width() * 0.7, 2);
    view->tables().setGroupPaneVisible(false);
    // One event for showing the pane and one for hiding it.
    EXPECT_EQ(events().filter("Group View").size(), 2);
    EXPECT_TRUE(events().contains("Open Autotracker"));
}

} // namespace
} // namespace hv::test
