/*
 * Checks how a flat list of time entries becomes the periods, days and groups of the main list,
 * and how days and periods are titled. Most tests build entries from wall-clock texts, pass them
 * through the fixture's map() and compare the result as short text lines. Titles depend on the
 * current time, so the fixture replaces the clock's source with a time that a test may change
 * midway. Zone and language are pinned as well, since day limits follow the current zone and the
 * expected titles are English. Mapping can also start from periods already shown, which is how a
 * next page is merged.
 */
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "Scenes/TimeTracker/TimeTrackerTestEntries.h"
#include "Scenes/TimeTracker/TimeTrackerViewMappers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hv;
using Items = TimeTrackerViewItems;
using Interval = PresentationTimeInterval;
using test::trackedEntry;
using test::wallClock;

namespace {

// English texts in Berlin, on a clock that the test sets.
class TimeTrackerMapping : public ::testing::Test {
protected:
    // The time is set before the source is installed, so the clock has a valid time from its first
    // reading. Setting LC_ALL does not help if the process already keeps another locale, hence the
    // probe with a month name: a skip here leaves out the test body, while TearDown still runs.
    void SetUp() override {
        setNow("2024-02-05 10:00");
        Clock::setSource([this] { return m_now; });
        if (localizedString(wallClock("2024-02-05 10:00"), dateFormatMonthName) != QStringLiteral("February")) {
            GTEST_SKIP() << "the kept locale of this process is not English";
        }
    }
    // The clock's source captures this fixture, so it has to go before the fixture is destroyed; a
    // later reading would otherwise use a dangling pointer.
    void TearDown() override { Clock::reset(); }

    // The source reads m_now at each call, so a new time counts at once, without installing the
    // source again.
    void setNow(const char *berlinTime) { m_now = wallClock(berlinTime); }

    // Puts the arguments that tests vary most first and gives the rest defaults. `periods` is
    // taken by value and moved on, so a list passed by a test stays as it was and can be compared
    // with the result.
    static QList<Items::Period> map(const QList<TimeEntry> &entries, QList<Items::Period> periods = {},
                                    Interval interval = Interval::weekly, MappingSettings settings = {},
                                    const QList<TimeEntry> &unsynchronized = {}) {
        return mapPeriods(entries, std::move(periods), unsynchronized, interval, settings);
    }

    // period title / day title: ids of each group joined by "+", groups by " ", days by " | ".
    static QStringList layout(const QList<Items::Period> &periods) {
        // The text holds titles, ids and order but no times, so a change in an entry's start shows
        // up here only if it moves the entry or its group.
        QStringList lines;
        for (const Items::Period &period : periods) {
            QStringList days;
            for (const Items::Day &day : period.days) {
                QStringList groups;
                for (const Items::Group &group : day.groups) {
                    QStringList ids;
                    for (const TimeEntry &entry : group.entries) {
                        ids.append(entry.id);
                    }
                    groups.append(ids.join(u'+'));
                }
                days.append(day.title() + QStringLiteral(": ") + groups.join(u' '));
            }
            lines.append(period.title() + QStringLiteral(" = ") + days.join(QStringLiteral(" | ")));
        }
        return lines;
    }

private:
    // Members are built before SetUp runs, so zone and locale are in place when the month name is
    // probed.
    const test::ScopedTimeZone m_zone{"Europe/Berlin"};
    const test::ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
    QDateTime m_now;
};

// Entries made here differ in id, start and description alone, so within one day the description
// decides which of them share a group.
TimeEntry described(const char *id, const char *start, const char *description) {
    TimeEntry made = trackedEntry(id, start);
    made.description = QString::fromLatin1(description);
    return made;
}

} // namespace

