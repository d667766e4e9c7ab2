/*
 * Drives the reminder manager with a clock moved by hand and checks three things: when its loop
 * posts a notice, what it keeps for each user, and how a stored record is read and written. The
 * fixture sets the time to a Friday morning in UTC and fetches the manager through the current
 * provider. A test then hands it a configuration, moves the clock and looks at the notices or at
 * the stored list. Tests of older or broken stored data must write it before they first ask for
 * the manager, because that data is read when the manager is made. The tests of the record call
 * Config directly, without a manager.
 */
#include "Services/RemindersManager.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/JsonCoding.h"

#include <QCborArray>
#include <QJsonDocument>

using namespace hv;
using namespace hv::test;

namespace {

using Config = RemindersManager::Config;

const std::set<DayOfTheWeek> everyDay{DayOfTheWeek::monday,   DayOfTheWeek::tuesday, DayOfTheWeek::wednesday,
                                      DayOfTheWeek::thursday, DayOfTheWeek::friday,  DayOfTheWeek::saturday,
                                      DayOfTheWeek::sunday};
const std::set<DayOfTheWeek> workWeek{DayOfTheWeek::monday, DayOfTheWeek::tuesday, DayOfTheWeek::wednesday,
                                      DayOfTheWeek::thursday, DayOfTheWeek::friday};

// A Friday in UTC; the days after it follow.
QDateTime friday(int hour, int minute = 0, int second = 0) {
    // 5 March 2027 is a Friday, so adding one day gives Saturday and adding seven days then taking
    // off 22 hours gives Thursday at 02:00.
    return QDateTime(QDate(2027, 3, 5), QTime(hour, minute, second), Qt::UTC);
}

QString key(const char *name) {
    return QString::fromLatin1(name);
}

// Each test starts at 08:55, five minutes before the 09:00 window many of them use, so a
// ten-minute loop started at once has its first check at 09:05, inside that window.
class Reminders : public RunningEntryTest {
protected:
    void SetUp() override {
        RunningEntryTest::SetUp();
        time.advanceTo(friday(8, 55));
    }

    // The manager is looked up at each call, so once a test replaces the provider this gives the
    // manager of the new one. The first call for a provider can also migrate or create the stored
    // record, which is why some tests call it for that effect alone.
    RemindersManager &reminders() { return reminderManager(*provider); }

    // Both times lie on the clock's current date, even for an overnight window such as 22:00 to
    // 06:00, whose end is then earlier than its start. The interval is in minutes, and the user is
    // the one the provider holds at the time of the call.
    Config config(const QTime &start, const QTime &end, std::set<DayOfTheWeek> days = everyDay, qint64 interval = 10) {
        return {provider->user().id,
                true,
                QDateTime(Clock::now().date(), start, Qt::UTC),
                QDateTime(Clock::now().date(), end, Qt::UTC),
                interval,
                std::move(days)};
    }

    // Whether a check at each instant reminds, the instants in order.
    std::vector<bool> checksAt(const std::vector<QDateTime> &instants) {
        std::vector<bool> results;
        for (const QDateTime &instant : instants) {
            // The clock is moved forward to each instant, so a list out of order would ask for a
            // step back. The answer comes from shouldRemind itself and not from the loop's
            // notices, so it does not depend on where the instant falls in the interval.
            time.advanceTo(instant);
            results.push_back(reminders().shouldRemind());
        }
        return results;
    }

    // Counts every request made, including those a later one with the same identifier has
    // replaced; notices.shown holds what is left after replacement.
    int reminded() const { return int(notices.added.size()); }

    // Reads the list from the defaults and not from the manager, so a change that was never saved
    // shows up as a difference.
    std::optional<QList<Config>> stored() const { return defaults->codable<QList<Config>>(key("ReminderData")); }

    // The windows are compared with local times of day, so the zone is fixed to UTC to agree with
    // friday() whatever the machine is set to.
    ScopedTimeZone zone{"UTC"};
};

} // namespace

