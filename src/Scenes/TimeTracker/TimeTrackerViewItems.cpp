#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

#include "Models/DurationFormat.h"

#include <QRandomGenerator>

#include <array>

namespace hv {

namespace {

// The whole seconds each row shows, summed: a sum of fractions can read a second more than its rows add up to.
double sumOfDurations(const QList<TimeEntry> &entries) {
    double total = 0.0;
    for (const TimeEntry &entry : entries) {
        total += shownSeconds(entry.duration());
    }
    return total;
}

// A reload builds a day for each of thousands of dates. The ids need to be unique, not unpredictable, and the
// system's generator behind QUuid::createUuid() costs microseconds a call on some virtual machines.
QUuid newDayId() {
    std::array<quint32, 4> words{};
    QRandomGenerator::global()->fillRange(words.data(), qsizetype(words.size()));
    const auto byte = [&](int index) { return uchar(words[std::size_t(index / 4)] >> (8 * (index % 4))); };
    return QUuid(words[0], ushort(words[1]), ushort(((words[1] >> 16) & 0x0fff) | 0x4000),
                 uchar((byte(8) & 0x3f) | 0x80), byte(9), byte(10), byte(11), byte(12), byte(13), byte(14), byte(15));
}

} // namespace

using Items = TimeTrackerViewItems;

const TimeEntry &Items::Group::entry() const {
    Q_ASSERT(!entries.isEmpty());
    return entries.first();
}

std::optional<QDateTime> Items::Group::earliestStart(TimeViewMode timeViewMode) const {
    if (entries.isEmpty()) {
        return std::nullopt;
    }
    const bool useEntryTimeZone = timeViewMode == TimeViewMode::aggregatedTimeView;
    QDateTime earliest = entries.first().startDate(useEntryTimeZone);
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const QDateTime start = entries.at(i).startDate(useEntryTimeZone);
        if (start < earliest) {
            earliest = start;
        }
    }
    return earliest;
}

std::optional<QDateTime> Items::Group::latestEnd(TimeViewMode timeViewMode) const {
    if (entries.isEmpty()) {
        return std::nullopt;
    }
    const bool useEntryTimeZone = timeViewMode == TimeViewMode::aggregatedTimeView;
    std::optional<QDateTime> latest = entries.first().endDate(useEntryTimeZone);
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const std::optional<QDateTime> end = entries.at(i).endDate(useEntryTimeZone);
        if (!latest || !end || *latest < *end) {
            latest = end;
        }
    }
    return latest;
}

double Items::Group::totalDuration() const {
    return sumOfDurations(entries);
}

Items::Day::Day(QString title, QString date, QList<Group> groups)
    : groups(std::move(groups)), m_id(newDayId()), m_title(std::move(title)), m_date(std::move(date)) {}

QList<TimeEntry> Items::Day::entries() const {
    QList<TimeEntry> all;
    for (const Group &group : groups) {
        all.append(group.entries);
    }
    return all;
}

// The totals are summed where the entries lie: a copy of every entry of a period, made for each period at every
// rebuild of the list, was most of a page's load on a long list.
double Items::Day::totalDuration() const {
    double total = 0.0;
    for (const Group &group : groups) {
        total += group.totalDuration();
    }
    return total;
}

Items::Period::Period(QString title, QDateTime date, QString dateString, PresentationTimeInterval presentationInterval,
                      QList<Day> days)
    : days(std::move(days)), m_title(std::move(title)), m_date(std::move(date)), m_dateString(std::move(dateString)),
      m_presentationInterval(presentationInterval) {}

QList<TimeEntry> Items::Period::entries() const {
    QList<TimeEntry> all;
    for (const Day &day : days) {
        all.append(day.entries());
    }
    return all;
}

double Items::Period::totalDuration() const {
    double total = 0.0;
    for (const Day &day : days) {
        total += day.totalDuration();
    }
    return total;
}

} // namespace hv