// Monday, 5 February 2024 in Berlin.
TEST_F(TimeTrackerMapping, OrdersPeriodsDaysAndGroupsNewestFirst) {
    // Noon and afternoon lie ahead of the clock's 10:00 and still count as today, because the
    // title goes by the day and not by the time. The entries are given out of order on purpose:
    // the sorting must come from the mapping.
    const QList<TimeEntry> entries = {
        described("morning", "2024-02-05 09:00", "Review"),   described("noon", "2024-02-05 12:00", "Design"),
        described("afternoon", "2024-02-05 15:00", "Review"), described("older", "2024-01-24 08:00", "Review"),
        described("sunday", "2024-02-04 18:00", "Review"),    described("saturday", "2024-02-03 07:00", "Review"),
    };
    // The group of 15:00 and 09:00 starts earliest, so it follows the noon group; its entries keep their order.
    EXPECT_EQ(layout(map(entries)), QStringList({
                                        "THIS WEEK TOTAL = TODAY: noon afternoon+morning",
                                        "LAST WEEK TOTAL = YESTERDAY: sunday | SAT, 03 FEB: saturday",
                                        "JAN 22 - JAN 28 = WED, 24 JAN: older",
                                    }));
}

TEST_F(TimeTrackerMapping, LeavesOutRunningAndUnsynchronizedEntries) {
    const TimeEntry offline = trackedEntry("local:1", "2024-02-05 08:00");
    const QList<TimeEntry> entries = {trackedEntry("kept", "2024-02-05 09:00"),
                                      trackedEntry("running", "2024-02-05 10:00", std::nullopt), offline};
    // The offline entry is in both lists, as it would otherwise show up twice on the screen: once
    // in its day and once among those not synchronized.
    EXPECT_EQ(layout(map(entries, {}, Interval::weekly, {}, {offline})),
              QStringList({"THIS WEEK TOTAL = TODAY: kept"}));
    // With its one entry left out, a period is not created at all, rather than coming back empty.
    EXPECT_TRUE(map({trackedEntry("running", "2024-02-05 10:00", std::nullopt)}).isEmpty());
}

TEST_F(TimeTrackerMapping, GroupsEntriesThatDifferOnlyInWhatTheRowDoesNotShow) {
    // Every optional part that the cases change or remove is filled here, so that resetting the
    // project or replacing the task is a real difference from the base.
    const TimeEntry base = [] {
        TimeEntry made = trackedEntry("base", "2024-02-05 08:00");
        made.projectId = QStringLiteral("project");
        made.taskId = QStringLiteral("task");
        made.tagIds = {QStringLiteral("t1"), QStringLiteral("t2")};
        made.customFields = {TimeEntryCustomField{QStringLiteral("field"), CustomFieldSource::entry,
                                                  CustomFieldValue::string(QStringLiteral("A"))}};
        made.approvalRequestId = QStringLiteral("request-1");
        return made;
    }();
    // Each case changes one aspect of an otherwise equal entry and tells whether the two still
    // share a row. "Wqrk" has the length of "Work" and the same first, third and last letters, so
    // a comparison that samples just some characters would wrongly join them. Approval requests
    // count by presence: another id still groups, a blank one does not.
    const struct {
        const char *change;
        std::function<void(TimeEntry &)> apply;
        bool grouped;
    } cases[] = {
        {"other times and zone",
         [](TimeEntry &e) {
             e.end = e.start.addSecs(5400);
             e.timeZone = QTimeZone("Asia/Tokyo");
         },
         true},
        {"tags in another order",
         [](TimeEntry &e) {
             e.tagIds = {QStringLiteral("t2"), QStringLiteral("t1")};
         },
         true},
        {"another approval request", [](TimeEntry &e) { e.approvalRequestId = QStringLiteral("request-2"); }, true},
        {"locked and offline",
         [](TimeEntry &e) {
             e.isLocked = true;
             e.offlineStatus = OfflineStatus::update;
         },
         true},
        {"empty description", [](TimeEntry &e) { e.description = QString(); }, false},
        {"description in other case", [](TimeEntry &e) { e.description = QStringLiteral("work"); }, false},
        {"description alike at its ends and middle", [](TimeEntry &e) { e.description = QStringLiteral("Wqrk"); },
         false},
        {"billable", [](TimeEntry &e) { e.billable = true; }, false},
        {"no project", [](TimeEntry &e) { e.projectId.reset(); }, false},
        {"other task", [](TimeEntry &e) { e.taskId = QStringLiteral("other"); }, false},
        {"a tag less", [](TimeEntry &e) { e.tagIds = {QStringLiteral("t1")}; }, false},
        {"other field value",
         [](TimeEntry &e) {
             e.customFields = {TimeEntryCustomField{QStringLiteral("field"), CustomFieldSource::entry,
                                                    CustomFieldValue::string(QStringLiteral("B"))}};
         },
         false},
        {"blank approval request", [](TimeEntry &e) { e.approvalRequestId = QStringLiteral("  "); }, false},
        {"break", [](TimeEntry &e) { e.type = TimeEntryType::breakEntry; }, false},
    };
    for (const auto &c : cases) {
        TimeEntry changed = base;
        changed.id = QStringLiteral("changed");
        // Times are set before the case is applied, because the first case derives its end from
        // the new start: 09:00 plus 5400 s gives 10:30. An hour's distance from the base also
        // keeps the order of the rows certain.
        changed.start = base.start.addSecs(3600);
        changed.end = changed.start.addSecs(1800);
        c.apply(changed);
        // The list is filled newest first, so the later entry opens the group and the earlier one joins it.
        EXPECT_EQ(layout(map({base, changed})), QStringList({c.grouped ? "THIS WEEK TOTAL = TODAY: changed+base"
                                                                       : "THIS WEEK TOTAL = TODAY: changed base"}))
            << c.change;
        // The second setting turns grouping off, and then even the alike entries must stay in rows
        // of their own.
        EXPECT_EQ(layout(map({base, changed}, {}, Interval::weekly, MappingSettings{{}, false, DayOfTheWeek::monday})),
                  QStringList({"THIS WEEK TOTAL = TODAY: changed base"}))
            << c.change << " without grouping";
    }
    // No description is not an empty one.
    TimeEntry none = trackedEntry("none", "2024-02-05 09:00");
    // reset() leaves no description, whereas assigning QString() further down stores an empty one
    // in the optional. The two look alike on a row but have to compare as different.
    none.description.reset();
    TimeEntry alsoNone = none;
    alsoNone.id = QStringLiteral("also-none");
    TimeEntry empty = trackedEntry("empty", "2024-02-05 08:00");
    empty.description = QString();
    EXPECT_EQ(layout(map({none, empty, alsoNone})), QStringList({"THIS WEEK TOTAL = TODAY: none+also-none empty"}));
    // Alike entries of two days stay in their days.
    EXPECT_EQ(layout(map({trackedEntry("a", "2024-02-05 08:00"), trackedEntry("b", "2024-02-04 08:00")})),
              QStringList({"THIS WEEK TOTAL = TODAY: a", "LAST WEEK TOTAL = YESTERDAY: b"}));
}

