#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "Models/DurationFormat.h"
#include "Models/PresentationTimeInterval.h"

namespace hv {

namespace {

using DurationMap = TimeTrackerHeaderStore::DurationMap;

// The first page starts the maps afresh; a later page replaces the keys it sends and keeps the others.
DurationMap merged(int page, const DurationMap &current, const QMap<QString, QString> &durations) {
    DurationMap map = page == 1 ? DurationMap() : current;
    for (auto it = durations.cbegin(); it != durations.cend(); ++it) {
        map.insert(it.key(), iso8601DurationInSeconds(it.value()));
    }
    return map;
}

QMap<QString, QString> totalsOf(const QMap<QString, PeriodStatus> &periodStatusMap) {
    QMap<QString, QString> totals;
    for (auto it = periodStatusMap.cbegin(); it != periodStatusMap.cend(); ++it) {
        totals.insert(it.key(), it.value().total);
    }
    return totals;
}

// A page's totals and approval period reach the header as one change.
void mergeTotals(TimeTrackerHeaderStore &store, int page, const QMap<QString, QString> &durationMap,
                 const QMap<QString, PeriodStatus> &periodStatusMap,
                 std::optional<PresentationTimeInterval> approvalPeriod) {
    store.setTotals(merged(page, store.periodDurationMap(), totalsOf(periodStatusMap)),
                    merged(page, store.dayDurationMap(), durationMap), approvalPeriod);
}

} // namespace

void DataProvider::updateHeaderTotals(int page, PresentationTimeInterval approvalPeriod,
                                      const QMap<QString, QString> &durationMap,
                                      const QMap<QString, PeriodStatus> &periodStatusMap) {
    mergeTotals(m_timeTrackerHeaderStore, page, durationMap, periodStatusMap, approvalPeriod);
}

void DataProvider::updateHeaderTotals(int page, const QMap<QString, QString> &durationMap,
                                      const QMap<QString, PeriodStatus> &periodStatusMap) {
    mergeTotals(m_timeTrackerHeaderStore, page, durationMap, periodStatusMap, std::nullopt);
}

// What the list shows: every stored entry that does not run, those waiting for the synchronisation with their
// changes (each is stored once, changed in place; entries deleted offline are not among the stored ones), each at
// the whole seconds its row shows, so a total never differs from its rows by the fractions of seconds. Keys are
// the days of the entries' starts in the current zone, by the entry's own wall clock in the aggregated view.
void DataProvider::recomputeHeaderTotalsLocally() {
    const PresentationTimeInterval interval = m_timeTrackerHeaderStore.presentationTimeInterval();
    const DayOfTheWeek firstDay = weekStart();
    DurationMap periods;
    DurationMap days;
    for (const TimeEntry &entry : storedTimeEntries()) {
        if (entry.isRunning()) {
            continue;
        }
        const QDateTime start = entry.startDate(isAggregatedTimeView());
        const auto firstDayOfPeriod = periodStart(interval, start, firstDay);
        const QString periodKey = firstDayOfPeriod ? string(*firstDayOfPeriod, dateFormatYearMonthDay) : QString();
        const double shown = shownSeconds(entry.duration());
        periods[periodKey] += shown;
        days[string(start, dateFormatYearMonthDay)] += shown;
    }
    m_timeTrackerHeaderStore.setTotals(std::move(periods), std::move(days));
}

} // namespace hv
