/*
 * Exercises splitting a time entry in two, from the arithmetic of the split point to the sheet
 * that saves it. The arithmetic tests build a TimeEntrySplitModel directly, while the widget tests
 * go through the fixture's sheet() and reach the same model by way of the view. Callbacks and
 * alerts are recorded in fixture members, so a test can check both what happened and in which
 * order. Theme, alert presenter and clock are shared by the whole process, so the fixture sets or
 * restores them around each test. Saving is asynchronous: tests check the busy state right after
 * the click and then spin the event loop until loading ends.
 */
#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "Models/TimeFormat.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/TimerBar/SplitSheet.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QImage>
#include <QLabel>
#include <QSlider>

namespace hv::test {
namespace {

// The sheet over the stand-in service, with entries written in the current zone's wall-clock times.
class SplitSheet : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        setDarkTheme(false);
        // The shared service holds a pointer to a fixture member, so TearDown has to clear it
        // before the fixture is destroyed.
        AlertService::shared().setPresenter(&alerts);
    }
    void TearDown() override {
        AlertService::shared().setPresenter(nullptr);
        // A test may have replaced the clock's source; without the reset, the fixed time would
        // carry over into later tests.
        Clock::reset();
        TimeEntryTest::TearDown();
    }

    // "2026-03-10 10:00:30" in the current zone.
    static QDateTime local(const QByteArray &text) {
        QDateTime date = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Setting the zone keeps the wall-clock reading and ties it to the system zone; the
        // conversion to UTC then yields the instant. In a zone at +02:00, 10:00:30 becomes
        // 08:00:30 UTC.
        date.setTimeZone(QTimeZone::systemTimeZone());
        return date.toUTC();
    }
    static QString hhmm(const QDateTime &date) { return string(TimeFormat::hour24, date, QTimeZone::systemTimeZone()); }

    // The callbacks capture the fixture and append to calls, so the sheet must not outlive the
    // test. The dismiss callback just records the request, which leaves the sheet in place for
    // further checks.
    std::unique_ptr<TimeEntrySplitView> sheet(const TimeEntry &split) {
        return std::make_unique<TimeEntrySplitView>(
            *provider, split, [this](const QList<TimeEntry> &parts) { calls << "success:" + idsOf(parts).join(u','); },
            [this] { calls << QStringLiteral("dismiss"); });
    }

    // Changes a copy of the workspace and hands it back through the provider, which is how an
    // already open sheet gets to follow the switch.
    void changeTimeViewMode(TimeViewMode mode) {
        Workspace workspace = provider->workspace();
        workspace.settings.timeViewMode = mode;
        provider->setWorkspace(workspace);
    }

    AlertRecorder alerts;
    QStringList calls;
};

// The lower bound is the start plus a minute, rounded up to a whole minute, and the upper is the
// end minus a minute, rounded down. For 10:00:30 to 10:05:10 that gives 10:01:30, so 10:02, and
// 10:04:10, so 10:04; the middle, 10:02:50, rounds to 10:03. From 10:00:01 to 10:02:01 the bounds
// would cross, at 10:02 and 10:01, so both become the middle's nearest minute, 10:01.
TEST_F(SplitSheet, TheBoundsKeepAMinuteFromBothEndsAndTheMiddleIsProposed) {
    const struct {
        const char *start;
        const char *end;
        const char *lower;
        const char *upper;
        const char *proposed;
    } cases[] = {
        {"10:00:00", "11:00:00", "10:01", "10:59", "10:30"},
        {"10:00:30", "10:05:10", "10:02", "10:04", "10:03"},
        {"10:00:00", "10:02:00", "10:01", "10:01", "10:01"},
        // Too short for a minute from both ends: the one point is the middle's nearest minute.
        {"10:00:00", "10:01:30", "10:01", "10:01", "10:01"},
        // A middle on a half minute rounds up.
        {"10:00:00", "10:03:00", "10:01", "10:02", "10:02"},
        {"10:00:01", "10:02:01", "10:01", "10:01", "10:01"},
    };
    for (const auto &c : cases) {
        const QByteArray start = QByteArray("2026-03-10 ") + c.start;
        const QByteArray end = QByteArray("2026-03-10 ") + c.end;
        const TimeEntrySplitModel model(*provider, entry(QStringLiteral("e1"), local(start), local(end)), {}, {});
        EXPECT_EQ(hhmm(model.lowerBound()), QString::fromLatin1(c.lower)) << c.start << "-" << c.end;
        EXPECT_EQ(hhmm(model.upperBound()), QString::fromLatin1(c.upper)) << c.start << "-" << c.end;
        EXPECT_EQ(model.timeText(), QString::fromLatin1(c.proposed)) << c.start << "-" << c.end;
        EXPECT_EQ(model.splitAtDate().time().second(), 0);
        EXPECT_FALSE(model.dayMark());
    }
}

