#include "Scenes/Pickers/PickersTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Scenes/Editor/Fields/DescriptionDropdownView.h"
#include "Scenes/LongTextSupport.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLineEdit>

using hv::Binding;
using hv::DescriptionDropdownView;
using hv::TimeEntry;
using hv::test::Answer;
using hv::test::RecordedRequest;
using hv::test::StandInService;

namespace {

// An empty field asks the first path, a field with text the second, with that text as searchValue.
const QString recentPath = QStringLiteral("/api/v1/workspaces/w1/timeEntries/recent");
const QString searchPath = QStringLiteral("/api/v1/workspaces/w1/timeEntries");

QJsonObject suggestion(const QString &id, const QString &description) {
    return {{"id", id}, {"description", description}, {"billableBasedOnCurrentTaskAndProject", true}};
}

class DescriptionFieldTest : public hv::test::PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        recent = {suggestion("r1", "Recent work"), suggestion("r2", "Standup")};
        service.on("GET", recentPath,
                   StandInService::Route{[this](const RecordedRequest &) { return Answer::json(recent); }});
        // Notes each search before answering it, so searches counts requests, failed ones
        // included. A text in failing gets a 500 at once; any other gets one row, "ab" becoming
        // "Found ab" with the id "s-ab", held back by its entry in delays, or by 0 without one.
        service.on(
            "GET", searchPath, StandInService::Route{[this](const RecordedRequest &request) {
                const QString text = hv::test::queryItem(request, "searchValue");
                searches << text;
                if (failing.contains(text)) {
                    return Answer::error(500, std::nullopt, "Broken");
                }
                return Answer::json(QJsonArray{suggestion("s-" + text, "Found " + text)}).delayed(delays.value(text));
            }});
        // Somewhere for the focus to go; it has no parent until makeField adds it to the layout.
        other = new QLineEdit;
    }

    // The callbacks only record that they were called: a pick does not change text and a move does
    // not shift the focus, so what else happens is the field's own doing.
    DescriptionDropdownView *makeField(bool required = false) {
        auto *field = new DescriptionDropdownView(
            provider.get(), "What have you worked on?", Binding<QString>::to(text), required,
            [this](const TimeEntry::Autocomplete &picked) { selections << picked; }, [this] { ++nextMoves; },
            [this] { ++previousMoves; });
        layout->addWidget(field);
        layout->addWidget(other);
        return field;
    }

    static QStringList shownRows(DescriptionDropdownView *field) {
        QStringList rows;
        for (const auto &item : field->textView()->dropdown()->controller()->items()) {
            rows << item.rowConfig()->label().plainText();
        }
        return rows;
    }

    static bool isOpen(DescriptionDropdownView *field) { return field->textView()->dropdown()->isShown(); }

    static void typeKeys(DescriptionDropdownView *field, const QString &keys) {
        QTest::keyClicks(field->textView()->textView(), keys);
    }

    QJsonArray recent;
    QStringList searches;
    QHash<QString, int> delays;
    QStringList failing;
    QString text;
    QList<TimeEntry::Autocomplete> selections;
    int nextMoves = 0;
    int previousMoves = 0;
    QLineEdit *other = nullptr;
};

TEST_F(DescriptionFieldTest, FocusShowsTheRecentEntriesWhenEmptyAndASearchOtherwise) {
    auto *field = makeField();
    show();
    field->textView()->focus();
    ASSERT_TRUE(settle([&] { return isOpen(field); }));
    EXPECT_EQ(shownRows(field), QStringList({"Recent work", "Standup"}));
    EXPECT_EQ(field->lastSearch(), "");
    EXPECT_TRUE(searches.isEmpty());

    // Focus has to leave and return, as gaining it is what starts a search. text changes behind
    // the field's back, so reload() hands it over first.
    other->setFocus();
    text = "Design";
    field->reload();
    field->textView()->focus();
    ASSERT_TRUE(settle([&] { return shownRows(field) == QStringList{"Found Design"}; }));
    EXPECT_EQ(searches, QStringList{"Design"});
}

