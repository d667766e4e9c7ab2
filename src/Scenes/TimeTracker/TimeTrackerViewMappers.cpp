#include "Scenes/TimeTracker/TimeTrackerViewMappers.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Icu.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QHash>
#include <QSet>

#include <unicode/basictz.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hv {

using Items = TimeTrackerViewItems;

namespace {

constexpr qint64 millisecondsPerDay = 86'400'000;

qint64 floorDiv(qint64 value, qint64 by) {
    return value >= 0 ? value / by : -((-value - 1) / by) - 1;
}

// How far a zone's wall clock is ahead of UTC, for many instants close to each other: the span between two clock
// changes is looked up once and serves every instant inside it.
class ZoneOffsets {
public:
    explicit ZoneOffsets(std::unique_ptr<icu::TimeZone> zone)
        : m_zone(std::move(zone)), m_basicZone(dynamic_cast<const icu::BasicTimeZone *>(m_zone.get())) {}

    qint64 at(qint64 instant) {
        if (instant >= m_from && instant < m_to) {
            return m_offset;
        }
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0;
        int32_t dst = 0;
        m_zone->getOffset(UDate(instant), false, raw, dst, status);
        const qint64 offset = U_SUCCESS(status) ? raw + dst : 0;
        icu::TimeZoneTransition previous;
        icu::TimeZoneTransition next;
        if (m_basicZone && U_SUCCESS(status)) {
            m_from = m_basicZone->getPreviousTransition(UDate(instant), true, previous) ? qint64(previous.getTime())
                                                                                        : unbounded(-1);
            m_to = m_basicZone->getNextTransition(UDate(instant), false, next) ? qint64(next.getTime()) : unbounded(1);
            m_offset = offset;
        }
        return offset;
    }

    // The instant that shows the wall-clock time (milliseconds from 1970 as if at UTC). As the calendar does: a
    // time that a clock change skips moves forward by the change, a repeated one is taken at its first occurrence.
    qint64 instant(qint64 wallClock) {
        // Two days inside a span, no other reading of the wall clock exists: no zone ever moved its clock further.
        const qint64 candidate = wallClock - m_offset;
        if (candidate >= m_from + 2 * millisecondsPerDay && candidate < m_to - 2 * millisecondsPerDay) {
            return candidate;
        }
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0;
        int32_t dst = 0;
        if (m_basicZone) {
            m_basicZone->getOffsetFromLocal(UDate(wallClock), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst,
                                            status);
        } else {
            m_zone->getOffset(UDate(wallClock), true, raw, dst, status);
        }
        const qint64 found = wallClock - (U_SUCCESS(status) ? raw + dst : 0);
        at(found);
        return found;
    }

private:
    static constexpr qint64 unbounded(int sign) { return sign * (qint64(1) << 60); }

    const std::unique_ptr<icu::TimeZone> m_zone;
    const icu::BasicTimeZone *const m_basicZone;
    qint64 m_from = 1;
    qint64 m_to = 0;
    qint64 m_offset = 0;
};

// The texts of calendar days in one pattern and locale, written at UTC, where a day's midnight shows exactly that
// day. A day's text never changes, and a long list needs thousands on every reload, each writing about as long
// as the rest of that day's mapping: texts once written are kept, on the mapping's thread, for the life of the
// process.
class DayTexts {
public:
    DayTexts(QString format, icu::Locale locale)
        : m_format(std::move(format)), m_locale(std::move(locale)),
          m_written(written()[{m_format, std::string(m_locale.getName())}]) {}

    QString string(qint64 day) const {
        auto found = m_written.constFind(day);
        if (found == m_written.constEnd()) {
            found = m_written.insert(day, hv::string(QDateTime::fromMSecsSinceEpoch(day * millisecondsPerDay, Qt::UTC),
                                                     m_format, m_locale, TimeZone::utc()));
        }
        return *found;
    }

private:
    static std::map<std::pair<QString, std::string>, QHash<qint64, QString>> &written() {
        thread_local std::map<std::pair<QString, std::string>, QHash<qint64, QString>> texts;
        return texts;
    }