TEST_F(SplitSheet, ATypedTimeIsFoundOnTheStartsDayOrTheNextWithinTheBounds) {
    TimeEntrySplitModel model(
        *provider, entry(QStringLiteral("e1"), local("2026-03-10 23:30:00"), local("2026-03-11 00:30:00")), {}, {});
    // The middle of 23:30 to 00:30 is midnight, which already belongs to the day after the start,
    // hence the mark.
    EXPECT_EQ(model.dayMark(), QStringLiteral("+1"));
    EXPECT_EQ(model.endText(), QStringLiteral("00:30"));

    const struct {
        const char *typed;
        const char *splitAt;
    } cases[] = {
        {"00:10", "2026-03-11 00:10:00"},   {"23:45", "2026-03-10 23:45:00"},
        {"12:00", "2026-03-10 23:45:00"},                                     // in neither day's part of the entry
        {"no time", "2026-03-10 23:45:00"}, {"23:30", "2026-03-10 23:45:00"}, // the start itself is outside the bounds
        {"00:30", "2026-03-10 23:45:00"},                                     // and so is the end
        {"00:29", "2026-03-11 00:29:00"},
    };
    // One model serves all rows, so their order matters: a rejected time leaves the last accepted
    // point standing. That is why 23:45 is still expected after 12:00, the unreadable text, 23:30
    // and 00:30.
    for (const auto &c : cases) {
        model.setTimeText(QString::fromLatin1(c.typed));
        EXPECT_EQ(model.splitAtDate(), local(c.splitAt)) << c.typed;
    }
}

// An entry from 10:00 to 10:04 has bounds 10:01 and 10:03 and opens at 10:02. One step up reaches
// the upper bound and the next changes nothing; of the three steps down, the last has no effect.
TEST_F(SplitSheet, TheStepperAndTheSliderStopAtTheBounds) {
    TimeEntrySplitModel model(
        *provider, entry(QStringLiteral("e1"), local("2026-03-10 10:00:00"), local("2026-03-10 10:04:00")), {}, {});
    model.increment();
    EXPECT_EQ(model.timeText(), QStringLiteral("10:03"));
    model.increment();
    EXPECT_EQ(model.timeText(), QStringLiteral("10:03"));
    model.decrement();
    model.decrement();
    model.decrement();
    EXPECT_EQ(model.timeText(), QStringLiteral("10:01"));

    model.setSliderValue(model.sliderMaximum());
    EXPECT_EQ(model.timeText(), QStringLiteral("10:03"));
    model.setSliderValue(model.sliderMinimum());
    EXPECT_EQ(model.timeText(), QStringLiteral("10:01"));
    // Between minutes the nearest one wins, halves upward.
    model.setSliderValue(TimeEntrySplitModel::referenceSeconds(local("2026-03-10 10:02:30")));
    EXPECT_EQ(model.timeText(), QStringLiteral("10:03"));
    model.setSliderValue(TimeEntrySplitModel::referenceSeconds(local("2026-03-10 10:02:29")));
    EXPECT_EQ(model.timeText(), QStringLiteral("10:02"));
}

