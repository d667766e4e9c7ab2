/*
 * Checks what the text controls tell their delegates, and how they draw placeholder, caret and
 * disabled text. Each recorder implements one delegate interface and turns its callbacks into
 * strings, so a test can compare both which calls came and in what order. The tests put a control
 * into the fixture's window, attach the recorder, send key events and read the list, clearing it
 * between steps where only the newest calls matter. Colours are checked in both themes by
 * switching the theme while the test runs.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseSearchField.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneBaseTextView.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"
#include "Scenes/_Components/HourvaneSearchField.h"
#include "Scenes/_Components/HourvaneSuggestionTextView.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>

using hv::HourvaneDropdown;
using hv::test::spinUntil;

namespace {

// Writes one word per callback and leaves the field alone, so the list shows purely what the field
// reported.
class FieldRecorder : public QObject, public hv::HourvaneTextFieldDelegate {
public:
    QStringList calls;
    void textFieldTextDidChange(QLineEdit *) override { calls << "change"; }
    void textFieldDidPressEnter(QLineEdit *) override { calls << "enter"; }
    void textFieldDidPressEscape(QLineEdit *) override { calls << "escape"; }
    void textFieldDidPressDownArrow(QLineEdit *) override { calls << "down"; }
    void textFieldDidPressUpArrow(QLineEdit *) override { calls << "up"; }
    void textFieldDidPressDeleteWithoutChange(QLineEdit *) override { calls << "deleteWithoutChange"; }
};

using TextInputTest = hv::test::ControlsTest;

// The field reports keys when they are released. A flag notes whether the text changed since the
// press, which is how a Backspace that deleted something is told from one that found nothing to
// delete.
TEST_F(TextInputTest, BaseTextFieldReportsKeysOnReleaseAndDeleteOnlyWhenNothingChanged) {
    auto *field = new hv::HourvaneBaseTextField(window.get());
    layout->addWidget(field);
    FieldRecorder recorder;
    field->setHourvaneDelegate(&recorder);
    show();
    field->setFocus();
    // The field is empty, so Backspace changes nothing and only the special report comes.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(recorder.calls, QStringList{"deleteWithoutChange"});
    // keyClicks() sends a press and a release for each letter, so the flag is set and cleared
    // twice here.
    QTest::keyClicks(field, "ab");
    EXPECT_FALSE(field->textDidChange()) << "cleared by the release";
    recorder.calls.clear();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(recorder.calls, QStringList{"change"});

    recorder.calls.clear();
    QTest::keyPress(field, Qt::Key_Return);
    EXPECT_TRUE(recorder.calls.isEmpty()) << "a press is no report";
    QTest::keyRelease(field, Qt::Key_Return);
    // A release whose press went elsewhere (a dialog that closed on it) is no report either.
    QTest::keyRelease(field, Qt::Key_Return);
    for (const Qt::Key key : {Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Tab}) {
        QTest::keyClick(field, key);
    }
    // Releases that belong to a held key's auto-repeat must not count as further presses of Down.
    hv::test::releaseAutoRepeat(field, Qt::Key_Down);
    // The first "enter" is Return and the second is the keypad's Enter. The stray release, Left,
    // Tab and the auto-repeat add nothing.
    EXPECT_EQ(recorder.calls, (QStringList{"enter", "enter", "escape", "down", "up"}));

    recorder.calls.clear();
    QTest::keyPress(field, Qt::Key_X);
    // Code replaces the text while the key is still down. That must not add a second report, and
    // the release must still clear the flag.
    field->setStringValue("from code");
    QTest::keyRelease(field, Qt::Key_X);
    EXPECT_EQ(recorder.calls, QStringList{"change"});
    EXPECT_FALSE(field->textDidChange());
}

TEST_F(TextInputTest, BaseTextViewDrawsItsPlaceholderTwiceInsetWhileEmpty) {
    auto *view = new hv::HourvaneBaseTextView(window.get());
    layout->addWidget(view);
    show();
    view->setAttributedPlaceholder(hv::StyledText("Describe the work"));
    // A styled placeholder set from outside is used as it is.
    EXPECT_EQ(view->placeholder(), view->attributedPlaceholder());
    const QRectF viewport = view->viewport()->rect();
    const QRectF placeholder = view->placeholderRect();
    // The placeholder begins 6 pixels in and is 10 narrower than the viewport, so 4 remain on the
    // right: a viewport 100 wide gives 6 to 96.
    EXPECT_EQ(placeholder.left(), viewport.left() + 6);
    EXPECT_EQ(placeholder.width(), viewport.width() - 10);
}

// Notes the field's text at the moment of the call, which shows that the text is already up to
// date when the delegate hears of the change.
class SearchRecorder : public QObject, public hv::HourvaneSearchField::Delegate {
public:
    QStringList calls;
    void searchFieldTextDidChange(hv::HourvaneSearchField *field) override { calls << "change:" + field->text(); }
    void searchFieldDidCancel(hv::HourvaneSearchField *) override { calls << "cancel"; }
    void searchFieldDidSelectSuggestion(hv::HourvaneSearchField *, const QString &suggestion) override {
        calls << "select:" + suggestion;
    }
};

TEST_F(TextInputTest, SearchFieldReportsAtOnceAndLeavesTheCancelToItsDelegate) {
    auto *field = new hv::HourvaneSearchField(window.get());
    layout->addWidget(field);
    SearchRecorder recorder;
    field->setFieldDelegate(&recorder);
    show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_S);
    EXPECT_EQ(recorder.calls, QStringList{"change:s"});
    // Deleting and typing again ends with "s" once more, the text that the cancel check below
    // expects. It also adds calls, so later checks look only at the last one.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_S);

    field->setSuggestions({"Slack", "Sublime"});
    ASSERT_TRUE(field->dropdown()->isShown());
    EXPECT_EQ(field->dropdown()->itemCount(), 2);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(field->dropdown()->isShown()) << "Return with no row chosen changes nothing";
    // Down chooses the first row, and only then does Return report a suggestion and close the
    // list.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(recorder.calls.last(), "select:Slack");
    EXPECT_FALSE(field->dropdown()->isShown());

    field->setSuggestions({"Slack"});
    ASSERT_TRUE(field->cancelButton()->isVisible());
    // Cancel closes the list and tells the delegate, but leaves the text untouched; a delegate
    // that wants an empty field has to clear it.
    field->cancelButton()->trigger();
    EXPECT_EQ(recorder.calls.last(), "cancel");
    EXPECT_EQ(field->text(), "s") << "the delegate decides what the cancel does";
    EXPECT_FALSE(field->dropdown()->isShown());
    field->setSuggestions({"Slack"});
    // An empty set of suggestions closes the open list and removes its old rows.
    field->setSuggestions({});
    EXPECT_FALSE(field->dropdown()->isShown());
    EXPECT_EQ(field->dropdown()->itemCount(), 0);
}

// The pixels of the column at the field's caret position that are of the colour.
int caretColumnPixels(hv::HourvaneBaseSearchField *field, const QColor &color) {
    const QImage image = field->grab().toImage();
    const int x = field->caretRect().x();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The comparison is exact, so pixels where the caret's colour is blended with another
        // don't count.
        count += QColor(image.pixel(x, y)) == color ? 1 : 0;
    }
    return count;
}

TEST_F(TextInputTest, TheSearchFieldsCaretIsGrayWhileItHasTheFocus) {
    for (const bool dark : {false, true}) {
        hv::test::setDarkTheme(dark);
        // A new field for each theme, deleted at the end of the pass, so the second one doesn't
        // share the layout with the first.
        auto *field = new hv::HourvaneBaseSearchField(window.get());
        layout->addWidget(field);
        field->setText("Slack");
        show();
        const QColor caret = hv::colors::gray999999();
        EXPECT_EQ(hv::HourvaneBaseSearchField::caretColor(), caret);
        // The field may have received the focus when the window was shown, so it is taken away
        // before the picture without a caret.
        field->clearFocus();
        ASSERT_TRUE(spinUntil([&] { return !field->hasFocus(); }));
        EXPECT_EQ(caretColumnPixels(field, caret), 0) << "no caret without the focus";
        field->setFocus();
        ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
        // Puts the caret behind the last letter without selecting anything, so no letter covers
        // the column that is counted.
        field->end(false);
        // As tall as most of the line, whatever the phase of its blink when first looked at.
        ASSERT_TRUE(
            spinUntil([&] { return caretColumnPixels(field, caret) >= field->fontMetrics().height() / 2; }, 5000))
            << "dark " << dark;
        field->clearFocus();
        // Waits until the column is free of the colour again, which shows that the caret goes with
        // the focus and isn't merely between two blinks at the first look.
        ASSERT_TRUE(spinUntil([&] { return caretColumnPixels(field, caret) == 0; }));
        delete field;
    }
    hv::test::setDarkTheme(false);
}

TEST_F(TextInputTest, SearchFieldPassesThePlainTextOfStyledSuggestions) {
    auto *field = new hv::HourvaneSearchField(window.get());
    layout->addWidget(field);
    SearchRecorder recorder;
    field->setFieldDelegate(&recorder);
    show();
    hv::StyledText styled;
    styled.append("Sub", QFont(), QColor(Qt::red)).append("lime");
    // Goes straight to the controller, because setSuggestions() is given plain strings in these
    // tests and this row needs two styled pieces.
    field->dropdown()->controller()->setItems({HourvaneDropdown::Item::row(styled)}, false);
    field->dropdown()->open();
    field->dropdown()->controller()->selectNextRow();
    field->dropdown()->controller()->confirmSelectedRow();
    // The pieces "Sub" and "lime" reach the delegate joined and without their styling.
    EXPECT_EQ(recorder.calls, QStringList{"select:Sublime"});
}

// Besides the order of calls, it notes whether the view already counts as focused when editing
// begins or ends. It also keeps each selected row, null included, and the shared pointer keeps the
// row alive even if the list changes.
class SuggestionRecorder : public QObject, public hv::HourvaneSuggestionTextViewDelegate {
public:
    QStringList calls;
    QList<std::shared_ptr<const HourvaneDropdown::RowConfig>> selections;
    void suggestionTextViewTextDidChange(hv::HourvaneSuggestionTextView *) override { calls << "change"; }
    void suggestionTextViewDidRequestSearch(hv::HourvaneSuggestionTextView *) override { calls << "search"; }
    void suggestionTextViewDidBeginEditing(hv::HourvaneSuggestionTextView *view) override {
        calls << (view->isFocused() ? "begin focused" : "begin");
    }
    void suggestionTextViewDidEndEditing(hv::HourvaneSuggestionTextView *view) override {
        calls << (view->isFocused() ? "end focused" : "end");
    }
    void suggestionTextViewDidShowDropdown(hv::HourvaneSuggestionTextView *) override { calls << "show"; }
    void suggestionTextViewDidCloseDropdown(hv::HourvaneSuggestionTextView *) override { calls << "close"; }
    void suggestionTextViewDidSelect(hv::HourvaneSuggestionTextView *,
                                     const std::shared_ptr<const HourvaneDropdown::RowConfig> &row) override {
        calls << "select";
        selections << row;
    }
};

TEST_F(TextInputTest, SuggestionPlaceholderCarriesOneRedMarkerThroughThemeChanges) {
    auto *view = new hv::HourvaneSuggestionTextView(window.get());
    layout->addWidget(view);
    view->setRequired(true);
    EXPECT_FALSE(view->textView()->placeholder()) << "no placeholder, no marker";
    view->setPlaceholder(QStringLiteral("Description"));
    // Goes to dark, to light and back, so a marker that was added again on each change would show
    // up as a further run or a second star.
    for (const bool dark : {true, false, true}) {
        hv::test::setDarkTheme(dark);
        const auto &placeholder = view->textView()->placeholder();
        ASSERT_TRUE(placeholder);
        ASSERT_EQ(placeholder->runs().size(), 2);
        EXPECT_EQ(placeholder->plainText(), "Description *");
        // The second run is the marker and keeps the system red; the first is the placeholder's
        // own text and follows the theme.
        EXPECT_EQ(placeholder->runs().at(1).color, hv::controlTheme::systemRed());
        QColor expected = dark ? QColor(Qt::white) : QColor(Qt::black);
        expected.setAlphaF(0.3f);
        EXPECT_EQ(placeholder->runs().at(0).color, expected);
    }
    // Taking the requirement back must remove the star and the space before it.
    view->setRequired(false);
    EXPECT_EQ(view->textView()->placeholder()->plainText(), "Description");
}

TEST_F(TextInputTest, SuggestionViewFollowsTheFocusAndRelaysItsDropdown) {
    auto *other = new QLineEdit(window.get());
    auto *view = new hv::HourvaneSuggestionTextView(window.get());
    layout->addWidget(other);
    layout->addWidget(view);
    SuggestionRecorder recorder;
    view->setDelegate(&recorder);
    show();
    EXPECT_FALSE(view->isFirstResponder());
    view->focus();
    EXPECT_TRUE(view->isFirstResponder());
    QTest::keyClicks(view->textView(), "Wr");
    // The request for a search need not come at once. Waiting for it here also fixes its place in
    // the list, before the calls that Return causes.
    ASSERT_TRUE(spinUntil([&] { return recorder.calls.contains("search"); }));
    // The list is still closed, so Return breaks the line and is reported as a selection without a
    // row.
    QTest::keyClick(view->textView(), Qt::Key_Return);
    EXPECT_EQ(view->text(), "Wr\n") << "Return keeps its ordinary effect";
    view->setItems(hv::test::plainRows(2), true);
    view->dropdown()->open();
    QTest::keyClick(view->textView(), Qt::Key_Down);
    QTest::keyClick(view->textView(), Qt::Key_Return);
    // Moving the focus to another widget is what ends the editing; the plain "end" below shows
    // that the view has already given up the focus by then.
    other->setFocus();
    EXPECT_FALSE(view->isFocused());
    EXPECT_EQ(recorder.calls, (QStringList{"begin focused", "change", "change", "search", "change", "select", "show",
                                           "change", "select", "end"}));
    EXPECT_EQ(recorder.selections.at(0), nullptr) << "Return with the list closed";
    // With the list open, Down has chosen the first row, and the second Return hands over that row
    // instead of null.
    EXPECT_EQ(recorder.selections.at(1)->label().plainText(), "Row 0");

    view->setEnabled(false);
    EXPECT_TRUE(view->textView()->isReadOnly());
    // The theme changes after the view was disabled, so the faded text colour has to be worked out
    // anew: white at 30 percent in the dark theme.
    hv::test::setDarkTheme(true);
    QColor disabledText(Qt::white);
    disabledText.setAlphaF(0.3f);
    EXPECT_EQ(view->textView()->palette().color(QPalette::Text), disabledText);
}

} // namespace