    const QString m_format;
    const icu::Locale m_locale;
    QHash<qint64, QString> &m_written;
};

// The list's calendar, as it is when one is made: the current zone, calendar and locale, and today. Its days
// are calendar days in the current zone, counted from 1 January 1970. The date helpers make several ICU
// calendars and formatters per call, far too slow for the thousands of days of a long list; working by day
// numbers with ICU objects made once gives the same days, keys and titles.
class ListCalendar {
public:
    ListCalendar()
        : m_zone(icuSupport::currentIcuTimeZone()),
          m_calendar(Calendar(Locale::current(), TimeZone::utc()).icuCalendar()), m_today(day(Clock::now())),
          m_locale(displayLocale(Locale::appLocale(), Locale::current())) {}

    qint64 day(const QDateTime &instant) const { return day(instant.toMSecsSinceEpoch()); }
    qint64 day(qint64 instant) const { return floorDiv(instant + m_zone.at(instant), millisecondsPerDay); }

    // The instant that shows the wall-clock time in the current zone.
    qint64 instant(qint64 wallClock) const { return m_zone.instant(wallClock); }

    QDateTime midnight(qint64 day) const {
        return QDateTime::fromMSecsSinceEpoch(instant(day * millisecondsPerDay), Qt::UTC);
    }

    QString dayKey(qint64 day) const { return m_key.string(day); }

    QString dayTitle(qint64 day) const {
        if (day == m_today) {
            return localized("Today").toUpper();
        }
        if (day == m_today - 1) {
            return localized("Yesterday").toUpper();
        }
        return m_weekdayDayMonth.string(day).toUpper();
    }

    qint64 periodStart(PresentationTimeInterval interval, qint64 day, DayOfTheWeek weekStart) const {
        switch (interval) {
        case PresentationTimeInterval::weekly: {
            // 1 January 1970 was a Thursday, weekday 5 of Sunday 1 ... Saturday 7.
            const qint64 fromThursday = day + 4;
            const int weekday = int(fromThursday - 7 * floorDiv(fromThursday, 7)) + 1;
            const int first = weekdayNumber(weekStart);
            return day - (weekday >= first ? weekday - first : 7 - std::abs(weekday - first));
        }
        case PresentationTimeInterval::monthly:
            return day - (fields(day).dayOfMonth - 1);
        case PresentationTimeInterval::semiMonthly: {
            const int dayOfMonth = fields(day).dayOfMonth;
            return day - (dayOfMonth - (dayOfMonth <= 15 ? 1 : 16));
        }
        }
        return day;
    }

    QString periodTitle(PresentationTimeInterval interval, qint64 day, DayOfTheWeek weekStart) const {
        switch (interval) {
        case PresentationTimeInterval::weekly:
            return weeklyPeriodTitle(day, weekStart);
        case PresentationTimeInterval::monthly:
            return monthlyPeriodTitle(day);
        case PresentationTimeInterval::semiMonthly:
            return semiMonthlyPeriodTitle(day);
        }
        return QString();
    }

    QString weeklyPeriodTitle(qint64 day, DayOfTheWeek weekStart) const {
        const qint64 start = periodStart(PresentationTimeInterval::weekly, day, weekStart);
        const qint64 thisWeek = periodStart(PresentationTimeInterval::weekly, m_today, weekStart);
        if (start == thisWeek) {
            return localized("THIS WEEK TOTAL");
        }
        if (start == periodStart(PresentationTimeInterval::weekly, thisWeek - 1, weekStart)) {
            return localized("LAST WEEK TOTAL");
        }
        return range(start, start + 6).toUpper();
    }

    QString monthlyPeriodTitle(qint64 day) const {
        const Fields month = fields(day);
        const Fields today = fields(m_today);
        if (month.sameMonth(today)) {
            return localized("THIS MONTH TOTAL");
        }
        if (month.sameMonth(fields(m_today - today.dayOfMonth))) {
            return localized("LAST MONTH TOTAL");
        }
        const DayTexts &pattern = month.year == today.year ? m_monthName : m_monthNameYear;
        return pattern.string(day - (month.dayOfMonth - 1)).toUpper();
    }