TEST_F(DescriptionFieldTest, TypingWithinTheWaitSearchesOnceAndWritesTheText) {
    auto *field = makeField();
    show();
    field->textView()->focus();
    ASSERT_TRUE(settle([&] { return isOpen(field); }));
    typeKeys(field, "ab");
    // Still unwritten straight after the keys: text and search both wait, which is why two keys
    // give one search for "ab" and none for "a".
    EXPECT_EQ(text, "");
    ASSERT_TRUE(settle([&] { return shownRows(field) == QStringList{"Found ab"}; }));
    EXPECT_EQ(searches, QStringList{"ab"});
    EXPECT_EQ(text, "ab");

    // All text gone: the empty text is written and the recent entries come back.
    QTest::keyClick(field->textView()->textView(), Qt::Key_Backspace);
    QTest::keyClick(field->textView()->textView(), Qt::Key_Backspace);
    ASSERT_TRUE(settle([&] { return shownRows(field) == QStringList({"Recent work", "Standup"}); }));
    EXPECT_EQ(text, "");
}

TEST_F(DescriptionFieldTest, OnlyTheNewestRequestIsShown) {
    auto *field = makeField();
    show();
    field->textView()->focus();
    ASSERT_TRUE(settle([&] { return isOpen(field); }));
    delays.insert("ab", 400);
    typeKeys(field, "ab");
    // The first request must be out before the next key, or both could fall within one wait and
    // "ab" would never be asked for.
    ASSERT_TRUE(settle([&] { return searches.contains("ab"); }));
    typeKeys(field, "c");
    ASSERT_TRUE(settle([&] { return shownRows(field) == QStringList{"Found abc"}; }));
    // Longer than the 400 that "ab" is held back, so its answer has come by the end and must not
    // replace "Found abc".
    hv::test::spinFor(600);
    EXPECT_EQ(shownRows(field), QStringList{"Found abc"});

    // A search without matches, or one that fails, closes the list.
    failing << "abcd";
    typeKeys(field, "d");
    ASSERT_TRUE(settle([&] { return !isOpen(field); }));
}

TEST_F(DescriptionFieldTest, TabAndShiftTabMoveOnAndAnswersAfterLeavingAreDropped) {
    delays.insert("late", 300);
    text = "late";
    auto *field = makeField();
    // The window gives the field the keyboard when it is shown.
    show();
    field->textView()->focus();
    ASSERT_TRUE(settle([&] { return searches.contains("late"); }));
    // Sent while the answer is still held back. The field must call the callback and not insert a
    // tab, which the unchanged text shows.
    QTest::keyClick(field->textView()->textView(), Qt::Key_Tab);
    EXPECT_EQ(nextMoves, 1);
    EXPECT_EQ(field->textView()->text(), "late");
    QTest::keyClick(field->textView()->textView(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(previousMoves, 1);
    other->setFocus();
    // Outlasts the delay of 300, so the late answer arrives with the focus elsewhere and must not
    // open the list.
    hv::test::spinFor(500);
    EXPECT_FALSE(isOpen(field));
}

TEST_F(DescriptionFieldTest, PickingARowHandsOverExactlyThatSuggestionAndClosesTheList) {
    auto *field = makeField();
    show();
    field->textView()->focus();
    ASSERT_TRUE(settle([&] { return isOpen(field); }));
    // Two presses end on the second of the two recent rows, r2, which Return then picks.
    QTest::keyClick(field->textView()->textView(), Qt::Key_Down);
    QTest::keyClick(field->textView()->textView(), Qt::Key_Down);
    QTest::keyClick(field->textView()->textView(), Qt::Key_Return);
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0].id, "r2");
    EXPECT_EQ(selections[0].description, "Standup");
    EXPECT_FALSE(isOpen(field));
    // The field leaves the text to the editor, which applies the suggestion.
    EXPECT_EQ(text, "");

    // Return with the list closed picks nothing.
    QTest::keyClick(field->textView()->textView(), Qt::Key_Return);
    EXPECT_EQ(selections.size(), 1);
}