TEST_F(TimeTrackerMapping, CutsPeriodsAtTheWeekStartAndTheMiddleOfTheMonth) {
    const QList<TimeEntry> entries = {trackedEntry("sun", "2024-01-28 12:00"), trackedEntry("mon", "2024-01-22 12:00"),
                                      trackedEntry("sat", "2024-01-27 12:00"), trackedEntry("15th", "2024-01-15 23:59"),
                                      trackedEntry("16th", "2024-01-16 00:00")};
    // Adds the period's start date to its title and lists the entries flat, since the cut between
    // periods is what matters here and the days are left out.
    const auto keys = [](const QList<Items::Period> &periods) {
        QStringList lines;
        for (const Items::Period &period : periods) {
            QStringList ids;
            for (const TimeEntry &entry : period.entries()) {
                ids.append(entry.id);
            }
            lines.append(period.dateString() + QStringLiteral(" ") + period.title() + QStringLiteral(": ") +
                         ids.join(u' '));
        }
        return lines;
    };
    // 22 January 2024 is a Monday, so the 28th closes that week as its Sunday.
    EXPECT_EQ(keys(map(entries, {}, Interval::weekly, MappingSettings{{}, true, DayOfTheWeek::monday})),
              QStringList({"2024-01-22 JAN 22 - JAN 28: sun sat mon", "2024-01-15 JAN 15 - JAN 21: 16th 15th"}));
    // From a Sunday on, the 28th opens a new week instead, the one before the current week of 4
    // February, and so gets the relative title.
    EXPECT_EQ(keys(map(entries, {}, Interval::weekly, MappingSettings{{}, true, DayOfTheWeek::sunday})),
              QStringList({"2024-01-28 LAST WEEK TOTAL: sun", "2024-01-21 JAN 21 - JAN 27: sat mon",
                           "2024-01-14 JAN 14 - JAN 20: 16th 15th"}));
    // The 15th at 23:59 still belongs to the first half and the 16th at 00:00 to the second, one
    // minute apart.
    EXPECT_EQ(keys(map(entries, {}, Interval::semiMonthly)),
              QStringList({"2024-01-16 Jan 16 - Jan 31: sun sat mon 16th", "2024-01-01 Jan 01 - Jan 15: 15th"}));
    EXPECT_EQ(keys(map(entries, {}, Interval::monthly)),
              QStringList({"2024-01-01 LAST MONTH TOTAL: sun sat mon 16th 15th"}));
}

