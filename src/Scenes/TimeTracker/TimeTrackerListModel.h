#pragma once

#include "Models/TimeEntry.h"
#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace hv {

class TimeTrackerStore;

// The main list as rows, top to bottom: the not-synchronised day's section, then each period's section with its
// day rows and group rows (and the entry rows of each expanded group of several), then the load-more row. A
// section header row starts each section; the view pins it while its section scrolls. Rebuilt by a reset
// whenever the screen's list, its expanded groups or the header totals change; each row carries its identity in
// KeyRole: a period's date, a day's key, a group's or entry's id.
class TimeTrackerListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { sectionHeader, day, group, entry, loadMore };
    enum Role { KindRole = Qt::UserRole + 1, KeyRole, TimeRole, SectionRole };

    // What the row views are given; the fields that a kind does not use keep their defaults.
    struct Row {
        Kind kind = Kind::group;
        QString key = {};
        // The header's or day's title.
        QString title = {};
        // The total or duration text.
        QString time = {};
        // The row of this row's section header.
        int section = 0;
        bool forUnsynchronized = false;
        bool isFirst = false;
        std::optional<TimeTrackerViewItems::Group> group = {};
        std::optional<TimeEntry> entry = {};
        // A group's or entry's description, project label and tag names, made with the row and cut to what a row
        // shows, so that painting or reading a row never reads more of a long text.
        QString description = {};
        QString label = {};
        QString tags = {};
        bool isExpanded = false;
        bool isSynchronised = true;
        bool isLast = false;
    };

    // The actions a row offers; an absent one is not offered.
    struct RowActions {
        std::function<void()> onContinue;
        std::function<void()> onDuplicate;
        std::function<void()> onSplit;
        std::function<void()> onDelete;
    };

    explicit TimeTrackerListModel(TimeTrackerStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    const Row &row(int index) const { return m_rows.at(index); }
    const QList<Row> &rows() const { return m_rows; }
    TimeTrackerStore &store() const { return m_store; }

    RowActions rowActions(int index) const;
    // A tap: group rows open their entry's editor or expand, entry rows open their editor; the load-more row
    // asks for the next page.
    void activate(int index);
    // Whether the list shows its empty message and takes no input.
    bool showEmpty() const;
    // A page load or a row action runs; the load-more row shows it.
    bool isLoading() const;
    void rebuild();

private:
    void appendGroupRows(const TimeTrackerViewItems::Group &group, int section);
    QString durationText(double seconds) const;

    TimeTrackerStore &m_store;
    QList<Row> m_rows;
};

} // namespace hv
