#include "AutotrackerWindowTestSupport.h"

namespace hv::test {
namespace {

// The usual day, latest first: row 0 Xcode (9:30), row 1 Mail Drafts (9:20), row 2 Mail Inbox (9:00); the
// groups by time: Mail, then Xcode.
class AutotrackerSelection : public AutotrackerWindowTest {
protected:
    void SetUp() override {
        AutotrackerWindowTest::SetUp();
        addDay();
        open();
        items = view->tables().itemsTableView();
        groups = view->tables().groupTableView();
        ASSERT_EQ(names(), (QStringList{"Xcode", "Mail", "Mail"}));
        ASSERT_EQ(groupNames(), (QStringList{"Mail", "Xcode"}));
    }

    void search(const QString &text) {
        view->tables().searchField()->setText(text);
        view->tables().searchFieldTextDidChange(view->tables().searchField());
    }

    Qt::CheckState rowCheckbox(AutotrackerTableView *table, int row) const {
        return Qt::CheckState(table->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
    }

    AutotrackerTableView *items = nullptr;
    AutotrackerTableView *groups = nullptr;
};

// Rows picked in the items table: the header and row checkboxes, the group rows and the summary follow.
TEST_F(AutotrackerSelection, ItemRowsDriveTheCheckboxesTheGroupsAndTheSummary) {
    clickRow(items, 1);
    EXPECT_EQ(selectedRows(items), (std::set<int>{1}));
    EXPECT_EQ(rowCheckbox(items, 1), Qt::Checked);
    EXPECT_EQ(view->tables().itemsCheckboxHeaderCell()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(selectedRows(groups).empty());
    EXPECT_EQ(rowCheckbox(groups, 0), Qt::PartiallyChecked);
    EXPECT_EQ(view->tables().groupCheckboxHeaderCell()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(view->tables().selectionCountLabel()->text(), "Selected 1/3");
    EXPECT_EQ(view->tables().selectionTotalLabel()->text(), "Total " + duration(300));
    EXPECT_TRUE(view->tables().mergeSelectedButton()->isEnabled());
    EXPECT_TRUE(events().contains("Group View Select"));

    clickRow(items, 2, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(groups), (std::set<int>{0})) << "all of Mail";
    EXPECT_EQ(rowCheckbox(groups, 0), Qt::Checked);

    clickRow(items, 0, Qt::ControlModifier);
    EXPECT_EQ(view->tables().itemsCheckboxHeaderCell()->checkState(), Qt::Checked);
    EXPECT_EQ(view->tables().groupCheckboxHeaderCell()->checkState(), Qt::Checked);
    EXPECT_EQ(view->tables().selectionTotalLabel()->text(), "Total " + duration(1200));

    clickRow(items, 2, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(groups), (std::set<int>{1})) << "Mail lost one of its items";
}

TEST_F(AutotrackerSelection, ARowCheckboxAddsOrRemovesItsRowOnly) {
    clickRow(items, 0);
    clickCheckbox(items, 2);
    EXPECT_EQ(selectedRows(items), (std::set<int>{0, 2}));
    clickCheckbox(items, 0);
    EXPECT_EQ(selectedRows(items), (std::set<int>{2}));
    EXPECT_EQ(selectedIds(), QStringList{view->store().allItems()[2].itemId});

    clickCheckbox(groups, 1);
    EXPECT_EQ(selectedRows(groups), (std::set<int>{1}));
    EXPECT_EQ(selectedRows(items), (std::set<int>{0, 2})) << "Xcode joins; Mail keeps its one item";
}

TEST_F(AutotrackerSelection, GroupRowsSelectAndClearTheirItems) {
    clickRow(groups, 0);
    EXPECT_EQ(selectedRows(items), (std::set<int>{1, 2}));
    EXPECT_EQ(view->tables().itemsCheckboxHeaderCell()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(selectedCount(), 2);

    clickRow(groups, 1);
    EXPECT_EQ(selectedRows(items), (std::set<int>{0}));
    EXPECT_EQ(selectedIds(), QStringList{view->store().allItems()[0].itemId});

    // A partly selected group keeps its items when another group is deselected.
    clickRow(items, 1, Qt::ControlModifier);
    clickCheckbox(groups, 1);
    EXPECT_EQ(selectedRows(items), (std::set<int>{1}));
}

TEST_F(AutotrackerSelection, HeaderCheckboxesSelectAndClearEverything) {
    clickRow(items, 0);
    ASSERT_EQ(view->tables().itemsCheckboxHeaderCell()->checkState(), Qt::PartiallyChecked);
    clickHeaderCheckbox(items);
    EXPECT_EQ(selectedRows(items), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(view->store().groupToSelectedItemsMap(), view->store().groupToItemsMap());
    EXPECT_EQ(selectedRows(groups), (std::set<int>{0, 1}));
    clickHeaderCheckbox(items);
    EXPECT_TRUE(selectedRows(items).empty());
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_FALSE(view->tables().deleteSelectedButton()->isEnabled());

    clickHeaderCheckbox(groups);
    EXPECT_EQ(selectedRows(items), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(view->tables().groupCheckboxHeaderCell()->checkState(), Qt::Checked);
    clickHeaderCheckbox(groups);
    EXPECT_TRUE(selectedRows(items).empty());
    EXPECT_EQ(view->tables().groupCheckboxHeaderCell()->checkState(), Qt::Unchecked);
}

// While a search filters the table, a click changes only the shown items and the hidden ones keep their
// place; selecting all selects exactly what the search shows. The count still counts the whole day.
TEST_F(AutotrackerSelection, WithASearchOnlyTheShownItemsChange) {
    clickRow(items, 0); // Xcode
    search("Mail");
    ASSERT_EQ(names(), (QStringList{"Mail", "Mail"}));
    clickRow(items, 0);
    EXPECT_EQ(selectedCount(), 2) << "Xcode stays selected";
    clickHeaderCheckbox(items);
    EXPECT_EQ(selectedCount(), 2);
    EXPECT_EQ(view->tables().selectionCountLabel()->text(), "Selected 2/3");
    EXPECT_FALSE(selectedIds().contains(view->store().allItems()[0].itemId)) << "select-all leaves Xcode out";
    clickHeaderCheckbox(items);
    EXPECT_EQ(selectedCount(), 0);

    clickRow(items, 1);
    EXPECT_EQ(selectedCount(), 1);
    clickRow(groups, 0); // Mail
    EXPECT_EQ(selectedRows(items), (std::set<int>{0, 1}));

    search("Drafts");
    ASSERT_EQ(names(), QStringList{"Mail"});
    EXPECT_EQ(selectedRows(items), (std::set<int>{0})) << "the group selection applies to the shown rows";

    view->tables().searchFieldDidCancel(view->tables().searchField());
    clickHeaderCheckbox(groups);
    clickHeaderCheckbox(groups);
    search("Inbox");
    clickHeaderCheckbox(groups);
    EXPECT_EQ(selectedRows(items), (std::set<int>{0}));
    EXPECT_EQ(view->store().groupToSelectedItemsMap(), view->store().groupToItemsMap()) << "every item of every group";
}

// The selection follows its items by id across loads: an item that leaves the day leaves the selection, and a
// load that replaces items without changing their number never makes it name another one.
TEST_F(AutotrackerSelection, TheSelectionNeverNamesAnItemTheUserDidNotPick) {
    clickRow(items, 2); // Mail Inbox at 9:00, position 2
    const QString picked = view->store().allItems()[2].itemId;
    ASSERT_TRUE(provider->dbAdapter().deleteAutotrackerItems(QStringList{view->store().allItems()[0].itemId}));
    add("Notes", "Plan", 8, 0, 60); // one gone, one new: the count stays, the positions shift
    view->store().reloadDay();

    ASSERT_EQ(view->store().allItems().size(), 3);
    EXPECT_EQ(view->store().allItems()[1].itemId, picked);
    EXPECT_EQ(view->store().groupToSelectedItemsMap().value("Mail").value(picked, -1), 1);
    EXPECT_EQ(selectedIds(), QStringList{picked});
    EXPECT_EQ(selectedRows(items), (std::set<int>{1}));

    ASSERT_TRUE(provider->dbAdapter().deleteAutotrackerItems(QStringList{picked}));
    view->store().reloadDay();
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_TRUE(selectedRows(items).empty());
}

TEST_F(AutotrackerSelection, TheSummaryCutsEachItemToWholeSeconds) {
    provider->dbAdapter().deleteAllAutotrackerItems();
    add("Mail", "A", 9, 0, 10.9);
    add("Mail", "B", 9, 1, 10.9);
    view->store().reloadDay();
    clickHeaderCheckbox(items);
    EXPECT_EQ(view->tables().selectionTotalLabel()->text(), "Total " + duration(20));
    EXPECT_EQ(view->tables().selectionCountLabel()->text(), "Selected 2/2");
}

} // namespace
} // namespace hv::test