    QString semiMonthlyPeriodTitle(qint64 day) const {
        const Fields half = fields(day);
        const bool first = half.dayOfMonth <= 15;
        const qint64 start = day - (half.dayOfMonth - (first ? 1 : 16));
        const qint64 end = day + ((first ? 15 : half.daysInMonth) - half.dayOfMonth);
        const QString title = range(start, end);
        return half.year == fields(m_today).year ? title : title + QStringLiteral(", ") + m_year.string(start);
    }

private:
    struct Fields {
        int year;
        int month;
        int dayOfMonth;
        int daysInMonth;

        bool sameMonth(const Fields &other) const { return year == other.year && month == other.month; }
    };

    Fields fields(qint64 day) const {
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->setTime(UDate(day * millisecondsPerDay), status);
        return {m_calendar->get(UCAL_EXTENDED_YEAR, status), m_calendar->get(UCAL_MONTH, status),
                m_calendar->get(UCAL_DATE, status), m_calendar->getActualMaximum(UCAL_DATE, status)};
    }

    QString range(qint64 start, qint64 end) const {
        return m_dayMonth.string(start) + QStringLiteral(" - ") + m_dayMonth.string(end);
    }

    mutable ZoneOffsets m_zone;
    const std::unique_ptr<icu::Calendar> m_calendar;
    const qint64 m_today;
    const icu::Locale m_locale;
    const DayTexts m_key{dateFormatYearMonthDay, Locale::posix()};
    const DayTexts m_weekdayDayMonth{dateFormatWeekdayDayMonth, m_locale};
    const DayTexts m_dayMonth{dateFormatDayMonth, m_locale};
    const DayTexts m_monthName{dateFormatMonthName, m_locale};
    const DayTexts m_monthNameYear{dateFormatMonthNameYear, m_locale};
    const DayTexts m_year{dateFormatYear, m_locale};
};

// The day dates of one mapping's entries, as instants in milliseconds: in the aggregated view the entry's own
// zone gives its wall-clock time, which the list's calendar reads back in the current zone.
class DayDates {
public:
    DayDates(const ListCalendar &calendar, TimeViewMode timeViewMode)
        : m_calendar(calendar), m_aggregated(timeViewMode == TimeViewMode::aggregatedTimeView) {}

    qint64 operator()(const TimeEntry &entry) {
        const qint64 start = entry.start.toMSecsSinceEpoch();
        return m_aggregated ? m_calendar.instant(start + zone(entry.timeZone).at(start)) : start;
    }

private:
    ZoneOffsets &zone(const QTimeZone &timeZone) {
        const QByteArray id = timeZone.id();
        auto found = m_zones.find(id);
        if (found == m_zones.end()) {
            found = m_zones.insert(id, std::make_shared<ZoneOffsets>(icuSupport::toIcuTimeZone(timeZone)));
        }
        return **found;
    }

    const ListCalendar &m_calendar;
    const bool m_aggregated;
    QHash<QByteArray, std::shared_ptr<ZoneOffsets>> m_zones;
};

// A few characters and the length of a text: enough to tell most unlike texts apart, far cheaper than hashing
// all of it.
size_t sketch(const std::optional<QString> &text) {
    if (!text) {
        return 0;
    }
    const qsizetype length = text->size();
    if (length == 0) {
        return 1;
    }
    return size_t(length) << 48 ^ size_t(text->at(length - 1).unicode()) << 32 ^
           size_t(text->at(length / 2).unicode()) << 16 ^ text->at(0).unicode();
}

// Equal for similar entries (see operator== of TimeEntry), so that most unlike ones are told apart without
// comparing them. Tags and custom fields count only by number: their comparison ignores order and duplicates.
size_t similarityHash(const TimeEntry &entry) {
    return qHashMulti(0, sketch(entry.description), entry.billable, sketch(entry.projectId), sketch(entry.taskId),
                      entry.tagIds.size(), entry.customFields.size(), entry.hasApprovalRequest(), int(entry.type));
}

// Files entries into periods, days and groups. Each calendar day's period, key and titles are worked out once, for
// its first entry; the entries after it go straight to their day. Periods are found by their start. Entries are
// only placed at first and moved once, at the end, into groups made to their size: an entry is large, and growing
// the groups one entry at a time moved each several times.
class PeriodBuilder {
public:
    PeriodBuilder(QList<Items::Period> periods, PresentationTimeInterval interval, const MappingSettings &settings)
        : m_periods(std::move(periods)), m_interval(interval), m_settings(settings),
          m_dayDates(m_calendar, settings.timeViewMode) {
        for (qsizetype i = 0; i < m_periods.size(); ++i) {
            m_periodAt.insert(m_periods.at(i).date().toMSecsSinceEpoch(), i);
        }
    }

