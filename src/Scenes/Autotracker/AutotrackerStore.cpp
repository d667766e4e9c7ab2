#include "Scenes/Autotracker/AutotrackerStore.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "Services/AutotrackerManager.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace hv {

namespace {

// By code point after canonical composition, case-sensitive and without locale rules.
int comparePlainText(const QString &a, const QString &b) {
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    const auto [l, r] = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
    if (l == left.end()) {
        return r == right.end() ? 0 : -1;
    }
    if (r == right.end()) {
        return 1;
    }
    return *l < *r ? -1 : 1;
}

double wholeSeconds(const AutotrackerItem &item) {
    return double(item.durationInSeconds().value_or(0));
}

QStringList idsOf(const QList<AutotrackerItem> &items) {
    QStringList ids;
    for (const AutotrackerItem &item : items) {
        ids.append(item.itemId);
    }
    return ids;
}

} // namespace

AutotrackerStore::AutotrackerStore(QObject *parent) : QObject(parent), m_currentlySelectedDay(Clock::now()) {}

AutotrackerStore::~AutotrackerStore() = default;

// Out of line: the pointers convert only where their classes are complete.
DataProvider *AutotrackerStore::provider() const {
    return m_provider;
}

AutotrackerManager *AutotrackerStore::manager() const {
    return m_manager;
}

void AutotrackerStore::setup(DataProvider &provider) {
    m_provider = &provider;
    m_manager = provider.autotrackerManager();
    Q_ASSERT_X(m_manager, "AutotrackerStore", "the window needs the session's tracker");
}

void AutotrackerStore::track(const DataAnalyticsEvent &event) const {
    if (m_provider) {
        m_provider->track(event);
    }
}

// The day and its items.

void AutotrackerStore::showDay(const QDateTime &day) {
    m_currentlySelectedDay = day;
    m_groupToItemsMap.clear();
    m_groupToSelectedItemsMap.clear();
    emit dayChanged();
    loadDay();
}

void AutotrackerStore::setAllItems(QList<AutotrackerItem> items) {
    m_allItems = std::move(items);
}

void AutotrackerStore::setGroups(QList<AutotrackerGroupItem> groups) {
    m_groups = std::move(groups);
    emit groupsChanged();
}

void AutotrackerStore::setItems(const QList<AutotrackerItem> &items) {
    setAllItems(sortedItems(items, m_itemsSortByColumn, m_itemsSortAscending));
    if (!m_searchText.isEmpty() && m_manager) {
        m_filteredItems =
            sortedItems(m_manager->items(m_currentlySelectedDay, m_searchText, !m_manager->autotrackerHideAddedItems()),
                        m_itemsSortByColumn, m_itemsSortAscending);
    } else {
        m_filteredItems.clear();
    }
    emit itemsChanged();
}

void AutotrackerStore::setSearchText(const QString &text) {
    if (text == m_searchText) {
        return;
    }
    m_searchText = text;
    setItems(m_allItems);
    emit searchTextChanged();
}

