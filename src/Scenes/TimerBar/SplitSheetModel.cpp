/*
 * Holds the split point of one entry, keeps it within bounds and sends the split to the provider.
 * Times are reckoned as seconds since the start of 2001 in UTC, where a whole minute is a multiple
 * of 60; a zone matters only for reading and showing text. The constructor fixes the bounds, and
 * typed text, stepper and slider each check or clamp against them before setSplitAt() stores and
 * announces the point. save() starts performSave(), which may outlive the model.
 */
#include "Scenes/TimerBar/SplitSheetModel.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Calendar.h"
#include "ExtensionsAndHelpers/Extensions/Comparable.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/TimeFormatInput.h"

#include <cmath>

namespace hv {

namespace {

// 1 January 2001 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 referenceMilliseconds = 978307200000;

// Halves go up for positive values: 89 gives 60, 90 gives 120.
double wholeMinuteNearest(double seconds) {
    return std::round(seconds / 60.0) * 60.0;
}

} // namespace

// An entry without an end gets the time of opening as its end, and keeps it, so the bounds do not
// move while the sheet is open. m_end reads m_entry, which must therefore be declared before it.
TimeEntrySplitModel::TimeEntrySplitModel(DataProvider &provider, TimeEntry entry, OnSuccess onSuccess,
                                         std::function<void()> onDismiss, QObject *parent)
    : QObject(parent), m_provider(&provider), m_entry(std::move(entry)), m_onSuccess(std::move(onSuccess)),
      m_onDismiss(std::move(onDismiss)), m_calendar(QTimeZone::systemTimeZone()),
      m_end(m_entry.end.value_or(Clock::now())) {
    const double start = referenceSeconds(m_entry.start);
    const double end = referenceSeconds(m_end);
    // The bounds are the whole minutes at least 60 seconds inside the entry: 10:00:30 to 10:10:20
    // gives 10:02 and 10:09, with the middle at 10:05.
    const double lower = std::ceil((start + 60) / 60) * 60;
    const double upper = std::floor((end - 60) / 60) * 60;
    const double mid = wholeMinuteNearest((start + end) / 2);
    if (upper >= lower) {
        m_lower = lower;
        m_upper = upper;
    } else {
        // Too short for such a minute, the entry gets a single point: for 10:00:00 to 10:01:30 the
        // lower bound would be 10:01 and the upper 10:00, so both become the rounded middle,
        // 10:01.
        m_lower = mid;
        m_upper = mid;
    }
    m_splitAtDate = fromReferenceSeconds(clamped(mid, m_lower, m_upper));
    m_totalDaysDifference = numberOfDays(m_calendar, m_entry.start, m_end);
}

double TimeEntrySplitModel::referenceSeconds(const QDateTime &date) {
    return double(date.toMSecsSinceEpoch() - referenceMilliseconds) / 1000.0;
}

// The inverse of referenceSeconds(), rounded to the millisecond so that the division there leaves
// no error behind.
QDateTime TimeEntrySplitModel::fromReferenceSeconds(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)) + referenceMilliseconds, Qt::UTC);
}

QTimeZone TimeEntrySplitModel::displayTimeZone() const {
    // The entry's own zone counts only in the aggregated view and when it is valid; otherwise the
    // system's is used.
    if (m_provider && m_provider->isAggregatedTimeView() && m_entry.timeZone.isValid()) {
        return m_entry.timeZone;
    }
    return QTimeZone::systemTimeZone();
}

QString TimeEntrySplitModel::timeText() const {
    return string(TimeFormat::hour24, m_splitAtDate, displayTimeZone());
}

QString TimeEntrySplitModel::startText() const {
    return string(TimeFormat::hour24, m_entry.start, displayTimeZone());
}

QString TimeEntrySplitModel::endText() const {
    return string(TimeFormat::hour24, m_end, displayTimeZone());
}

std::optional<QString> TimeEntrySplitModel::dayMark() const {
    if (m_totalDaysDifference <= 0) {
        return std::nullopt;
    }
    return stringWithFormat(localized("+%lld"), {QString::number(m_totalDaysDifference)});
}