    // What the mapping needs of an entry, taken in one look at it: the entries are large, and every further look
    // at each of thousands costs more than the work done with it.
    struct Reading {
        qint64 dayDate;
        size_t similarity;
    };

    Reading read(const TimeEntry &entry) {
        return {m_dayDates(entry), m_settings.groupSimilarEntries ? similarityHash(entry) : 0};
    }

    void reserve(qsizetype entries) { m_added.reserve(std::size_t(entries)); }

    // The entry stays where it is until finish(), which moves it.
    void add(TimeEntry &entry, const Reading &reading) {
        const qint64 dayDate = reading.dayDate;
        const qint64 day = m_calendar.day(dayDate);
        auto found = m_placeOfDay.constFind(day);
        if (found == m_placeOfDay.constEnd()) {
            found = m_placeOfDay.insert(day, qsizetype(m_places.size()));
            m_places.push_back(placeOf(day));
        }
        Place &place = m_places[*found];
        const size_t hash = reading.similarity;
        const qsizetype target = targetFor(place, entry, hash);
        if (target == qsizetype(place.targets.size())) {
            place.targets.push_back({&entry, hash, -1, 1, dayDate, {}});
        } else {
            Target &joined = place.targets[target];
            ++joined.count;
            joined.earliest = std::min(joined.earliest, dayDate);
        }
        m_added.push_back({&entry, *found, target});
    }

    QList<Items::Period> finish() {
        moveAddedEntries();
        std::set<std::pair<qsizetype, qsizetype>> sorted;
        for (Place &place : m_places) {
            Items::Day &day = m_periods[place.period].days[place.day];
            day.groups.reserve(qsizetype(place.targets.size()));
            std::vector<qint64> earliest;
            earliest.reserve(place.targets.size());
            for (Target &target : place.targets) {
                if (target.group < 0) {
                    day.groups.append(Items::Group(std::move(target.entries)));
                }
                earliest.push_back(target.earliest);
            }
            sortGroups(day.groups, earliest);
            sorted.emplace(place.period, place.day);
        }
        for (qsizetype p = 0; p < m_periods.size(); ++p) {
            for (qsizetype d = 0; d < m_periods.at(p).days.size(); ++d) {
                if (!sorted.count({p, d})) {
                    QList<Items::Group> &groups = m_periods[p].days[d].groups;
                    sortGroups(groups, earliestStarts(groups));
                }
            }
        }
        std::stable_sort(m_periods.begin(), m_periods.end(), [](const Items::Period &a, const Items::Period &b) {
            return a.date().toMSecsSinceEpoch() > b.date().toMSecsSinceEpoch();
        });
        m_periods.removeIf([](const Items::Period &period) { return period.days.isEmpty(); });
        return std::move(m_periods);
    }

private:
    // A group of a day that takes entries: one the day had (`group` is its index) or a new one, whose entries
    // gather in `entries` until it joins the day.
    struct Target {
        const TimeEntry *newGroupsFirst;
        size_t firstsHash;
        qsizetype group;
        qsizetype count;
        qint64 earliest;
        QList<TimeEntry> entries;
    };

    // A day of the list, and its groups in their order.
    struct Place {
        qsizetype period;
        qsizetype day;
        std::vector<Target> targets;
    };

    struct Added {
        TimeEntry *entry;
        qsizetype place;
        qsizetype target;
    };

