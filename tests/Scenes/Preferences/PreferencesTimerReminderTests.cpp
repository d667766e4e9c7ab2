/*
 * Plays a user's gestures on the reminder section of the Timer preferences and checks what reaches
 * the manager. The fixture hands the manager a configuration first, then builds the section on the
 * same provider and last attaches a spy to configChanged, so the spy counts just what the test
 * itself causes. After a gesture, expectHandedOver compares that count and three copies of the
 * configuration: the manager's, the section's and the stored one. The fixture's clock stands still
 * until a test advances it, which makes times and the arrival of a reminder exact.
 */
#include "PreferencesTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "Scenes/Preferences/Timer/PreferencesTimerReminderSection.h"
#include "Scenes/Preferences/Timer/ReminderDayStrip.h"

#include <QLabel>
#include <QSignalSpy>

#include <limits>

using namespace hv;
using namespace hv::test;

namespace {

using Config = RemindersManager::Config;
using Section = PreferencesTimerReminderSection;

const std::set<DayOfTheWeek> workWeek{DayOfTheWeek::monday, DayOfTheWeek::tuesday, DayOfTheWeek::wednesday,
                                      DayOfTheWeek::thursday, DayOfTheWeek::friday};

// A time of day on the test's Thursday, in Berlin.
QDateTime today(int hour, int minute) {
    // The date has to be the one SetUp puts the clock on, because typed and stepped times are
    // compared with this value, date included.
    return QDateTime(QDate(2027, 3, 4), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

// On Thursday 4 March 2027 at 11:00 in Berlin.
class ReminderSection : public PreferencesTabTest {
protected:
    void SetUp() override {
        PreferencesTabTest::SetUp();
        // Berlin is one hour ahead of UTC on this date, before summer time begins, so 10:00 UTC is
        // 11:00 there, inside the 09:00 to 17:00 span of makeSection.
        time.advanceTo(QDateTime(QDate(2027, 3, 4), QTime(10, 0), Qt::UTC));
    }

    // Reminders on, every 20 minutes, from 09:00 to 17:00 on the working week, unless the test says otherwise.
    Section *makeSection(const std::function<void(Config &)> &adjust = {}) {
        // Starting from the manager's own configuration keeps the fields not set below, among them
        // the userId by which stored() finds the entry again.
        Config config = reminderManager(*provider).config();
        config.isEnabled = true;
        config.timeInterval = 20;
        config.startTime = today(9, 0);
        config.endTime = today(17, 0);
        config.days = workWeek;
        // An empty std::function throws when called, so the default argument has to be tested for
        // first.
        if (adjust) {
            adjust(config);
        }
        reminderManager(*provider).update(config);
        section = show(new Section(*provider));
        changes = std::make_unique<QSignalSpy>(section, &Section::configChanged);
        return section;
    }

    const Config &managed() { return reminderManager(*provider).config(); }

    // The user's configuration as "ReminderData" holds it.
    std::optional<Config> stored() const {
        // A missing key counts as an empty list and so ends in nullopt.
        for (const Config &config :
             defaults->codable<QList<Config>>(QStringLiteral("ReminderData")).value_or(QList<Config>())) {
            if (config.userId == provider->user().id) {
                return config;
            }
        }
        return std::nullopt;
    }

    // One hand-over to the manager since the last look, with the section's copy, also stored; or none.
    void expectHandedOver(int count) {
        // The count runs from the last clear(), so a test has to clear away changes it does not
        // want counted before it calls this.
        EXPECT_EQ(changes->count(), count);
        changes->clear();
        EXPECT_EQ(managed(), section->config());
        // An empty optional is unequal to any configuration, so this also fails when nothing is
        // stored for the user.
        EXPECT_EQ(stored(), section->config());
    }

    QString stopLabel() const { return section->endField()->label()->text(); }

    QStringList dayLabels() const {
        QStringList labels;
        for (const QAbstractButton *cell : section->dayStrip()->cells()) {
            labels.append(cell->text());
        }
        return labels;
    }

    // makeSection overwrites this pointer without deleting the section before it; the test that
    // builds a second one deletes the first itself.
    Section *section = nullptr;
    std::unique_ptr<QSignalSpy> changes;
};

} // namespace

// Accepted are whole numbers from 10 to maximumTimeInterval, with leading zeros or one plus sign.
// Spaces, decimals and units are refused, not trimmed away. The large refused values differ in
// kind: longest + 1 is just past the bound, the qint64 maximum divided by 60 would still fit a
// qint64 as seconds, and the row of nines does not fit one at all.
TEST_F(ReminderSection, IntervalTexts) {
    constexpr qint64 longest = Section::maximumTimeInterval;
    const struct {
        QString text;
        std::optional<qint64> minutes; // none: refused
    } cases[] = {
        {"15", 15},
        {"10", 10},
        {"+15", 15},
        {"0000012", 12},
        {QString::number(longest), longest},
        {"9", std::nullopt},
        {"0", std::nullopt},
        {"-15", std::nullopt},
        {"", std::nullopt},
        {" 15", std::nullopt},
        {"15 ", std::nullopt},
        {"1 5", std::nullopt},
        {"15.0", std::nullopt},
        {"15m", std::nullopt},
        {"++15", std::nullopt},
        {QString::number(longest + 1), std::nullopt},
        {QString::number(std::numeric_limits<qint64>::max() / 60), std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    makeSection();
    for (const auto &typed : cases) {
        SCOPED_TRACE(typed.text.toStdString());
        EXPECT_EQ(Section::typedInterval(typed.text), typed.minutes);
    }
    // Through the field: an accepted text is one hand-over, a refused one or the same value none.
    handOver(section->intervalField(), QStringLiteral("9"));
    expectHandedOver(0);
    EXPECT_EQ(managed().timeInterval, 20);
    handOver(section->intervalField(), QStringLiteral("15"));
    expectHandedOver(1);
    EXPECT_EQ(managed().timeInterval, 15);
    // "+15" reads as the 15 already held, so nothing is handed over although the text differs.
    handOver(section->intervalField(), QStringLiteral("+15"));
    expectHandedOver(0);
    EXPECT_EQ(section->intervalField()->text(), "+15") << "the typed text stays while the editing goes on";
    emit section->intervalField()->field()->editingFinished();
    EXPECT_EQ(section->intervalField()->text(), "15");
}

// A step is one minute. From 11 the first step down gives 10; the second would fall below the
// minimum, so the value stays and nothing is handed over. The upper bound behaves the same way.
TEST_F(ReminderSection, IntervalStepsStopAtTenAndAtTheLongestInterval) {
    makeSection([](Config &config) { config.timeInterval = 11; });
    stepDown(section->intervalField());
    expectHandedOver(1);
    EXPECT_EQ(managed().timeInterval, 10);
    stepDown(section->intervalField());
    expectHandedOver(0);
    EXPECT_EQ(section->intervalField()->text(), "10");
    stepUp(section->intervalField());
    expectHandedOver(1);
    EXPECT_EQ(managed().timeInterval, 11);

    constexpr qint64 longest = Section::maximumTimeInterval;
    handOver(section->intervalField(), QString::number(longest));
    changes->clear();
    stepUp(section->intervalField());
    expectHandedOver(0);
    EXPECT_EQ(managed().timeInterval, longest);
}

// A bare "7" is an hour, "930" splits into 9 and 30, and the seconds of "9:30:15" are dropped.
TEST_F(ReminderSection, TypedTimesAreReadAsTwentyFourHourTimesOfToday) {
    const struct {
        const char *text;
        std::optional<QDateTime> time;
    } cases[] = {
        {"10:30", today(10, 30)},  {"7", today(7, 0)},       {"930", today(9, 30)},
        {"9:30:15", today(9, 30)}, {"23:59", today(23, 59)}, {"00:00", today(0, 0)},
        {"25:00", std::nullopt},   {"abc", std::nullopt},    {"", std::nullopt},
    };
    for (const auto &typed : cases) {
        SCOPED_TRACE(typed.text);
        EXPECT_EQ(Section::typedTime(QString::fromLatin1(typed.text)), typed.time);
    }

    // A 12-hour user reads and types the same.
    User user = provider->user();
    user.settings.timeFormat = TimeFormat::hour12;
    provider->setUser(user);
    makeSection([](Config &config) { config.startTime = today(21, 30); });
    EXPECT_EQ(section->startField()->text(), "21:30");
    typeKeys(section->startField(), QStringLiteral("22:15"));
    EXPECT_EQ(managed().startTime, today(22, 15));
    EXPECT_EQ(section->startField()->text(), "22:15");
    // How many changes the single keys caused is not checked; they are cleared so that the zero
    // below speaks of the refused text alone.
    changes->clear();
    handOver(section->endField(), QStringLiteral("nonsense"));
    expectHandedOver(0);
    EXPECT_EQ(managed().endTime, today(17, 0));
}

// Steps wrap within the day: 23:50 plus 15 minutes is 00:05, and 00:05 minus 15 minutes is 23:50.
// Both are compared with today's date, so a step that slipped into a neighbouring day would fail.
TEST_F(ReminderSection, TimeStepsMoveAQuarterOfAnHourAndStayOnToday) {
    makeSection([](Config &config) {
        config.startTime = today(23, 50);
        config.endTime = today(0, 5);
    });
    stepUp(section->startField());
    expectHandedOver(1);
    EXPECT_EQ(managed().startTime, today(0, 5));
    EXPECT_EQ(section->startField()->text(), "00:05");
    stepDown(section->endField());
    EXPECT_EQ(managed().endTime, today(23, 50));
    stepDown(section->startField());
    EXPECT_EQ(managed().startTime, today(23, 50));
    // A stored time of another day comes to today at its hour and minute.
    EXPECT_EQ(Section::rebasedOntoToday(today(8, 0).addDays(-3)), today(8, 0));
    // Seconds survive the move to today, whereas typedTime drops them.
    EXPECT_EQ(Section::rebasedOntoToday(today(8, 0).addSecs(17)), today(8, 0).addSecs(17));
}

// The start stays at 09:00 throughout, and only a stop strictly before it gets the mark.
TEST_F(ReminderSection, StopTimeBeforeTheStartIsMarkedAsTheNextDay) {
    makeSection();
    EXPECT_EQ(stopLabel(), "h");
    handOver(section->endField(), QStringLiteral("08:00"));
    EXPECT_EQ(stopLabel(), "h +1");
    EXPECT_EQ(managed().endTime, today(8, 0)) << "an earlier stop is accepted, only marked";
    handOver(section->endField(), QStringLiteral("09:00"));
    EXPECT_EQ(stopLabel(), "h") << "equal times are no next day";
    EXPECT_EQ(section->startField()->label()->text(), "h");
}

TEST_F(ReminderSection, DayStripStartsWithTheUsersWeekAndAnyDaySetIsStored) {
    makeSection();
    EXPECT_EQ(dayLabels(), (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    EXPECT_TRUE(section->dayStrip()->cell(DayOfTheWeek::monday)->isChecked());
    EXPECT_FALSE(section->dayStrip()->cell(DayOfTheWeek::sunday)->isChecked());
    QTest::mouseClick(section->dayStrip()->cell(DayOfTheWeek::sunday), Qt::LeftButton);
    expectHandedOver(1);
    EXPECT_TRUE(managed().days.contains(DayOfTheWeek::sunday));
    EXPECT_TRUE(section->dayStrip()->cell(DayOfTheWeek::sunday)->isChecked());
    // This has to be a copy: each click below changes the manager's own set, which must not happen
    // to a set being looped over.
    const std::set<DayOfTheWeek> chosen = managed().days;
    for (const DayOfTheWeek day : chosen) {
        QTest::mouseClick(section->dayStrip()->cell(day), Qt::LeftButton);
    }
    // One hand-over for each click: the five working days and the Sunday added above.
    expectHandedOver(6);
    EXPECT_TRUE(managed().days.empty()) << "no day at all is allowed, and said nothing of";
    delete section;

    User user = provider->user();
    user.settings.weekStart = DayOfTheWeek::monday;
    provider->setUser(user);
    makeSection();
    EXPECT_EQ(dayLabels(), (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
}

TEST_F(ReminderSection, SwitchHidesTheRowsAndKeepsTheirValues) {
    makeSection();
    for (QWidget *row :
         QList<QWidget *>{section->intervalRow(), section->startRow(), section->endRow(), section->daysRow()}) {
        EXPECT_TRUE(isShown(row));
    }
    const Config before = managed();
    click(section->switchRow());
    expectHandedOver(1);
    Config off = before;
    off.isEnabled = false;
    EXPECT_EQ(managed(), off);
    EXPECT_FALSE(reminderManager(*provider).isLoopRunning());
    for (QWidget *row :
         QList<QWidget *>{section->intervalRow(), section->startRow(), section->endRow(), section->daysRow()}) {
        EXPECT_FALSE(isShown(row));
    }
    click(section->switchRow());
    expectHandedOver(1);
    EXPECT_EQ(managed(), before);
    EXPECT_TRUE(reminderManager(*provider).isLoopRunning());
    EXPECT_EQ(section->intervalField()->text(), "20");
}

// The clock stands at 11:00 on a working Thursday, so a reminder is due as soon as the interval
// has passed. Eleven minutes bring none and the twelfth brings one; with the 20 minutes set at
// first there would still be none.
TEST_F(ReminderSection, ReminderArrivesAfterTheIntervalChosenHere) {
    makeSection([](Config &config) { config.isEnabled = false; });
    click(section->switchRow());
    handOver(section->intervalField(), QStringLiteral("12"));
    time.advance(11 * 60);
    EXPECT_TRUE(notices.added.isEmpty());
    time.advance(60);
    ASSERT_EQ(notices.added.size(), 1);
    EXPECT_EQ(notices.added.first().categoryIdentifier, QStringLiteral("REMINDER"));
}
