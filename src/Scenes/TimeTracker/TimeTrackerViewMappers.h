#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "Models/PresentationTimeInterval.h"
#include "Models/TimeEntry.h"
#include "Models/TimeViewMode.h"
#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

class DataProvider;

// Arranging stored entries into the main list's periods, days and groups, and the titles of their headers.
// Titles are relative to Clock::now() at the start of the call and stay as they are until the next mapping; dates
// are cut in the current calendar and zone as they are at the call.

// The day an entry is placed and titled by: its start, or in the aggregated view the start's wall-clock time
// where it was tracked, read in the current zone.
QDateTime dayDate(const TimeEntry &entry, TimeViewMode timeViewMode);
// The calendar day of a day date, "yyyy-MM-dd" in the current zone.
QString dayKey(const QDateTime &dayDate);

// "TODAY", "YESTERDAY", else the day such as "MON, 05 FEB".
QString dayTitle(const QDateTime &dayDate);
// The header of the period of the interval's kind that holds the day date.
QString periodTitle(PresentationTimeInterval interval, const QDateTime &dayDate, DayOfTheWeek weekStart);
// "THIS WEEK TOTAL", "LAST WEEK TOTAL", else the range such as "FEB 05 - FEB 11".
QString weeklyPeriodTitle(const QDateTime &dayDate, DayOfTheWeek weekStart);
// "THIS MONTH TOTAL", "LAST MONTH TOTAL", else "MARCH", or "MARCH 2023" in another year.
QString monthlyPeriodTitle(const QDateTime &dayDate);
// "Feb 01 - Feb 15", with ", 2023" when the half month is of another year.
QString semiMonthlyPeriodTitle(const QDateTime &dayDate);

// What a mapping reads of the signed-in user's settings, once at its start.
struct MappingSettings {
    TimeViewMode timeViewMode = TimeViewMode::timeSensitiveView;
    bool groupSimilarEntries = true;
    DayOfTheWeek weekStart = DayOfTheWeek::monday;

    static MappingSettings of(const DataProvider &provider);
};

// The periods with the entries placed in them, newest first, each day's groups newest first by their earliest
// start; periods without days are dropped. Running entries and those shown among the unsynchronized ones are left
// out. A period is found again by its start, so weeks of different years whose ranges read alike stay apart. The
// entries are moved into the result: hand over a list you no longer need.
QList<TimeTrackerViewItems::Period> mapPeriods(QList<TimeEntry> entries, QList<TimeTrackerViewItems::Period> periods,
                                               const QList<TimeEntry> &unsynchronizedEntries,
                                               PresentationTimeInterval presentationInterval,
                                               const MappingSettings &settings);
QList<TimeTrackerViewItems::Period> mapPeriods(const DataProvider &provider, QList<TimeEntry> entries,
                                               QList<TimeTrackerViewItems::Period> periods,
                                               const QList<TimeEntry> &unsynchronizedEntries,
                                               PresentationTimeInterval presentationInterval);

// The "NOT SYNCHRONIZED" pseudo-day of the entries in their order, without running ones; none when none is left.
std::optional<TimeTrackerViewItems::Day> unsynchronizedDay(const QList<TimeEntry> &unsynchronizedEntries,
                                                           bool groupSimilarEntries);
std::optional<TimeTrackerViewItems::Day> unsynchronizedDay(DataProvider &provider);

} // namespace hv
