/*
 * Checks the cover that hv::loader() lays over a widget, the spinner inside it and a separate
 * loading state object. A cover test builds a content widget in the fixture's window, covers it,
 * switches setLoading() and reads where clicks, keys and focus end up. Focus is the state that
 * needs care: the cover takes it when it was inside the content, and gives it back to the content
 * when loading ends. The order in which widgets are created matters too, because Qt's Tab chain
 * follows it.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/HourvaneLoaderView.h"
#include "Scenes/_Components/LoaderModifier.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVariantAnimation>

namespace {

class LoaderTest : public hv::test::ControlsTest {};

TEST_F(LoaderTest, TheCoverTakesThePointerAndTheKeyboardWhileLoading) {
    auto *content = new QWidget(window.get());
    auto *column = new QVBoxLayout(content);
    auto *button = new QPushButton("Save", content);
    auto *field = new QLineEdit(content);
    column->addWidget(button);
    column->addWidget(field);
    layout->addWidget(content);
    // Passing false installs the cover without starting to load, so the field can take the focus
    // first and the test can see it taken away.
    hv::LoaderModifier *cover = hv::loader(content, false);
    show();
    field->setFocus();
    QSignalSpy clicks(button, &QPushButton::clicked);

    cover->setLoading(true);
    // Lets pending layout and show events run before the geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cover->geometry(), content->rect());
    // childAt() returns the topmost child at a point, so this shows that the cover is a child of
    // the content and is stacked above the button.
    EXPECT_EQ(content->childAt(button->geometry().center()), cover);
    ASSERT_TRUE(cover->loaderView());
    EXPECT_TRUE(cover->loaderView()->isAnimating());
    EXPECT_EQ(cover->loaderView()->geometry().center(), cover->rect().center());
    // The click goes to the native window, so Qt itself picks the widget under the point. Sent
    // straight to the button, it would pass the cover by and prove nothing.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      content->mapTo(window.get(), button->geometry().center()));
    // Keys go to whichever widget has the focus, as real typing would. Tab followed by Space would
    // press the button if Tab could still reach it under the cover.
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(field->text(), "");

    cover->setLoading(false);
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(field->hasFocus());
    // The same typing and the same click as before now get through, so the zero counts above came
    // from the cover and not from a badly aimed event.
    QTest::keyClicks(field, "ok");
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      content->mapTo(window.get(), button->geometry().center()));
    EXPECT_EQ(field->text(), "ok");
    EXPECT_EQ(clicks.count(), 1);
}

// A page that loads beside a tab bar: Tab leaves the cover for the bar, both ways, and never lands under the
// cover; the keyboard stays where Tab took it when loading ends.
TEST_F(LoaderTest, TabLeavesTheCoverForTheRestOfTheWindowOnly) {
    auto *before = new QPushButton("General", window.get());
    auto *content = new QWidget(window.get());
    auto *column = new QVBoxLayout(content);
    auto *covered = new QPushButton("Save", content);
    column->addWidget(covered);
    hv::LoaderModifier *cover = hv::loader(content, false);
    // Created after the cover, so the Tab chain runs before, covered, cover, after. The round trip
    // below depends on this order.
    auto *after = new QPushButton("Account", window.get());
    layout->addWidget(before);
    layout->addWidget(content);
    layout->addWidget(after);
    show();
    covered->setFocus(Qt::TabFocusReason);
    cover->setLoading(true);
    ASSERT_EQ(QApplication::focusWidget(), cover);

    QTest::keyClick(cover, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), before) << "round the window, past the cover";
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cover) << "the cover, not the button under it";
    QTest::keyClick(cover, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // By now the focus has left the cover, so ending the loading must not pull it back to the
    // covered button that had it at first.
    cover->setLoading(false);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

// The keyboard on the tab that chose a loading page stays on it, without so much as leaving it for a moment.
TEST_F(LoaderTest, TheKeyboardOutsideTheCoveredContentStaysWhereItIs) {
    auto *tab = new QPushButton("Timer", window.get());
    auto *content = new QWidget(window.get());
    auto *column = new QVBoxLayout(content);
    column->addWidget(new QPushButton("Save", content));
    hv::LoaderModifier *cover = hv::loader(content, false);
    layout->addWidget(tab);
    layout->addWidget(content);
    show();
    tab->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tab->hasFocus());
    // The spy counts every focus change in the application, so it also catches a move away and
    // back that the hasFocus() checks would miss.
    QSignalSpy moves(qApp, &QApplication::focusChanged);
    cover->setLoading(true);
    EXPECT_TRUE(tab->hasFocus());
    cover->setLoading(false);
    EXPECT_TRUE(tab->hasFocus());
    EXPECT_EQ(moves.count(), 0);
}

// A screen that comes up under the cover puts the keyboard in its field: the field has it once loading ends.
TEST_F(LoaderTest, AFieldGivenTheKeyboardUnderTheCoverHasItWhenLoadingEnds) {
    auto *content = new QWidget(window.get());
    auto *column = new QVBoxLayout(content);
    auto *field = new QLineEdit(content);
    column->addWidget(field);
    layout->addWidget(content);
    show();
    hv::LoaderModifier *cover = hv::loader(content, true);
    // The cover is already up, so it keeps the focus and the request is only remembered: the field
    // gets the focus when loading ends.
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), cover);
    cover->setLoading(false);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// At the start the cover comes up before the window manager has activated the window, with the keyboard already
// in the field or nowhere yet, and it may come and go once before: whichever way, the field, the window's first
// control, has the keyboard once loading ends, and the control after the cover does not take it as Tab would hand
// it on (the list would wear its ring with no key pressed).
TEST_F(LoaderTest, ACoverShownBeforeItsWindowWasActiveLeavesTheKeyboardInTheFirstField) {
    struct Case {
        const char *name;
        bool focusedFirst;
        bool endedOnceBefore;
    };
    for (const Case &start : {Case{"the field focused before the cover", true, false},
                              Case{"nothing focused before the cover", false, false},
                              Case{"the cover ended once before the window was shown", false, true}}) {
        SCOPED_TRACE(start.name);
        // Each case needs a window that has never been shown. The assignment destroys the
        // fixture's window together with its layout, so the layout pointer has to be renewed as
        // well.
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        auto *content = new QWidget(window.get());
        auto *column = new QVBoxLayout(content);
        auto *field = new QLineEdit(content);
        column->addWidget(field);
        layout->addWidget(content);
        if (start.focusedFirst) {
            field->setFocus(Qt::OtherFocusReason);
        }
        // In a window that is not shown, setFocus() only records which child is to have the focus
        // later; the application has no focus widget yet.
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        hv::LoaderModifier *cover = hv::loader(content, true);
        if (start.endedOnceBefore) {
            cover->setLoading(false);
            cover->setLoading(true);
        }
        // Stands next after the cover in the Tab chain. Qt passes the focus of a widget being
        // hidden along that chain, so this button would receive it if the cover did not hand it to
        // the field.
        auto *after = new QPushButton("After", window.get());
        layout->addWidget(after);
        show();
        ASSERT_EQ(QApplication::focusWidget(), cover);

        cover->setLoading(false);
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}

// The content holds no control that could take the focus back, so this is the case where the cover
// has nowhere to return it.
TEST_F(LoaderTest, WithNothingFocusedBeforeTheEndedCoverLetsTheWindowsShortcutsAct) {
    auto *content = new QWidget(window.get());
    layout->addWidget(content);
    QAction quit;
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    window->addAction(&quit);
    QSignalSpy triggered(&quit, &QAction::triggered);
    show();
    hv::LoaderModifier *cover = hv::loader(content, true);
    ASSERT_EQ(QApplication::focusWidget(), cover);

    cover->setLoading(false);
    EXPECT_NE(QApplication::focusWidget(), cover);
    // With no focus widget the key goes to the window, which owns the action and so still matches
    // its shortcut.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(LoaderTest, EachLoadingShowsANewSpinner) {
    auto *content = new QWidget(window.get());
    layout->addWidget(content);
    hv::LoaderModifier *cover = hv::loader(content, true);
    show();
    // A QPointer turns null when its object is destroyed. The test runs no event loop between the
    // two switches, so the old spinner has to be gone at once, not merely marked for later
    // deletion.
    QPointer<hv::LoaderView> first = cover->loaderView();
    cover->setLoading(false);
    cover->setLoading(true);
    EXPECT_FALSE(first);
    EXPECT_TRUE(cover->loaderView());
}

TEST_F(LoaderTest, TheSpinnerSquareIsTwentyPointsLargerThanItsImage) {
    hv::HourvaneLoaderView loader;
    EXPECT_TRUE(loader.isHidden());
    EXPECT_EQ(loader.containerSize(), QSize(60, 60));
    EXPECT_EQ(loader.imageSize(), QSize(40, 40));
    // setSize() sets the image and the container follows: 20 + 20 = 40, as the default 40 + 20
    // gives 60.
    loader.setSize(20);
    EXPECT_EQ(loader.containerSize(), QSize(40, 40));
    EXPECT_EQ(loader.imageSize(), QSize(20, 20));

    loader.stopAnimating(); // never started: stays hidden
    EXPECT_TRUE(loader.isHidden());
    loader.startAnimating();
    // The second start must reuse the running animation; the count of one below would be two if
    // each start made its own.
    loader.startAnimating();
    EXPECT_TRUE(loader.isAnimating());
    EXPECT_EQ(loader.findChildren<QVariantAnimation *>().size(), 1);
    loader.stopAnimating();
    EXPECT_FALSE(loader.isAnimating());
    EXPECT_TRUE(loader.isHidden());
}

// The calls take the value from false to true, to true again and back to false. That is two real
// changes but three signals, so a listener must cope with being told the same value twice.
TEST(LoaderStateTest, EveryAssignmentIsTold) {
    hv::LoaderState state(false);
    QSignalSpy changes(&state, &hv::LoaderState::isLoadingChanged);
    state.startLoading();
    state.startLoading();
    state.stopLoading();
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(state.isLoading());
}

} // namespace