bool TimeEntrySplitModel::withinBounds(const QDateTime &date) const {
    const double seconds = referenceSeconds(date);
    return seconds >= m_lower && seconds <= m_upper;
}

// Read, and placed on the entry's day, in the zone in which the sheet shows the times.
void TimeEntrySplitModel::setTimeText(const QString &text) {
    const QTimeZone zone = displayTimeZone();
    Calendar calendar = Calendar::current();
    calendar.setTimeZone(zone);
    const std::optional<QDateTime> parsed = parseTime(TimeFormat::hour24, text, zone, calendar);
    // Half-typed text that does not parse leaves the split point as it was.
    if (!parsed) {
        return;
    }
    const std::optional<QDateTime> candidate = date(zone, m_entry.start, parsed);
    if (!candidate) {
        return;
    }
    if (withinBounds(*candidate)) {
        setSplitAt(referenceSeconds(*candidate));
        return;
    }
    // A time after midnight, for an entry that runs into the next day.
    const QDateTime nextDay = adding(*candidate, Calendar::Component::day, 1);
    // For an entry from 23:00 to 01:00, a typed 00:30 first falls on the starting day, before the
    // lower bound, and fits one day later. A time that fits both days keeps the first; one that
    // fits neither changes nothing.
    if (withinBounds(nextDay)) {
        setSplitAt(referenceSeconds(nextDay));
    }
}

void TimeEntrySplitModel::increment() {
    // A step past the bound is dropped, not clamped; with both bounds at one point the stepper
    // does nothing.
    const double later = sliderValue() + 60;
    if (later <= m_upper) {
        setSplitAt(later);
    }
}

void TimeEntrySplitModel::decrement() {
    const double earlier = sliderValue() - 60;
    if (earlier >= m_lower) {
        setSplitAt(earlier);
    }
}

void TimeEntrySplitModel::setSliderValue(double seconds) {
    // Rounding comes first; the bounds are whole minutes themselves, so clamping cannot bring
    // seconds back. For an entry from 10:00:30, a handle at the start rounds to 10:01 and is
    // clamped to 10:02.
    setSplitAt(clamped(wholeMinuteNearest(seconds), m_lower, m_upper));
}

void TimeEntrySplitModel::setSplitAt(double seconds) {
    m_splitAtDate = fromReferenceSeconds(seconds);
    // Sent even when the point is unchanged: a handle dragged within the same minute needs it to
    // snap back.
    emit splitAtDateChanged();
}

void TimeEntrySplitModel::setLoading(bool loading) {
    m_isLoading = loading;
    emit isLoadingChanged();
}

void TimeEntrySplitModel::save() {
    // A second save during a request is ignored; performSave() raises the flag before it first
    // waits.
    if (m_isLoading) {
        return;
    }
    // The request is not the sheet's to cancel: it runs to its end even when the sheet closes meanwhile.
    launch([this] { return performSave(); }, nullptr);
}

QCoro::Task<> TimeEntrySplitModel::performSave() {
    setLoading(true);
    // The model may be destroyed during the wait, so whatever is needed afterwards is copied into
    // locals here, and self tells whether the members still exist. The callbacks run even if the
    // sheet is gone.
    const QPointer<TimeEntrySplitModel> self(this);
    const QPointer<DataProvider> provider = m_provider;
    const OnSuccess onSuccess = m_onSuccess;
    const std::function<void()> onDismiss = m_onDismiss;
    const TimeEntry entry = m_entry;
    const QDateTime at = m_splitAtDate;
    if (!provider) {
        setLoading(false);
        co_return;
    }
    try {
        QCoro::Task<QList<TimeEntry>> request = provider->splitTimeEntry(entry, at);
        const QList<TimeEntry> parts = co_await std::move(request);
        if (onSuccess) {
            onSuccess(parts);
        }
        if (onDismiss) {
            onDismiss();
        }
    } catch (const HourvaneError &error) {
        // After a failure neither callback has run, so the sheet stays open, and the flag lowered
        // below lets the user save again.
        AlertService::shared().show(error);
    } catch (...) {
        // Only the service's errors are the user's business.
    }
    if (self) {
        self->setLoading(false);
    }
}

} // namespace hv