TEST_F(SplitSheet, ARunningEntryEndsWhenTheSheetOpens) {
    const QDateTime opened = local("2026-03-10 11:00:20");
    // The clock has to be fixed before the model is built, because an entry without an end takes
    // the opening time as its end. 11:00:20 less a minute is 10:59:20, which rounds down to 10:59.
    Clock::setSource([opened] { return opened; });
    const TimeEntrySplitModel model(*provider, entry(QStringLiteral("e1"), local("2026-03-10 10:00:00"), std::nullopt),
                                    {}, {});
    EXPECT_EQ(model.end(), opened);
    EXPECT_EQ(hhmm(model.upperBound()), QStringLiteral("10:59"));
    EXPECT_EQ(model.endText(), QStringLiteral("11:00"));
}

TEST_F(SplitSheet, TheAggregatedViewShowsAndReadsTheTimesInTheEntrysZone) {
    changeTimeViewMode(TimeViewMode::aggregatedTimeView);
    // The entry's zone must differ from the current one, or the shown texts would be the same in
    // both and the test would prove nothing. Tokyo is used unless the system itself is nine hours
    // ahead of UTC.
    const QTimeZone tracked(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()) == 9 * 3600
                                ? "America/New_York"
                                : "Asia/Tokyo");
    TimeEntry away = entry(QStringLiteral("e1"), local("2026-01-10 10:00:00"), local("2026-01-10 11:00:00"));
    away.timeZone = tracked;
    TimeEntrySplitModel model(*provider, away, {}, {});
    EXPECT_EQ(model.startText(), string(TimeFormat::hour24, away.start, tracked));
    EXPECT_EQ(model.timeText(), string(TimeFormat::hour24, local("2026-01-10 10:30:00"), tracked));

    // The time typed is read where it is shown: the shown time forty minutes in is forty minutes in.
    model.setTimeText(string(TimeFormat::hour24, local("2026-01-10 10:40:00"), tracked));
    EXPECT_EQ(model.splitAtDate(), local("2026-01-10 10:40:00"));

    // An open sheet follows the workspace's switch back to the current zone.
    const auto view = sheet(away);
    changeTimeViewMode(TimeViewMode::timeSensitiveView);
    EXPECT_EQ(view->startLabel()->text(), QStringLiteral("10:00"));
    EXPECT_EQ(view->timeField()->text(), QStringLiteral("10:30"));
}