TEST_F(Reminders, LoopRemindsEveryPeriodInsideTheWindowOnly) {
    reminders().update(config(QTime(9, 0), QTime(17, 0)));
    time.advance(5 * 60);
    EXPECT_EQ(reminded(), 0) << "the first check comes one period after the start";
    time.advance(5 * 60); // 09:05
    ASSERT_EQ(reminded(), 1);
    const UserNotificationRequest &notice = notices.added.first();
    EXPECT_EQ(notice.identifier, QStringLiteral("HourvaneReminder"));
    EXPECT_EQ(notice.title, QStringLiteral("Hourvane Reminder"));
    EXPECT_EQ(notice.body, QStringLiteral("Don't forget to track time!"));
    EXPECT_EQ(notice.categoryIdentifier, QStringLiteral("REMINDER"));
    EXPECT_EQ(notice.triggerDelay, 1.0);
    EXPECT_TRUE(notice.playsSound);

    time.advanceTo(friday(16, 55));
    // From 09:05 to 16:55 there are 470 minutes, so 47 further periods after the first reminder,
    // 48 in all.
    EXPECT_EQ(reminded(), 48);
    time.advanceTo(friday(23, 59));
    EXPECT_EQ(reminded(), 48) << "nothing after 17:00";
    time.advanceTo(friday(9, 5).addDays(1));
    // The loop's checks fall at five minutes past each ten, so on Saturday 08:55 is still outside
    // the window and 09:05 adds just one reminder.
    EXPECT_EQ(reminded(), 49) << "the loop went on through the night";
    EXPECT_EQ(notices.shown.size(), 1) << "each reminder replaces the one before";
}

TEST_F(Reminders, WindowBoundsAreExcluded) {
    reminders().update(config(QTime(9, 0), QTime(17, 0)));
    // One second decides at either end: 09:00:00 is refused and 09:00:01 accepted, 16:59:59 is
    // accepted and 17:00:00 refused.
    EXPECT_EQ(checksAt({friday(9, 0), friday(9, 0, 1), friday(16, 59, 59), friday(17, 0)}),
              (std::vector{false, true, true, false}));
}

TEST_F(Reminders, OvernightWindowCountsForTheDayItBegan) {
    reminders().update(config(QTime(22, 0), QTime(6, 0), {DayOfTheWeek::friday}));
    const QDateTime saturday = friday(0).addDays(1);
    // Only Friday is chosen. Saturday 02:00 still reminds because its window opened on Friday at
    // 22:00, while Saturday 23:00 lies in a window that opens on a day not chosen.
    EXPECT_EQ(checksAt({friday(12, 0), friday(23, 0), saturday.addSecs(2 * 3600), saturday.addSecs(12 * 3600),
                        saturday.addSecs(23 * 3600)}),
              (std::vector{false, true, true, false, false}));
}

TEST_F(Reminders, BeforeSixOnFridayBelongsToThursday) {
    time.advanceTo(friday(0).addDays(7).addSecs(-22 * 3600)); // the next Thursday, 02:00
    reminders().update(config(QTime(22, 0), QTime(6, 0), {DayOfTheWeek::friday}));
    // At 02:00 on Friday the open window is the one that began on Thursday at 22:00. Thursday is
    // not chosen, so the check fails although the calendar day is Friday.
    EXPECT_EQ(checksAt({friday(2, 0).addDays(7)}), std::vector{false});
}

TEST_F(Reminders, EqualTimesMakeAWholeDayWindow) {
    reminders().update(config(QTime(9, 0), QTime(9, 0), {DayOfTheWeek::friday}));
    const QDateTime saturday = friday(0).addDays(1);
    // With 09:00 for both ends the window runs from Friday 09:00 to Saturday 09:00. Saturday 08:00
    // therefore still counts for Friday, and 10:00 belongs to Saturday, which is not chosen.
    EXPECT_EQ(checksAt({friday(10, 0), friday(23, 30), saturday.addSecs(8 * 3600), saturday.addSecs(10 * 3600)}),
              (std::vector{true, true, true, false}));
}

