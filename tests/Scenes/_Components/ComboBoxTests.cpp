/*
 * Drives the combo box with real mouse and key events and checks what its owner is told, in which
 * order, and whether the list, the chevron and the keyboard focus agree afterwards. A test picks
 * typed or untyped input through the config it gives to make(), which builds the control, connects
 * the recorder and shows the window. Control then runs from the event through the combo box and
 * its dropdown to the recorder, which closes the list itself once a project is chosen. Focus moves
 * are reported too, so tests that compare whole call lists either clear them after placing the
 * focus or count the opening report in.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/LongTextSupport.h"
#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using hv::HourvaneComboBox;
using hv::HourvaneDropdown;
using hv::test::spinFor;
using hv::test::spinUntil;
using Item = hv::HourvaneDropdown::Item;

namespace {

// The record a row carries. The recorder casts a row's config back to ValueRowConfig<Project> to
// read the id, so the type handed to Item::row and the type in the cast have to match.
struct Project {
    QString id;
};

// An owner that writes down the combo box's reports and keeps a chosen project, as the pickers do.
class PickerRecorder : public QObject, public hv::HourvaneComboBoxDelegate {
public:
    // One list for all reports, so that a test can compare their order and not just their
    // presence.
    QStringList calls;
    // Empty until the first choice. An empty optional equals no string, so no row counts as
    // selected before then, not even one whose id is an empty string.
    std::optional<QString> chosenId;
    QList<std::shared_ptr<const RowConfig>> selections;

    void comboBoxTextDidChange(HourvaneComboBox *) override { calls << "textDidChange"; }
    void comboBoxDidRequestSearch(HourvaneComboBox *) override { calls << "requestSearch"; }
    void comboBoxDidBeginEditing(HourvaneComboBox *) override { calls << "beginEditing"; }
    void comboBoxDidEndEditing(HourvaneComboBox *) override { calls << "endEditing"; }
    void comboBoxDidShow(HourvaneComboBox *) override { calls << "show"; }
    void comboBoxDidClose(HourvaneComboBox *) override { calls << "close"; }
    void comboBoxDidChooseAddProposal(HourvaneComboBox *) override { calls << "addProposal"; }
    // The answer behind a row's checkmark. A row with another kind of record fails the cast and
    // counts as not selected; with chosenId "1", the project with id "1" is the one that matches.
    bool comboBoxIsSelected(HourvaneComboBox *, const RowConfig &row) override {
        const auto *project = dynamic_cast<const HourvaneDropdown::ValueRowConfig<Project> *>(&row);
        return project && chosenId == project->value.id;
    }
    // The id is kept before the list is closed, and close() reports back while this call is still
    // running, which is why the recorded order is "select" and then "close". A null row, or one
    // without a Project, is written down but leaves both the choice and the list as they are.
    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override {
        calls << "select";
        selections << row;
        if (const auto *project = dynamic_cast<const HourvaneDropdown::ValueRowConfig<Project> *>(row.get())) {
            chosenId = project->value.id;
            comboBox->dropdown()->close();
        }
    }
    // Counted apart: a list shorter than its window is at its end at every change of size.
    void comboBoxDidReachEnd(HourvaneComboBox *) override { ++reachedEnd; }
    int reachedEnd = 0;
};

// The header takes index 0, so project i stands at index i + 1. projects(3) gives four items: the
// header, then ids "0", "1" and "2" at indices 1 to 3.
QList<Item> projects(int count) {
    QList<Item> items{Item::group("Projects")};
    for (int i = 0; i < count; ++i) {
        Project project;
        project.id = QString::number(i);
        items << Item::row(project, std::nullopt, QStringLiteral("Project %1").arg(i), true);
    }
    return items;
}

class ComboBoxTest : public hv::test::ControlsTest {
protected:
    // The delegate is set before the window is shown, so reports caused by the first focus are
    // recorded as well. Both widgets are children of the window and are destroyed with it; a test
    // that calls this twice has to delete the first pair itself.
    void make(HourvaneComboBox::Config config) {
        comboBox = new HourvaneComboBox(config, window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(comboBox);
        layout->addWidget(other);
        comboBox->setDelegate(&recorder);
        comboBox->setItems(projects(3), true);
        show();
    }
    // The chevron is a checkable button. Tests compare its state with dropdown()->isShown(), as
    // the two could drift apart if the list were closed by something other than the chevron.
    bool chevronShowsOpen() const { return comboBox->disclosureButton()->isChecked(); }

    // TearDown destroys the window, and the combo box with it, before the fixture's members go, so
    // a report sent during that destruction still finds its receiver.
    PickerRecorder recorder;
    HourvaneComboBox *comboBox = nullptr;
    QLineEdit *other = nullptr;
};

// The chosen record's name, shown on one line, is cut once when it is set.
TEST_F(ComboBoxTest, AVeryLongChosenNameIsCutWhenSet) {
    make(HourvaneComboBox::Config::searchable(std::nullopt));
    comboBox->setStringValue(hv::test::megabytesOf(u'n'));
    EXPECT_TRUE(hv::test::isShownCut(comboBox->stringValue(), u'n'));
    // A short name set afterwards comes back unchanged, so the cut depends on the length of the
    // new text and leaves no trace of the old one.
    comboBox->setStringValue(QStringLiteral("Website"));
    EXPECT_EQ(comboBox->stringValue(), QStringLiteral("Website"));
}

TEST_F(ComboBoxTest, WithoutTypedInputAClickAnywhereTogglesTheList) {
    make(HourvaneComboBox::Config());
    EXPECT_EQ(comboBox->iconView(), nullptr);
    ASSERT_NE(comboBox->disclosureButton(), nullptr);
    EXPECT_TRUE(comboBox->field()->isReadOnly());
    EXPECT_EQ(comboBox->field()->focusPolicy(), Qt::TabFocus) << "a click gives the keyboard to the list";
    // The field takes the window's first focus now that Tab reaches it; the clicks below start from elsewhere.
    other->setFocus(Qt::OtherFocusReason);
    recorder.calls.clear();

    QTest::mouseClick(comboBox->field(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(comboBox->dropdown()->isShown());
    EXPECT_TRUE(chevronShowsOpen());
    // The list has the keyboard and the first row highlighted.
    EXPECT_TRUE(comboBox->dropdown()->controller()->tableView()->hasFocus());
    // Index 0 is the "Projects" header, so the first row that can be highlighted is 1. Down moves
    // to 2, which holds the project with id "1".
    EXPECT_EQ(comboBox->dropdown()->controller()->selectedCell(), 1);
    QTest::keyClick(comboBox->dropdown()->controller()->tableView(), Qt::Key_Down);
    QTest::keyClick(comboBox->dropdown()->controller()->tableView(), Qt::Key_Return);
    EXPECT_EQ(recorder.chosenId, "1");
    EXPECT_FALSE(comboBox->dropdown()->isShown()) << "the owner closed it";
    EXPECT_FALSE(chevronShowsOpen());

    // The owner sets the name from code. That is not typing, so no "textDidChange" may follow, as
    // the last check confirms.
    comboBox->setStringValue("Project 1");
    QTest::mouseClick(comboBox->field(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(comboBox->dropdown()->isShown());
    // The second "show" belongs to the reopening click; the list can be opened again although the
    // field now holds a name.
    EXPECT_EQ(recorder.calls, (QStringList{"show", "select", "close", "show"}));
    EXPECT_FALSE(recorder.calls.contains("textDidChange"));
}

// Without typed input Tab reaches the field, which then wears the ring that a click leaves off; Space, Return and
// Down open the list, which has the keyboard, and Escape there gives it back to the field, ring and all.
TEST_F(ComboBoxTest, WithoutTypedInputTabReachesTheFieldAndItsKeysOpenTheList) {
    make(HourvaneComboBox::Config());
    comboBox->setPlaceholder(QStringLiteral("Workspace"));
    QWidget *field = comboBox->field();
    // Focus with a mouse reason draws no ring, which makes this picture the baseline for the
    // pictures taken after Tab.
    field->setFocus(Qt::MouseFocusReason);
    const QImage byClick = field->grab().toImage();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Down}) {
        SCOPED_TRACE(int(key));
        other->setFocus(Qt::OtherFocusReason);
        // The second field comes after the combo box in the window, so Backtab leads back into it.
        // Going through the key event gives the field a keyboard reason for its focus, and the
        // ring depends on that reason.
        QTest::keyClick(other, Qt::Key_Backtab);
        ASSERT_TRUE(field->hasFocus());
        const QImage byTab = field->grab().toImage();
        EXPECT_NE(byTab, byClick) << "the ring shows after Tab";
        QTest::keyClick(field, key);
        ASSERT_TRUE(comboBox->dropdown()->isShown());
        QWidget *rows = comboBox->dropdown()->controller()->tableView();
        EXPECT_TRUE(rows->hasFocus());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(rows)->text(QAccessible::Name), QStringLiteral("Workspace"))
            << "the list is named as its field";
        EXPECT_EQ(QAccessible::queryAccessibleInterface(rows->window())->text(QAccessible::Name),
                  QStringLiteral("Workspace"))
            << "and so is the window it opens in";
        EXPECT_FALSE(recorder.chosenId.has_value()) << "the key that opens the list chooses nothing";
        QTest::keyClick(rows, Qt::Key_Escape);
        // Waits for the list to close and for the focus to return; the picture compared next shows
        // the ring only when both have happened.
        ASSERT_TRUE(hv::test::spinUntil([&] { return !comboBox->dropdown()->isShown() && field->hasFocus(); }));
        EXPECT_EQ(field->grab().toImage(), byTab);
    }
}

TEST_F(ComboBoxTest, ChevronAlwaysShowsTheListsRealState) {
    make(HourvaneComboBox::Config::searchable(std::nullopt));
    QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
    ASSERT_TRUE(comboBox->dropdown()->isShown());
    EXPECT_TRUE(chevronShowsOpen());
    // With typed input the keyboard stays in the field while the list is open, so Escape is sent
    // to the field. Without typed input the list itself would receive it.
    QTest::keyClick(comboBox->field(), Qt::Key_Escape);
    EXPECT_FALSE(comboBox->dropdown()->isShown());
    EXPECT_FALSE(chevronShowsOpen()) << "closed by Escape, the chevron points down again";
    QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
    EXPECT_TRUE(comboBox->dropdown()->isShown());
    EXPECT_TRUE(chevronShowsOpen());
    QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
    EXPECT_FALSE(comboBox->dropdown()->isShown());
    EXPECT_FALSE(chevronShowsOpen());
}

TEST_F(ComboBoxTest, DisabledComboBoxDoesNotOpen) {
    for (const bool inputEnabled : {false, true}) {
        HourvaneComboBox::Config config = HourvaneComboBox::Config::searchable("circle.fill");
        // Starts from the searchable config and changes just the input flag, so both rounds have
        // the same icon and differ only in how the field takes input.
        config.inputEnabled = inputEnabled;
        make(config);
        ASSERT_TRUE(comboBox->isVisible());
        comboBox->setEnabled(false);
        EXPECT_FALSE(comboBox->field()->isEnabled());
        EXPECT_FALSE(comboBox->disclosureButton()->isEnabled());
        QTest::mouseClick(comboBox->field(), Qt::LeftButton, {}, QPoint(40, 10));
        QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
        EXPECT_FALSE(comboBox->dropdown()->isShown()) << inputEnabled;
        EXPECT_FALSE(chevronShowsOpen());
        // The same click now opens the list, which shows that the clicks above failed because the
        // control was disabled and not because they missed it.
        comboBox->setEnabled(true);
        QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
        EXPECT_TRUE(comboBox->dropdown()->isShown()) << inputEnabled;
        comboBox->dropdown()->close();
        // make() adds a new pair to the same window and layout in the next round, so this pair has
        // to go first or the two would share the space.
        delete comboBox;
        delete other;
    }
}

TEST_F(ComboBoxTest, ChevronBeginsEditingOnlyWhenTheFieldIsNotEdited) {
    make(HourvaneComboBox::Config::searchable(std::nullopt));
    // The keyboard has to be elsewhere, otherwise the field would already be edited and the
    // chevron would have no beginning to report.
    other->setFocus();
    recorder.calls.clear();
    QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
    // Once, from the chevron: the keyboard moving into the field during the opening is no report.
    EXPECT_EQ(recorder.calls, (QStringList{"beginEditing", "show"}));
    EXPECT_TRUE(comboBox->field()->hasFocus());
    QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.calls.last(), "close");
    // Typing in the field and then opening with the chevron: no further beginning.
    QTest::keyClicks(comboBox->field(), "p");
    // Typing opens the list, so it is closed here; otherwise the next click on the chevron would
    // close it instead of opening it.
    comboBox->dropdown()->close();
    recorder.calls.clear();
    QTest::mouseClick(comboBox->disclosureButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.calls, QStringList{"show"});
}

// Space in the empty field opens the list as the chevron does and types nothing, so the search typed next matches;
// once there is text, a space is part of it.
TEST_F(ComboBoxTest, SpaceInTheEmptyFieldOpensTheListAndTypesNothing) {
    make(HourvaneComboBox::Config::searchable(std::nullopt));
    comboBox->focus();
    ASSERT_TRUE(comboBox->field()->hasFocus());
    QTest::keyClick(comboBox->field(), Qt::Key_Space);
    EXPECT_TRUE(comboBox->dropdown()->isShown());
    EXPECT_TRUE(chevronShowsOpen());
    // An empty and a null QString compare equal, so this holds whichever of the two the field
    // returns.
    EXPECT_EQ(comboBox->stringValue(), QString());
    QTest::keyClick(comboBox->field(), Qt::Key_Space);
    EXPECT_TRUE(comboBox->dropdown()->isShown()) << "a second Space leaves the list open";
    // The exact text checked next proves two things: neither Space before it left a blank in
    // front, and the space between the word and the number was kept.
    QTest::keyClicks(comboBox->field(), "Project 1");
    EXPECT_EQ(comboBox->stringValue(), QStringLiteral("Project 1"));
}

TEST_F(ComboBoxTest, TypedInputRelaysEveryReportOfTheDropdown) {
    make(HourvaneComboBox::Config::searchable("circle.fill"));
    comboBox->focus();
    ASSERT_TRUE(comboBox->field()->hasFocus());
    EXPECT_EQ(recorder.calls, QStringList{"beginEditing"});
    QTest::keyClicks(comboBox->field(), "pr");
    EXPECT_TRUE(comboBox->dropdown()->isShown()) << "typing opens the list";
    ASSERT_TRUE(spinUntil([&] { return recorder.calls.contains("requestSearch"); }));
    // The first letter changes the text and opens the list; the second only changes the text. The
    // search request comes later and once for both letters, hence the wait before this comparison.
    EXPECT_EQ(recorder.calls, (QStringList{"beginEditing", "textDidChange", "show", "textDidChange", "requestSearch"}));

    comboBox->setAddProposal(QStringLiteral("Create \"pr\""));
    QTest::mouseClick(comboBox->dropdown()->controller()->button(), Qt::LeftButton);
    EXPECT_EQ(recorder.calls.last(), "addProposal");

    comboBox->setItems(projects(30), true);
    // Loading the rows can itself count as reaching the end and start the throttle. The scroll
    // below would then go unreported, so the test waits until the throttle has run out and counts
    // from there.
    ASSERT_TRUE(spinUntil([&] { return !comboBox->dropdown()->controller()->throttlesEndOfList(); }));
    const int reached = recorder.reachedEnd;
    QScrollBar *scroller = comboBox->dropdown()->controller()->tableView()->verticalScrollBar();
    scroller->setValue(scroller->maximum());
    EXPECT_EQ(recorder.reachedEnd, reached + 1);

    // Return confirms the highlighted row; the owner's choice then shows as the checkmark.
    QTest::keyClick(comboBox->field(), Qt::Key_Down);
    QTest::keyClick(comboBox->field(), Qt::Key_Return);
    // One Down led to id "1" at index 2, so the highlight stood on index 1, the first row under
    // the header, before the key.
    EXPECT_EQ(recorder.chosenId, "1");
    EXPECT_EQ(recorder.calls.mid(recorder.calls.size() - 2), (QStringList{"select", "close"}));
    // Index 2 is the chosen project "1" and index 1 is project "0". The question travels from the
    // dropdown through the combo box to the recorder's comboBoxIsSelected().
    const auto &rows = comboBox->dropdown()->controller()->items();
    EXPECT_TRUE(comboBox->dropdown()->dropdownViewControllerIsSelected(comboBox->dropdown()->controller(),
                                                                       *rows.at(2).rowConfig()));
    EXPECT_FALSE(comboBox->dropdown()->dropdownViewControllerIsSelected(comboBox->dropdown()->controller(),
                                                                        *rows.at(1).rowConfig()));

    other->setFocus();
    EXPECT_EQ(recorder.calls.last(), "endEditing");
    // Without an owner there is nobody to ask, and the row that was selected a moment ago has to
    // be answered with false.
    comboBox->setDelegate(nullptr);
    EXPECT_FALSE(comboBox->dropdown()->dropdownViewControllerIsSelected(comboBox->dropdown()->controller(),
                                                                        *rows.at(2).rowConfig()));
}

TEST_F(ComboBoxTest, IconAndChevronKeepTheirPlacesAndTheTextClearOfThem) {
    make(HourvaneComboBox::Config::searchable("circle.fill"));
    // In a height of 24 a square of 16 leaves 4 above and below. The chevron ends 3 before the
    // right edge, so it starts at 220 - 3 - 16 = 201.
    comboBox->resize(220, 24);
    QLabel *icon = comboBox->iconView();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->geometry(), QRect(7, 4, 16, 16));
    EXPECT_EQ(comboBox->disclosureButton()->geometry(), QRect(220 - 3 - 16, 4, 16, 16));
    const QMargins margins = comboBox->field()->textMargins();
    // QRect::right() is left + width - 1, here 7 + 16 - 1 = 22, so the text starts at 22 or
    // further right.
    EXPECT_GE(margins.left(), icon->geometry().right());
    EXPECT_GE(margins.right(), 12 + 3);
    comboBox->setEnabled(false);
    // The tint changes while the control is disabled, and the icon must still have a picture once
    // it is enabled again.
    comboBox->setIconTint(QColor("#FF5722"));
    comboBox->setEnabled(true);
    EXPECT_FALSE(icon->pixmap().isNull());
}

} // namespace