void AutotrackerStore::loadDay() {
    if (!m_provider || !m_manager) {
        return;
    }
    emit dayWillLoad();

    const QList<AutotrackerItem> items =
        m_manager->items(m_currentlySelectedDay, QString(), !m_manager->autotrackerHideAddedItems());
    setItems(items);

    // The selection follows its items by id: a position never names another item, and an item gone from the
    // day leaves the selection.
    for (auto group = m_groupToSelectedItemsMap.begin(); group != m_groupToSelectedItemsMap.end(); ++group) {
        for (auto entry = group->begin(); entry != group->end();) {
            const int position = positionInAllItems(entry.key());
            if (position < 0) {
                entry = group->erase(entry);
            } else {
                entry.value() = position;
                ++entry;
            }
        }
    }

    double total = 0;
    for (const AutotrackerItem &item : items) {
        total += wholeSeconds(item);
    }
    const auto share = [total](double seconds) { return total == 0 ? 0.0 : seconds / total; };
    m_groupToItemsMap.clear();
    QList<AutotrackerGroupItem> rows;
    QHash<QString, qsizetype> rowOfKey;
    for (int position = 0; position < m_allItems.size(); ++position) {
        const AutotrackerItem &item = m_allItems[position];
        const double seconds = wholeSeconds(item);
        const QString key = groupKey(item);
        const auto found = rowOfKey.constFind(key);
        if (found == rowOfKey.constEnd()) {
            rowOfKey.insert(key, rows.size());
            rows.append({item.iconId, item.icon, item.name, item.itemDescription, share(seconds), seconds});
        } else {
            AutotrackerGroupItem &row = rows[*found];
            row.duration += seconds;
            row.percentage = share(row.duration);
        }
        m_groupToItemsMap[key].insert(item.itemId, position);
    }
    setGroups(sortedGroups(rows, m_groupSortByColumn, m_groupSortAscending));

    m_daySummary = DaySummary();
    m_daySummary.totalSeconds = total;
    if (!items.isEmpty()) {
        m_daySummary.started = items.first().timeStarted;
        m_daySummary.finished = items.last().timeEnded;
        m_daySummary.inProgress = isToday(items.first().timeStarted) && isRecording();
    }
    emit dayLoaded();
}

int AutotrackerStore::positionInAllItems(const QString &itemId) const {
    for (int i = 0; i < m_allItems.size(); ++i) {
        if (m_allItems[i].itemId == itemId) {
            return i;
        }
    }
    return -1;
}

// The search.

QStringList AutotrackerStore::suggestions(const QString &text) const {
    if (text.isEmpty()) {
        return {};
    }
    const QString wanted = text.toLower();
    QStringList collected;
    const auto collect = [&](const QString &candidate) {
        if (candidate.toLower().contains(wanted) && !collected.contains(candidate)) {
            collected.append(candidate);
        }
        return collected.size() > 5;
    };
    for (const AutotrackerItem &item : m_allItems) {
        if (collect(item.name) || collect(item.itemDescription)) {
            break;
        }
    }
    return QStringList{text} + collected;
}

// Recording.

bool AutotrackerStore::isRecording() {
    if (!m_isRecording) {
        m_isRecording = m_manager && m_manager->timelineAutotrackerEnabled();
    }
    return *m_isRecording && canRecord();
}

bool AutotrackerStore::canRecord() const {
    return m_manager && m_manager->canSeeOtherWindows();
}

void AutotrackerStore::setRecording(bool recording) {
    m_isRecording = recording;
    if (m_manager) {
        m_manager->setTimelineAutotrackerEnabled(recording);
    }
    emit recordingChanged();
}

// Sorting.

QList<AutotrackerItem> AutotrackerStore::sortedItems(QList<AutotrackerItem> items, SelectionSortColumn column,
                                                     bool ascending) {
    // "Less" puts an item earlier in the list. With the flag set the greatest values come first.
    const auto byValue = [ascending](auto value) {
        return [ascending, value](const AutotrackerItem &a, const AutotrackerItem &b) {
            return ascending ? value(b, a) : value(a, b);
        };
    };
    const auto byText = [&](QString AutotrackerItem::*field) {
        return byValue([field](const AutotrackerItem &a, const AutotrackerItem &b) {
            return comparePlainText(a.*field, b.*field) < 0;
        });
    };
    // Open items have no end and no length: they come after all others in either direction.
    const auto byEnded = [ascending](auto value) {
        return [ascending, value](const AutotrackerItem &a, const AutotrackerItem &b) {
            if (!a.timeEnded || !b.timeEnded) {
                return a.timeEnded.has_value() && !b.timeEnded.has_value();
            }
            return ascending ? value(b) < value(a) : value(a) < value(b);
        };
    };
    switch (column) {
    case SelectionSortColumn::name:
        std::stable_sort(items.begin(), items.end(), byText(&AutotrackerItem::name));
        break;
    case SelectionSortColumn::description:
        std::stable_sort(items.begin(), items.end(), byText(&AutotrackerItem::itemDescription));
        break;
    case SelectionSortColumn::url:
        std::stable_sort(items.begin(), items.end(), byText(&AutotrackerItem::itemURL));
        break;
    case SelectionSortColumn::startTime:
        std::stable_sort(items.begin(), items.end(), byValue([](const AutotrackerItem &a, const AutotrackerItem &b) {
                             return a.timeStarted < b.timeStarted;
                         }));
        break;
    case SelectionSortColumn::endTime:
        std::stable_sort(items.begin(), items.end(),
                         byEnded([](const AutotrackerItem &item) { return item.timeEnded->toMSecsSinceEpoch(); }));
        break;
    case SelectionSortColumn::totalTime:
        std::stable_sort(items.begin(), items.end(),
                         byEnded([](const AutotrackerItem &item) { return *item.duration(); }));
        break;
    case SelectionSortColumn::idle:
        std::stable_sort(items.begin(), items.end(), byValue([](const AutotrackerItem &a, const AutotrackerItem &b) {
                             return a.idleRatio() < b.idleRatio();
                         }));
        break;
    }
    return items;
}

