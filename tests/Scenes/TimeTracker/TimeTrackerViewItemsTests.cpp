/*
 * Checks what groups, days and periods of the time list report about their entries: time range,
 * total, identity and order. The values are built directly, without the mappers, so each expected
 * number follows from the few entries written in the test. Totals climb from entries to group, day
 * and period, while ranges also depend on the view mode passed in. Tests that compare times pin
 * the current zone to Berlin first, as the aggregated view carries an entry's own wall clock into
 * the current zone.
 */
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "Scenes/TimeTracker/TimeTrackerTestEntries.h"
#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

#include <gtest/gtest.h>

using namespace hv;
using Items = TimeTrackerViewItems;

namespace {

using test::trackedEntry;

// Times of entries tracked in Berlin.
TimeEntry entry(const char *id, const char *start, std::optional<int> minutes = 30,
                const char *zone = "Europe/Berlin") {
    // The start is read as Berlin time whatever `zone` says, and the zone is swapped in afterwards
    // without moving the instant: "2024-02-05 09:00" with New York stays 08:00 UTC instead of
    // becoming 14:00 UTC.
    TimeEntry made = trackedEntry(id, start, minutes, "Europe/Berlin");
    made.timeZone = QTimeZone(zone);
    return made;
}

QDateTime berlin(const char *text) {
    return test::wallClock(text);
}

// Needs at least one entry, as first() must not be called on an empty list. The first entry opens
// the group and the others are appended in the given order, unsorted.
Items::Group group(const QList<TimeEntry> &entries) {
    Items::Group made(entries.first());
    for (qsizetype i = 1; i < entries.size(); ++i) {
        made.entries.append(entries.at(i));
    }
    return made;
}

} // namespace

TEST(TimeTrackerViewGroup, RangeTotalAndIdentityFollowTheEntries) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const auto sensitive = TimeViewMode::timeSensitiveView;

    const Items::Group single(entry("a", "2024-02-05 09:00", 45));
    EXPECT_FALSE(single.hasMultipleEntries());
    EXPECT_EQ(single.id(), QStringLiteral("a"));
    EXPECT_EQ(single.earliestStart(sensitive), berlin("2024-02-05 09:00"));
    EXPECT_EQ(single.latestEnd(sensitive), berlin("2024-02-05 09:45"));
    EXPECT_EQ(single.totalDuration(), 45 * 60.0);

    // Equal starts: the first entry's; a shorter entry in between does not end the group early.
    const Items::Group several = group({entry("b", "2024-02-05 10:00", 30), entry("c", "2024-02-05 10:00", 90),
                                        entry("d", "2024-02-05 08:00", 10), entry("e", "2024-02-05 11:00", 30)});
    EXPECT_TRUE(several.hasMultipleEntries());
    // Identity comes from the entry that opened the group, not from the earliest one: "d" starts
    // at 08:00, yet "b" stands for the group.
    EXPECT_EQ(several.id(), QStringLiteral("b"));
    EXPECT_EQ(several.entry().id, QStringLiteral("b"));
    EXPECT_EQ(several.earliestStart(sensitive), berlin("2024-02-05 08:00"));
    EXPECT_EQ(several.latestEnd(sensitive), berlin("2024-02-05 11:30"));
    // Overlaps count in full: 160 minutes are tracked although the two entries at 10:00 run side
    // by side.
    EXPECT_EQ(several.totalDuration(), (30 + 90 + 10 + 30) * 60.0);

    // A running entry has no end, and counts nothing.
    const Items::Group running(entry("f", "2024-02-05 12:00", std::nullopt));
    EXPECT_EQ(running.latestEnd(sensitive), std::nullopt);
    EXPECT_EQ(running.totalDuration(), 0.0);
}