TEST_F(DescriptionFieldTest, RedrawsTouchOnlyATextThatDiffersAndFollowTheFormsState) {
    auto *field = makeField(true);
    show();
    const auto placeholder = field->textView()->textView()->placeholder();
    ASSERT_TRUE(placeholder);
    ASSERT_FALSE(placeholder->runs().isEmpty());
    // A required field ends its placeholder with a red asterisk in a run of its own.
    EXPECT_EQ(placeholder->runs().last().text, " *");
    EXPECT_EQ(placeholder->runs().last().color, hv::controlTheme::systemRed());

    typeKeys(field, "Draft");
    field->textView()->textView()->moveCursor(QTextCursor::Start);
    // Set by hand to what the view shows, since the typed text would be written after a wait.
    text = "Draft";
    field->configure("What are you working on?", false);
    // The same text is not written again: the caret stays where the user put it.
    EXPECT_EQ(field->textView()->textView()->textCursor().position(), 0);
    text = "Applied";
    field->reload();
    EXPECT_EQ(field->textView()->text(), "Applied");

    // Disabling the window reaches the field as its child; the field dims itself to 0.65 and
    // refuses edits.
    window->setEnabled(false);
    const auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(field->textView()->graphicsEffect());
    ASSERT_TRUE(opacity);
    EXPECT_DOUBLE_EQ(opacity->opacity(), 0.65);
    EXPECT_TRUE(field->textView()->textView()->isReadOnly());
}

TEST_F(DescriptionFieldTest, AVeryLongDescriptionIsShownCutAndKeptWholeUntilEdited) {
    const QString stored = hv::test::megabytesOf(u'w');
    text = stored;
    auto *field = makeField();
    show();
    EXPECT_TRUE(hv::test::isShownCut(field->textView()->text(), u'w')) << "the view lays out only what it can show";

    field->textView()->focus();
    ASSERT_TRUE(settle([&] { return !searches.isEmpty(); }));
    other->setFocus();
    // Comparing sizes makes a failure print two numbers and not megabytes of text.
    EXPECT_EQ(text.size(), stored.size()) << "leaving the field unchanged keeps the stored text";
    field->reload();
    EXPECT_EQ(text.size(), stored.size());

    field->textView()->focus();
    field->textView()->textView()->moveCursor(QTextCursor::End);
    typeKeys(field, "!");
    other->setFocus();
    EXPECT_TRUE(text.endsWith(u'!') && hv::test::isShownCut(text.chopped(1), u'w'))
        << "an edit writes the text the user edited";
}

// Three thousand characters the service accepts may take more code units than a view lays out; shown cut, an edit
// would save the cut text and lose the rest.
TEST_F(DescriptionFieldTest, ASavableDescriptionIsShownWholeSoAnEditKeepsAllOfIt) {
    // One visible character made of two four-byte UTF-8 sequences, each a surrogate pair in a
    // QString: 4 code units. Repeated 2999 times that is 11996 units, and the "!" typed below
    // brings the count to 3000 characters.
    const QString thumbsUp = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    const QString stored = thumbsUp.repeated(2999);
    // Guards the case itself: with a limit of 11996 or more, this text would not be long enough to
    // be cut and the test would prove nothing.
    ASSERT_GT(stored.size(), hv::shownTextLimit);
    text = stored;
    auto *field = makeField();
    show();
    EXPECT_EQ(field->textView()->text(), stored);

    field->textView()->focus();
    field->textView()->textView()->moveCursor(QTextCursor::End);
    typeKeys(field, "!");
    other->setFocus();
    EXPECT_EQ(text, stored + u'!');
}

} // namespace