    Place placeOf(qint64 day) {
        const qint64 startDay = m_calendar.periodStart(m_interval, day, m_settings.weekStart);
        const QDateTime start = m_calendar.midnight(startDay);
        auto found = m_periodAt.constFind(start.toMSecsSinceEpoch());
        if (found == m_periodAt.constEnd()) {
            m_periods.append(Items::Period(m_calendar.periodTitle(m_interval, day, m_settings.weekStart), start,
                                           m_calendar.dayKey(startDay), m_interval));
            found = m_periodAt.insert(start.toMSecsSinceEpoch(), m_periods.size() - 1);
        }
        const qsizetype index =
            m_periods[*found].dayIndex(m_calendar.dayKey(day), [&] { return m_calendar.dayTitle(day); });
        Place place{*found, index, {}};
        const QList<Items::Group> &groups = m_periods.at(*found).days.at(index).groups;
        const std::vector<qint64> earliest = earliestStarts(groups);
        place.targets.reserve(std::max<std::size_t>(groups.size(), 8));
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const size_t hash = m_settings.groupSimilarEntries ? similarityHash(groups.at(g).entry()) : 0;
            place.targets.push_back({nullptr, hash, g, 0, earliest[g], {}});
        }
        return place;
    }

    const TimeEntry &firstEntry(const Place &place, const Target &target) const {
        return target.group < 0 ? *target.newGroupsFirst
                                : m_periods.at(place.period).days.at(place.day).groups.at(target.group).entry();
    }

    // The first group whose first entry is similar when grouping, else a new one (the index past the last).
    qsizetype targetFor(const Place &place, const TimeEntry &entry, size_t hash) const {
        if (m_settings.groupSimilarEntries) {
            for (qsizetype s = 0; s < qsizetype(place.targets.size()); ++s) {
                const Target &target = place.targets[s];
                if (target.firstsHash == hash && firstEntry(place, target) == entry) {
                    return s;
                }
            }
        }
        return qsizetype(place.targets.size());
    }

    void moveAddedEntries() {
        for (Place &place : m_places) {
            for (Target &target : place.targets) {
                if (target.group < 0) {
                    target.entries.reserve(target.count);
                } else if (target.count > 0) {
                    QList<TimeEntry> &entries = groupEntries(place, target);
                    entries.reserve(entries.size() + target.count);
                }
            }
        }
        for (const Added &added : m_added) {
            Place &place = m_places[added.place];
            Target &target = place.targets[added.target];
            (target.group < 0 ? target.entries : groupEntries(place, target)).append(std::move(*added.entry));
        }
    }

    QList<TimeEntry> &groupEntries(const Place &place, const Target &target) {
        return m_periods[place.period].days[place.day].groups[target.group].entries;
    }

    std::vector<qint64> earliestStarts(const QList<Items::Group> &groups) {
        std::vector<qint64> earliest;
        earliest.reserve(groups.size());
        for (const Items::Group &group : groups) {
            qint64 first = m_dayDates(group.entries.first());
            for (qsizetype i = 1; i < group.entries.size(); ++i) {
                first = std::min(first, m_dayDates(group.entries.at(i)));
            }
            earliest.push_back(first);
        }
        return earliest;
    }

    // Latest earliest start first; equal ones keep their order.
    static void sortGroups(QList<Items::Group> &groups, const std::vector<qint64> &earliest) {
        std::vector<qsizetype> order(groups.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return earliest[a] > earliest[b]; });
        if (std::is_sorted(order.begin(), order.end())) {
            return;
        }
        QList<Items::Group> sorted;
        sorted.reserve(groups.size());
        for (const qsizetype index : order) {
            sorted.append(std::move(groups[index]));
        }
        groups = std::move(sorted);
    }

    const ListCalendar m_calendar;
    QList<Items::Period> m_periods;
    const PresentationTimeInterval m_interval;
    const MappingSettings m_settings;
    DayDates m_dayDates;
    QHash<qint64, qsizetype> m_periodAt;
    QHash<qint64, qsizetype> m_placeOfDay;
    std::vector<Place> m_places;
    std::vector<Added> m_added;
};

} // namespace

QDateTime dayDate(const TimeEntry &entry, TimeViewMode timeViewMode) {
    return entry.startDate(timeViewMode == TimeViewMode::aggregatedTimeView);
}

QString dayKey(const QDateTime &dayDate) {
    const ListCalendar calendar;
    return calendar.dayKey(calendar.day(dayDate));
}

QString dayTitle(const QDateTime &dayDate) {
    const ListCalendar calendar;
    return calendar.dayTitle(calendar.day(dayDate));
}