TEST_F(Reminders, NoRemindersWhileATimerRuns) {
    time.advanceTo(friday(10, 0));
    reminders().update(config(QTime(9, 0), QTime(17, 0)));
    // The running entry holds back the checks from 10:10 to 10:30 without ending the loop, so
    // clearing it is enough for the pass at 10:40 to remind.
    manager->setRunning(TimeEntryTest::entry(QStringLiteral("e1"), Clock::now(), std::nullopt));
    time.advance(30 * 60);
    EXPECT_EQ(reminded(), 0);
    manager->clearRunning();
    time.advance(10 * 60);
    EXPECT_EQ(reminded(), 1) << "the next pass reminds again without a restart";
}

TEST_F(Reminders, ChangingHoursKeepsTheTimingAndChangingTheIntervalRestartsIt) {
    time.advanceTo(friday(10, 0));
    reminders().update(config(QTime(9, 0), QTime(17, 0)));
    time.advance(5 * 60);
    // At 10:05 only the start hour and the days change. A restarted loop would check first at
    // 10:15, so the reminder at 10:10 shows that the old one kept its timing.
    reminders().update(config(QTime(8, 0), QTime(17, 0), {DayOfTheWeek::friday}));
    EXPECT_EQ(stored()->last().days, std::set{DayOfTheWeek::friday});
    time.advance(5 * 60); // 10:10, the old timing
    EXPECT_EQ(reminded(), 1);
    time.advance(2 * 60);
    reminders().update(config(QTime(8, 0), QTime(17, 0), {DayOfTheWeek::friday}, 20));
    // This reaches 10:31. The old loop would have reminded at 10:20, so a count still at one shows
    // that the new interval took its place and counts from 10:12.
    time.advance(19 * 60);
    EXPECT_EQ(reminded(), 1);
    time.advance(60); // 10:32, twenty minutes after the change
    EXPECT_EQ(reminded(), 2);
}

TEST_F(Reminders, DisableStoresTheSwitchAndEndsTheLoopAtItsNextPass) {
    time.advanceTo(friday(10, 0));
    reminders().update(config(QTime(9, 0), QTime(17, 0)));
    reminders().disable();
    EXPECT_FALSE(stored()->last().isEnabled);
    // Disabling does not cancel the wait in progress: the loop stays until 10:10, sees the switch
    // off there, and ends without a notice.
    EXPECT_TRUE(reminders().isLoopRunning());
    time.advance(10 * 60);
    EXPECT_EQ(reminded(), 0);
    EXPECT_FALSE(reminders().isLoopRunning());
}

TEST_F(Reminders, OddStoredIntervalsNeitherSpinNorRemind) {
    time.advanceTo(friday(10, 0));
    // Zero and negative intervals must leave no loop, since a wait of no length would repeat
    // without pause. Setting ten minutes again gives the next round a running loop to end.
    for (const qint64 interval : {qint64(0), qint64(-5)}) {
        reminders().update(config(QTime(9, 0), QTime(17, 0), everyDay, interval));
        time.advance(60);
        EXPECT_FALSE(reminders().isLoopRunning()) << interval;
        reminders().update(config(QTime(9, 0), QTime(17, 0), everyDay, 10)); // back to a sane loop
    }
    // The two rounds take two minutes together, less than the ten-minute loop needs for its first
    // check, so any notice here would come from an odd interval.
    EXPECT_EQ(reminded(), 0);
}

TEST_F(Reminders, EachUserKeepsTheirOwnConfiguration) {
    reminders().update(config(QTime(7, 0), QTime(15, 0)));
    // A copy, because the provider it came from is replaced below and the value is compared again
    // at the end.
    const Config first = reminders().config();

    provider = makeProvider(QStringLiteral("-second"));
    User second = provider->user();
    second.id = QStringLiteral("user-2");
    // The id is changed before the manager is asked for, so its lookup in the shared list finds no
    // record for user-2 and appends one, leaving the first user's record in place.
    provider->setUser(second);
    EXPECT_FALSE(reminders().config().isEnabled) << "a default configuration";
    EXPECT_EQ(reminders().config().userId, QStringLiteral("user-2"));
    ASSERT_EQ(stored()->size(), 2);
    EXPECT_EQ(stored()->first(), first);

    provider = makeProvider(QStringLiteral("-first-again"));
    EXPECT_EQ(reminders().config(), first);
    EXPECT_EQ(stored()->size(), 2);
}

