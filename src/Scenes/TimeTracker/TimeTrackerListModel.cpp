/*
 * Flattens the store's periods, days, groups and entries into one list of rows that a view can
 * draw directly. A change of the list, the expanded groups or the header totals rebuilds the rows
 * as a whole, with texts already formatted. Views read the rows back by index and send clicks
 * through activate() or the callables of rowActions(), which pass them on to the store. The store
 * is held by reference and has to outlive the model.
 */
#include "Scenes/TimeTracker/TimeTrackerListModel.h"

#include "Data/DataProvider.h"
#include "Data/TimeTrackerHeaderStore.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Models/DurationFormat.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"

namespace hv {

TimeTrackerListModel::TimeTrackerListModel(TimeTrackerStore &store, QObject *parent)
    : QAbstractListModel(parent), m_store(store) {
    connect(&store, &TimeTrackerStore::listChanged, this, &TimeTrackerListModel::rebuild);
    connect(&store, &TimeTrackerStore::expandedGroupsChanged, this, &TimeTrackerListModel::rebuild);
    connect(&store.headerStore(), &TimeTrackerHeaderStore::changed, this, &TimeTrackerListModel::rebuild);
    // Loading alters only how the load-more row looks, so that one row is announced as changed. A
    // rebuild would reset the views for nothing. The row, when present, is the last one.
    connect(&store, &TimeTrackerStore::isLoadingChanged, this, [this] {
        if (!m_rows.isEmpty() && m_rows.last().kind == Kind::loadMore) {
            const QModelIndex last = index(int(m_rows.size()) - 1);
            emit dataChanged(last, last);
        }
    });
    // The signals tell only of later changes; the first rows have to be built here.
    rebuild();
}

int TimeTrackerListModel::rowCount(const QModelIndex &parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TimeTrackerListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row &r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // An entry without a description gives an empty text, not the title; the title serves rows
        // that carry no entry.
        return r.entry ? r.entry->description.value_or(QString()) : r.title;
    case KindRole:
        return int(r.kind);
    case KeyRole:
        return r.key;
    case TimeRole:
        return r.time;
    case SectionRole:
        return r.section;
    default:
        return {};
    }
}

QString TimeTrackerListModel::durationText(double seconds) const {
    const DataProvider &provider = m_store.provider();
    return format(provider.durationFormat(), seconds, provider.numberFormat());
}

bool TimeTrackerListModel::isLoading() const {
    return m_store.isLoading();
}

bool TimeTrackerListModel::showEmpty() const {
    // Unsynchronised entries alone are enough for the list not to count as empty.
    return m_store.periods().isEmpty() && !m_store.unsynchronized();
}

void TimeTrackerListModel::rebuild() {
    // Every change to the rows lies between the begin and the end of the reset, as views must drop
    // the indexes they hold.
    beginResetModel();
    m_rows.clear();
    const TimeTrackerHeaderStore &totals = m_store.headerStore();
    if (const auto &day = m_store.unsynchronized()) {
        // A section is named by the index its header row is about to get. If the unsynchronised
        // header is row 0 and two group rows follow, the next period's header is row 3 and its
        // rows carry section 3.
        const int section = int(m_rows.size());
        m_rows.append(Row{.kind = Kind::sectionHeader,
                          .title = day->title(),
                          .time = durationText(day->totalDuration()),
                          .section = section,
                          .forUnsynchronized = true});
        for (const auto &group : day->groups) {
            appendGroupRows(group, section);
        }
    }
    for (const auto &period : m_store.periods()) {
        const int section = int(m_rows.size());
        // The header store's total wins where it has one for the period; otherwise the total of
        // the period's own entries is shown. The days below do the same with their own map.
        const double total = totals.periodDurationMap().value(period.dateString(), period.totalDuration());
        m_rows.append(Row{.kind = Kind::sectionHeader,
                          .key = period.dateString(),
                          .title = period.title(),
                          .time = durationText(total),
                          .section = section});
        for (const auto &day : period.days) {
            m_rows.append(Row{.kind = Kind::day,
                              .key = day.date(),
                              .title = day.title(),
                              .time = durationText(totals.dayDurationMap().value(day.date(), day.totalDuration())),
                              .section = section,
                              .isFirst = day.id() == period.days.first().id()});
            for (const auto &group : day.groups) {
                appendGroupRows(group, section);
            }
        }
    }
    if (m_store.shouldLoadMore()) {
        // This row belongs to no section, hence -1, which cannot be the index of a header.
        m_rows.append(Row{.kind = Kind::loadMore, .key = QStringLiteral("load-more"), .section = -1});
    }
    // clear() keeps the room of the longest list the user has loaded, over 1 KB a row: a list back at its first
    // page gives the room of the others back.
    if (m_rows.capacity() > 2 * m_rows.size()) {
        m_rows.squeeze();
    }
    endResetModel();
}

