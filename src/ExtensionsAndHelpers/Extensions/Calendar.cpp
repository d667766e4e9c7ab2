#include "ExtensionsAndHelpers/Extensions/Calendar.h"

namespace hv {

qint64 numberOfMinutes(const QTimeZone &, const QDateTime &from, const QDateTime &to) {
    // Minutes are the same length in every zone; the calendar does not change the count.
    return from.msecsTo(to) / (60 * 1000);
}

qint64 numberOfDays(const QTimeZone &calendar, const QDateTime &from, const QDateTime &to) {
    return from.toTimeZone(calendar).date().daysTo(to.toTimeZone(calendar).date());
}

std::optional<QDateTime> date(const QTimeZone &calendar, const QDateTime &dayOf,
                              const std::optional<QDateTime> &timeOf) {
    QTime time(0, 0, 0);
    if (timeOf) {
        const QTime wallClock = timeOf->toTimeZone(calendar).time();
        time = QTime(wallClock.hour(), wallClock.minute(), wallClock.second());
    }
    const QDate day = dayOf.toTimeZone(calendar).date();
    const QDateTime result(day, time, calendar);
    if (result.isValid()) {
        return result.toUTC();
    }
    // A wall-clock time that a daylight-saving change skips moves forward by the length of the gap: it is read
    // with the offset that held before the change.
    const QDateTime wallClock(day, time, Qt::UTC);
    const QDateTime shifted = wallClock.addSecs(-calendar.offsetFromUtc(wallClock.addDays(-1)));
    if (!wallClock.isValid() || !shifted.isValid()) {
        return std::nullopt;
    }
    return shifted;
}

} // namespace hv