TEST_F(Reminders, UndecodableListStartsAfresh) {
    // The number where userId should be a string makes the decoding fail. The list is then
    // replaced by one default record for the current user instead of stopping the manager from
    // being made.
    defaults->setObject(QByteArray("[{\"userId\": 3}]"), key("ReminderData"));
    reminders();
    ASSERT_TRUE(stored());
    ASSERT_EQ(stored()->size(), 1);
    EXPECT_EQ(stored()->first().userId, provider->user().id);
}

TEST_F(Reminders, DaysAreOrderedFromTheUsersWeekStart) {
    User user = provider->user();
    user.settings.weekStart = DayOfTheWeek::sunday;
    provider->setUser(user);
    // The whole week is rotated, not just its first day: starting at Sunday it goes on with Monday
    // and ends with Saturday.
    const QList<DayOfTheWeek> days = reminders().orderedDaysOfTheWeek();
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.first(), DayOfTheWeek::sunday);
    EXPECT_EQ(days[1], DayOfTheWeek::monday);
    EXPECT_EQ(days.last(), DayOfTheWeek::saturday);
}

// The stored form, the default record and the migration.

TEST_F(Reminders, DefaultRecordFollowsTheUsersWorkingDay) {
    struct Case {
        const char *startOfDay;
        qint64 capacity;
        QTime start;
        QTime end;
    };
    // The end is the start plus the capacity in seconds: 08:30 and 28800 give 16:30. A lone "9"
    // serves as both hour and minute, so it gives 09:09, and text without numbers falls back to
    // 09:00.
    for (const Case &c : {Case{"08:30", 28800, QTime(8, 30), QTime(16, 30)}, Case{"9", 3600, QTime(9, 9), QTime(10, 9)},
                          Case{"x:y", 0, QTime(9, 0), QTime(9, 0)}}) {
        SCOPED_TRACE(c.startOfDay);
        User user = provider->user();
        user.settings.myStartOfDay = QString::fromLatin1(c.startOfDay);
        user.settings.workCapacity = c.capacity;
        provider->setUser(user);
        Workspace workspace = provider->workspace();
        workspace.settings.workingDays = QList<DayOfTheWeek>(workWeek.begin(), workWeek.end());
        provider->setWorkspace(workspace);
        const Config made = Config::make(*provider, Calendar::current());
        // The record starts switched off with a ten-minute interval, so a new user gets no
        // reminders until they are turned on.
        EXPECT_EQ(made, (Config{user.id, false, QDateTime(Clock::now().date(), c.start, Qt::UTC),
                                QDateTime(Clock::now().date(), c.end, Qt::UTC), 10, workWeek}));
    }
}

// The main screen makes the reminders before the session's first loads have brought the working days.
TEST_F(Reminders, AFirstConfigurationTakesTheWorkingDaysWhenTheyArrive) {
    // Replaces the workspace through the provider, which is how the manager learns of new working
    // days without being called.
    const auto workingDays = [this](const std::set<DayOfTheWeek> &days) {
        Workspace workspace = provider->workspace();
        workspace.settings.workingDays = QList<DayOfTheWeek>(days.begin(), days.end());
        provider->setWorkspace(workspace);
    };
    workingDays({});
    EXPECT_TRUE(reminders().config().days.empty());
    workingDays(workWeek);
    EXPECT_EQ(reminders().config().days, workWeek);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->first().days, workWeek);
    // The workspace read afresh holds none until their own request answers.
    workingDays({});
    // An empty list must not overwrite days already taken over, or each fresh read of the
    // workspace would clear them for a while.
    EXPECT_EQ(reminders().config().days, workWeek);

    Config chosen = reminders().config();
    chosen.days = {DayOfTheWeek::monday};
    reminders().update(chosen);
    workingDays(everyDay);
    EXPECT_EQ(reminders().config().days, chosen.days) << "the user's choice stays";

    // A configuration stored earlier is the user's.
    provider = makeProvider(QStringLiteral("-next"));
    workingDays(workWeek);
    EXPECT_EQ(reminders().config().days, chosen.days);
}