TEST_F(TimeTrackerMapping, AggregatedViewFilesEntriesByTheirOwnWallClock) {
    // 23:30 on 4 February in New York is 05:30 on the 5th in Berlin.
    const TimeEntry late = trackedEntry("late", "2024-02-04 23:30", 20, "America/New_York");
    const auto placed = [&](TimeViewMode mode) {
        // The week start is left at its default, which acts as Monday here: Sunday the 4th falls
        // into last week and Monday the 5th into this one. One entry gives one period with one
        // day, so first() is enough.
        const QList<Items::Period> periods = map({late}, {}, Interval::weekly, MappingSettings{mode, true, {}});
        return periods.first().title() + QStringLiteral(" / ") + periods.first().days.first().date() +
               QStringLiteral(" ") + periods.first().days.first().title();
    };
    // The aggregated view takes the New York date, the 4th, while the time-sensitive one takes the
    // Berlin date of the same instant, the 5th.
    EXPECT_EQ(placed(TimeViewMode::aggregatedTimeView), QStringLiteral("LAST WEEK TOTAL / 2024-02-04 YESTERDAY"));
    EXPECT_EQ(placed(TimeViewMode::timeSensitiveView), QStringLiteral("THIS WEEK TOTAL / 2024-02-05 TODAY"));
}

// Every entry lands in the day of its own day date, whatever the clock changes of its zone and of the current one;
// a day's groups follow their earliest starts.
TEST_F(TimeTrackerMapping, PlacesEachEntryOnTheDayOfItsDayDateAcrossClockChanges) {
    // The zones are chosen for awkward offsets: Lord Howe shifts by half an hour, Santiago changes
    // its clocks at midnight so that a day may lack its first hour, and Kathmandu is 5:45 ahead of
    // UTC.
    const char *zones[] = {"Europe/Berlin", "America/Santiago", "Australia/Lord_Howe", "America/Sao_Paulo",
                           "Asia/Kathmandu"};
    for (const char *current : {"America/Santiago", "Europe/Berlin", "Australia/Lord_Howe"}) {
        // Has to stand before the formatter below, which takes the current zone once when it is
        // built and would otherwise write the dates of the fixture's Berlin.
        const test::ScopedTimeZone zone(current);
        // What string(date, dateFormatYearMonthDay) writes in this zone, with one ICU formatter for the zone's
        // thousands of checks rather than a new one for each.
        const DateFormatter dayText(dateFormatYearMonthDay, Locale::posix(), icuSupport::currentIcuTimeZone());
        QList<TimeEntry> entries;
        // Half-hourly over three days around each spring and autumn change of these zones.
        for (const char *from :
             {"2024-03-30 00:00", "2024-04-05 12:00", "2024-09-06 12:00", "2024-10-05 00:00", "2024-10-26 00:00"}) {
            for (int step = 0; step < 48 * 3; ++step) {
                TimeEntry made;
                made.id = QString::number(entries.size());
                // Up to six extra minutes take the starts off the exact half hours: step 8 is 4
                // hours plus 1 minute. Zones repeat every 5 steps, minutes every 7 and
                // descriptions every 3; as these share no factor, each mix of them occurs within
                // 105 of the 144 steps.
                made.start = wallClock(from, "UTC").addSecs(qint64(step) * 1800 + 60 * (step % 7));
                made.end = made.start.addSecs(600);
                made.timeZone = QTimeZone(zones[step % 5]);
                // Three descriptions give a day several groups with several entries each, so that
                // the order of groups is really tested.
                made.description = QString::number(step % 3);
                entries.append(made);
            }
        }
        for (const TimeViewMode mode : {TimeViewMode::aggregatedTimeView, TimeViewMode::timeSensitiveView}) {
            const QList<Items::Period> periods = map(entries, {}, Interval::weekly, MappingSettings{mode, true, {}});
            qsizetype placed = 0;
            for (const Items::Period &period : periods) {
                for (const Items::Day &day : period.days) {
                    for (qsizetype g = 0; g < day.groups.size(); ++g) {
                        if (g > 0) {
                            // Groups may tie, hence "not earlier" rather than "later". Reading the
                            // optional is fine, as each group holds at least one entry with a
                            // start.
                            EXPECT_GE(*day.groups.at(g - 1).earliestStart(mode), *day.groups.at(g).earliestStart(mode));
                        }
                        for (const TimeEntry &entry : day.groups.at(g).entries) {
                            ++placed;
                            ASSERT_EQ(day.date(), dayText.string(dayDate(entry, mode)))
                                << current << " " << entry.timeZone.id().constData() << " "
                                << entry.start.toString(Qt::ISODate).toStdString();
                            // Counting back the days of a week keeps the hour that a skipped midnight moved to;
                            // a period starts at its first day's own first moment.
                            const auto start =
                                periodStart(Interval::weekly, dayDate(entry, mode), DayOfTheWeek::monday);
                            // Two properties are compared on purpose: the text shows the right
                            // calendar day, the instant shows that the period begins at that day's
                            // first moment even where midnight is skipped.
                            ASSERT_EQ(period.dateString(), dayText.string(*start));
                            ASSERT_EQ(period.date(), *startOfDay(*start));
                        }
                    }
                }
            }
            // The checks above look just at entries that were placed; this count catches any that
            // were lost or filed twice, out of 5 * 144 = 720.
            EXPECT_EQ(placed, entries.size());
        }
    }
}

