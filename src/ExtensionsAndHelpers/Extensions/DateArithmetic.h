#pragma once

#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/DayOfTheWeek.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// Cutting time into days, weeks, months and half-months, in the user's current calendar and time zone as they
// are at the call (Calendar::current()) unless a calendar or zone is given. "Now" is Clock::now(). The optional
// results are absent only when the calendar cannot form the date.
namespace hv {

// 00:00:00 and 23:59:59 (no fraction) of the date's day.
std::optional<QDateTime> startOfDay(const QDateTime &date);
std::optional<QDateTime> endOfDay(const QDateTime &date);

// Midnight of the latest firstDay at or before the date's day, and the last second before the next week.
std::optional<QDateTime> startOfWeek(const QDateTime &date, DayOfTheWeek firstDay,
                                     const Calendar &calendar = Calendar::current());
std::optional<QDateTime> endOfWeek(const QDateTime &date, DayOfTheWeek firstDay,
                                   const Calendar &calendar = Calendar::current());

std::optional<QDateTime> startOfMonth(const QDateTime &date);
std::optional<QDateTime> endOfMonth(const QDateTime &date);
std::optional<QDateTime> startOfPreviousMonth(const QDateTime &date);
// The 1st to the 15th, and the 16th to the month's end.
std::optional<QDateTime> startOfSemiMonth(const QDateTime &date);
std::optional<QDateTime> endOfSemiMonth(const QDateTime &date);

std::optional<QDateTime> dayBefore(const QDateTime &date);
std::optional<QDateTime> dayAfter(const QDateTime &date);
// The date moved by an amount of one component; the date itself when the calendar cannot move it.
QDateTime adding(const QDateTime &date, Calendar::Component component, int value,
                 const Calendar &calendar = Calendar::current());

bool isToday(const QDateTime &date);
bool isYesterday(const QDateTime &date);
// Both dates have the same calendar year in the current time zone.
bool isSameYear(const QDateTime &date, const QDateTime &as);
// Strictly between the bounds.
bool isBetween(const QDateTime &date, const QDateTime &after, const QDateTime &before);

// Today at the date's hour and minute, seconds 0; now when that cannot be formed.
QDateTime timeToday(const QDateTime &date);
// Today, in the zone, at a time of day written "HH:mm"; now when the text is no such time.
QDateTime today(const QString &at, const QTimeZone &timeZone);
QDateTime withoutSeconds(const QDateTime &date);
QDateTime withoutFractionalSeconds(const QDateTime &date);
// The moment that shows in the zone `to` the date and time of day that the date shows in the zone `from`.
QDateTime keepingWallClockTime(const QDateTime &date, const QTimeZone &from, const QTimeZone &to);
// Seconds since midnight of the date's wall-clock time in the current zone.
int secondsSinceMidnight(const QDateTime &date);

} // namespace hv
