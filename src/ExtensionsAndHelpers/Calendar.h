#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <memory>
#include <optional>

namespace hv {

// The fields of a date in a calendar; a field that is not given is absent. Months count from 1, weekdays from
// Sunday 1 to Saturday 7; the nanosecond holds milliseconds, the precision of our dates.
struct DateComponents {
    std::optional<QTimeZone> timeZone;
    std::optional<int> era;
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> nanosecond;
    std::optional<int> weekday;

    friend bool operator==(const DateComponents &, const DateComponents &) = default;
};

// A calendar in a time zone: the user's current one, or a copy moved to another zone. Every operation makes its
// own ICU calendar, so a Calendar may be copied and used on any thread.
class Calendar {
public:
    enum class Component { era, year, month, weekOfYear, day, hour, minute, second, nanosecond };

    // The calendar of the current locale in the current time zone, both read now.
    static Calendar current();
    Calendar(icu::Locale locale, QTimeZone timeZone);

    const QTimeZone &timeZone() const { return m_timeZone; }
    void setTimeZone(const QTimeZone &timeZone) { m_timeZone = timeZone; }

    // All fields of the date as seen in this calendar's zone, or in the given one (which the result names).
    DateComponents dateComponents(const QDateTime &date) const;
    DateComponents dateComponents(const QTimeZone &in, const QDateTime &from) const;
    // The date of the fields, in their zone or else this calendar's. Fields out of range carry over (hour 24 is
    // midnight of the next day); a wall time that a clock change skips moves forward by the change, and one that
    // it repeats is taken at its first occurrence. Nothing when no date can be formed.
    std::optional<QDateTime> date(const DateComponents &components) const;
    // The date moved by an amount of one component, without wrapping: a day added to the last day of a month is
    // the first of the next, and a day keeps its wall-clock time across a clock change.
    std::optional<QDateTime> date(Component byAdding, int value, const QDateTime &to) const;
    // The amounts of the components added one after the other, largest first.
    std::optional<QDateTime> date(const DateComponents &byAdding, const QDateTime &to) const;

    // The ICU calendar behind the operations, for code that needs more of it.
    std::unique_ptr<icu::Calendar> icuCalendar() const;

private:
    std::unique_ptr<icu::Calendar> icuCalendar(const QTimeZone &zone) const;

    icu::Locale m_locale;
    QTimeZone m_timeZone;
};

} // namespace hv