TEST_F(TimeTrackerMapping, FindsPeriodsByTheirDateSoAlikeWeeksOfOtherYearsStayApart) {
    // Both weeks read "FEB 05 - FEB 11".
    const QList<Items::Period> periods =
        map({trackedEntry("2018", "2018-02-06 09:00"), trackedEntry("2029", "2029-02-06 09:00")});
    ASSERT_EQ(periods.size(), 2);
    // Weekly titles carry no year, so a lookup by title would put both entries into one period.
    EXPECT_EQ(periods.at(0).title(), periods.at(1).title());
    EXPECT_EQ(periods.at(0).dateString(), QStringLiteral("2029-02-05"));
    EXPECT_EQ(periods.at(1).dateString(), QStringLiteral("2018-02-05"));
}

TEST_F(TimeTrackerMapping, MergesANextPageIntoThePeriodsShown) {
    const QList<Items::Period> first =
        map({trackedEntry("mon", "2024-02-05 09:00"), trackedEntry("sat", "2024-02-03 09:00")});
    // Kept to show below that merging extends the existing day: a day built anew would have
    // another id, and the list could not recognise it as the same.
    const QUuid todayId = first.at(0).days.at(0).id();

    // The next page reaches back into a day and a week already shown, and brings a day of the shown week that
    // is older than those listed, and one that is newer: new days go behind the period's days.
    const QList<Items::Period> merged =
        map({trackedEntry("mon-early", "2024-02-05 07:00"), trackedEntry("tue", "2024-02-06 09:00"),
             trackedEntry("fri", "2024-02-02 09:00"), trackedEntry("jan", "2024-01-10 09:00")},
            first);
    EXPECT_EQ(layout(merged), QStringList({
                                  "THIS WEEK TOTAL = TODAY: mon+mon-early | TUE, 06 FEB: tue",
                                  "LAST WEEK TOTAL = SAT, 03 FEB: sat | FRI, 02 FEB: fri",
                                  "JAN 08 - JAN 14 = WED, 10 JAN: jan",
                              }));
    // The day that gained "mon-early" is still the one from the first page.
    EXPECT_EQ(merged.at(0).days.at(0).id(), todayId);

    // Nothing to add: the periods come back sorted, without empty ones; an entry given again is added again.
    QList<Items::Period> shuffled = {merged.at(2), merged.at(0), merged.at(1)};
    // Dated a week after the newest period, it would come first if it were kept, so the comparison
    // fails unless empty periods are removed.
    shuffled.append(Items::Period(QStringLiteral("EMPTY"), wallClock("2024-02-12 00:00"), QStringLiteral("2024-02-12"),
                                  Interval::weekly));
    EXPECT_EQ(layout(map({}, shuffled)), layout(merged));
    EXPECT_EQ(layout(map({trackedEntry("jan", "2024-01-10 09:00")}, merged)).last(),
              QStringLiteral("JAN 08 - JAN 14 = WED, 10 JAN: jan+jan"));
}