TEST(TimeTrackerViewGroup, AggregatedViewShiftsTimesButNotTotals) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    // Tracked in New York, six hours behind Berlin in February: 09:00 Berlin showed 03:00 there.
    const Items::Group tracked = group({entry("a", "2024-02-05 09:00", 60, "America/New_York"),
                                        entry("b", "2024-02-05 11:00", 30, "America/New_York")});
    // The wall clock of the entry's zone is kept and read as Berlin time: 09:00 Berlin is 08:00
    // UTC, thus 03:00 in New York. The end goes the same way, 11:30 becoming 05:30.
    EXPECT_EQ(tracked.earliestStart(TimeViewMode::aggregatedTimeView), berlin("2024-02-05 03:00"));
    EXPECT_EQ(tracked.latestEnd(TimeViewMode::aggregatedTimeView), berlin("2024-02-05 05:30"));
    EXPECT_EQ(tracked.earliestStart(TimeViewMode::timeSensitiveView), berlin("2024-02-05 09:00"));
    EXPECT_EQ(tracked.totalDuration(), 90 * 60.0);
}

TEST(TimeTrackerViewDayAndPeriod, ListTheirEntriesGroupAfterGroupAndAddThemUp) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const Items::Day empty(QStringLiteral("TODAY"), QStringLiteral("2024-02-05"));
    EXPECT_TRUE(empty.entries().isEmpty());
    EXPECT_EQ(empty.totalDuration(), 0.0);

    const QList<Items::Group> groups = {group({entry("a", "2024-02-05 09:00", 10), entry("b", "2024-02-05 10:00", 20)}),
                                        group({entry("c", "2024-02-05 08:00", 30)})};
    const Items::Day day(QStringLiteral("TODAY"), QStringLiteral("2024-02-05"), groups);
    const Items::Day again(QStringLiteral("TODAY"), QStringLiteral("2024-02-05"), groups);
    // Equal content does not make equal days, as each one built gets an id of its own.
    EXPECT_NE(day.id(), again.id());
    const Items::Day other(QStringLiteral("SUN, 04 FEB"), QStringLiteral("2024-02-04"),
                           {group({entry("d", "2024-02-04 08:00", 40)})});

    const Items::Period period(QStringLiteral("THIS WEEK TOTAL"), berlin("2024-02-05 00:00"),
                               QStringLiteral("2024-02-05"), PresentationTimeInterval::weekly, {day, other});
    QStringList ids;
    for (const TimeEntry &listed : period.entries()) {
        ids.append(listed.id);
    }
    EXPECT_EQ(ids, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(day.totalDuration(), 60 * 60.0);
    EXPECT_EQ(period.totalDuration(), 100 * 60.0);
    // Unlike a day, a period is identified by its start, so the id can be foretold here.
    EXPECT_EQ(period.id(), berlin("2024-02-05 00:00"));
}

// Each row shows whole seconds: a group, a day and a period add those, so 179.4 s three times reads 00:08:57 at
// every level, as its rows add up, and not the 00:08:58 of the fractions' sum.
TEST(TimeTrackerViewDayAndPeriod, TotalsAddTheWholeSecondsOfTheirRows) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    QList<TimeEntry> entries;
    for (const char *id : {"a", "b", "c"}) {
        TimeEntry made = entry(id, "2024-02-05 09:00", 0);
        // Each entry lasts 179.4 s. The fractions would add up to 538.2 s, whole seconds per entry
        // give 3 * 179 = 537.
        made.end = made.start.addMSecs(179'400);
        entries.append(made);
    }
    const Items::Group several = group(entries);
    const Items::Day day(QStringLiteral("TODAY"), QStringLiteral("2024-02-05"), {several});
    const Items::Period period(QStringLiteral("THIS WEEK TOTAL"), berlin("2024-02-05 00:00"),
                               QStringLiteral("2024-02-05"), PresentationTimeInterval::weekly, {day});
    EXPECT_EQ(several.totalDuration(), 537.0);
    EXPECT_EQ(day.totalDuration(), 537.0);
    EXPECT_EQ(period.totalDuration(), 537.0);
}

TEST(TimeTrackerViewPopoverEntryItem, DefaultsToAnExistingEntryWithoutCallback) {
    const Items::PopoverEntryItem item(entry("local:2024-02-05 09:00:00", "2024-02-05 09:00"));
    EXPECT_FALSE(item.isNew);
    EXPECT_FALSE(item.focusProject());
    EXPECT_FALSE(item.onSave);
    EXPECT_EQ(item.id(), QStringLiteral("local:2024-02-05 09:00:00"));
}