TEST_F(SplitSheet, TheFieldShowsThePointItChoseOnceTypingEnds) {
    const auto view = sheet(entry(QStringLiteral("e1"), local("2026-03-10 10:00:00"), local("2026-03-10 11:00:00")));
    view->show();
    QLineEdit *field = view->timeField()->field();
    EXPECT_EQ(field->text(), QStringLiteral("10:30"));
    EXPECT_FALSE(view->dayMarkLabel());

    field->setFocus();
    // Selecting everything makes the typed keys replace the old text instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("10:45"));
    EXPECT_EQ(view->model().timeText(), QStringLiteral("10:45"));
    field->selectAll();
    // 23:00 lies outside the entry, so the model keeps 10:45. Return ends the typing, and the
    // field goes back to the model's time.
    QTest::keyClicks(field, QStringLiteral("23:00"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("10:45"));
    // The view's slider counts seconds from the entry's start: 10:45 is 45 minutes after 10:00, so
    // 2700.
    EXPECT_EQ(view->slider()->value(), 45 * 60);

    // Five seconds after the start is below the lower bound, so the point lands on 10:01.
    view->slider()->setValue(5);
    EXPECT_EQ(field->text(), QStringLiteral("10:01"));
    EXPECT_TRUE(calls.isEmpty());
}

// The pixels of the button's own face and label, without the spinner over it, that are nearly white: the label.
int labelPixels(QWidget *button) {
    QImage face(button->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; clearing it gives unpainted pixels an alpha of zero,
    // which the count below leaves out.
    face.fill(Qt::transparent);
    // Empty render flags leave out DrawChildren, so child widgets such as the spinner are not
    // painted into the image.
    button->render(&face, QPoint(), QRegion(), QWidget::RenderFlags());
    int count = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const QColor pixel = QColor::fromRgba(face.pixel(x, y));
            count += pixel.alpha() > 0 && pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(SplitSheet, ASuccessfulSaveReportsThePartsAndThenAsksToClose) {
    const TimeEntry finished = entry(QStringLiteral("e1"), local("2026-03-10 10:00:00"), local("2026-03-10 11:00:00"));
    // The service must know the entry for the split to succeed; the failing test below leaves this
    // step out.
    addServiceEntry(finished);
    const auto view = sheet(finished);
    view->show();

    // Shows that the label is detectable at all, which gives the zero count during loading its
    // meaning.
    EXPECT_GT(labelPixels(view->saveButton()), 0);
    view->saveButton()->click();
    // Checked before the event loop runs again, so the busy state has to be set within the click
    // itself.
    EXPECT_TRUE(view->model().isLoading());
    EXPECT_FALSE(view->saveButton()->isEnabled());
    EXPECT_FALSE(view->cancelButton()->isEnabled());
    EXPECT_EQ(labelPixels(view->saveButton()), 0) << "the spinner stands alone on the button's face";
    ASSERT_TRUE(spinUntil([&] { return !view->model().isLoading(); }));

    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("success:e1,"))) << calls[0].toStdString();
    EXPECT_EQ(calls[1], QStringLiteral("dismiss"));
    const auto sent = requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/e1/split"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(SplitSheet, AFailedSaveShowsTheErrorAndKeepsTheSheetAndItsPoint) {
    // The service has never heard of the entry.
    const auto view =
        sheet(entry(QStringLiteral("e-gone"), local("2026-03-10 10:00:00"), local("2026-03-10 11:00:00")));
    view->show();
    view->model().increment();

    view->saveButton()->click();
    // Waits for the alert as well as the end of loading, so the test does not depend on which
    // comes first.
    ASSERT_TRUE(spinUntil([&] { return !view->model().isLoading() && !alerts.alerts.isEmpty(); }));

    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(view->saveButton()->isEnabled());
    EXPECT_GT(labelPixels(view->saveButton()), 0);
    // The proposed 10:30 plus the one step taken before saving: the failure did not reset the
    // chosen point.
    EXPECT_EQ(view->model().timeText(), QStringLiteral("10:31"));
}

TEST_F(SplitSheet, CancelOnlyAsksToClose) {
    const auto view = sheet(entry(QStringLiteral("e1"), local("2026-03-10 10:00:00"), local("2026-03-10 11:00:00")));
    view->show();
    view->cancelButton()->click();
    // Escape takes the same path as the button, so a second dismiss is recorded.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(calls, QStringList({"dismiss", "dismiss"}));
    EXPECT_TRUE(service.requests().isEmpty());
}

// The parameter is true for the dark theme and false for the light one.
class SplitSheetScreenshot : public SplitSheet, public ::testing::WithParamInterface<bool> {};

TEST_P(SplitSheetScreenshot, Sheet) {
    setDarkTheme(GetParam());
    // Crosses midnight so that the picture includes the day mark.
    const auto view = sheet(entry(QStringLiteral("e1"), local("2026-03-10 23:30:00"), local("2026-03-11 00:30:00")));
    view->show();
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    saveScreenshot(view.get(), QStringLiteral("split-sheet"), GetParam());
    setDarkTheme(false);
}

INSTANTIATE_TEST_SUITE_P(Themes, SplitSheetScreenshot, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