TEST_F(TimeTrackerMapping, KeepsUnsynchronizedEntriesInAPseudoDayOfTheirOwn) {
    // No day is made when nothing would be in it, be it that the list is empty or that its one
    // entry is still running.
    EXPECT_EQ(unsynchronizedDay({}, true), std::nullopt);
    EXPECT_EQ(unsynchronizedDay({trackedEntry("local:run", "2024-02-05 09:00", std::nullopt)}, true), std::nullopt);

    // Of these four the running one drops out. "local:1" and "local:3" share the description
    // "Work" across two dates, and "4" differs.
    const QList<TimeEntry> offline = {
        trackedEntry("local:1", "2024-02-01 08:00"), trackedEntry("local:2", "2024-02-05 09:00", std::nullopt),
        trackedEntry("local:3", "2024-02-04 08:00"), described("4", "2024-02-05 08:00", "Other")};
    const auto day = unsynchronizedDay(offline, true);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->title(), QStringLiteral("NOT SYNCHRONIZED"));
    EXPECT_EQ(day->date(), QString());
    // In the given order, not by start; similar entries of different days share a group here.
    ASSERT_EQ(day->groups.size(), 2);
    EXPECT_EQ(day->groups.at(0).entries.size(), 2);
    EXPECT_EQ(day->groups.at(0).entries.at(1).id, QStringLiteral("local:3"));
    EXPECT_EQ(day->groups.at(1).id(), QStringLiteral("4"));
    // Ungrouped, the three finished entries make a group each.
    EXPECT_EQ(unsynchronizedDay(offline, false)->groups.size(), 3);
    // Each call makes a new id, so this day cannot be followed from one call to the next by its
    // id.
    EXPECT_NE(unsynchronizedDay(offline, true)->id(), day->id());
}

TEST_F(TimeTrackerMapping, TitlesDaysRelativeToToday) {
    // Covers the places where "yesterday" crosses a month, a leap day or a year. The same date a
    // year earlier is not today, and tomorrow gets no word of its own but the plain weekday form.
    const struct {
        const char *now;
        const char *date;
        const char *title;
    } cases[] = {
        {"2024-02-05 10:00", "2024-02-05 00:00", "TODAY"},
        {"2024-02-05 10:00", "2024-02-04 23:59", "YESTERDAY"},
        {"2024-02-05 10:00", "2024-02-03 12:00", "SAT, 03 FEB"},
        {"2024-02-05 10:00", "2023-02-05 12:00", "SUN, 05 FEB"},
        {"2024-03-01 00:30", "2024-02-29 23:00", "YESTERDAY"},
        {"2024-01-01 09:00", "2023-12-31 01:00", "YESTERDAY"},
        {"2024-02-05 10:00", "2024-02-06 10:00", "TUE, 06 FEB"},
    };
    for (const auto &c : cases) {
        setNow(c.now);
        EXPECT_EQ(dayTitle(wallClock(c.date)), QString::fromLatin1(c.title)) << c.now << " " << c.date;
    }
    // The day of the current zone, whatever the zone: 23:30 in Berlin is already Tuesday in Tokyo.
    const test::ScopedTimeZone zone("Asia/Tokyo");
    // wallClock still reads Berlin time here, since its zone is a parameter of its own: 23:30
    // there is 22:30 UTC and 07:30 on the 6th in Tokyo. The clock stands at 18:00 on the 5th in
    // Tokyo, so the entry is tomorrow's.
    EXPECT_EQ(dayTitle(wallClock("2024-02-05 23:30")), QStringLiteral("TUE, 06 FEB"));
    EXPECT_EQ(dayKey(wallClock("2024-02-05 23:30")), QStringLiteral("2024-02-06"));
}

