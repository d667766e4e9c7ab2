/*
 * Checks that a field's caret stops blinking, in its shown phase, after a quiet span and blinks
 * again on input. The blink runs on Qt's real timers while the quiet span runs on virtual time, so
 * a test can wait for a blink without bringing the rest closer. Blinking is judged from the timers
 * registered for the field, resting from the rest object, and the caret itself from grabbed
 * images. The rest sees input as an event filter on the application.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "Scenes/_Components/CaretBlinkRest.h"
#include "Scenes/_Components/HourvaneBaseSearchField.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneBaseTextView.h"
#include "support/MainLoopWaits.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QTextEdit>

#include <functional>

using hv::test::spinUntil;

namespace {

// In milliseconds for a full cycle, so the caret changes every 500.
constexpr int flashTime = 1000;

// The timers that blink a field's caret: Qt's text controls and the fields that draw their own caret each keep
// one, at half the flash time.
int blinkTimers(QWidget *field) {
    // findChildren leaves out the field itself, which may hold the timer, so it is added by hand.
    QObjectList objects{field};
    for (QObject *child : field->findChildren<QObject *>()) {
        objects.append(child);
    }
    int count = 0;
    for (QObject *object : objects) {
        for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(object)) {
            // A timer is recognised by its interval alone: with a flash time of 1000, each one at
            // 500 counts.
            count += timer.interval == flashTime / 2 ? 1 : 0;
        }
    }
    return count;
}

struct Field {
    const char *name;
    std::function<QWidget *(QWidget *parent)> make;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Field; it makes
// failures show the name rather than raw bytes.
void PrintTo(const Field &field, std::ostream *out) {
    *out << field.name;
}

class CaretBlinkTest : public hv::test::ControlsTest, public ::testing::WithParamInterface<Field> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A fixed flash time makes the interval blinkTimers looks for independent of the desktop's
        // setting, and it is set before a field exists.
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
    }
    void TearDown() override {
        ControlsTest::TearDown();
        QGuiApplication::styleHints()->setCursorFlashTime(desktopFlashTime);
    }

    // Read while the fixture is constructed, before SetUp overwrites the setting, so TearDown can
    // put the desktop's value back for later tests.
    const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    hv::VirtualTime time{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
};

TEST_P(CaretBlinkTest, StopsWithTheCaretShownAfterTheTimeoutAndBlinksAgainAtAKeyOrAClick) {
    QWidget *field = GetParam().make(window.get());
    layout->addWidget(field);
    show();
    field->setFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    hv::CaretBlinkRest rest([] { return 10.0; });
    qApp->installEventFilter(&rest);
    // Without a blink to begin with, the zero expected later would prove nothing.
    ASSERT_GT(blinkTimers(field), 0);

    // Caught while the blink has the caret hidden, the rest must bring it back, not leave it out.
    const QImage shown = field->grab().toImage();
    // Real time passes here but virtual time stands still, so the whole ten seconds of quiet are
    // still ahead.
    ASSERT_TRUE(spinUntil([&] { return field->grab().toImage() != shown; }, 10'000));
    time.advance(9.9);
    EXPECT_FALSE(rest.isResting());
    EXPECT_GT(blinkTimers(field), 0);
    // 9.9 and 0.1 seconds make up the timeout of 10, which pins the rest to its end and not
    // earlier.
    time.advance(0.1);
    EXPECT_TRUE(rest.isResting());
    EXPECT_EQ(blinkTimers(field), 0);
    // Lets the repaint that brings the caret back happen before the picture is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->grab().toImage(), shown);

    // Shift counts as input but types nothing, so the field's text stays as it was.
    QTest::keyClick(field, Qt::Key_Shift);
    EXPECT_FALSE(rest.isResting());
    EXPECT_GT(blinkTimers(field), 0);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);

    // The key press began a new quiet span, so another full 10 seconds are needed before the click
    // can be tried.
    time.advance(10);
    ASSERT_TRUE(rest.isResting());
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_FALSE(rest.isResting());
    EXPECT_GT(blinkTimers(field), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CaretBlinkTest,
    ::testing::Values(Field{"LineEdit", [](QWidget *parent) { return new hv::HourvaneBaseTextField(parent); }},
                      Field{"SearchField", [](QWidget *parent) { return new hv::HourvaneBaseSearchField(parent); }},
                      Field{"PlainTextEdit", [](QWidget *parent) { return new hv::HourvaneBaseTextView(parent); }},
                      Field{"TextEdit", [](QWidget *parent) { return new QTextEdit(parent); }}),
    [](const ::testing::TestParamInfo<Field> &info) { return std::string(info.param.name); });

using CaretBlinkRestTest = hv::test::ControlsTest;

// The quiet span counts from the last input, not from the start, and the desktop's own timeout holds once read.
TEST_F(CaretBlinkRestTest, CountsFromTheLastInputWithTheDesktopsTimeout) {
    hv::VirtualTime time(QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC));
    auto *field = new hv::HourvaneBaseTextField(window.get());
    layout->addWidget(field);
    show();
    hv::CaretBlinkRest rest([] { return 30.0; });
    qApp->installEventFilter(&rest);
    time.advance(25);
    QTest::keyClick(field, Qt::Key_A);
    // This is 54.9 seconds after the start but 29.9 after the key; counted from the start, the
    // rest would have come at 30.
    time.advance(29.9);
    EXPECT_FALSE(rest.isResting());
    time.advance(0.1);
    EXPECT_TRUE(rest.isResting());
    // Qt takes a flash time of zero as a caret that does not blink.
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
}

} // namespace
