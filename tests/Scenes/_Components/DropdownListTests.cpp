/*
 * Tests the dropdown's list by itself, without the combo box or the window it normally opens in.
 * Direct calls, pointer moves, keys and accessibility actions all work on one highlight,
 * selectedCell(), an index that counts headers too and is -1 when no row has it; the add-proposal
 * button has a highlight of its own. Choices arrive at the recorder as row configs, with null
 * standing for a confirmation that chose nothing. Tests that click or scroll call showList() after
 * setting the items, since rows have no usable positions earlier. The last two tests need no
 * window and check how items are built.
 */
#include "Scenes/AccessibleTreeSupport.h"
#include "Scenes/LongTextSupport.h"
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QAccessible>
#include <QPushButton>
#include <QScrollBar>

using hv::HourvaneDropdown;
using Item = hv::HourvaneDropdown::Item;
using ViewController = hv::HourvaneDropdown::ViewController;

namespace {

// Answers "not selected" for every row and counts the questions instead. As rows ask while they
// are drawn, a rising count shows that the list was drawn again.
class ListRecorder : public QObject, public hv::HourvaneDropdownViewControllerDelegate {
public:
    QStringList calls;
    QList<std::shared_ptr<const RowConfig>> selections;
    int isSelectedQuestions = 0;

    void dropdownViewControllerDidAppear(ViewController *) override { calls << "appear"; }
    void dropdownViewControllerDidDisappear(ViewController *) override { calls << "disappear"; }
    void dropdownViewControllerDidCancel(ViewController *) override { calls << "cancel"; }
    void dropdownViewControllerDidChooseAddProposal(ViewController *) override { calls << "addProposal"; }
    bool dropdownViewControllerIsSelected(ViewController *, const RowConfig &) override {
        ++isSelectedQuestions;
        return false;
    }
    void dropdownViewControllerDidSelect(ViewController *, const std::shared_ptr<const RowConfig> &row) override {
        calls << "select";
        selections << row;
    }
    // Counted apart: a list shorter than its window is at its end at every change of size.
    void dropdownViewControllerDidReachEnd(ViewController *) override { ++reachedEnd; }
    int reachedEnd = 0;
};

// The label doubles as the row's record, and the last argument makes the row disabled.
Item disabledRow(const QString &label) {
    return Item::row(label, std::nullopt, label, false);
}

class DropdownListTest : public hv::test::ControlsTest {
protected:
    // Replaces and destroys an earlier list, so a test may call this once per round of a loop. The
    // recorder stays the same and keeps its entries until the test clears them.
    void make(HourvaneDropdown::Config config = {}) {
        list = std::make_unique<ViewController>(config);
        list->setDelegate(&recorder);
    }
    // Takes the height from sizeHint(), which depends on the items and the button, so both have to
    // be set first. The wait ensures that the list is laid out before positions are read.
    void showList() {
        list->resize(240, list->sizeHint().height());
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }
    // The position is in the viewport's coordinates, so clicks and moves have to be sent to
    // tableView()->viewport() and not to the table itself.
    QPoint centreOfRow(int row) const {
        return list->tableView()->visualRect(list->tableView()->model()->index(row, 0)).center();
    }