QList<AutotrackerGroupItem> AutotrackerStore::sortedGroups(QList<AutotrackerGroupItem> groups,
                                                           AutotrackerGroupItem::Sort column, bool ascending) {
    const auto less = [column](const AutotrackerGroupItem &a, const AutotrackerGroupItem &b) {
        switch (column) {
        case AutotrackerGroupItem::Sort::name:
            return comparePlainText(a.name, b.name) < 0;
        case AutotrackerGroupItem::Sort::description:
            return comparePlainText(a.itemDescription, b.itemDescription) < 0;
        case AutotrackerGroupItem::Sort::use:
            return a.percentage < b.percentage;
        case AutotrackerGroupItem::Sort::total:
            return a.duration < b.duration;
        }
        return false;
    };
    std::stable_sort(groups.begin(), groups.end(), [&](const AutotrackerGroupItem &a, const AutotrackerGroupItem &b) {
        return ascending ? less(b, a) : less(a, b);
    });
    return groups;
}

void AutotrackerStore::setItemsSort(SelectionSortColumn column, bool ascending) {
    m_itemsSortByColumn = column;
    m_itemsSortAscending = ascending;
    reloadDay();
}

void AutotrackerStore::setGroupSort(AutotrackerGroupItem::Sort column, bool ascending) {
    m_groupSortByColumn = column;
    m_groupSortAscending = ascending;
    reloadDay();
}

// The selection.

QString AutotrackerStore::groupKey(const QString &name, const QString &description) const {
    return m_manager ? m_manager->groupingKey(name, description) : name;
}

void AutotrackerStore::enterIntoSelection(const AutotrackerItem &item) {
    const int position = positionInAllItems(item.itemId);
    if (position >= 0) {
        m_groupToSelectedItemsMap[groupKey(item)].insert(item.itemId, position);
    }
}

void AutotrackerStore::removeFromSelection(const AutotrackerItem &item, bool dropEmptyGroup) {
    const auto group = m_groupToSelectedItemsMap.find(groupKey(item));
    if (group == m_groupToSelectedItemsMap.end()) {
        return;
    }
    group->remove(item.itemId);
    if (dropEmptyGroup && group->isEmpty()) {
        m_groupToSelectedItemsMap.erase(group);
    }
}

void AutotrackerStore::keepOnlyDisplayedSelected() {
    if (m_searchText.isEmpty()) {
        return;
    }
    QSet<QString> shown;
    for (const AutotrackerItem &item : m_filteredItems) {
        shown.insert(item.itemId);
    }
    for (auto group = m_groupToSelectedItemsMap.begin(); group != m_groupToSelectedItemsMap.end();) {
        for (auto entry = group->begin(); entry != group->end();) {
            entry = shown.contains(entry.key()) ? std::next(entry) : group->erase(entry);
        }
        group = group->isEmpty() ? m_groupToSelectedItemsMap.erase(group) : std::next(group);
    }
}

