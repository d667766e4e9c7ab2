/*
 * Tests the snackbar queue on simulated time and its view in a real window. The manager gets its
 * timers through a scheduler function that VirtualClock supplies, so a message's time runs out
 * only inside advance(). The queue tests write every currentChanged signal with its time into a
 * log and compare the whole sequence, which also catches a signal too many. The presentation tests
 * attach the manager to the window with snackbar() and use mouse and keyboard; there the slide
 * runs in real time and is waited for with spinUntil().
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/SnackbarManager.h"
#include "Scenes/_Components/SnackbarView.h"
#include "Scenes/_Components/SnackbarViewModifier.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <map>

using hv::Snackbar::Duration;
using hv::Snackbar::Manager;

namespace {

// The manager's waits on a clock that only the test moves.
class VirtualClock {
public:
    // The function holds a pointer to this clock, so the clock must outlive the manager that
    // receives it. Times are stored as absolute: a wait of 0.3 asked for at 2.75 is due at 3.05.
    hv::Snackbar::Scheduler scheduler() {
        return [this](double seconds, std::function<void()> action) {
            m_pending.emplace(m_now + seconds, std::move(action));
        };
    }

    // Steps from timer to timer instead of jumping to the end, so a wait started by an action
    // counts from that action's own time. With advance(20) from 0, the timer at 2.75 can add one
    // for 3.05, which still runs in the same call.
    void advance(double seconds) {
        const double end = m_now + seconds;
        // Sums such as 1.75 + 0.3 may carry a rounding error; the small tolerance keeps a timer
        // that falls exactly on the end from being missed.
        while (!m_pending.empty() && m_pending.begin()->first <= end + 1e-9) {
            auto next = m_pending.begin();
            m_now = next->first;
            // The action leaves the map before it runs, because it may schedule more; the loop
            // then looks up the first entry afresh.
            auto action = std::move(next->second);
            m_pending.erase(next);
            action();
        }
        m_now = end;
    }

    double now() const { return m_now; }

private:
    double m_now = 0;
    std::multimap<double, std::function<void()>> m_pending; // equal times run in the order they were scheduled
};

// What came on screen and when: "2.75 none" means the screen emptied at 2.75 s.
class SnackbarQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&manager, &Manager::currentChanged, &manager, [this] {
            // Rounded to hundredths so that rounding errors from added times don't reach the
            // compared text.
            const double at = std::round(clock.now() * 100) / 100;
            log << QString::number(at) + " " +
                       (manager.current() ? manager.current()->message : QStringLiteral("none"));
        });
    }

    // All three are needed: while a message leaves, current() is already empty but isPresenting()
    // is still true.
    bool idle() const { return !manager.isPresenting() && !manager.current() && manager.items().isEmpty(); }

    // Declared before the manager, whose initialiser uses it, and therefore also destroyed after
    // it.
    VirtualClock clock;
    Manager manager{clock.scheduler()};
    QStringList log;
};

TEST_F(SnackbarQueueTest, MessagesShowOneAfterAnotherInArrivalOrder) {
    manager.show("First");
    manager.show("Second");
    manager.show("First");
    clock.advance(20);
    // 2.75 s on screen each, then 0.3 s of leaving before the next one starts; the same text twice shows twice.
    EXPECT_EQ(log, QStringList({"0 First", "2.75 none", "3.05 Second", "5.8 none", "6.1 First", "8.85 none"}));
    // The last message finishes leaving at 9.15, well within the 20 s.
    EXPECT_TRUE(idle());
}

// A button without a given duration means 5 s, and a given duration wins with or without a button.
// Each step of 6 s outlasts 5 s plus 0.3 s of leaving, so the next message starts at once, at 6
// and at 12.
TEST_F(SnackbarQueueTest, DurationsDefaultByButtonAndGiveWayToAnExplicitOne) {
    manager.show("Entry deleted", std::nullopt, {"Undo", [] {}});
    clock.advance(6);
    manager.show("Time entry split", Duration::long_);
    clock.advance(6);
    manager.show("Entry restored", Duration::short_, {"Undo", [] {}});
    clock.advance(6);
    EXPECT_EQ(log, QStringList({"0 Entry deleted", "5 none", "6 Time entry split", "11 none", "12 Entry restored",
                                "14.75 none"}));
}

TEST_F(SnackbarQueueTest, AMessageArrivingWhileOneLeavesWaitsForTheLeavingToEnd) {
    manager.show("First");
    clock.advance(2.85); // dismissed at 2.75, leaving until 3.05
    manager.show("Second");
    EXPECT_FALSE(manager.current());
    EXPECT_EQ(manager.items().size(), 1);
    // Reaches 3.04, just short of the end of leaving at 3.05; the next step reaches 3.06, just
    // past it.
    clock.advance(0.19);
    EXPECT_FALSE(manager.current());
    clock.advance(0.02);
    ASSERT_TRUE(manager.current());
    EXPECT_EQ(manager.current()->message, "Second");
}

TEST_F(SnackbarQueueTest, AnEarlyDismissalEndsTheMessageAndItsLateTimerChangesNothing) {
    manager.show("First");
    clock.advance(1.75);
    manager.dismiss(*manager.current()); // a tap with 1 s left
    manager.show("Second");
    clock.advance(0.3); // Second comes at 2.05; First's own timer fires at 2.75
    // Goes to 3.05, past the first message's old timer, which must not close the second; that one
    // lasts its full time, 2.05 + 2.75 = 4.8.
    clock.advance(1.0);
    ASSERT_TRUE(manager.current());
    EXPECT_EQ(manager.current()->message, "Second");
    clock.advance(10);
    EXPECT_EQ(log, QStringList({"0 First", "1.75 none", "2.05 Second", "4.8 none"}));
}

TEST_F(SnackbarQueueTest, DismissAllDropsTheWaitingMessagesAndNothingFollows) {
    // With nothing to dismiss, no signal may be sent.
    manager.dismissAll();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(idle());

    manager.show("Shown");
    manager.show("Waiting 1");
    manager.show("Waiting 2");
    clock.advance(1);
    manager.dismissAll();
    EXPECT_TRUE(manager.items().isEmpty());
    EXPECT_TRUE(manager.isPresenting()); // still leaving
    clock.advance(10);
    EXPECT_EQ(log, QStringList({"0 Shown", "1 none"}));
    EXPECT_TRUE(idle());
}

// Only the exact raw values convert; a number between them gives no duration rather than the
// nearest one.
TEST(SnackbarDurationTest, OnlyTheTwoDurationsAreDurations) {
    EXPECT_EQ(hv::Snackbar::durationFromRaw(2.75), Duration::short_);
    EXPECT_EQ(hv::Snackbar::durationFromRaw(5.0), Duration::long_);
    EXPECT_EQ(hv::Snackbar::durationFromRaw(3.0), std::nullopt);
    EXPECT_EQ(hv::Snackbar::rawValue(Duration::short_), 2.75);
}

class SnackbarPresentationTest : public hv::test::ControlsTest {
protected:
    VirtualClock clock;
    Manager manager{clock.scheduler()};
};

TEST_F(SnackbarPresentationTest, UndoRunsOnceAndClosesTheMessage) {
    hv::snackbar(window.get(), manager);
    show();
    int restores = 0;
    manager.show("Entry deleted", std::nullopt, {"Undo", [&] { ++restores; }});
    auto *modifier = window->findChild<hv::SnackbarViewModifier *>();
    ASSERT_TRUE(modifier && modifier->view());
    QPushButton *undo = modifier->view()->button();
    ASSERT_TRUE(undo);
    QTest::mouseClick(undo, Qt::LeftButton);
    // The button still exists during the slide, but a second click must not run the action again.
    QTest::mouseClick(undo, Qt::LeftButton); // while it slides out
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(manager.current());
    // Passes the message's own 5 s timer, which must not bring the action or the message back.
    clock.advance(10);
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(manager.current());
}

// Tab reaches the button, which wears the ring while the keyboard is on it, and Space or Return runs it as a click.
TEST_F(SnackbarPresentationTest, TheKeyboardReachesTheButtonWhichRunsOnSpaceAndReturn) {
    auto *field = new QLineEdit(window.get());
    layout->addWidget(field);
    layout->addStretch(1);
    hv::snackbar(window.get(), manager);
    show();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        int restores = 0;
        manager.show("Entry deleted", std::nullopt, {"Undo", [&] { ++restores; }});
        hv::SnackbarView *view = window->findChild<hv::SnackbarViewModifier *>()->view();
        ASSERT_TRUE(view);
        // Waits for the slide to end. QRect::bottom() is the last row inside, so in a window 200
        // high it is 183, which leaves 16 rows free below.
        ASSERT_TRUE(hv::test::spinUntil([&] { return view->geometry().bottom() == window->height() - 17; }));
        // Beside the button, where the ring stands and the button itself draws nothing.
        const auto beside = [view] {
            // The grabbed image is in device pixels, so the point 3 to the left of the button is
            // scaled by the pixel ratio before it is read.
            const QImage image = view->grab().toImage();
            const QPoint at(view->button()->geometry().left() - 3, view->button()->geometry().center().y());
            return QColor(image.pixel(at * image.devicePixelRatio()));
        };
        // The colour without the ring is taken first, with the focus in the field, as the
        // reference for the comparison after Tab.
        field->setFocus(Qt::TabFocusReason);
        const QColor away = beside();
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), view->button()) << key;
        EXPECT_NE(beside(), away) << "the ring, " << key;
        QTest::keyClick(view->button(), key);
        EXPECT_EQ(restores, 1) << key;
        EXPECT_FALSE(manager.current()) << key;
        // Lets the message finish leaving, so the one for the next key appears at once.
        clock.advance(10);
    }
}

TEST_F(SnackbarPresentationTest, AClickOnTheMessageClosesItAndALongTitleWrapsWithTheButtonAtTheEnd) {
    hv::snackbar(window.get(), manager);
    show();
    const QString title = "Entries deleted: " + QString("a long description of what happened ").repeated(4);
    manager.show(title, std::nullopt, {"Undo", [] {}});
    hv::SnackbarView *view = window->findChild<hv::SnackbarViewModifier *>()->view();
    ASSERT_TRUE(hv::test::spinUntil([&] { return view->geometry().bottom() == window->height() - 17; }));
    // 16 pixels stay free on each side.
    EXPECT_EQ(view->width(), window->width() - 32);
    EXPECT_GT(view->height(), 2 * view->fontMetrics().height() + 24); // more than one line
    // QRect::right() is the last column inside, so the button ends 12 pixels before the edge of
    // the view.
    EXPECT_EQ(view->button()->geometry().right(), view->width() - 13);
    EXPECT_TRUE(view->drawsDark()); // over the light window

    // This point lies on the title, away from the button at the far end.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(manager.current());
}

} // namespace