    ListRecorder recorder;
    // Declared after the recorder and so destroyed before it; what the list reports while it goes
    // still has a receiver.
    std::unique_ptr<ViewController> list;
};

TEST_F(DropdownListTest, ListShowsAboutTenRowsBeforeItScrolls) {
    make();
    struct Case {
        QList<Item> items;
        qreal height;
    };
    QList<Item> headerFirst{Item::group("Recent")};
    headerFirst << hv::test::plainRows(14);
    // A row is 22 high and a header 24. Three rows give 66, fifteen stop at ten rows or 220, and
    // with a leading header the limit is 24 + 9 * 22 = 222.
    const Case cases[] = {
        {{}, 0},
        {hv::test::plainRows(3), 66},
        {hv::test::plainRows(15), 220},
        {headerFirst, 222},
    };
    for (const Case &c : cases) {
        list->setItems(c.items, false);
        EXPECT_EQ(list->scrollViewHeight(), c.height) << c.items.size();
        // The list plus its margins, 5 points above and below.
        EXPECT_EQ(list->sizeHint().height(), int(c.height) + 10);
    }
}

TEST_F(DropdownListTest, ArrowsSkipHeadersAndStopAtTheEnds) {
    make();
    // By index: 0 header, 1 Acme, 2 and 3 headers, 4 Design, 5 Archived, which is disabled.
    const QList<Item> items{Item::group("Clients"), Item::row("Acme"),   Item::group("Projects"),
                            Item::group("Tasks"),   Item::row("Design"), disabledRow("Archived")};
    list->setItems(items, false);
    struct Step {
        const char *move;
        int expected;
    };
    const Step steps[] = {
        {"down", 1},                       // no highlight: the first row, under the leading header
        {"down", 4},                       // two headers skipped
        {"down", 5},                       // disabled rows take the highlight too
        {"down", 5},                       // the end
        {"up", 4},   {"up", 1}, {"up", 1}, // only a header above
    };
    // The steps form one walk, each starting where the one before it ended, so their order in the
    // table matters.
    for (const Step &step : steps) {
        if (QByteArray(step.move) == "down") {
            list->selectNextRow();
        } else {
            list->selectPreviousRow();
        }
        EXPECT_EQ(list->selectedCell(), step.expected) << step.move;
    }
    // With headers alone there is no row to highlight, and the first-row request leaves the index
    // at -1.
    list->setItems({Item::group("Only a header")}, false);
    list->selectFirstRow();
    EXPECT_EQ(list->selectedCell(), -1);
}

TEST_F(DropdownListTest, OnlyEnabledRowsAreConfirmed) {
    make();
    // A confirmation is reported each time, but with null when nothing is highlighted or the row
    // is disabled. Receivers have to expect null here, and the three confirmations below give
    // null, the row with 7, and null.
    list->setItems({Item::group("Projects"), Item::row(7, std::nullopt, "Design", true), disabledRow("Archived")},
                   false);
    list->confirmSelectedRow(); // nothing highlighted
    list->selectNextRow();
    list->confirmSelectedRow();
    list->selectNextRow();
    // Makes sure the highlight really is on the disabled row, so that the null below comes from
    // the row being disabled and not from a missing highlight.
    ASSERT_EQ(list->selectedCell(), 2);
    list->confirmSelectedRow();
    ASSERT_EQ(recorder.selections.size(), 3);
    EXPECT_EQ(recorder.selections.at(0), nullptr);
    const auto *design = dynamic_cast<const HourvaneDropdown::ValueRowConfig<int> *>(recorder.selections.at(1).get());
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->value, 7);
    EXPECT_EQ(recorder.selections.at(2), nullptr);
}

TEST_F(DropdownListTest, ClicksChooseEnabledRowsAndReloadTheCheckmarks) {
    make();
    list->setItems({Item::group("Projects"), Item::row("Design"), disabledRow("Archived")}, false);
    showList();
    // Clicks on a header and on a disabled row report nothing at all, unlike a confirmation by
    // key, which reports null.
    QTest::mouseClick(list->tableView()->viewport(), Qt::LeftButton, {}, centreOfRow(0));
    QTest::mouseClick(list->tableView()->viewport(), Qt::LeftButton, {}, centreOfRow(2));
    EXPECT_TRUE(recorder.selections.isEmpty());

    // Taken just before the click, so that questions from the first drawing are not mistaken for
    // the reload.
    const int asked = recorder.isSelectedQuestions;
    QTest::mouseClick(list->tableView()->viewport(), Qt::LeftButton, {}, centreOfRow(1));
    ASSERT_EQ(recorder.selections.size(), 1);
    EXPECT_EQ(recorder.selections.at(0)->label().plainText(), "Design");
    EXPECT_EQ(list->selectedCell(), 1);
    // The rows are drawn again and ask for their checkmarks anew.
    EXPECT_TRUE(hv::test::spinUntil([&] { return recorder.isSelectedQuestions > asked; }));
}

