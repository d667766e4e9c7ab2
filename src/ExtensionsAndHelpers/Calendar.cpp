/*
 * Converts between points in time and calendar fields, and adds amounts to a date, by handing the
 * arithmetic to ICU. Each conversion or addition builds its own ICU calendar from the held locale
 * and a time zone, sets it, and reads the result back, so no ICU state is carried from one call to
 * the next. ICU reports errors through a status, which the methods turn into an empty result. ICU
 * counts in milliseconds, so finer parts of a nanosecond value are lost.
 */
#include "ExtensionsAndHelpers/Calendar.h"

#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"

namespace hv {

using namespace icuSupport;

namespace {
constexpr int nanosecondsPerMillisecond = 1'000'000;

// For nanosecond this gives the millisecond field, so a caller has to divide the amount by
// nanosecondsPerMillisecond before using it.
UCalendarDateFields field(Calendar::Component component) {
    switch (component) {
    case Calendar::Component::era:
        return UCAL_ERA;
    case Calendar::Component::year:
        return UCAL_YEAR;
    case Calendar::Component::month:
        return UCAL_MONTH;
    case Calendar::Component::weekOfYear:
        return UCAL_WEEK_OF_YEAR;
    case Calendar::Component::day:
        return UCAL_DATE;
    case Calendar::Component::hour:
        return UCAL_HOUR_OF_DAY;
    case Calendar::Component::minute:
        return UCAL_MINUTE;
    case Calendar::Component::second:
        return UCAL_SECOND;
    case Calendar::Component::nanosecond:
        return UCAL_MILLISECOND;
    }
    return UCAL_MILLISECOND;
}

std::optional<QDateTime> timeOf(const icu::Calendar &calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate date = calendar.getTime(status);
    return U_SUCCESS(status) ? std::optional<QDateTime>(fromUDate(date)) : std::nullopt;
}
} // namespace

Calendar Calendar::current() {
    return Calendar(Locale::current(), TimeZone::current());
}

Calendar::Calendar(icu::Locale locale, QTimeZone timeZone) : m_locale(std::move(locale)), m_timeZone(timeZone) {}

std::unique_ptr<icu::Calendar> Calendar::icuCalendar() const {
    return icuCalendar(m_timeZone);
}

std::unique_ptr<icu::Calendar> Calendar::icuCalendar(const QTimeZone &zone) const {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone, also when it fails, hence release() here and a
    // newly made zone for the second try.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(toIcuTimeZone(zone).release(), m_locale, status));
    if (U_FAILURE(status) || !calendar) {
        // ICU calls do nothing while the status holds a failure, so it is cleared before the
        // fallback locale is tried.
        status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(toIcuTimeZone(zone).release(), Locale::posix(), status));
    }
    // These settle wall times at a clock change: 1:30 that occurs twice means the earlier one, and
    // 2:30 skipped by a jump from 2:00 to 3:00 becomes 3:30.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    return calendar;
}

DateComponents Calendar::dateComponents(const QDateTime &date) const {
    return dateComponents(m_timeZone, date);
}

DateComponents Calendar::dateComponents(const QTimeZone &in, const QDateTime &from) const {
    auto calendar = icuCalendar(in);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(from), status);
    const auto get = [&](UCalendarDateFields field) { return calendar->get(field, status); };
    DateComponents components;
    components.timeZone = in;
    components.era = get(UCAL_ERA);
    components.year = get(UCAL_YEAR);
    // ICU numbers months from 0, the components from 1; date() subtracts the 1 again.
    components.month = get(UCAL_MONTH) + 1;
    components.day = get(UCAL_DATE);
    components.hour = get(UCAL_HOUR_OF_DAY);
    components.minute = get(UCAL_MINUTE);
    components.second = get(UCAL_SECOND);
    components.nanosecond = get(UCAL_MILLISECOND) * nanosecondsPerMillisecond;
    components.weekday = get(UCAL_DAY_OF_WEEK);
    // One check covers every read above, since a failed status stays set. The result then carries
    // the zone alone.
    if (U_FAILURE(status)) {
        DateComponents none;
        none.timeZone = in;
        return none;
    }
    return components;
}

std::optional<QDateTime> Calendar::date(const DateComponents &components) const {
    auto calendar = icuCalendar(components.timeZone.value_or(m_timeZone));
    // A new ICU calendar holds the current time; without clearing, fields missing from the
    // components would be taken from now.
    calendar->clear();
    // The weekday goes first: ICU resolves a date by the fields set last, so a given day of the month wins.
    if (components.weekday) {
        calendar->set(UCAL_DAY_OF_WEEK, *components.weekday);
    }
    if (components.era) {
        calendar->set(UCAL_ERA, *components.era);
    }
    if (components.year) {
        calendar->set(UCAL_YEAR, *components.year);
    }
    if (components.month) {
        calendar->set(UCAL_MONTH, *components.month - 1);
    }
    if (components.day) {
        calendar->set(UCAL_DATE, *components.day);
    }
    calendar->set(UCAL_HOUR_OF_DAY, components.hour.value_or(0));
    calendar->set(UCAL_MINUTE, components.minute.value_or(0));
    calendar->set(UCAL_SECOND, components.second.value_or(0));
    // 123'456'789 nanoseconds become 123 milliseconds.
    calendar->set(UCAL_MILLISECOND, components.nanosecond.value_or(0) / nanosecondsPerMillisecond);
    return timeOf(*calendar);
}

std::optional<QDateTime> Calendar::date(Component byAdding, int value, const QDateTime &to) const {
    auto calendar = icuCalendar();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(to), status);
    // ICU pins the day when the target month is shorter: 31 January plus one month is the last day
    // of February. An amount below one millisecond adds nothing.
    calendar->add(field(byAdding), byAdding == Component::nanosecond ? value / nanosecondsPerMillisecond : value,
                  status);
    return U_SUCCESS(status) ? timeOf(*calendar) : std::nullopt;
}

std::optional<QDateTime> Calendar::date(const DateComponents &byAdding, const QDateTime &to) const {
    auto calendar = icuCalendar();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(to), status);
    // The order matters, as each addition starts from the result of the one before: 30 January
    // plus one month and one day gives 28 February, then 1 March in a common year, while adding
    // the day first would end on 28 February.
    const std::pair<const std::optional<int> &, Component> amounts[] = {
        {byAdding.era, Component::era},       {byAdding.year, Component::year},
        {byAdding.month, Component::month},   {byAdding.day, Component::day},
        {byAdding.hour, Component::hour},     {byAdding.minute, Component::minute},
        {byAdding.second, Component::second}, {byAdding.nanosecond, Component::nanosecond},
    };
    for (const auto &[amount, component] : amounts) {
        if (amount) {
            calendar->add(field(component),
                          component == Component::nanosecond ? *amount / nanosecondsPerMillisecond : *amount, status);
        }
    }
    return U_SUCCESS(status) ? timeOf(*calendar) : std::nullopt;
}

} // namespace hv
