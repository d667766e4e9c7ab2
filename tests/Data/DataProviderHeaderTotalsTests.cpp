/*
 * Checks how day and period totals reach the header store: read from the duration texts of a page,
 * added up from stored entries, or restored from the defaults. The HeaderTotals tests act through
 * the provider and then read the maps from its own store, while the HeaderStore tests build
 * separate stores over the fixture's defaults. Keys are dates, the day itself or the first day of
 * its period, and values are seconds. In the offline tests the zone, the entries and the week
 * start come before the recompute, because that call fills the maps.
 */
#include "Data/TimeEntryFixture.h"

#include "ExtensionsAndHelpers/DateTestSupport.h"

#include <QSignalSpy>

#include <limits>

namespace hv::test {
namespace {

using DurationMap = TimeTrackerHeaderStore::DurationMap;

class HeaderTotals : public TimeEntryTest {
protected:
    TimeTrackerHeaderStore &header() { return provider->timeTrackerHeaderStore(); }

    // Changes a copy of the user and hands it back, so the other settings stay as the fixture left
    // them. The tests recompute afterwards, which is what groups the weeks anew.
    void setWeekStart(DayOfTheWeek day) {
        User user = provider->user();
        user.settings.weekStart = day;
        provider->setUser(user);
    }

    void recompute(PresentationTimeInterval interval) {
        // The interval goes in first: the recompute takes no argument and groups by what the store
        // holds at that moment.
        header().setPresentationTimeInterval(interval);
        provider->recomputeHeaderTotalsLocally();
    }
};

TEST_F(HeaderTotals, DurationTextsBecomeSeconds) {
    // PT1H30M15S is 3600 + 1800 + 15 = 5415. In PTxH5M the unreadable hours count as nothing and
    // the minutes still count, 5 * 60 = 300. A bare PT is zero.
    const std::vector<std::pair<const char *, double>> cases{{"PT30M", 1800},      {"PT1H", 3600}, {"PT45S", 45},
                                                             {"PT1H30M15S", 5415}, {"PT", 0},      {"PTxH5M", 300},
                                                             {"PT8H30M", 30600}};
    for (const auto &[text, seconds] : cases) {
        // Page 1 starts the maps afresh for each case, and the same text goes into both maps so
        // that both ways in are read.
        provider->updateHeaderTotals(1, {{QStringLiteral("2026-03-02"), QString::fromLatin1(text)}},
                                     {{QStringLiteral("2026-03-02"), PeriodStatus{QString::fromLatin1(text)}}});
        EXPECT_EQ(header().dayDurationMap().value(QStringLiteral("2026-03-02")), seconds) << text;
        EXPECT_EQ(header().periodDurationMap().value(QStringLiteral("2026-03-02")), seconds) << text;
    }
}

TEST_F(HeaderTotals, TheFirstPageReplacesTheMapsAndLaterPagesReplaceOnlyTheirKeys) {
    provider->updateHeaderTotals(1, PresentationTimeInterval::monthly,
                                 {{QStringLiteral("2026-03-02"), QStringLiteral("PT1H")},
                                  {QStringLiteral("2026-03-03"), QStringLiteral("PT2H")}},
                                 {{QStringLiteral("2026-03-01"), PeriodStatus{QStringLiteral("PT3H")}}});
    // 2 March is on both pages: its 3600 becomes 1800 and is not added to it. 3 March is missing
    // here and keeps its 7200, and 27 February is new.
    provider->updateHeaderTotals(2, PresentationTimeInterval::monthly,
                                 {{QStringLiteral("2026-03-02"), QStringLiteral("PT30M")},
                                  {QStringLiteral("2026-02-27"), QStringLiteral("PT1M")}},
                                 {{QStringLiteral("2026-02-01"), PeriodStatus{QStringLiteral("PT1M")}}});

    EXPECT_EQ(header().dayDurationMap(), (DurationMap{{QStringLiteral("2026-02-27"), 60},
                                                      {QStringLiteral("2026-03-02"), 1800},
                                                      {QStringLiteral("2026-03-03"), 7200}}));
    EXPECT_EQ(header().periodDurationMap(),
              (DurationMap{{QStringLiteral("2026-02-01"), 60}, {QStringLiteral("2026-03-01"), 10800}}));
    EXPECT_EQ(header().presentationTimeInterval(), PresentationTimeInterval::monthly);

    // Even an empty first page replaces the maps, so nothing of the former interval stays under
    // the new one.
    provider->updateHeaderTotals(1, PresentationTimeInterval::semiMonthly, {}, {});
    EXPECT_TRUE(header().dayDurationMap().isEmpty());
    EXPECT_TRUE(header().periodDurationMap().isEmpty());
    EXPECT_EQ(header().presentationTimeInterval(), PresentationTimeInterval::semiMonthly);
}

// What the list shows: entries still to be sent count once, with their changes; the running entry and those
// deleted offline stay out.
TEST_F(HeaderTotals, OfflineTheStoredFinishedEntriesAreAddedUpWithTheirOfflineChanges) {
    // With UTC as the current zone, the dates in the timestamps are also the dates of the keys.
    const ScopedTimeZone zone("UTC");
    store().add(entry(QStringLiteral("e-3rd"), utc("2026-03-03T09:00:00Z"), utc("2026-03-03T10:00:00Z")));
    store().add(entry(QStringLiteral("e-28th"), utc("2026-03-28T09:00:00Z"), utc("2026-03-28T09:30:00Z")));
    store().add(entry(QStringLiteral("e-edited"), utc("2026-03-28T11:00:00Z"), utc("2026-03-28T12:00:00Z")));
    // The same id as the entry before, now ending at 11:20: it must count 1200 seconds, neither
    // the old 3600 nor both.
    TimeEntry edited = entry(QStringLiteral("e-edited"), utc("2026-03-28T11:00:00Z"), utc("2026-03-28T11:20:00Z"));
    edited.description = QStringLiteral("Renamed offline");
    store().add(edited, OfflineStatus::update);
    store().add(entry(QStringLiteral("10:00:00_new01"), utc("2026-03-28T13:00:00Z"), utc("2026-03-28T13:00:24Z")),
                OfflineStatus::create);
    store().add(entry(QStringLiteral("e-deleted"), utc("2026-03-28T15:00:00Z"), utc("2026-03-28T16:00:00Z")),
                OfflineStatus::delete_);
    store().add(entry(QStringLiteral("e-running"), utc("2026-03-28T17:00:00Z"), std::nullopt));

    recompute(PresentationTimeInterval::monthly);

    // Half an hour, the edited twenty minutes and the 24 seconds of the entry not yet sent make
    // 3024. The deleted hour and the entry without an end add nothing.
    const double the28th = 1800 + 1200 + 24;
    EXPECT_EQ(header().periodDurationMap(), (DurationMap{{QStringLiteral("2026-03-01"), 3600 + the28th}}));
    EXPECT_EQ(header().dayDurationMap(),
              (DurationMap{{QStringLiteral("2026-03-03"), 3600}, {QStringLiteral("2026-03-28"), the28th}}));
    EXPECT_EQ(header().presentationTimeInterval(), PresentationTimeInterval::monthly);

    // The entries are the same; only the grouping changes. The 28th falls into the half that
    // begins on the 16th, so the month's sum splits in two while the days stay as they were.
    recompute(PresentationTimeInterval::semiMonthly);
    EXPECT_EQ(header().periodDurationMap(),
              (DurationMap{{QStringLiteral("2026-03-01"), 3600}, {QStringLiteral("2026-03-16"), the28th}}));
}

// Rows show whole seconds: three entries of 2.6 s read 00:00:02 each, and their day 00:00:06, not 00:00:07.
TEST_F(HeaderTotals, OfflineTotalsAddTheWholeSecondsTheRowsShow) {
    const ScopedTimeZone zone("UTC");
    const QDateTime start = utc("2026-03-03T09:00:00Z");
    for (int i = 0; i < 3; ++i) {
        const QDateTime from = start.addSecs(i * 60);
        // The fraction has to go from each entry before adding: 2 + 2 + 2 = 6. Cutting it only
        // from the sum of 7800 ms would give 7.
        store().add(entry(QStringLiteral("e-%1").arg(i), from, from.addMSecs(2600)));
    }
    recompute(PresentationTimeInterval::monthly);
    EXPECT_EQ(header().dayDurationMap(), (DurationMap{{QStringLiteral("2026-03-03"), 6}}));
    EXPECT_EQ(header().periodDurationMap(), (DurationMap{{QStringLiteral("2026-03-01"), 6}}));
}

// A second before midnight and midnight itself are two days, and two weeks when the week starts that day.
TEST_F(HeaderTotals, OfflineADayEndsAtMidnightOfTheCurrentZone) {
    // New York is five hours behind UTC at this hour, as its clocks change only later that night.
    // So 04:59:59Z is 23:59:59 on the 7th, and 05:00:00Z is midnight, the start of the 8th.
    const ScopedTimeZone zone("America/New_York");
    store().add(entry(QStringLiteral("e-late"), utc("2026-03-08T04:59:59Z"), utc("2026-03-08T05:00:00Z")));
    store().add(entry(QStringLiteral("e-early"), utc("2026-03-08T05:00:00Z"), utc("2026-03-08T05:00:02Z")));

    setWeekStart(DayOfTheWeek::sunday);
    recompute(PresentationTimeInterval::weekly);
    EXPECT_EQ(header().dayDurationMap(),
              (DurationMap{{QStringLiteral("2026-03-07"), 1}, {QStringLiteral("2026-03-08"), 2}}));
    // 8 March 2026 is a Sunday, so with this week start the first entry closes the week of the 1st
    // and the second opens a new one.
    EXPECT_EQ(header().periodDurationMap(),
              (DurationMap{{QStringLiteral("2026-03-01"), 1}, {QStringLiteral("2026-03-08"), 2}}));

    // From Monday the 2nd to Sunday the 8th is one week, so both entries now fall into it: 1 + 2 =
    // 3.
    setWeekStart(DayOfTheWeek::monday);
    recompute(PresentationTimeInterval::weekly);
    EXPECT_EQ(header().periodDurationMap(), (DurationMap{{QStringLiteral("2026-03-02"), 3}}));
}

// 29 March 2026 has 23 hours in Berlin: 00:30 to 03:30 by the clock is two hours of work.
TEST_F(HeaderTotals, OfflineADayAcrossTheDaylightSavingChangeCountsItsRealLength) {
    const ScopedTimeZone zone("Europe/Berlin");
    const TimeEntry night = inZone(
        entry(QStringLiteral("e-night"), utc("2026-03-28T23:30:00Z"), utc("2026-03-29T01:30:00Z")), "Europe/Berlin");
    // By then Berlin is two hours ahead of UTC, so this runs from 23:00 to 23:59 and still belongs
    // to the 29th, with 59 * 60 = 3540 seconds.
    const TimeEntry evening = inZone(
        entry(QStringLiteral("e-evening"), utc("2026-03-29T21:00:00Z"), utc("2026-03-29T21:59:00Z")), "Europe/Berlin");
    store().add(QList<TimeEntry>{night, evening});

    setWeekStart(DayOfTheWeek::monday);
    recompute(PresentationTimeInterval::weekly);

    EXPECT_EQ(header().dayDurationMap(), (DurationMap{{QStringLiteral("2026-03-29"), 7200 + 3540}}));
    // The 29th is a Sunday, the last day of the week that began on Monday the 23rd.
    EXPECT_EQ(header().periodDurationMap(), (DurationMap{{QStringLiteral("2026-03-23"), 7200 + 3540}}));
}

// Tracked at 01:30 on the 3rd in Tokyo, which is 16:30 on the 2nd in London, and at 18:00 on the 2nd in Los
// Angeles, which is already the 3rd in London: the aggregated view counts each on its own zone's day.
TEST_F(HeaderTotals, OfflineTheAggregatedViewCountsAnEntryOnItsOwnZonesDay) {
    const ScopedTimeZone zone("Europe/London");
    const TimeEntry tokyo = inZone(
        entry(QStringLiteral("e-tokyo"), utc("2026-03-02T16:30:00Z"), utc("2026-03-02T17:00:00Z")), "Asia/Tokyo");
    const TimeEntry losAngeles = inZone(
        entry(QStringLiteral("e-la"), utc("2026-03-03T02:00:00Z"), utc("2026-03-03T02:10:00Z")), "America/Los_Angeles");
    store().add(QList<TimeEntry>{tokyo, losAngeles});

    recompute(PresentationTimeInterval::monthly);
    // Outside the aggregated view the current zone decides: the half hour from Tokyo is on
    // London's 2nd and the ten minutes from Los Angeles on its 3rd.
    EXPECT_EQ(header().dayDurationMap(),
              (DurationMap{{QStringLiteral("2026-03-02"), 1800}, {QStringLiteral("2026-03-03"), 600}}));

    Workspace workspace = provider->workspace();
    // Only the view mode changes, not the entries, and the two amounts trade days after the next
    // recompute.
    workspace.settings.timeViewMode = TimeViewMode::aggregatedTimeView;
    provider->setWorkspace(workspace);
    recompute(PresentationTimeInterval::monthly);
    EXPECT_EQ(header().dayDurationMap(),
              (DurationMap{{QStringLiteral("2026-03-02"), 600}, {QStringLiteral("2026-03-03"), 1800}}));
}

// These tests need no time entries, only the defaults, so they take the plainer fixture.
class HeaderStore : public DataProviderTest {};

TEST_F(HeaderStore, AFirstStartHasSemiMonthlyPeriodsAndNoTotals) {
    const TimeTrackerHeaderStore fresh(*defaults);
    EXPECT_EQ(fresh.presentationTimeInterval(), PresentationTimeInterval::semiMonthly);
    EXPECT_TRUE(fresh.periodDurationMap().isEmpty());
    EXPECT_TRUE(fresh.dayDurationMap().isEmpty());
    // Building a store must not write its fallback values: the keys stay absent until something is
    // assigned.
    EXPECT_FALSE(defaults->object(QStringLiteral("presentationTimeInterval")));
    EXPECT_FALSE(defaults->object(QStringLiteral("workDurationByDefinedPeriod")));
}

TEST_F(HeaderStore, TheNextStartBeginsFromTheLastAssignedTotals) {
    {
        // The inner block ends the writing store before the second one is built, so the values
        // read below can come only from the defaults.
        TimeTrackerHeaderStore written(*defaults);
        QSignalSpy changes(&written, &TimeTrackerHeaderStore::changed);
        written.setPresentationTimeInterval(PresentationTimeInterval::monthly);
        written.setPeriodDurationMap({{QStringLiteral("2026-03-01"), 5400.5}});
        written.setDayDurationMap({});
        written.setDayDurationMap({});
        // One signal for each assignment, even for the second empty map, which changes nothing: 1
        // + 1 + 2 = 4.
        EXPECT_EQ(changes.count(), 4);
    }
    const TimeTrackerHeaderStore read(*defaults);
    EXPECT_EQ(read.presentationTimeInterval(), PresentationTimeInterval::monthly);
    EXPECT_EQ(read.periodDurationMap(), (DurationMap{{QStringLiteral("2026-03-01"), 5400.5}}));
    // An empty map is stored as an empty JSON object; its key is not left out.
    EXPECT_EQ(defaults->dataForKey(QStringLiteral("loadedWorkDurationThroughDays")), QByteArray("{}"));
}

TEST_F(HeaderStore, UnreadableStoredValuesGiveTheDefaults) {
    // Each value is wrong in its own way: an interval text the store does not accept, JSON with a
    // text in place of a number, and a string where bytes are expected.
    defaults->setObject(QStringLiteral("monthly"), QStringLiteral("presentationTimeInterval"));
    defaults->setObject(QByteArray(R"({"2026-03-01":"PT1H"})"), QStringLiteral("workDurationByDefinedPeriod"));
    defaults->setObject(QStringLiteral("{}"), QStringLiteral("loadedWorkDurationThroughDays"));
    const TimeTrackerHeaderStore read(*defaults);
    EXPECT_EQ(read.presentationTimeInterval(), PresentationTimeInterval::semiMonthly);
    EXPECT_TRUE(read.periodDurationMap().isEmpty());
    EXPECT_TRUE(read.dayDurationMap().isEmpty());
}

TEST_F(HeaderStore, ClearingForgetsTheStoredTotalsButNotTheCurrentOnes) {
    TimeTrackerHeaderStore current(*defaults);
    current.setPresentationTimeInterval(PresentationTimeInterval::weekly);
    current.setDayDurationMap({{QStringLiteral("2026-03-02"), 60}});
    // JSON has no infinity, so a map holding one is not written and its key stays absent.
    current.setPeriodDurationMap({{QStringLiteral("2026-03-02"), std::numeric_limits<double>::infinity()}});
    EXPECT_FALSE(defaults->object(QStringLiteral("workDurationByDefinedPeriod")));

    current.clearPersistedTotals();

    EXPECT_EQ(current.dayDurationMap().value(QStringLiteral("2026-03-02")), 60);
    EXPECT_EQ(current.presentationTimeInterval(), PresentationTimeInterval::weekly);
    const TimeTrackerHeaderStore next(*defaults);
    // Clearing also forgets the interval: the next store starts semi-monthly although this one is
    // still weekly.
    EXPECT_EQ(next.presentationTimeInterval(), PresentationTimeInterval::semiMonthly);
    EXPECT_TRUE(next.dayDurationMap().isEmpty());
}

} // namespace
} // namespace hv::test