// A reader hears each row as the screen shows it, under its group's header, and the list by a name; its select
// action on a row chooses the row as a click does; a header or a disabled row is not chosen.
TEST_F(DropdownListTest, ReadersHearEveryRowAndChooseOneByItsAction) {
    hv::accessibility::installControls();
    make();
    // "No project" stands before any header and is heard without a group. The rows after "City
    // Council" carry its name, and the locked one adds the description of its image.
    list->setItems({Item::row("No project"), Item::group("City Council"),
                    Item::row(7, std::nullopt, "Budget review", true), disabledRow("Archived"),
                    Item::row(8, HourvaneDropdown::LeadingImage{"lock.fill", std::nullopt, "Locked"}, "Vault", false)},
                   false);
    list->setAddProposal(QStringLiteral("Create new project"));
    showList();
    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list->tableView());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->role(), QAccessible::List);
    EXPECT_FALSE(rows->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list->button())->text(QAccessible::Name), "Create new project");

    // Looks the row up anew for each action instead of keeping a pointer from before. The inner
    // list hides the fixture's member of that name, hence this->list.
    const auto rowNamed = [&](const QString &name) -> QAccessibleInterface * {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(this->list->tableView());
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *row = list->child(i);
            if (row->role() == QAccessible::ListItem && row->text(QAccessible::Name) == name) {
                return row;
            }
        }
        return nullptr;
    };
    QStringList heard;
    for (int i = 0; i < rows->childCount(); ++i) {
        if (QAccessibleInterface *row = rows->child(i); row->role() == QAccessible::ListItem) {
            heard << row->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(heard, QStringList({"No project", "City Council", "Budget review - City Council",
                                  "Archived - City Council", "Vault - City Council, Locked"}));
    // Nothing a reader reaches in the list goes unnamed (the list stands alone here, so its window has no title).
    EXPECT_EQ(hv::test::accessibilityFaults(list.get()).filter(QStringLiteral("no name")), QStringList());

    // The ASSERT lines leave only this lambda, not the test around it; a row that is not found
    // still marks the test as failed.
    const auto act = [&](const QString &name) {
        QAccessibleInterface *row = rowNamed(name);
        ASSERT_NE(row, nullptr);
        QAccessibleActionInterface *actions = row->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        actions->doAction(actions->actionNames().constFirst());
    };
    act("City Council");
    act("Archived - City Council");
    // An action may take effect on a later turn of the loop, so the absence of a choice means
    // something only after the loop has run.
    hv::test::spinFor(20);
    EXPECT_TRUE(recorder.selections.isEmpty());
    act("Budget review - City Council");
    ASSERT_TRUE(hv::test::spinUntil([&] { return recorder.selections.size() == 1; }));
    const auto *budget = dynamic_cast<const HourvaneDropdown::ValueRowConfig<int> *>(recorder.selections.at(0).get());
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->value, 7);
}

TEST_F(DropdownListTest, HoverMovesTheHighlightAndLeavingClearsIt) {
    make();
    list->setItems({Item::row("Design"), Item::row("Review"), disabledRow("Archived")}, false);
    showList();
    QWidget *rows = list->tableView()->viewport();
    QTest::mouseMove(rows, centreOfRow(1));
    EXPECT_EQ(list->selectedCell(), 1);
    QTest::mouseMove(rows, centreOfRow(0));
    EXPECT_EQ(list->selectedCell(), 0);
    // A disabled row takes no highlight from the pointer, and the row left behind keeps none.
    QTest::mouseMove(rows, centreOfRow(2));
    EXPECT_EQ(list->selectedCell(), -1);
    // The highlight is gone, so Return at this point chooses nothing, not the row the pointer
    // passed last.
    list->confirmSelectedRow();
    ASSERT_EQ(recorder.selections.size(), 1);
    EXPECT_EQ(recorder.selections.at(0), nullptr);
}

TEST_F(DropdownListTest, EndOfListIsSignalledOncePerThrottle) {
    make();
    list->setItems(hv::test::plainRows(40), false);
    showList();
    QScrollBar *scroller = list->tableView()->verticalScrollBar();
    // Ensures that the list is long enough for position 20 to be far from the end; otherwise the
    // next check would say nothing.
    ASSERT_GT(scroller->maximum(), 100);
    // Filling the list before it had its size was an end already.
    ASSERT_TRUE(hv::test::spinUntil([&] { return !list->throttlesEndOfList(); }));
    recorder.reachedEnd = 0;
    scroller->setValue(20); // far from the end
    EXPECT_EQ(recorder.reachedEnd, 0);
    scroller->setValue(scroller->maximum());
    EXPECT_EQ(recorder.reachedEnd, 1);
    // Leaves the end and returns while the throttle still holds, so the count stays at 1.
    scroller->setValue(scroller->maximum() - 10);
    scroller->setValue(scroller->maximum());
    EXPECT_EQ(recorder.reachedEnd, 1);
    ASSERT_TRUE(hv::test::spinUntil([&] { return !list->throttlesEndOfList(); }));
    // Five short of the maximum already counts as the end, so a report does not need the very last
    // position. It is the second one, since the throttle has run out by now.
    scroller->setValue(scroller->maximum() - 5);
    EXPECT_EQ(recorder.reachedEnd, 2);
}

