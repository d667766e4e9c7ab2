#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

namespace hv {

namespace {

double sumOfDurations(const QList<TimeEntry> &entries) {
    double total = 0.0;
    for (const TimeEntry &entry : entries) {
        total += entry.duration();
    }
    return total;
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
    : groups(std::move(groups)), m_id(QUuid::createUuid()), m_title(std::move(title)), m_date(std::move(date)) {}

QList<TimeEntry> Items::Day::entries() const {
    QList<TimeEntry> all;
    for (const Group &group : groups) {
        all.append(group.entries);
    }
    return all;
}

double Items::Day::totalDuration() const {
    return sumOfDurations(entries());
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
    return sumOfDurations(entries());
}

} // namespace hv
