#pragma once

#include "Models/PresentationTimeInterval.h"
#include "Models/TimeEntry.h"
#include "Models/TimeViewMode.h"
#include "Scenes/_Components/TimerBarTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace hv {

// The values of the main list: periods (a week, a month or a half month) hold days, days hold groups of similar
// entries. The main screen derives from this, so they are spelled TimeTrackerView::Period and so on. A tree
// model keys its rows by Period::id(), Day::date() (unique within a period; the pseudo-day's is empty),
// Group::id() and the entries' ids; a day's own id is new whenever the day is built again.
struct TimeTrackerViewItems {
    // Similar entries of one day, shown as one row; never empty.
    struct Group {
        explicit Group(const TimeEntry &entry) : Group(TimeEntry(entry)) {}
        explicit Group(TimeEntry &&entry) { entries.append(std::move(entry)); }
        // Not empty.
        explicit Group(QList<TimeEntry> &&entries) : entries(std::move(entries)) { Q_ASSERT(!this->entries.isEmpty()); }

        QList<TimeEntry> entries;

        const TimeEntry &entry() const;
        // The first entry's id: the row's key, and how the screen remembers the groups the user expanded.
        const QString &id() const { return entry().id; }
        bool hasMultipleEntries() const { return entries.size() > 1; }
        // The times as the view mode shows them; the first of equal ones wins. A running entry has no end, and
        // one among the entries makes the latest end none unless a later entry replaces it.
        std::optional<QDateTime> earliestStart(TimeViewMode timeViewMode) const;
        std::optional<QDateTime> latestEnd(TimeViewMode timeViewMode) const;
        double totalDuration() const;
    };

    struct Day {
        Day(QString title, QString date, QList<Group> groups = {});

        QList<Group> groups;

        const QUuid &id() const { return m_id; }
        const QString &title() const { return m_title; }
        // "yyyy-MM-dd" in the current zone: the key of the day's total in the header store.
        const QString &date() const { return m_date; }
        QList<TimeEntry> entries() const;
        double totalDuration() const;

        // Appends the entry to the first group whose first entry is similar when grouping, else as a group of
        // its own; the index of the group that took it.
        qsizetype add(const TimeEntry &entry, bool groupSimilar) { return add(TimeEntry(entry), groupSimilar); }
        qsizetype add(TimeEntry &&entry, bool groupSimilar);

    private:
        QUuid m_id;
        QString m_title;
        QString m_date;
    };

    struct Period {
        Period(QString title, QDateTime date, QString dateString, PresentationTimeInterval presentationInterval,
               QList<Day> days = {});

        QList<Day> days;

        const QString &title() const { return m_title; }
        // Local midnight of the period's first day: its identity and its place in the list.
        const QDateTime &date() const { return m_date; }
        const QDateTime &id() const { return m_date; }
        // The date as "yyyy-MM-dd": the key of the period's total in the header store.
        const QString &dateString() const { return m_dateString; }
        PresentationTimeInterval presentationInterval() const { return m_presentationInterval; }
        QList<TimeEntry> entries() const;
        double totalDuration() const;

        // Files the entry under its day, making the day when the period has none for it yet.
        void add(const TimeEntry &entry, bool groupSimilar, TimeViewMode timeViewMode);
        // The index of the day with the key, appended with the title (asked for only then) when missing.
        qsizetype dayIndex(const QString &date, const std::function<QString()> &title);

    private:
        QString m_title;
        QDateTime m_date;
        QString m_dateString;
        PresentationTimeInterval m_presentationInterval;
    };

    using PopoverEntryItem = hv::PopoverEntryItem;
};

} // namespace hv