TEST_F(DropdownListTest, AddProposalButtonSitsAboveTheList) {
    make();
    list->setItems(hv::test::plainRows(2), false);
    const int withoutButton = list->sizeHint().height();
    list->setAddProposal(QStringLiteral("Design"));
    // The button's text starts with a space in front of the proposal.
    EXPECT_EQ(list->button()->text(), " Design");
    EXPECT_FALSE(list->button()->isHidden());
    // The 5 above the list gives way to 8, the button's own height and 3 more. With a button 20
    // high the list would grow by 26.
    EXPECT_EQ(list->sizeHint().height(), withoutButton - 5 + 8 + list->button()->sizeHint().height() + 3);
    showList();
    QTest::mouseClick(list->button(), Qt::LeftButton);
    EXPECT_EQ(recorder.calls.count("addProposal"), 1);
    list->setAddProposal(std::nullopt);
    // Without a proposal the button is hidden and disabled too, and the height goes back to
    // exactly what it was.
    EXPECT_TRUE(list->button()->isHidden());
    EXPECT_FALSE(list->button()->isEnabled());
    EXPECT_EQ(list->sizeHint().height(), withoutButton);
}

// The keyboard reaches the create-new button as the pointer does: Up from the first row, Return presses it.
TEST_F(DropdownListTest, UpFromTheFirstRowHighlightsTheAddProposalAndReturnPressesIt) {
    make();
    list->setItems({Item::group("Projects"), Item::row("Design"), Item::row("Review")}, false);
    list->setAddProposal(QStringLiteral("Create new project"));
    showList();
    // Taken before any highlight, so the test can tell that the button changes its colour and
    // later gets the same one back.
    const QColor unhighlighted = list->button()->palette().color(QPalette::ButtonText);
    list->selectNextRow();
    list->selectPreviousRow();
    EXPECT_TRUE(list->isAddProposalHighlighted());
    // The highlight is either on the button or on a row; when the button takes it, no row keeps
    // it.
    EXPECT_EQ(list->selectedCell(), -1);
    EXPECT_NE(list->button()->palette().color(QPalette::ButtonText), unhighlighted);
    list->selectPreviousRow();
    EXPECT_TRUE(list->isAddProposalHighlighted()) << "nothing above the button";
    // With the button highlighted, a confirmation presses it and reports no selection, not even a
    // null one.
    list->confirmSelectedRow();
    EXPECT_EQ(recorder.calls.count("addProposal"), 1);
    EXPECT_TRUE(recorder.selections.isEmpty());

    list->selectNextRow();
    EXPECT_FALSE(list->isAddProposalHighlighted());
    // Down from the button passes over the header at 0 and lands on the first row.
    EXPECT_EQ(list->selectedCell(), 1);
    EXPECT_EQ(list->button()->palette().color(QPalette::ButtonText), unhighlighted);

    // Without a button, the first row keeps the highlight.
    list->setAddProposal(std::nullopt);
    list->selectPreviousRow();
    EXPECT_FALSE(list->isAddProposalHighlighted());
    EXPECT_EQ(list->selectedCell(), 1);
}

TEST_F(DropdownListTest, ListTakesKeysOnlyWithoutTypedInput) {
    for (const bool inputEnabled : {false, true}) {
        make({.inputEnabled = inputEnabled});
        list->setItems(hv::test::plainRows(3), false);
        showList();
        QTest::keyPress(list->tableView(), Qt::Key_Down);
        EXPECT_EQ(list->selectedCell(), -1) << "presses do nothing";
        // The list acts when a key is released, and only if it saw the press. This release moves
        // the highlight to row 0, and the repeated one after it is ignored, or the highlight would
        // stand on row 1.
        QTest::keyRelease(list->tableView(), Qt::Key_Down);
        hv::test::releaseAutoRepeat(list->tableView(), Qt::Key_Down);
        // A release whose press went elsewhere does nothing.
        QTest::keyRelease(list->tableView(), Qt::Key_Escape);
        EXPECT_EQ(recorder.calls.count("cancel"), 0);
        QTest::keyClick(list->tableView(), Qt::Key_Return);
        QTest::keyClick(list->tableView(), Qt::Key_Escape);
        // With typed input the field has the keyboard and steers the list, so keys sent to the
        // list itself change nothing. Without it, Return chooses "Row 0" and Escape cancels once.
        if (inputEnabled) {
            EXPECT_EQ(list->selectedCell(), -1);
            EXPECT_TRUE(recorder.selections.isEmpty());
        } else {
            EXPECT_EQ(list->selectedCell(), 0);
            ASSERT_EQ(recorder.selections.size(), 1);
            EXPECT_EQ(recorder.selections.at(0)->label().plainText(), "Row 0");
            EXPECT_EQ(recorder.calls.count("cancel"), 1);
        }
        // The recorder is shared by both rounds, so the second has to start with empty lists.
        recorder.selections.clear();
        recorder.calls.clear();
    }
}

