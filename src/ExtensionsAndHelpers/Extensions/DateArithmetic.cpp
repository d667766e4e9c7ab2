#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

#include <QStringList>

#include <unicode/smpdtfmt.h>

#include <cstdlib>

namespace hv {

namespace {

using Component = Calendar::Component;

// A time of day on the date's day, or on another day of its month, in the calendar.
std::optional<QDateTime> on(const Calendar &calendar, const QDateTime &date, std::optional<int> dayOfMonth, int hour,
                            int minute, int second) {
    const DateComponents day = calendar.dateComponents(date);
    DateComponents result;
    result.era = day.era;
    result.year = day.year;
    result.month = day.month;
    result.day = dayOfMonth ? dayOfMonth : day.day;
    result.hour = hour;
    result.minute = minute;
    result.second = second;
    return calendar.date(result);
}

bool sameDay(const Calendar &calendar, const QDateTime &a, const QDateTime &b) {
    const DateComponents first = calendar.dateComponents(a);
    const DateComponents second = calendar.dateComponents(b);
    return first.era == second.era && first.year == second.year && first.month == second.month &&
           first.day == second.day;
}

} // namespace

std::optional<QDateTime> startOfDay(const QDateTime &date) {
    return on(Calendar::current(), date, std::nullopt, 0, 0, 0);
}

std::optional<QDateTime> endOfDay(const QDateTime &date) {
    return on(Calendar::current(), date, std::nullopt, 23, 59, 59);
}

std::optional<QDateTime> startOfWeek(const QDateTime &date, DayOfTheWeek firstDay, const Calendar &calendar) {
    const int first = weekdayNumber(firstDay);
    const DateComponents components = calendar.dateComponents(date);
    if (!components.weekday) {
        return std::nullopt;
    }
    const int weekday = *components.weekday;
    const int offset = weekday >= first ? -(weekday - first) : -(7 - std::abs(weekday - first));
    DateComponents day;
    day.era = components.era;
    day.year = components.year;
    day.month = components.month;
    day.day = components.day;
    day.weekday = components.weekday;
    const auto base = calendar.date(day);
    return base ? calendar.date(Component::day, offset, *base) : std::nullopt;
}

std::optional<QDateTime> endOfWeek(const QDateTime &date, DayOfTheWeek firstDay, const Calendar &calendar) {
    const auto start = startOfWeek(date, firstDay, calendar);
    if (!start) {
        return std::nullopt;
    }
    DateComponents week;
    week.day = 7;
    week.second = -1;
    return calendar.date(week, *start);
}

std::optional<QDateTime> startOfMonth(const QDateTime &date) {
    return on(Calendar::current(), date, 1, 0, 0, 0);
}

std::optional<QDateTime> endOfMonth(const QDateTime &date) {
    const Calendar calendar = Calendar::current();
    const auto start = on(calendar, date, 1, 0, 0, 0);
    const auto next = start ? calendar.date(Component::month, 1, *start) : std::nullopt;
    return next ? calendar.date(Component::second, -1, *next) : std::nullopt;
}

std::optional<QDateTime> startOfPreviousMonth(const QDateTime &date) {
    const Calendar calendar = Calendar::current();
    const auto start = on(calendar, date, 1, 0, 0, 0);
    return start ? calendar.date(Component::month, -1, *start) : std::nullopt;
}

std::optional<QDateTime> startOfSemiMonth(const QDateTime &date) {
    const Calendar calendar = Calendar::current();
    const auto day = calendar.dateComponents(date).day;
    if (!day) {
        return std::nullopt;
    }
    return *day <= 15 ? startOfMonth(date) : on(calendar, date, 16, 0, 0, 0);
}

std::optional<QDateTime> endOfSemiMonth(const QDateTime &date) {
    const Calendar calendar = Calendar::current();
    const auto day = calendar.dateComponents(date).day;
    if (!day) {
        return std::nullopt;
    }
    return *day <= 15 ? on(calendar, date, 15, 23, 59, 59) : endOfMonth(date);
}

std::optional<QDateTime> dayBefore(const QDateTime &date) {
    return Calendar::current().date(Component::day, -1, date);
}

std::optional<QDateTime> dayAfter(const QDateTime &date) {
    return Calendar::current().date(Component::day, 1, date);
}

QDateTime adding(const QDateTime &date, Calendar::Component component, int value, const Calendar &calendar) {
    return calendar.date(component, value, date).value_or(date);
}

bool isToday(const QDateTime &date) {
    return sameDay(Calendar::current(), date, Clock::now());
}

bool isYesterday(const QDateTime &date) {
    const Calendar calendar = Calendar::current();
    const QDateTime now = Clock::now();
    return sameDay(calendar, date, calendar.date(Component::day, -1, now).value_or(now.addDays(-1)));
}

bool isSameYear(const QDateTime &date, const QDateTime &as) {
    return string(date, dateFormatYear) == string(as, dateFormatYear);
}

bool isBetween(const QDateTime &date, const QDateTime &after, const QDateTime &before) {
    return date > after && date < before;
}

QDateTime timeToday(const QDateTime &date) {
    const Calendar calendar = Calendar::current();
    const DateComponents time = calendar.dateComponents(date);
    const QDateTime now = Clock::now();
    if (!time.hour || !time.minute) {
        return now;
    }
    return on(calendar, now, std::nullopt, *time.hour, *time.minute, 0).value_or(now);
}

QDateTime today(const QString &at, const QTimeZone &timeZone) {
    using namespace icuSupport;
    const QDateTime now = Clock::now();
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"HH:mm"), Locale::posix(), status);
    if (U_FAILURE(status)) {
        return now;
    }
    formatter.adoptTimeZone(toIcuTimeZone(timeZone).release());
    formatter.setLenient(false);
    const icu::UnicodeString text = toUnicode(at);
    icu::ParsePosition position(0);
    const UDate read = formatter.parse(text, position);
    if (text.isEmpty() || position.getErrorIndex() >= 0 || position.getIndex() != text.length()) {
        return now;
    }
    Calendar calendar = Calendar::current();
    calendar.setTimeZone(timeZone);
    const DateComponents time = calendar.dateComponents(fromUDate(read));
    if (!time.hour || !time.minute) {
        return now;
    }
    return on(calendar, now, std::nullopt, *time.hour, *time.minute, 0).value_or(now);
}

