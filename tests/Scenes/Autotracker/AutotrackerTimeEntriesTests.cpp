#include "AutotrackerWindowTestSupport.h"

#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Editor/TimeEntryViewHeader.h"
#include "Scenes/_Components/InfoPopover.h"
#include "stand-in/TestKeys.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

namespace hv::test {
namespace {

class AutotrackerTimeEntries : public AutotrackerWindowTest {
protected:
    void SetUp() override {
        AutotrackerWindowTest::SetUp();
        // The service checks the signatures' times against its own clock, and with its own key.
        now = QDateTime::currentDateTimeUtc();
        static const TestKeyPair keys = generateTestKeyPair();
        service.setSigningPublicKey(keys.publicKeyDer);
        Constants::setRequestSigningKey(keys.privateKeyBase64);
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::refreshUI,
                                                        [this](const Notification &) { ++refreshes; });
    }

    void TearDown() override {
        AutotrackerWindowTest::TearDown();
        Constants::resetRequestSigningKey();
    }

    TimeEntryView *editor() const { return view->entryActions().entryEditor(); }
    TimeEntryViewState &state() const { return *editor()->state(); }

    // Saves in the open editor and waits for the popover to go, or for the save to end when it stays.
    bool save() {
        state().save();
        return spinUntil([&] { return !view->entryActions().entryPopover() || !state().isLoading(); }, 15000);
    }
    bool saveAndClose() {
        state().save();
        const bool closed = spinUntil([&] { return !view->entryActions().entryPopover(); }, 15000);
        for (const Alert &alert : alerts.alerts) {
            ADD_FAILURE() << "alert: " << alert.title.toStdString() << " / " << alert.message.toStdString();
        }
        return closed;
    }

    QStringList storedAddedIds() const {
        QStringList ids;
        for (const AutotrackerItem &item : tracker->items(now, QString(), true)) {
            if (item.timeEntryAdded) {
                ids << item.itemId;
            }
        }
        ids.sort();
        return ids;
    }
    QStringList storedIds() const {
        QStringList ids;
        for (const AutotrackerItem &item : tracker->items(now, QString(), true)) {
            ids << item.itemId;
        }
        ids.sort();
        return ids;
    }

    // Runs the action as the context menu on the row would.
    void fromContextMenu(int row, int entry) {
        QAction *action = view->tables().itemsTableView()->contextMenuActions().value(entry);
        ASSERT_TRUE(action);
        QTimer::singleShot(0, [action] {
            action->trigger();
            if (QWidget *menu = QApplication::activePopupWidget()) {
                menu->close();
            }
        });
        view->tables().itemsTableView()->showContextMenu(
            row, view->tables().itemsTableView()->viewport()->mapToGlobal(QPoint(40, 40)));
    }