TEST_F(DropdownListTest, SelectOnAppearHighlightsTheFirstRowAndHidingResetsIt) {
    make({.selectOnAppear = true});
    list->setItems({Item::group("Recent"), Item::row("Design"), Item::row("Review")}, true);
    // Index 0 is a header, so the first row is 1, and the step below moves to 2. That index holds
    // the header "C" after the items are replaced.
    EXPECT_EQ(list->selectedCell(), 1);
    list->selectNextRow();
    // New items without the flag keep the highlighted index, whatever stands there now.
    list->setItems({Item::row("A"), Item::row("B"), Item::group("C")}, false);
    EXPECT_EQ(list->selectedCell(), 2);
    list->confirmSelectedRow();
    // value(0) gives null for an empty list as well; the "select" in the call list at the end
    // shows that a confirmation was in fact reported.
    EXPECT_EQ(recorder.selections.value(0), nullptr);
    showList();
    // Appearing sets the highlight anew on the first row, now at 0 because the new items begin
    // without a header.
    EXPECT_EQ(list->selectedCell(), 0);
    list->hide();
    EXPECT_EQ(list->selectedCell(), -1);
    // Moving the highlight and replacing items are not reported; only the confirmation, the
    // showing and the hiding are.
    EXPECT_EQ(recorder.calls, (QStringList{"select", "appear", "disappear"}));
}

TEST(DropdownItems, RowsCarryTheirRecordsAndPlainText) {
    const QList<Item> items{Item::group("Clients"), Item::row("Acme"),
                            Item::row(QStringLiteral("id-1"), std::nullopt, QStringLiteral("Globex"), true)};
    QList<qreal> heights;
    for (const Item &item : items) {
        heights << item.height();
    }
    // These heights are what the list adds up when it works out how tall it should be.
    EXPECT_EQ(heights, (QList<qreal>{24, 22, 22}));
    EXPECT_TRUE(items.at(0).isGroup());
    // A header has no row config, so code that goes through the items has to check for null before
    // using one.
    EXPECT_EQ(items.at(0).rowConfig(), nullptr);

    hv::StyledText styled;
    styled.append("Bold", hv::controlTheme::systemFont(13, QFont::Bold), QColor(Qt::red)).append(" plain");
    EXPECT_EQ(Item::row(styled).rowConfig()->label().plainText(), "Bold plain");
    EXPECT_TRUE(Item::row("").rowConfig()->enabled());

    const HourvaneDropdown::Config defaults;
    EXPECT_TRUE(defaults.inputEnabled);
    EXPECT_FALSE(defaults.shouldOpenDropdownOnTextChange || defaults.showSelection || defaults.selectOnAppear);
    const HourvaneDropdown::AddProposal a{"Design", [] {}};
    const HourvaneDropdown::AddProposal b{"Design", nullptr};
    // The id depends on the text and not on the action, so two proposals with the same text count
    // as the same one even when one has no action.
    EXPECT_EQ(a.id(), b.id());
}

// A picker's rows and headers show one line each: a name of megabytes is cut when its row is made, not measured
// at each paint.
TEST(DropdownItems, VeryLongNamesAreCutWhenTheRowIsMade) {
    const QString huge = hv::test::megabytesOf(u'n');
    EXPECT_TRUE(hv::test::isShownCut(Item::group(huge).groupLabel(), u'n'));
    EXPECT_TRUE(hv::test::isShownCut(
        *Item::row(QStringLiteral("id-1"), std::nullopt, huge, true).rowConfig()->label().string(), u'n'));
    // A styled label is cut run by run: each long run is shortened separately, while the short " -
    // " between them stays whole. The number of runs therefore remains three.
    hv::StyledText styled;
    styled.append(huge, hv::controlTheme::systemFont(13, QFont::Bold)).append(" - ").append(huge);
    const QList<hv::StyledText::Run> runs = Item::row(styled).rowConfig()->label().attributed()->runs();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_TRUE(hv::test::isShownCut(runs.at(0).text, u'n'));
    EXPECT_EQ(runs.at(0).font, hv::controlTheme::systemFont(13, QFont::Bold)) << "the runs keep their styles";
    EXPECT_EQ(runs.at(1).text, " - ");
    EXPECT_TRUE(hv::test::isShownCut(runs.at(2).text, u'n'));
}

} // namespace