int AutotrackerStore::selectedCount() const {
    int count = 0;
    for (const auto &inner : m_groupToSelectedItemsMap) {
        count += int(inner.size());
    }
    return count;
}

qint64 AutotrackerStore::selectedTotalSeconds() const {
    qint64 total = 0;
    for (const auto &group : m_groupToSelectedItemsMap) {
        for (int position : group) {
            if (position >= 0 && position < m_allItems.size()) {
                total += m_allItems[position].durationInSeconds().value_or(0);
            }
        }
    }
    return total;
}

Qt::CheckState AutotrackerStore::groupCheckState(const AutotrackerGroupItem &group) const {
    const QString key = groupKey(group.name, group.itemDescription);
    const auto selected = m_groupToSelectedItemsMap.constFind(key);
    const auto all = m_groupToItemsMap.constFind(key);
    const std::optional<qsizetype> s =
        selected == m_groupToSelectedItemsMap.cend() ? std::nullopt : std::optional(selected->size());
    const std::optional<qsizetype> t = all == m_groupToItemsMap.cend() ? std::nullopt : std::optional(all->size());
    if (s == t) {
        return Qt::Checked;
    }
    return s && *s > 0 ? Qt::PartiallyChecked : Qt::Unchecked;
}

bool AutotrackerStore::isGroupPartiallySelected(const QString &key) const {
    const auto selected = m_groupToSelectedItemsMap.constFind(key);
    if (selected == m_groupToSelectedItemsMap.cend() || selected->isEmpty()) {
        return false;
    }
    const auto all = m_groupToItemsMap.constFind(key);
    return all == m_groupToItemsMap.cend() || all->size() != selected->size();
}

std::set<int> AutotrackerStore::selectItemRows(const std::set<int> &selected) {
    const QList<AutotrackerItem> &items = displayedItems();
    if (m_searchText.isEmpty()) {
        m_groupToSelectedItemsMap.clear();
        for (int row : selected) {
            if (row < items.size()) {
                enterIntoSelection(items[row]);
            }
        }
    } else {
        for (int row = 0; row < items.size(); ++row) {
            const AutotrackerItem &item = items[row];
            if (positionInAllItems(item.itemId) < 0) {
                continue;
            }
            if (selected.contains(row)) {
                enterIntoSelection(item);
            } else {
                removeFromSelection(item, false);
            }
        }
    }

    std::set<int> groupRows;
    for (int row = 0; row < m_groups.size(); ++row) {
        const QString key = groupKey(m_groups[row].name, m_groups[row].itemDescription);
        const auto all = m_groupToItemsMap.constFind(key);
        const auto chosen = m_groupToSelectedItemsMap.constFind(key);
        const bool allMissing = all == m_groupToItemsMap.cend();
        const bool chosenMissing = chosen == m_groupToSelectedItemsMap.cend();
        if ((allMissing && chosenMissing) || (!allMissing && !chosenMissing && all->size() == chosen->size())) {
            groupRows.insert(row);
        }
    }
    return groupRows;
}

std::set<int> AutotrackerStore::rowsOf(const QMap<QString, int> &items, bool useStoredRows) const {
    std::set<int> rows;
    if (useStoredRows) {
        for (int position : items) {
            rows.insert(position);
        }
        return rows;
    }
    const QList<AutotrackerItem> &shown = displayedItems();
    for (auto entry = items.cbegin(); entry != items.cend(); ++entry) {
        for (int row = 0; row < shown.size(); ++row) {
            if (shown[row].itemId == entry.key()) {
                rows.insert(row);
                break;
            }
        }
    }
    return rows;
}