// Within one minute no zone changes its offset, so taking the wall clock's seconds off the instant is the same
// as rebuilding the wall time without them, and keeps the hour that a clock change repeats.
QDateTime withoutSeconds(const QDateTime &date) {
    const DateComponents time = Calendar::current().dateComponents(date);
    return date.addMSecs(-qint64(time.second.value_or(0)) * 1000 - time.nanosecond.value_or(0) / 1'000'000);
}

QDateTime withoutFractionalSeconds(const QDateTime &date) {
    const DateComponents time = Calendar::current().dateComponents(date);
    return date.addMSecs(-qint64(time.nanosecond.value_or(0) / 1'000'000));
}

QDateTime keepingWallClockTime(const QDateTime &date, const QTimeZone &from, const QTimeZone &to) {
    const Calendar calendar = Calendar::current();
    DateComponents components = calendar.dateComponents(from, date);
    components.timeZone = to;
    return calendar.date(components).value_or(date);
}

int secondsSinceMidnight(const QDateTime &date) {
    const QStringList pieces =
        string(date, QStringLiteral("HH:mm:ss"), TimeZone::current()).split(u':', Qt::SkipEmptyParts);
    if (pieces.size() < 3) {
        return 0;
    }
    bool hoursOk = false, minutesOk = false, secondsOk = false;
    const int hours = pieces.at(0).toInt(&hoursOk);
    const int minutes = pieces.at(1).toInt(&minutesOk);
    const int seconds = pieces.at(2).toInt(&secondsOk);
    return hoursOk && minutesOk && secondsOk ? hours * 3600 + minutes * 60 + seconds : 0;
}

} // namespace hv
