#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QLineEdit>

using hv::HourvaneDropdown;
using hv::test::spinFor;
using hv::test::spinUntil;

namespace {

// A dropdown wired to a base text field the way its owners wire it, in a window with a second field.
class DropdownTest : public hv::test::ControlsTest {
protected:
    void make(HourvaneDropdown::Config config = {}) {
        field = new hv::HourvaneBaseTextField(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(field);
        layout->addWidget(other);
        dropdown = std::make_unique<HourvaneDropdown>(config);
        dropdown->setDelegate(&recorder);
        dropdown->setView(field);
        field->setHourvaneDelegate(dropdown.get());
        dropdown->controller()->setItems(hv::test::plainRows(3), false);
        show();
    }

    // Waits out every timer of the dropdown: the debounce and the close check.
    static void settle() { spinFor(int(1000 * 0.6 * hv::test::controlsSleepScale) + 20); }

    hv::test::DropdownRecorder recorder;
    hv::HourvaneBaseTextField *field = nullptr;
    QLineEdit *other = nullptr;
    std::unique_ptr<HourvaneDropdown> dropdown;
};

TEST_F(DropdownTest, TypingReportsEveryChangeAndOneSearchAfterThePause) {
    make();
    field->setFocus();
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(recorder.count("textDidChange"), 3);
    EXPECT_EQ(recorder.count("requestSearch"), 0);
    ASSERT_TRUE(spinUntil([&] { return recorder.count("requestSearch") == 1; }));
    settle();
    EXPECT_EQ(recorder.count("requestSearch"), 1);
    // Setting the text from code is no typing.
    field->setStringValue("abcd");
    settle();
    EXPECT_EQ(recorder.count("textDidChange"), 3);
    // Typing never opens a dropdown that is not asked to.
    EXPECT_FALSE(dropdown->isShown());
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_FALSE(dropdown->isShown());
}

TEST_F(DropdownTest, InputKeepsTheKeyboardAndOpeningSwallowsItsOwnFocusEvents) {
    make({.shouldOpenDropdownOnTextChange = true});
    other->setFocus();
    recorder.calls.clear();
    dropdown->open();
    ASSERT_TRUE(dropdown->isShown());
    // The opening moved the keyboard into the input without a report of its own.
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(dropdown->isOpening());
    EXPECT_EQ(recorder.calls, QStringList{"show"});
    EXPECT_TRUE(window->isActiveWindow());
    EXPECT_FALSE(dropdown->popover()->isActiveWindow());

    // Keys typed with the list open go on reaching the input, which keeps its caret at the end.
    QTest::keyClicks(field, "de");
    EXPECT_EQ(field->text(), "de");
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(dropdown->controller()->selectedCell(), 0);
    hv::test::releaseAutoRepeat(field, Qt::Key_Down);
    EXPECT_EQ(dropdown->controller()->selectedCell(), 0);
    QTest::keyClick(field, Qt::Key_Enter);
    ASSERT_EQ(recorder.selections.size(), 1);
    EXPECT_EQ(recorder.selections.at(0)->label().plainText(), "Row 0");
    EXPECT_TRUE(dropdown->isShown()) << "a choice leaves closing to the owner";
}

TEST_F(DropdownTest, EndOfEditingClosesAfterTheCheckUnlessARowWasChosen) {
    make();
    field->setFocus();
    dropdown->open();
    other->setFocus();
    EXPECT_EQ(recorder.count("endEditing"), 1);
    EXPECT_TRUE(dropdown->isShown());
    ASSERT_TRUE(spinUntil([&] { return !dropdown->isShown(); }));
    EXPECT_EQ(recorder.calls.last(), "close");

    // A choice reported within the check keeps the list open.
    field->setFocus();
    dropdown->open();
    other->setFocus();
    dropdown->controller()->selectNextRow();
    dropdown->controller()->confirmSelectedRow();
    ASSERT_TRUE(spinUntil([&] { return !dropdown->isSelecting(); })) << "the check clears the choice";
    EXPECT_TRUE(dropdown->isShown());
    // The focus coming back while a choice is in progress is not a new beginning.
    recorder.calls.clear();
    dropdown->controller()->confirmSelectedRow();
    field->setFocus();
    EXPECT_EQ(recorder.count("beginEditing"), 0);
}

TEST_F(DropdownTest, NoCloseWhileThePrimaryButtonIsHeld) {
    make();
    field->setFocus();
    dropdown->open();
    QTest::mousePress(other, Qt::LeftButton);
    dropdown->close();
    settle();
    EXPECT_TRUE(dropdown->isShown());
    EXPECT_EQ(recorder.count("close"), 0);
    // Released elsewhere, the click closes the list.
    QTest::mouseRelease(other, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !dropdown->isShown(); }));
    EXPECT_EQ(recorder.count("close"), 1);

    // A click in the input itself is the owner's: the list stays.
    dropdown->open();
    QTest::mouseClick(field, Qt::LeftButton);
    settle();
    EXPECT_TRUE(dropdown->isShown());
}

TEST_F(DropdownTest, EscapeClosesAndReturnWithTheListClosedConfirmsNone) {
    make();
    field->setFocus();
    dropdown->open();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dropdown->isShown());
    EXPECT_EQ(recorder.calls.last(), "close");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(recorder.selections.size(), 1);
    EXPECT_EQ(recorder.selections.at(0), nullptr);
    EXPECT_FALSE(dropdown->isSelecting());
}

TEST_F(DropdownTest, ListIsPlacedUnderTheInputAtItsWidth) {
    make();
    dropdown->controller()->setItems(hv::test::plainRows(15), false);
    dropdown->open();
    const QRect popover = dropdown->popover()->geometry();
    const QPoint fieldBottomLeft = field->mapToGlobal(QPoint(0, field->height()));
    EXPECT_EQ(popover.width(), field->width());
    EXPECT_EQ(popover.left(), fieldBottomLeft.x());
    EXPECT_GE(popover.top(), fieldBottomLeft.y());
    EXPECT_LE(popover.top(), fieldBottomLeft.y() + 4);
    // Ten rows and the margins, inside a hairline border.
    EXPECT_EQ(popover.height(), 220 + 10 + 2);
    // Opening twice or without a window changes nothing.
    dropdown->open();
    EXPECT_EQ(recorder.count("show"), 1);
    dropdown->close();
    window->hide();
    dropdown->open();
    EXPECT_FALSE(dropdown->isShown());
    EXPECT_FALSE(dropdown->isOpening());
}

TEST_F(DropdownTest, WithoutDelegateTheListStillOpensClosesAndDebounces) {
    make();
    dropdown->setDelegate(nullptr);
    recorder.calls.clear();
    field->setFocus();
    QTest::keyClicks(field, "x");
    dropdown->open();
    EXPECT_TRUE(dropdown->isShown());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dropdown->isShown());
    settle();
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(DropdownTest, WithoutTypedInputTheListTakesTheKeyboard) {
    make({.inputEnabled = false});
    dropdown->open();
    ASSERT_TRUE(dropdown->isShown());
    EXPECT_TRUE(dropdown->controller()->tableView()->hasFocus());
    QTest::keyClick(dropdown->controller()->tableView(), Qt::Key_Down);
    QTest::keyClick(dropdown->controller()->tableView(), Qt::Key_Escape);
    EXPECT_FALSE(dropdown->isShown());
    EXPECT_EQ(recorder.calls.last(), "close");
}

} // namespace