std::pair<std::set<int>, AutotrackerStore::GroupMap>
AutotrackerStore::itemRowsForGroupSelection(const std::set<int> &selectedItemRows,
                                            const std::set<int> &selectedGroupRows, bool useStoredRows) const {
    std::set<int> rows = selectedItemRows;
    GroupMap map = m_groupToSelectedItemsMap;
    for (int i = 0; i < m_groups.size(); ++i) {
        const QString key = groupKey(m_groups[i].name, m_groups[i].itemDescription);
        const QMap<QString, int> all = m_groupToItemsMap.value(key);
        if (selectedGroupRows.contains(i)) {
            map[key] = all;
            rows.merge(rowsOf(all, useStoredRows));
        } else if (isGroupPartiallySelected(key)) {
            rows.merge(rowsOf(m_groupToSelectedItemsMap.value(key), useStoredRows));
        } else {
            map.remove(key);
            for (int row : rowsOf(all, useStoredRows)) {
                rows.erase(row);
            }
        }
    }
    return {rows, map};
}

std::set<int> AutotrackerStore::wholeGroupRowsAfterLoad() const {
    std::set<int> selectedGroups;
    for (auto group = m_groupToSelectedItemsMap.cbegin(); group != m_groupToSelectedItemsMap.cend(); ++group) {
        const auto all = m_groupToItemsMap.constFind(group.key());
        if (all == m_groupToItemsMap.cend() || all->size() != group->size()) {
            continue;
        }
        for (int row = 0; row < m_groups.size(); ++row) {
            if (groupKey(m_groups[row].name, m_groups[row].itemDescription) == group.key()) {
                selectedGroups.insert(row);
                break;
            }
        }
    }
    return selectedGroups;
}

QList<AutotrackerItem> AutotrackerStore::selectedItems(const std::set<int> &selectedRowIndexes, int clickedRow) const {
    QList<AutotrackerItem> items;
    if (clickedRow < 0) {
        for (const auto &group : m_groupToSelectedItemsMap) {
            for (int position : group) {
                if (position >= 0 && position < m_allItems.size()) {
                    items.append(m_allItems[position]);
                }
            }
        }
        return items;
    }
    const QList<AutotrackerItem> &shown = displayedItems();
    if (selectedRowIndexes.contains(clickedRow)) {
        for (int row : selectedRowIndexes) {
            if (row >= 0 && row < shown.size()) {
                items.append(shown[row]);
            }
        }
    } else if (clickedRow < shown.size()) {
        items.append(shown[clickedRow]);
    }
    return items;
}

// The items' changes.

void AutotrackerStore::markItems(const QStringList &itemIds) {
    if (itemIds.isEmpty()) {
        return;
    }
    for (const QString &id : itemIds) {
        const QList<AutotrackerItem> &shown = displayedItems();
        const auto found =
            std::find_if(shown.cbegin(), shown.cend(), [&](const AutotrackerItem &item) { return item.itemId == id; });
        if (found == shown.cend()) {
            continue;
        }
        AutotrackerItem item = *found;
        item.timeEntryAdded = true;
        if (m_manager) {
            m_manager->save(item);
            if (m_manager->autotrackerHideAddedItems()) {
                removeFromSelection(item, true);
            }
        }
    }
    reloadDay();
}

void AutotrackerStore::deleteItems(const QList<AutotrackerItem> &items) {
    if (!m_provider) {
        return;
    }
    for (const AutotrackerItem &item : items) {
        removeFromSelection(item, false);
    }
    // A failed deletion is logged by the store; the reload then shows the items still there.
    m_provider->deleteAutotrackerItems(idsOf(items));
    reloadDay();
}

void AutotrackerStore::reloadDataDueToSettingsUpdate(const Notification &notification) {
    if (m_manager && m_manager->autotrackerHideAddedItems()) {
        const GroupMap selection = m_groupToSelectedItemsMap;
        for (auto group = selection.cbegin(); group != selection.cend(); ++group) {
            for (auto entry = group->cbegin(); entry != group->cend(); ++entry) {
                const int position = entry.value();
                if (position >= 0 && position < m_allItems.size() && m_allItems[position].timeEntryAdded) {
                    m_groupToSelectedItemsMap[group.key()].remove(entry.key());
                }
            }
        }
    }
    if (notification.object.toString() == QStringLiteral("GroupByDescription")) {
        m_groupToSelectedItemsMap.clear();
    }
    reloadDay();
}

} // namespace hv