    QObject observer;
    int refreshes = 0;
};

// The three paths join the fields each in their own way; the merge ends every line with a line break.
TEST_F(AutotrackerTimeEntries, EachPathWritesItsOwnDescription) {
    tracker->setAutotrackerTrackURLEnabled(true);
    add("Safari", "Docs", 9, 0, 600, 0, "https://docs.example.com");
    open();
    view->entryActions().makeTimeEntryClicked(0);
    ASSERT_TRUE(editor());
    EXPECT_EQ(state().item().description, "Safari - Docs: https://docs.example.com");
    view->entryActions().closeEntryPopover();

    clickCheckbox(view->tables().itemsTableView(), 0);
    QTest::mouseClick(view->tables().addSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(editor());
    EXPECT_EQ(state().item().description, "Safari - Docs:https://docs.example.com");
    view->entryActions().closeEntryPopover();

    QTest::mouseClick(view->tables().mergeSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(editor());
    EXPECT_EQ(state().item().description, "Safari - Docs:https://docs.example.com\n");
    view->entryActions().closeEntryPopover();
    EXPECT_FALSE(view->entryActions().currentlyOpenItem());
}

// One ticked item: the plain editor beside the button, no title; after the save the item is marked, the
// main screen told once and the popover gone.
TEST_F(AutotrackerTimeEntries, AddingOneTickedItemMarksItAfterTheSave) {
    addDay();
    open();
    clickCheckbox(view->tables().itemsTableView(), 1);
    const QString ticked = view->store().allItems()[1].itemId;
    QTest::mouseClick(view->tables().addSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(editor());
    EXPECT_FALSE(state().mode().isBulkAdd());
    EXPECT_EQ(editor()->header()->subtitleLabel()->isVisible(), false);
    EXPECT_EQ(*view->entryActions().currentlyOpenItem(), ticked);
    EXPECT_TRUE(events().contains("Add Selected"));
    // On the button's trailing side, or on its leading side where the screen has no room there.
    const QRect button(view->tables().addSelectedButton()->mapToGlobal(QPoint(0, 0)),
                       view->tables().addSelectedButton()->size());
    const QRect popover = view->entryActions().entryPopover()->geometry();
    EXPECT_TRUE(view->entryActions().entryPopover()->edge() == Qt::RightEdge ? popover.left() > button.right()
                                                                             : popover.right() < button.left())
        << popover.left() << " " << button.left();

    // A second editor does not open while this one is up.
    view->entryActions().makeTimeEntryClicked(0);
    EXPECT_EQ(*view->entryActions().currentlyOpenItem(), ticked);

    ASSERT_TRUE(saveAndClose());
    EXPECT_EQ(storedAddedIds(), QStringList({ticked}));
    EXPECT_EQ(refreshes, 2); // after the editor's save, then after the marking
    EXPECT_FALSE(view->entryActions().currentlyOpenItem());
    EXPECT_EQ(service.model().timeEntries.entries.size(), 1);
}

TEST_F(AutotrackerTimeEntries, AddingThreeOpensTheBulkEditorAndMarksAllOnce) {
    addDay();
    open();
    clickHeaderCheckbox(view->tables().itemsTableView());
    QTest::mouseClick(view->tables().addSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(editor());
    EXPECT_TRUE(state().mode().isBulkAdd());
    EXPECT_EQ(editor()->header()->title(), "Add selected (3)");
    EXPECT_EQ(state().bulkEntries().size(), 3);
    ASSERT_TRUE(saveAndClose());
    EXPECT_EQ(storedAddedIds().size(), 3);
    EXPECT_EQ(refreshes, 1);
}

// The merged entry spans the summed durations from the earliest start; an open item adds no time.
TEST_F(AutotrackerTimeEntries, MergingSumsTheDurationsFromTheEarliestStart) {
    // The clock is the real one here: both items begin on its day before it, so no start lies ahead of now.
    const int secondsToday = now.toTimeZone(QTimeZone("Europe/Berlin")).time().msecsSinceStartOfDay() / 1000;
    const int firstAt = std::max(0, secondsToday - 40 * 60);
    const AutotrackerItem first = add("Mail", "Inbox", firstAt / 3600, firstAt % 3600 / 60, 1800);
    const int secondAt = firstAt + 10 * 60;
    const AutotrackerItem second = add("Xcode", "main.cpp", secondAt / 3600, secondAt % 3600 / 60, 900);
    open();
    clickHeaderCheckbox(view->tables().itemsTableView());
    QTest::mouseClick(view->tables().mergeSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->header()->title(), "Merge selected (2)");
    EXPECT_EQ(state().item().start, first.timeStarted);
    EXPECT_EQ(state().item().duration.value_or(-1), 2700);
    const QString description = state().item().description;
    EXPECT_EQ(description.count(u'\n'), 2);
    for (const char *line : {"Mail - Inbox\n", "Xcode - main.cpp\n"}) {
        EXPECT_TRUE(description.contains(line)) << description.toStdString();
    }
    EXPECT_TRUE(view->entryActions().currentlyOpenItem()->contains(u':'));
    EXPECT_NE(*view->entryActions().currentlyOpenItem(), first.itemId);
    ASSERT_TRUE(saveAndClose());
    EXPECT_EQ(storedAddedIds(), QStringList({first.itemId, second.itemId}));
}

// The default project goes onto every entry of the action, with its billable flag.
TEST_F(AutotrackerTimeEntries, TheEntriesTakeTheDefaultProject) {
    Project project;
    project.id = "p1";
    project.name = "Website";
    project.workspaceId = "w1";
    project.billable = true;
    provider->dbAdapter().add(QList<Project>{project});
    provider->setDefaultProjectPreference(WorkspaceLocalPreferences::DefaultProject::specific("p1"));
    addDay();
    open();
    view->entryActions().makeTimeEntryClicked(0);
    ASSERT_TRUE(editor());
    ASSERT_TRUE(state().item().project);
    EXPECT_EQ(state().item().project->id, "p1");
    EXPECT_TRUE(state().item().billable);
}

// A right click works on its row alone unless the row is part of the selection, then on the selected rows.
TEST_F(AutotrackerTimeEntries, TheContextMenuWorksOnTheClickedRowOrTheSelectionItBelongsTo) {
    addDay();
    open();
    clickCheckbox(view->tables().itemsTableView(), 0);
    fromContextMenu(2, 1);
    ASSERT_TRUE(editor());
    const AutotrackerItem &clicked = view->store().allItems()[2];
    EXPECT_EQ(state().item().description, clicked.name + " - " + clicked.itemDescription + "\n");
    view->entryActions().closeEntryPopover();

    clickCheckbox(view->tables().itemsTableView(), 2);
    fromContextMenu(2, 0);
    ASSERT_TRUE(editor());
    ASSERT_EQ(state().bulkEntries().size(), 2);
    EXPECT_EQ(state().bulkEntries()[0].id, view->store().allItems()[0].itemId);
    EXPECT_EQ(state().bulkEntries()[1].id, view->store().allItems()[2].itemId);
    EXPECT_EQ(view->tables().itemsTableView()->clickedRow(), -1);
    view->entryActions().closeEntryPopover();
}

TEST_F(AutotrackerTimeEntries, WithNothingTickedTheActionsOnlyRecordTheirEvents) {
    addDay();
    open();
    view->entryActions().tableViewAddBulkItemClicked();
    view->entryActions().tableViewMergeItemClicked();
    view->entryActions().tableViewDeleteItemClicked();
    EXPECT_FALSE(view->entryActions().entryPopover());
    EXPECT_TRUE(alerts.alerts.isEmpty());
    for (const char *event : {"Add Selected", "Merge Selected", "Delete Selected"}) {
        EXPECT_EQ(events().count(event), 1) << event;
    }
}

// The confirmation counts what goes; cancelled, nothing goes; confirmed, the items leave the store and the
// selection.
TEST_F(AutotrackerTimeEntries, DeletingAsksWithTheCountAndRemovesOnlyWhenConfirmed) {
    addDay();
    open();
    clickCheckbox(view->tables().itemsTableView(), 0);
    clickCheckbox(view->tables().itemsTableView(), 2);
    alerts.answer = "Cancel";
    QTest::mouseClick(view->tables().deleteSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return alerts.alerts.size() == 1; }, 5000));
    EXPECT_EQ(alerts.alerts.first().title, "Delete tracked items");
    EXPECT_EQ(alerts.alerts.first().message, "Are you sure you want to delete 2 selected items?");
    EXPECT_EQ(storedIds().size(), 3);

    const QString kept = view->store().allItems()[1].itemId;
    alerts.answer = "Ok";
    QTest::mouseClick(view->tables().deleteSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return storedIds().size() == 1; }, 5000));
    EXPECT_EQ(storedIds(), QStringList({kept}));
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_EQ(view->store().allItems().size(), 1);
}

// With added items hidden the marked item leaves the selection, and its group with it; shown, it stays ticked.
TEST_F(AutotrackerTimeEntries, MarkingDropsTheItemFromTheSelectionOnlyWhileAddedItemsAreHidden) {
    for (bool hide : {true, false}) {
        tracker->setAutotrackerHideAddedItems(hide);
        const AutotrackerItem item = add(hide ? "Hidden" : "Shown", "x", 9, hide ? 0 : 30, 600);
        open();
        int row = 0;
        while (row < view->store().allItems().size() && view->store().allItems()[row].itemId != item.itemId) {
            ++row;
        }
        clickCheckbox(view->tables().itemsTableView(), row);
        ASSERT_EQ(selectedIds(), QStringList({item.itemId}));
        view->entryActions().markItemsAsAdded({item.itemId});
        EXPECT_EQ(selectedCount(), hide ? 0 : 1) << hide;
        EXPECT_EQ(view->store().groupToSelectedItemsMap().size(), hide ? 0 : 1) << hide;
        view.reset();
    }
}

// A bulk save that fails for some entries marks the items whose entries were made, so that a second try
// creates only the others; one that fails for all marks nothing and keeps the editor open.
TEST_F(AutotrackerTimeEntries, APartialBulkSaveMarksTheCreatedItemsAndNeverCreatesThemTwice) {
    tracker->setAutotrackerHideAddedItems(false);
    // The editor sends them in the selection's order, Mail's two first; the lock refuses the last.
    const QStringList created{add("Mail", "Drafts", 9, 20, 300).itemId, add("Mail", "Inbox", 9, 0, 600).itemId};
    const QString failed = add("Xcode", "main.cpp", 8, 0, 300).itemId;
    open();
    clickHeaderCheckbox(view->tables().itemsTableView());
    service.model().timeEntries.lockedBefore.insert(
        "w1",
        QDateTime(now.toTimeZone(QTimeZone("Europe/Berlin")).date(), QTime(8, 30), QTimeZone("Europe/Berlin")).toUTC());
    QTest::mouseClick(view->tables().addSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(editor());
    ASSERT_TRUE(save());
    ASSERT_TRUE(view->entryActions().entryPopover());
    EXPECT_EQ(service.model().timeEntries.entries.size(), 2);
    EXPECT_EQ(storedAddedIds(), created);
    EXPECT_FALSE(storedAddedIds().contains(failed));

    // The user gives up on this editor and adds the day again: the created ones are not offered twice.
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }, 5000));
    view->entryActions().closeEntryPopover();
    alerts.alerts.clear();
    service.model().timeEntries.lockedBefore.clear();
    tracker->setAutotrackerHideAddedItems(true);
    view->store().reloadDay();
    ASSERT_EQ(view->store().displayedItems().size(), 1);
    view->entryActions().makeTimeEntryClicked(0);
    ASSERT_TRUE(editor());
    EXPECT_EQ(state().item().description, "Xcode - main.cpp");
    ASSERT_TRUE(saveAndClose());
    EXPECT_EQ(service.model().timeEntries.entries.size(), 3);
    EXPECT_EQ(storedAddedIds().size(), 3);
}

