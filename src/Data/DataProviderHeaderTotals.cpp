#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "Models/PresentationTimeInterval.h"

#include <QSet>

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

// Only what the service already counts: entries still waiting for the synchronisation and the running entry
// stay out. Keys are the days of the entries' starts in the current zone, by the entry's own wall clock in the
// aggregated view.
void DataProvider::recomputeHeaderTotalsLocally() {
    QSet<QString> pending;
    for (const TimeEntry &entry : unsynchronizedTimeEntries()) {
        pending.insert(entry.id);
    }
    const PresentationTimeInterval interval = m_timeTrackerHeaderStore.presentationTimeInterval();
    const DayOfTheWeek firstDay = weekStart();
    DurationMap periods;
    DurationMap days;
    for (const TimeEntry &entry : storedTimeEntries()) {
        if (entry.isRunning() || pending.contains(entry.id)) {
            continue;
        }
        const QDateTime start = entry.startDate(isAggregatedTimeView());
        const auto firstDayOfPeriod = periodStart(interval, start, firstDay);
        const QString periodKey = firstDayOfPeriod ? string(*firstDayOfPeriod, dateFormatYearMonthDay) : QString();
        periods[periodKey] += entry.duration();
        days[string(start, dateFormatYearMonthDay)] += entry.duration();
    }
    m_timeTrackerHeaderStore.setTotals(std::move(periods), std::move(days));
}

} // namespace hv