// Appends one group's rows at the end of the list, so the caller has to append the header first.
// With grouping on, a collapsed group of three gives one row, and an expanded one gives four: the
// head and then its three entries.
void TimeTrackerListModel::appendGroupRows(const TimeTrackerViewItems::Group &group, int section) {
    const QString noProject = m_store.provider().noProjectText();
    // Both the group and the entry are set in the row; rowActions() and activate() read them
    // without a further test.
    const auto groupRow = [&](const TimeEntry &entry) {
        const bool several = group.hasMultipleEntries();
        return Row{.kind = Kind::group,
                   .key = entry.id,
                   .time = durationText(several ? group.totalDuration() : entry.duration()),
                   .section = section,
                   .group = group,
                   .entry = entry,
                   .description = TimeTrackerGroupCell::descriptionText(entry),
                   .label = TimeTrackerGroupCell::labelText(entry, noProject),
                   .tags = shownText(timeTrackerTagNames(entry)),
                   .isExpanded = m_store.expandedGroups().contains(entry.id),
                   .isSynchronised = m_store.isSynchronised(entry.id)};
    };
    // Without grouping the list shows each entry as a row of its own, each built with the whole group.
    const bool grouping = m_store.provider().groupSimilarEntries();
    const QList<TimeEntry> heads = grouping ? QList<TimeEntry>{group.entry()} : group.entries;
    for (const TimeEntry &head : heads) {
        Row row = groupRow(head);
        // Read before the row is moved into the list, after which it must not be used. A group of
        // one entry never unfolds, even if its id is among the expanded ones.
        const bool expanded = row.isExpanded && group.hasMultipleEntries();
        m_rows.append(std::move(row));
        if (!expanded) {
            continue;
        }
        for (const TimeEntry &entry : group.entries) {
            m_rows.append(Row{.kind = Kind::entry,
                              .key = entry.id,
                              .time = durationText(entry.duration()),
                              .section = section,
                              .group = group,
                              .entry = entry,
                              .description = TimeTrackerGroupCell::descriptionText(entry),
                              .label = TimeTrackerGroupCell::labelText(entry, noProject),
                              .tags = shownText(timeTrackerTagNames(entry)),
                              .isSynchronised = m_store.isSynchronised(entry.id),
                              .isLast = group.entries.last().id == entry.id});
        }
    }
}

// Answers a set of callables in which an empty one means that the action is not offered. Rows
// without an entry, and indexes outside the list, get an empty set.
TimeTrackerListModel::RowActions TimeTrackerListModel::rowActions(int index) const {
    RowActions actions;
    if (index < 0 || index >= m_rows.size() || !m_rows[index].entry) {
        return actions;
    }
    const Row &r = m_rows[index];
    // Copies, not references: the callables may run after a rebuild has replaced the rows. They
    // also hold the store by plain pointer, so they must not be called once it is gone.
    const TimeEntry entry = *r.entry;
    const TimeTrackerViewItems::Group group = *r.group;
    DataProvider &provider = m_store.provider();
    TimeTrackerStore *store = &m_store;
    if (provider.canContinue(entry)) {
        actions.onContinue = [store, entry] { store->continueEntry(entry); };
    }
    if (provider.canDuplicate(entry)) {
        actions.onDuplicate = [store, entry] { store->duplicateEntry(entry); };
    }
    // A split needs one definite entry. The head row of a group of three is not offered it, while
    // each of its entry rows may be.
    const bool splittable = r.kind == Kind::entry || !group.hasMultipleEntries();
    if (splittable && provider.canSplit(entry)) {
        actions.onSplit = [store, entry] { store->split(entry); };
    }
    if (provider.canDelete(entry)) {
        // A group row asks about deleting its group, also when that holds one entry; an entry row
        // asks about its entry alone.
        if (r.kind == Kind::group) {
            actions.onDelete = [store, group, entry] { store->confirmDeleteGroup(group, entry); };
        } else {
            actions.onDelete = [store, entry] { store->confirmDeleteEntry(entry); };
        }
    }
    return actions;
}

void TimeTrackerListModel::activate(int index) {
    // Callers may pass an index from before a rebuild, so one outside the list is ignored.
    if (index < 0 || index >= m_rows.size()) {
        return;
    }
    const Row &r = m_rows[index];
    switch (r.kind) {
    case Kind::group:
        m_store.openGroupRow(*r.group, *r.entry);
        break;
    case Kind::entry:
        m_store.openEntryRow(*r.entry);
        break;
    case Kind::loadMore:
        m_store.loadMoreAction();
        break;
    // Headings do nothing when clicked. They are listed so that the switch covers every kind
    // without a default.
    case Kind::sectionHeader:
    case Kind::day:
        break;
    }
}

} // namespace hv
