/*
 * Checks how typed times, typed durations and picked days change an entry's start and length,
 * first through plain functions and then through the widgets. An entry here is a UTC start plus a
 * length in seconds, with no stored end, so an edit of either end has to work out a new length.
 * The widget tests hold these values in the fixture and pass them as bindings, so an edit shows up
 * in the fixture's own members. A test that sets those members does so before building the widget,
 * or calls reload() afterwards. Wall-clock times are Berlin's unless another zone is named.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/Editor/Fields/TimeEntryDatePicker.h"
#include "Scenes/Editor/Fields/TimeEntryDurationView.h"
#include "Scenes/Editor/Fields/TimeEntryTimeFields.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QScopeGuard>

using hv::Binding;
using hv::Calendar;
using hv::DurationFormat;
using hv::EntryTimes;
using hv::NumberFormat;
using hv::TimeEntryDatePicker;
using hv::TimeEntryDurationView;
using hv::TimeEntryTimeFields;
using hv::TimeFormat;

namespace {

// Fixing the zone keeps the results independent of the machine's own. Berlin's clocks go forward
// on 30 March 2025, which the cases across a clock change rely on.
const QTimeZone berlin("Europe/Berlin");

// Reads the numbers as wall-clock time in the zone and returns that instant in UTC: 09:00 in
// Berlin is 08:00 UTC on 10 March 2025, but 07:00 UTC on 2 April.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0, const QTimeZone &zone = berlin) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), zone).toUTC();
}

Calendar berlinCalendar() {
    Calendar calendar = Calendar::current();
    calendar.setTimeZone(berlin);
    return calendar;
}

// One typed time on an entry, and what the entry then is.
struct TimeCase {
    const char *name;
    QDateTime start;
    // Seconds from the start. The old end is implied: 22:00 with 10800 ends at 01:00 the next day.
    double duration;
    const char *field; // "start" or "end"
    QString typed;
    QDateTime expectedStart;
    double expectedDuration;
};

TEST(EditorFieldsTimeRules, TypedStartsAndEndsKeepTheOtherEndAndCarryOverTheDay) {
    // A typed time lands on the day its end already has, and then a day may be added or taken off.
    // Start 11:00 against an end at 10:00 gives -3600, and adding 86400 makes 82800. An entry from
    // 22:00 to 01:00 whose end is typed as 23:00 first gives 90000, and taking off 86400 leaves
    // 3600. The entry reaching two days ahead is left alone: 12 March 08:00 less 10 March 09:00 is
    // 169200.
    const QList<TimeCase> cases{
        {"earlier start keeps the end", at(2025, 3, 10, 9, 0), 3600, "start", "08:30", at(2025, 3, 10, 8, 30), 5400},
        {"start after the end moves the end to the next day", at(2025, 3, 10, 9, 0), 3600, "start", "11:00",
         at(2025, 3, 10, 11, 0), 82800},
        {"start past midnight brings a next-day end back", at(2025, 3, 10, 22, 0), 10800, "start", "00:30",
         at(2025, 3, 10, 0, 30), 1800},
        {"end before the start goes to the next day", at(2025, 3, 10, 9, 0), 3600, "end", "08:00",
         at(2025, 3, 10, 9, 0), 82800},
        {"next-day end at or after the start's time comes back", at(2025, 3, 10, 22, 0), 10800, "end", "23:00",
         at(2025, 3, 10, 22, 0), 3600},
        {"next-day end before the start's time stays", at(2025, 3, 10, 22, 0), 10800, "end", "02:00",
         at(2025, 3, 10, 22, 0), 14400},
        {"end equal to the start is no time", at(2025, 3, 10, 9, 0), 3600, "end", "09:00", at(2025, 3, 10, 9, 0), 0},
        {"a day or more cannot be kept through the start", at(2025, 3, 10, 22, 0), 90000, "start", "22:00",
         at(2025, 3, 10, 22, 0), 3600},
        {"a day or more cannot be kept through the end", at(2025, 3, 10, 22, 0), 90000, "end", "23:00",
         at(2025, 3, 10, 22, 0), 3600},
        {"two days later the end keeps its day", at(2025, 3, 10, 9, 0), 2 * 86400 + 3600, "end", "08:00",
         at(2025, 3, 10, 9, 0), 169200},
        {"typed minutes drop the start's seconds, the end stays", at(2025, 3, 10, 9, 0, 45), 3600, "start", "09:00",
         at(2025, 3, 10, 9, 0), 3645},
        {"a carry across a clock change is 24 hours", at(2025, 3, 29, 9, 0), 3600, "start", "11:00",
         at(2025, 3, 29, 11, 0), 82800},
    };
    const Calendar calendar = berlinCalendar();
    // In the clock-change case the end at 10:00 moves on by 86400 seconds and so reads 11:00 on 30
    // March, a day of 23 hours. Moving it to 10:00 on the next calendar day would give 79200
    // instead of 82800.
    for (const TimeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const EntryTimes times{c.start, c.duration};
        if (QString::fromLatin1(c.field) == "start") {
            const auto committed = hv::committedStart(c.typed, times, TimeFormat::hour24, calendar);
            // The result is dereferenced below, so a missing one has to stop here. That also ends
            // the test, and the cases after it do not run.
            ASSERT_TRUE(committed);
            EXPECT_EQ(committed->start, c.expectedStart);
            EXPECT_EQ(committed->duration, c.expectedDuration);
        } else {
            // Only the length comes back, because typing an end never moves the start. Comparing
            // the optional directly makes an empty result a plain failure.
            EXPECT_EQ(hv::committedEnd(c.typed, times, TimeFormat::hour24, calendar), c.expectedDuration);
        }
    }
}

TEST(EditorFieldsTimeRules, TextsThatDoNotReadChangeNothing) {
    const Calendar calendar = berlinCalendar();
    const EntryTimes times{at(2025, 3, 10, 9, 0), 3600};
    // An empty text, a text that is no time and a time out of range all give no result, rather
    // than midnight or a zero length that could be mistaken for a real edit.
    for (const QString &typed : {QString(), QStringLiteral("abc"), QStringLiteral("25:99")}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_FALSE(hv::committedStart(typed, times, TimeFormat::hour24, calendar));
        EXPECT_FALSE(hv::committedEnd(typed, times, TimeFormat::hour24, calendar));
    }
    EXPECT_FALSE(hv::committedDuration(QString()));
    EXPECT_FALSE(hv::committedDuration("abc"));
    // A running entry has no end to type.
    EXPECT_FALSE(hv::committedEnd("10:00", {times.start, std::nullopt}, TimeFormat::hour24, calendar));
    // A running entry's start moves alone.
    const auto running = hv::committedStart("08:00", {times.start, std::nullopt}, TimeFormat::hour24, calendar);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->start, at(2025, 3, 10, 8, 0));
    // The length stays empty, not zero: a zero would turn the running entry into a stopped one.
    EXPECT_FALSE(running->duration);
}

// Hours and minutes become seconds: 1:30 is 5400 and 1000:00 is 3600000. A large value is passed
// on here, and only a number of hours that no duration text can hold gives no result.
TEST(EditorFieldsTimeRules, TypedDurationsAreStoredAsTypedUnlessTooLargeToShow) {
    EXPECT_EQ(hv::committedDuration("1:30"), 5400);
    EXPECT_EQ(hv::committedDuration("1000:00"), 3600000); // above the save limit: the save refuses it
    // Hours beyond what a duration text can hold.
    EXPECT_FALSE(hv::committedDuration(QString(17, u'9') + ".5"));
}

// The second argument is how many days the end's day lies after the start's. On the same day a
// negative length gains 86400, so -1 becomes 86399. One day ahead, a length of 86400 or more loses
// a day, while 86399 and even -1 stay. Two days ahead nothing is changed.
TEST(EditorFieldsTimeRules, TheDayCarryTable) {
    EXPECT_EQ(hv::carriedDuration(-1, 0), 86399);
    EXPECT_EQ(hv::carriedDuration(86400, 1), 0);
    EXPECT_EQ(hv::carriedDuration(86399, 1), 86399);
    EXPECT_EQ(hv::carriedDuration(-1, 1), -1);
    EXPECT_EQ(hv::carriedDuration(90000, 2), 90000);
}

// The fields over a working copy kept by the test, as the editor keeps it.
class TimeFieldsTest : public hv::test::ControlsTest {
protected:
    // The fields are bound to the fixture's start and duration, so a test that needs other values
    // sets them before calling this. The entry's id is e1; passing the same id as runningId makes
    // it the running entry.
    TimeEntryTimeFields *makeFields(TimeFormat format = TimeFormat::hour24, std::optional<QString> runningId = {}) {
        TimeEntryTimeFields::Input input{
            "e1", berlinCalendar(), format, DurationFormat::full, NumberFormat::commaPeriod, std::move(runningId)};
        auto *fields =
            new TimeEntryTimeFields(Binding<QDateTime>::to(start), Binding<std::optional<double>>::to(duration), input);
        layout->addWidget(fields);
        return fields;
    }

    // Selecting everything first makes the typed text replace the old one instead of adding to it.
    // Return is what commits the text.
    static void type(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QDateTime start = at(2025, 3, 10, 9, 0);
    std::optional<double> duration = 3600;
};

TEST_F(TimeFieldsTest, ReturnCommitsATypedEndAndTheLaterDayIsMarked) {
    auto *fields = makeFields();
    show();
    EXPECT_EQ(fields->startField()->text(), "09:00");
    EXPECT_EQ(fields->endField()->text(), "10:00");
    EXPECT_EQ(fields->durationField()->text(), "01:00:00");
    EXPECT_FALSE(fields->dayMark()->isVisible());

    // 08:00 lies before the start at 09:00, so the end goes to the next day: -3600 plus 86400 is
    // 82800, or 23 hours.
    type(fields->endField(), "08:00");
    EXPECT_EQ(duration, 82800);
    EXPECT_EQ(fields->durationField()->text(), "23:00:00");
    EXPECT_TRUE(fields->dayMark()->isVisible());
    EXPECT_EQ(fields->dayMark()->text(), "+1");
    // Just outside the end field's trailing edge.
    EXPECT_GT(fields->dayMark()->x(), fields->endField()->geometry().right());

    // A text that does not read leaves the value alone, and the field goes back to showing the
    // stored length.
    type(fields->durationField(), "nonsense");
    EXPECT_EQ(duration, 82800);
    EXPECT_EQ(fields->durationField()->text(), "23:00:00");

    // A bare number counts as minutes: 30 gives 1800 seconds. The end becomes 09:30 on the same
    // day, so the day mark has to go.
    type(fields->durationField(), "30");
    EXPECT_EQ(duration, 1800);
    EXPECT_EQ(fields->endField()->text(), "09:30");
    EXPECT_FALSE(fields->dayMark()->isVisible());
}

// The fields show minutes only; a field the keyboard passes through, or Return without a change, keeps the
// seconds of both ends.
TEST_F(TimeFieldsTest, FieldsTheKeyboardOnlyPassesThroughChangeNoTime) {
    // Both ends carry seconds the fields do not show: the end is 09:01:05. Writing back the
    // visible 09:00 and 09:01 would turn 52 seconds into 60.
    start = at(2025, 3, 10, 9, 0, 13);
    duration = 52;
    auto *fields = makeFields();
    show();
    fields->startField()->setFocus(Qt::TabFocusReason);
    for (QLineEdit *field : {fields->startField(), fields->endField(), fields->durationField()}) {
        // Checking the focus first proves that Tab really walks start, end and duration in this
        // order; otherwise the keys would go to a field the user had not reached.
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    EXPECT_EQ(start, at(2025, 3, 10, 9, 0, 13));
    EXPECT_EQ(duration, 52);
    EXPECT_EQ(fields->durationField()->text(), "00:00:52");

    // A time typed over the same text is the user's own: it commits, without the seconds it does not show.
    type(fields->startField(), "09:00");
    EXPECT_EQ(start, at(2025, 3, 10, 9, 0));
    // The end stays at 09:01:05 while the start drops its 13 seconds, so the length grows from 52
    // to 65.
    EXPECT_EQ(duration, 65);
}

TEST_F(TimeFieldsTest, TwelveHourFieldsAreWiderAndShowTheHalfOfTheDay) {
    start = at(2025, 3, 10, 21, 5);
    duration = 0;
    auto *fields = makeFields(TimeFormat::hour12);
    show();
    EXPECT_EQ(fields->startField()->text(), "09:05 PM");
    EXPECT_EQ(fields->endField()->text(), "09:05 PM");
    EXPECT_EQ(fields->startField()->width(), 80);
    // New input reformats and resizes the existing fields. The running id is left out here, which
    // means no entry is running.
    fields->setInput({"e1", berlinCalendar(), TimeFormat::hour24, DurationFormat::full, NumberFormat::commaPeriod});
    EXPECT_EQ(fields->startField()->text(), "21:05");
    EXPECT_EQ(fields->startField()->width(), 58);
}

TEST_F(TimeFieldsTest, ARunningEntryHasADisabledEndAndTheRunningReadOut) {
    duration.reset();
    // The clock is set before the fields are built, so the read-out counts from 09:00 to 09:30 and
    // does not depend on the real time.
    hv::VirtualTime time(at(2025, 3, 10, 9, 30));
    auto *fields = makeFields(TimeFormat::hour24, QStringLiteral("e1"));
    show();
    EXPECT_FALSE(fields->endField()->isEnabled());
    EXPECT_EQ(fields->endField()->placeholderText(), "-- : --");
    EXPECT_EQ(fields->endField()->text(), "");
    // A running entry has no editable duration field at all; the ticking read-out takes its place,
    // so callers must expect null here.
    EXPECT_FALSE(fields->durationField());
    ASSERT_TRUE(fields->runningDuration());
    EXPECT_EQ(fields->runningDuration()->text(), "00:30:00");

    type(fields->startField(), "09:15");
    EXPECT_EQ(start, at(2025, 3, 10, 9, 15));
    EXPECT_FALSE(duration);
    EXPECT_EQ(fields->runningDuration()->text(), "00:15:00");
}

// The view recounts on new input or on the counter's notification. The clock stands still between
// the steps, so every text below can be worked out exactly.
TEST(EditorFieldsDurationView, TicksOnlyForTheRunningEntryAndRecountsWhenTheStartMoves) {
    hv::VirtualTime time(at(2025, 3, 10, 10, 0));
    TimeEntryDurationView::Input input{"e1", at(2025, 3, 10, 9, 0), std::nullopt, QStringLiteral("e1")};
    TimeEntryDurationView view(input);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(view.placeholderText(), "00:00:00");
    EXPECT_EQ(view.text(), "01:00:00");

    // Moving the clock alone does not change the text. The clock has to move before the
    // notification is posted, because the view counts up to the current time when it arrives.
    const auto tick = [&time] {
        time.advance(1);
        hv::NotificationCenter::defaultCenter().post(hv::NotificationName::EntryCounterFiredNotification);
    };
    tick();
    EXPECT_EQ(view.text(), "01:00:01");

    input.start = at(2025, 3, 10, 9, 30);
    view.setInput(input);
    EXPECT_EQ(view.text(), "00:30:01");

    // Stopped elsewhere: the value stays, but a new start is still counted from.
    input.runningEntryId.reset();
    view.setInput(input);
    tick();
    // The clock is now at 10:00:02, but this entry no longer runs, so the tick leaves the old text
    // standing.
    EXPECT_EQ(view.text(), "00:30:01");
    input.start = at(2025, 3, 10, 11, 0);
    view.setInput(input);
    // From 11:00 back to 10:00:02 is -3598 seconds, shown with its sign and not cut off at zero.
    EXPECT_EQ(view.text(), "-00:59:58");

    input.durationFormat = DurationFormat::decimal;
    view.setInput(input);
    // -3598 seconds is -0.9994 hours, which rounds to -1.00.
    EXPECT_EQ(view.text(), "-1.00");
}

class DatePickerTest : public hv::test::ControlsTest {
protected:
    TimeEntryDatePicker *makePicker(std::optional<QDateTime> lowerBound = {}, QTimeZone zone = berlin) {
        auto *picker = new TimeEntryDatePicker(Binding<QDateTime>::to(date), std::move(lowerBound), std::move(zone));
        layout->addWidget(picker);
        return picker;
    }

    // The odd minutes and seconds would reveal a day change that rounds or resets the time of day.
    QDateTime date = at(2025, 3, 10, 9, 15, 30);
};

TEST_F(DatePickerTest, APickedDayKeepsTheTimeOfDayAndThePopoverStaysOpen) {
    auto *picker = makePicker();
    show();
    EXPECT_EQ(picker->fieldPicker()->date(), QDate(2025, 3, 10));
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 10, picker->height() / 2));
    ASSERT_TRUE(picker->isPopoverShown());
    ASSERT_TRUE(picker->calendarPicker());
    EXPECT_LE(picker->calendarPicker()->width(), TimeEntryDatePicker::calendarWidth);
    EXPECT_EQ(picker->calendarPicker()->selectedDate(), QDate(2025, 3, 10));

    // Selecting a date in code emits the same selection signal as a user's click, so this takes
    // the path of a real pick.
    picker->calendarPicker()->setSelectedDate(QDate(2025, 3, 12));
    EXPECT_EQ(date, at(2025, 3, 12, 9, 15, 30));
    EXPECT_TRUE(picker->isPopoverShown());
    EXPECT_EQ(picker->fieldPicker()->date(), QDate(2025, 3, 12));

    // Across the clock change the time of day stays as read in the zone.
    picker->calendarPicker()->setSelectedDate(QDate(2025, 4, 2));
    // The instant moves from 08:15:30 UTC to 07:15:30 UTC. Adding whole days of 86400 seconds
    // would have shown 10:15:30 in Berlin.
    EXPECT_EQ(date, at(2025, 4, 2, 9, 15, 30));

    picker->togglePopover();
    EXPECT_FALSE(picker->isPopoverShown());
}

TEST_F(DatePickerTest, EditingTheDayInTheFieldWritesTheSameWay) {
    auto *picker = makePicker();
    show();
    picker->fieldPicker()->setFocus();
    picker->fieldPicker()->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker->fieldPicker(), Qt::Key_Up);
    EXPECT_EQ(date, at(2025, 3, 11, 9, 15, 30));
}

TEST_F(DatePickerTest, TheLowerBoundLimitsBothPickersUntilItIsGone) {
    auto *picker = makePicker(at(2025, 3, 8, 0, 0));
    show();
    EXPECT_EQ(picker->fieldPicker()->minimumDate(), QDate(2025, 3, 8));
    picker->togglePopover();
    ASSERT_TRUE(picker->calendarPicker());
    EXPECT_EQ(picker->calendarPicker()->minimumDate(), QDate(2025, 3, 8));
    picker->calendarPicker()->setSelectedDate(QDate(2025, 3, 1));
    // The calendar moves 1 March up to the bound's day. Only the day comes from the bound; the
    // time stays 09:15:30 and does not become the bound's midnight.
    EXPECT_EQ(date, at(2025, 3, 8, 9, 15, 30));

    picker->configure(std::nullopt, berlin);
    EXPECT_LT(picker->fieldPicker()->minimumDate(), QDate(2000, 1, 1));
    EXPECT_LT(picker->calendarPicker()->minimumDate(), QDate(2000, 1, 1));
}

TEST_F(DatePickerTest, ADateNearMidnightShowsAsTheDayOfTheZone) {
    date = QDateTime(QDate(2025, 3, 10), QTime(23, 30), QTimeZone::utc());
    auto *picker = makePicker({}, QTimeZone("Asia/Tokyo"));
    show();
    // 23:30 UTC on 10 March is 08:30 on 11 March in Tokyo but 19:30 on 10 March in New York, so
    // the same instant shows two different days.
    EXPECT_EQ(picker->fieldPicker()->date(), QDate(2025, 3, 11));
    picker->configure(std::nullopt, QTimeZone("America/New_York"));
    EXPECT_EQ(picker->fieldPicker()->date(), QDate(2025, 3, 10));

    // A start moved elsewhere shows at once, in the open calendar too.
    picker->togglePopover();
    ASSERT_TRUE(picker->calendarPicker());
    date = at(2025, 5, 1, 8, 0);
    // The bound value is a plain variable that cannot announce a change, so the picker has to be
    // told to read it again.
    picker->reload();
    EXPECT_EQ(picker->fieldPicker()->date(), QDate(2025, 5, 1));
    EXPECT_EQ(picker->calendarPicker()->selectedDate(), QDate(2025, 5, 1));
}

// The system's short date and first weekday (German here) give way to the account's, in the field and in a
// calendar opened before or after they are given.
TEST_F(DatePickerTest, TheAccountsDateFormatAndWeekStartAreShown) {
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The default locale belongs to the whole process. The guard puts it back even when a failed
    // assertion leaves the test early, so later tests are not affected.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(system); });
    auto *picker = makePicker();
    show();
    picker->togglePopover();
    ASSERT_TRUE(picker->calendarPicker());
    EXPECT_EQ(picker->calendarPicker()->firstDayOfWeek(), Qt::Monday);

    struct Case {
        hv::DateFormat format;
        hv::DayOfTheWeek weekStart;
        QString text;
        Qt::DayOfWeek firstDay;
    };
    // The day is 10 and the month 3, so a swapped order would show in the text. The calendar stays
    // open throughout, which checks that formats reach one already built.
    for (const Case &c :
         {Case{hv::DateFormat::mm_dd_yyyy_slash, hv::DayOfTheWeek::sunday, "03/10/2025", Qt::Sunday},
          Case{hv::DateFormat::yyyy_dd_mm_period, hv::DayOfTheWeek::saturday, "2025.10.03", Qt::Saturday},
          Case{hv::DateFormat::dd_mm_yyyy_space, hv::DayOfTheWeek::monday, "10 03 2025", Qt::Monday}}) {
        picker->setAccountFormats(c.format, c.weekStart);
        EXPECT_EQ(picker->fieldPicker()->text(), c.text);
        EXPECT_EQ(picker->calendarPicker()->firstDayOfWeek(), c.firstDay) << c.text.toStdString();
    }
    // No row above uses Wednesday, so it cannot be left over from them. The first toggle closes
    // the calendar and the second opens it again with the formats already given.
    picker->setAccountFormats(hv::DateFormat::mm_dd_yyyy_slash, hv::DayOfTheWeek::wednesday);
    picker->togglePopover();
    picker->togglePopover();
    ASSERT_TRUE(picker->calendarPicker());
    EXPECT_EQ(picker->calendarPicker()->firstDayOfWeek(), Qt::Wednesday) << "a calendar opened later";
}

TEST_F(DatePickerTest, ADisabledFieldDimsItsSymbolAndOpensNothing) {
    auto *picker = makePicker();
    show();
    EXPECT_EQ(picker->symbolOpacity(), 1.0);
    // Disabling the window disables the picker inside it, so the symbol has to follow an inherited
    // state and not just a call on the picker itself.
    window->setEnabled(false);
    EXPECT_EQ(picker->symbolOpacity(), 0.6);
    QTest::mouseClick(picker->fieldPicker(), Qt::LeftButton);
    EXPECT_FALSE(picker->isPopoverShown());
}

} // namespace