TEST_F(Reminders, StoredRecordDecodesToTodayAndDropsUnknownDays) {
    // The date is 40 days back and has 30 seconds on it. Decoding keeps only the hour and minute
    // and puts them on the clock's current date, so 07:45:30 becomes 07:45 today.
    const double earlierDay = JsonCoding<QDateTime>::encode(friday(7, 45, 30).addDays(-40)).toDouble();
    QJsonObject object{{"userId", "u1"},          {"isEnabledReminder", true},
                       {"startTime", earlierDay}, {"endTime", earlierDay + 3600},
                       {"timeInterval", 15},      {"selectedDays", QJsonArray{1, 1, 8, 7}}};
    const Config decoded = Config::fromJson(object);
    EXPECT_EQ(decoded.startTime, friday(7, 45));
    EXPECT_EQ(decoded.endTime, friday(8, 45));
    // The repeated 1 collapses in the set, 8 names no day and is dropped, and 7 is Sunday.
    EXPECT_EQ(decoded.days, (std::set{DayOfTheWeek::monday, DayOfTheWeek::sunday}));
    EXPECT_EQ(decoded.timeInterval, 15);

    // A null list of days is accepted as empty, while a missing key is refused, as the loop below
    // checks for all six keys.
    object.insert(QStringLiteral("selectedDays"), QJsonValue::Null);
    EXPECT_TRUE(Config::fromJson(object).days.empty());
    for (const char *missing :
         {"userId", "isEnabledReminder", "startTime", "endTime", "timeInterval", "selectedDays"}) {
        QJsonObject without = object;
        without.remove(QString::fromLatin1(missing));
        EXPECT_THROW(Config::fromJson(without), HourvaneError) << missing;
    }
    object.insert(QStringLiteral("timeInterval"), QStringLiteral("10"));
    EXPECT_THROW(Config::fromJson(object), HourvaneError);
}

TEST_F(Reminders, StoredTimesFollowTheCurrentZone) {
    // Takes over from the fixture's UTC zone until the end of this test.
    const ScopedTimeZone berlin("Europe/Berlin");
    const QJsonObject object{{"userId", "u1"},
                             {"isEnabledReminder", true},
                             {"startTime", JsonCoding<QDateTime>::encode(friday(7, 0).addDays(-3))},
                             {"endTime", JsonCoding<QDateTime>::encode(friday(15, 0).addDays(-3))},
                             {"timeInterval", 10},
                             {"selectedDays", QJsonArray{5}}};
    // 07:00 UTC is 08:00 in Berlin in March.
    EXPECT_EQ(Config::fromJson(object).startTime.toTimeZone(QTimeZone("Europe/Berlin")).time(), QTime(8, 0));
}

TEST_F(Reminders, EncodingWritesTheSixKeys) {
    const Config config{QStringLiteral("u1"), true, friday(9, 0),
                        friday(17, 0),        30,   {DayOfTheWeek::sunday, DayOfTheWeek::monday}};
    const QJsonObject object = config.toJson();
    EXPECT_EQ(object.value(QStringLiteral("userId")).toString(), QStringLiteral("u1"));
    EXPECT_EQ(object.value(QStringLiteral("isEnabledReminder")), QJsonValue(true));
    EXPECT_EQ(QJsonValue(object.value(QStringLiteral("startTime")).toDouble()),
              JsonCoding<QDateTime>::encode(friday(9, 0)));
    EXPECT_EQ(object.value(QStringLiteral("timeInterval")), QJsonValue(30));
    QList<int> numbers;
    for (const QJsonValue &number : object.value(QStringLiteral("selectedDays")).toArray()) {
        numbers.append(number.toInt());
    }
    // Sorted so that the check does not depend on the order in which the days were written.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int>{1, 7}));
    // The round trip is exact only because both times are on the clock's current date with no
    // seconds; decoding would change any other date or a part of a minute.
    EXPECT_EQ(Config::fromJson(object), config);
}