QString periodTitle(PresentationTimeInterval interval, const QDateTime &dayDate, DayOfTheWeek weekStart) {
    const ListCalendar calendar;
    return calendar.periodTitle(interval, calendar.day(dayDate), weekStart);
}

QString weeklyPeriodTitle(const QDateTime &dayDate, DayOfTheWeek weekStart) {
    return periodTitle(PresentationTimeInterval::weekly, dayDate, weekStart);
}

QString monthlyPeriodTitle(const QDateTime &dayDate) {
    return periodTitle(PresentationTimeInterval::monthly, dayDate, DayOfTheWeek::monday);
}

QString semiMonthlyPeriodTitle(const QDateTime &dayDate) {
    return periodTitle(PresentationTimeInterval::semiMonthly, dayDate, DayOfTheWeek::monday);
}

qsizetype Items::Day::add(TimeEntry &&entry, bool groupSimilar) {
    if (groupSimilar) {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (groups.at(i).entry() == entry) {
                groups[i].entries.append(std::move(entry));
                return i;
            }
        }
    }
    groups.append(Group(std::move(entry)));
    return groups.size() - 1;
}

qsizetype Items::Period::dayIndex(const QString &date, const std::function<QString()> &title) {
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (days.at(i).date() == date) {
            return i;
        }
    }
    days.append(Day(title(), date));
    return days.size() - 1;
}

void Items::Period::add(const TimeEntry &entry, bool groupSimilar, TimeViewMode timeViewMode) {
    const QDateTime date = dayDate(entry, timeViewMode);
    days[dayIndex(dayKey(date), [&] { return dayTitle(date); })].add(entry, groupSimilar);
}

MappingSettings MappingSettings::of(const DataProvider &provider) {
    return {provider.timeViewMode(), provider.groupSimilarEntries(), provider.weekStart()};
}

QList<Items::Period> mapPeriods(QList<TimeEntry> entries, QList<Items::Period> periods,
                                const QList<TimeEntry> &unsynchronizedEntries,
                                PresentationTimeInterval presentationInterval, const MappingSettings &settings) {
    PeriodBuilder builder(std::move(periods), presentationInterval, settings);
    QSet<QString> unsynchronizedIds;
    for (const TimeEntry &entry : unsynchronizedEntries) {
        unsynchronizedIds.insert(entry.id);
    }
    // Running and unsynchronised entries are shown elsewhere.
    std::vector<qsizetype> taken;
    std::vector<PeriodBuilder::Reading> readings;
    taken.reserve(entries.size());
    readings.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TimeEntry &entry = entries.at(i);
        if (!entry.isRunning() && (unsynchronizedIds.isEmpty() || !unsynchronizedIds.contains(entry.id))) {
            taken.push_back(i);
            readings.push_back(builder.read(entry));
        }
    }
    std::vector<qsizetype> order(taken.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return readings[a].dayDate > readings[b].dayDate; });
    builder.reserve(qsizetype(order.size()));
    TimeEntry *const data = entries.data();
    for (const qsizetype index : order) {
        builder.add(data[taken[index]], readings[index]);
    }
    return builder.finish();
}

QList<Items::Period> mapPeriods(const DataProvider &provider, QList<TimeEntry> entries, QList<Items::Period> periods,
                                const QList<TimeEntry> &unsynchronizedEntries,
                                PresentationTimeInterval presentationInterval) {
    return mapPeriods(std::move(entries), std::move(periods), unsynchronizedEntries, presentationInterval,
                      MappingSettings::of(provider));
}

std::optional<Items::Day> unsynchronizedDay(const QList<TimeEntry> &unsynchronizedEntries, bool groupSimilarEntries) {
    std::optional<Items::Day> day;
    for (const TimeEntry &entry : unsynchronizedEntries) {
        if (entry.isRunning()) {
            continue;
        }
        if (!day) {
            day.emplace(localized("Not synchronized").toUpper(), QString());
        }
        day->add(entry, groupSimilarEntries);
    }
    return day;
}

std::optional<Items::Day> unsynchronizedDay(DataProvider &provider) {
    return unsynchronizedDay(provider.unsynchronizedTimeEntries(), provider.groupSimilarEntries());
}

} // namespace hv