TEST_F(AutotrackerTimeEntries, AFailedBulkSaveMarksNothingAndKeepsTheEditor) {
    addDay();
    open();
    clickHeaderCheckbox(view->tables().itemsTableView());
    service.model().timeEntries.lockedBefore.insert("w1", now.addDays(1));
    QTest::mouseClick(view->tables().addSelectedButton(), Qt::LeftButton);
    ASSERT_TRUE(save());
    // The editor's alert comes on a later turn of the loop; it must reach this test's presenter.
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }, 5000));
    EXPECT_TRUE(view->entryActions().entryPopover());
    EXPECT_TRUE(storedAddedIds().isEmpty());
    // The one refresh is the list's reload after the failure, which may end before or after the alert shows; a
    // marking would have announced another at once.
    ASSERT_TRUE(spinUntil([&] { return refreshes > 0; }, 15000));
    spinFor(100);
    EXPECT_EQ(refreshes, 1);
}

// Under a search, select-all ticks only the shown items: what the search hides leaves the selection, so the
// actions work on what the user sees.
TEST_F(AutotrackerTimeEntries, SelectAllUnderASearchTicksOnlyTheShownItems) {
    const QString xcode = add("Xcode", "main.cpp", 9, 30, 300).itemId;
    add("Mail", "Inbox", 9, 0, 600);
    add("Mail", "Drafts", 9, 20, 300);
    open();
    ASSERT_EQ(view->store().allItems()[0].itemId, xcode);
    clickCheckbox(view->tables().itemsTableView(), 2);
    QTest::keyClicks(view->tables().searchField(), "Xcode");
    ASSERT_EQ(view->store().displayedItems().size(), 1);
    clickHeaderCheckbox(view->tables().itemsTableView());
    EXPECT_EQ(selectedIds(), QStringList({xcode}));

    view->tables().searchFieldDidCancel(view->tables().searchField());
    clickCheckbox(view->tables().itemsTableView(), 1);
    QTest::keyClicks(view->tables().searchField(), "Xcode");
    view->tables().itemsTableView()->setFocus();
    QTest::keyClick(view->tables().itemsTableView(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedIds(), QStringList({xcode}));
    alerts.answer = "Cancel";
    view->entryActions().tableViewDeleteItemClicked();
    ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }, 5000));
    EXPECT_EQ(alerts.alerts.first().message, "Are you sure you want to delete the selected item?");
}

// The sidebar button shows a collapsed pane at 70 % and reloads, and hides an open one.
TEST_F(AutotrackerTimeEntries, TheSidebarButtonTogglesTheGroupedAppsPane) {
    addDay();
    tracker->setIsGroupViewHidden(true);
    open();
    ASSERT_FALSE(view->tables().isGroupPaneVisible());
    QTest::mouseClick(view->tables().sidebarButton(), Qt::LeftButton);
    EXPECT_TRUE(view->tables().isGroupPaneVisible());
    EXPECT_NEAR(view->tables().splitView()->sizes().value(0), view->tables().splitView()->width() * 0.7, 2);
    EXPECT_FALSE(tracker->isGroupViewHidden());
    EXPECT_EQ(events().count("Group View Expand"), 1);
    QTest::mouseClick(view->tables().sidebarButton(), Qt::LeftButton);
    EXPECT_FALSE(view->tables().isGroupPaneVisible());
    EXPECT_TRUE(tracker->isGroupViewHidden());
    EXPECT_EQ(events().count("Group View Collapse"), 1);
}

} // namespace
} // namespace hv::test
