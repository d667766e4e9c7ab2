#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace hv {

// A calendar here is the Gregorian calendar seen in a time zone; the user's current calendar is
// QTimeZone::systemTimeZone(), read at each call by the caller.

// Whole minutes from one instant to the other, cut toward zero; negative when `to` is earlier.
qint64 numberOfMinutes(const QTimeZone &calendar, const QDateTime &from, const QDateTime &to);
// Calendar days from the day of `from` to the day of `to`, whatever their times of day.
qint64 numberOfDays(const QTimeZone &calendar, const QDateTime &from, const QDateTime &to);
// The day of `dayOf` at the hour, minute and second of `timeOf` (midnight without it), as a UTC instant.
// A time that a daylight-saving change skips on that day is moved forward by the length of the gap; nothing
// only for dates the calendar cannot hold.
std::optional<QDateTime> date(const QTimeZone &calendar, const QDateTime &dayOf,
                              const std::optional<QDateTime> &timeOf);

} // namespace hv
