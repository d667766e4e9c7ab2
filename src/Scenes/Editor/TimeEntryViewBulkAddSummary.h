#pragma once

#include "Models/TimeEntry.h"

#include "Scenes/_Components/GroupBoxSection.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;

namespace hv {

class DataProvider;
class GroupBoxRow;
class TimeEntryViewState;

// What a bulk add is about to create, read-only: the day of the working copy's start, the total of all
// entries and one line per entry with its description, start, end and duration, all in the system's zone.
// After a save that failed part-way it lists only the entries still to be created.
class TimeEntryViewBulkAddSummary : public GroupBoxSection {
    Q_OBJECT
public:
    explicit TimeEntryViewBulkAddSummary(TimeEntryViewState *state, QWidget *parent = nullptr);

    static QString bulkDateText(const DataProvider &provider, const QDateTime &start);
    // The durations summed unrounded, then written once: entries that run add nothing.
    static QString bulkTotalText(const DataProvider &provider, const QList<TimeEntry> &entries);
    // The texts of an entry line: start, "-", end (empty while it runs) and duration.
    static QStringList bulkEntryTimes(const DataProvider &provider, const TimeEntry &entry);

    GroupBoxRow *dateRow() const { return m_dateRow; }
    GroupBoxRow *totalRow() const { return m_totalRow; }
    // The lines shown, in the order of the entries.
    QList<QWidget *> entryRows() const;

    // Writes the rows again from the editor's state and the provider's formats.
    void refresh();

private:
    QWidget *bulkEntryRow(const TimeEntry &entry);

    TimeEntryViewState *m_state;
    GroupBoxRow *m_dateRow = nullptr;
    GroupBoxRow *m_totalRow = nullptr;
    QLabel *m_dateText = nullptr;
    QLabel *m_totalText = nullptr;
    QList<std::pair<QString, QWidget *>> m_entryRows; // by entry id
};

} // namespace hv