TEST_F(TimeTrackerMapping, TitlesPeriodsRelativeToTheCurrentOne) {
    // Weeks and months have a relative title for the current and the previous one, half months
    // have none. Older months and halves add the year when it is not the current one, while weeks
    // leave it out even across New Year. "Previous" is judged with the year: seen from January
    // 2024, December 2023 is last month, but December 2024 is plain "DECEMBER". The February rows
    // check the half's last day in leap and common years.
    const struct {
        const char *now;
        Interval interval;
        DayOfTheWeek weekStart;
        const char *date;
        const char *title;
    } cases[] = {
        {"2024-02-05 10:00", Interval::weekly, DayOfTheWeek::monday, "2024-02-11 23:59", "THIS WEEK TOTAL"},
        {"2024-02-05 10:00", Interval::weekly, DayOfTheWeek::monday, "2024-01-29 00:00", "LAST WEEK TOTAL"},
        {"2024-02-05 10:00", Interval::weekly, DayOfTheWeek::monday, "2024-01-28 23:59", "JAN 22 - JAN 28"},
        {"2024-02-05 10:00", Interval::weekly, DayOfTheWeek::monday, "2023-02-07 12:00", "FEB 06 - FEB 12"},
        {"2024-02-05 10:00", Interval::weekly, DayOfTheWeek::sunday, "2024-02-04 09:00", "THIS WEEK TOTAL"},
        {"2024-02-05 10:00", Interval::weekly, DayOfTheWeek::sunday, "2024-02-03 09:00", "LAST WEEK TOTAL"},
        {"2025-02-05 10:00", Interval::weekly, DayOfTheWeek::monday, "2025-01-01 09:00", "DEC 30 - JAN 05"},
        // The same weekday, day and month as this week's start, a year earlier.
        {"2024-02-05 10:00", Interval::weekly, DayOfTheWeek::monday, "2018-02-05 09:00", "FEB 05 - FEB 11"},
        {"2024-01-15 10:00", Interval::monthly, DayOfTheWeek::monday, "2024-01-31 23:59", "THIS MONTH TOTAL"},
        {"2024-01-15 10:00", Interval::monthly, DayOfTheWeek::monday, "2023-12-01 00:00", "LAST MONTH TOTAL"},
        {"2024-01-15 10:00", Interval::monthly, DayOfTheWeek::monday, "2023-01-20 09:00", "JANUARY 2023"},
        {"2024-01-15 10:00", Interval::monthly, DayOfTheWeek::monday, "2023-11-30 09:00", "NOVEMBER 2023"},
        {"2024-01-15 10:00", Interval::monthly, DayOfTheWeek::monday, "2024-12-05 09:00", "DECEMBER"},
        {"2024-06-15 10:00", Interval::monthly, DayOfTheWeek::monday, "2024-03-31 09:00", "MARCH"},
        {"2024-06-10 10:00", Interval::semiMonthly, DayOfTheWeek::monday, "2024-02-15 23:59", "Feb 01 - Feb 15"},
        {"2024-06-10 10:00", Interval::semiMonthly, DayOfTheWeek::monday, "2024-02-16 00:00", "Feb 16 - Feb 29"},
        {"2024-06-10 10:00", Interval::semiMonthly, DayOfTheWeek::monday, "2023-02-20 09:00", "Feb 16 - Feb 28, 2023"},
        {"2024-01-10 10:00", Interval::semiMonthly, DayOfTheWeek::monday, "2023-12-31 23:00", "Dec 16 - Dec 31, 2023"},
        {"2024-06-10 10:00", Interval::semiMonthly, DayOfTheWeek::monday, "2024-06-01 00:00", "Jun 01 - Jun 15"},
    };
    for (const auto &c : cases) {
        // The title is relative to the clock, so the row's time has to be set before it is asked
        // for.
        setNow(c.now);
        EXPECT_EQ(periodTitle(c.interval, wallClock(c.date), c.weekStart), QString::fromLatin1(c.title))
            << c.now << " " << c.date;
    }
}