TEST_F(Reminders, OlderSettingsMigrateOnceWithAtLeastTenMinutes) {
    // Writes all five older keys, spelt as the migration reads them. The dates lie 100 days back,
    // so a migrated time on today's date proves that only the time of day was kept.
    const auto storeOlder = [this](qint64 minutes, QCborArray days) {
        defaults->setBool(true, key("SettingsRemindToTrackTimeEnabled"));
        defaults->setInteger(minutes, key("SettingsRemindToTrackTimeTime"));
        defaults->setObject(QCborValue(friday(8, 15).addDays(-100)), key("SettingsStratTime"));
        defaults->setObject(QCborValue(friday(16, 45).addDays(-100)), key("SettingsEndTime"));
        defaults->setObject(days, key("SettingsDaysOfWeek"));
    };
    // One day given as text makes the whole migration give up, and the old values stay where they
    // are.
    storeOlder(30, {1, QStringLiteral("2")});
    EXPECT_FALSE(Config::migrated(QStringLiteral("u1"), *defaults));
    EXPECT_TRUE(defaults->object(key("SettingsStratTime"))) << "nothing is removed";

    // Five minutes are raised to ten, and day 9 is dropped without failing the rest. Success also
    // removes the five keys, which is why the next call finds nothing.
    storeOlder(5, {1, 5, 9});
    const auto migrated = Config::migrated(QStringLiteral("u1"), *defaults);
    ASSERT_TRUE(migrated);
    EXPECT_EQ(*migrated, (Config{QStringLiteral("u1"),
                                 true,
                                 friday(8, 15),
                                 friday(16, 45),
                                 10,
                                 {DayOfTheWeek::monday, DayOfTheWeek::friday}}));
    for (const char *name : {"SettingsRemindToTrackTimeEnabled", "SettingsRemindToTrackTimeTime", "SettingsStratTime",
                             "SettingsEndTime", "SettingsDaysOfWeek"}) {
        EXPECT_FALSE(defaults->object(key(name))) << name;
    }
    EXPECT_FALSE(Config::migrated(QStringLiteral("u1"), *defaults)) << "once";

    // Thirty minutes are above the minimum and stay as they are; an empty list of days does not
    // prevent the migration.
    storeOlder(30, {});
    EXPECT_EQ(Config::migrated(QStringLiteral("u1"), *defaults)->timeInterval, 30);
}

TEST_F(Reminders, MigratedSettingsWinAtCreationAndAreSaved) {
    defaults->setBool(true, key("SettingsRemindToTrackTimeEnabled"));
    defaults->setInteger(20, key("SettingsRemindToTrackTimeTime"));
    defaults->setObject(QCborValue(friday(6, 0)), key("SettingsStratTime"));
    defaults->setObject(QCborValue(friday(7, 0)), key("SettingsEndTime"));
    defaults->setObject(QCborArray{5}, key("SettingsDaysOfWeek"));
    // This first call makes the manager, so the older keys above have to be in place by now to win
    // over the default record, which would be switched off.
    EXPECT_TRUE(reminders().config().isEnabled);
    EXPECT_EQ(reminders().config().timeInterval, 20);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->first(), reminders().config());
    // 09:15 is one twenty-minute period after 08:55, so this reaches the time of a first check and
    // the window has to turn it down.
    time.advanceTo(friday(9, 15));
    EXPECT_EQ(reminded(), 0) << "outside 06:00 to 07:00";
}

// A synchronisation that finds the workspace locked switches the reminders off through the provider.
TEST_F(Reminders, TheProvidersLockSwitchTurnsThemOff) {
    reminders().update(config(QTime(9, 0), QTime(17, 0)));
    ASSERT_TRUE(reminders().config().isEnabled);
    // Asserted first, so that a callback nobody has set ends the test here instead of being
    // called.
    ASSERT_TRUE(provider->services().disableReminders);
    provider->services().disableReminders();
    EXPECT_FALSE(reminders().config().isEnabled);
}
