#pragma once

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/AutotrackerItem.h"
#include "Scenes/Autotracker/AutotrackerGroupItem.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <set>
#include <utility>

namespace hv {

class AutotrackerManager;
class DataProvider;
struct DataAnalyticsEvent;

// The state of the tracker's window: the shown day, its items (all of them and those a search shows), the
// grouped-apps rows, the sort of both tables, the search text, the recording switch and the selection. The
// window's widgets draw from it and call into it; it draws nothing itself.
//
// Selection. Both tables share one record of the selected items, groupToSelectedItemsMap: group key to
// (itemId to position in allItems). Positions are looked up again by itemId at every load, so an entry never
// names an item the user did not select. The tables' own selection is the tables pane's; the store answers
// which rows a change there means.
//
// The provider is held weakly: without it the day load keeps what it shows. The manager is the provider's and
// lives as long as it; the shell closes the window at sign-out. Main thread only.
class AutotrackerStore : public QObject {
    Q_OBJECT
public:
    enum class SelectionSortColumn { name, description, url, startTime, endTime, totalTime, idle };
    // Group key to (itemId to position in allItems).
    using GroupMap = QMap<QString, QMap<QString, int>>;

    // The furthest back a day can be shown, and the span the information label counts its days over.
    static constexpr qint64 browsingWindowSeconds = 3'888'000;
    static constexpr qint64 availabilityWindowSeconds = 3'974'400;

    // The loaded day's first start, last end and whole-second total, in the tracker's order of the day.
    struct DaySummary {
        double totalSeconds = 0;
        std::optional<QDateTime> started;
        std::optional<QDateTime> finished;
        // The first item is of today while recording: the day is not over.
        bool inProgress = false;
    };

    explicit AutotrackerStore(QObject *parent = nullptr);
    ~AutotrackerStore() override;

    // Once per window: binds the provider and its tracker.
    void setup(DataProvider &provider);
    DataProvider *provider() const;
    AutotrackerManager *manager() const;
    // Records a usage event while the provider lives.
    void track(const DataAnalyticsEvent &event) const;

    // The day.
    const QDateTime &currentlySelectedDay() const { return m_currentlySelectedDay; }
    // Shows the day of the moment: the selection is emptied and the day loaded.
    void showDay(const QDateTime &day);
    void reloadDay() { loadDay(); }
    // Reads the day from the tracker: the items, the groups and the summary; the selection keeps the items
    // still there, at their new positions.
    void loadDay();
    // Stores a day's items in the items table's order; with a search text, the store's matches too.
    void setItems(const QList<AutotrackerItem> &items);
    const DaySummary &daySummary() const { return m_daySummary; }

    // The lists.
    const QList<AutotrackerItem> &allItems() const { return m_allItems; }
    const QList<AutotrackerItem> &filteredItems() const { return m_filteredItems; }
    const QList<AutotrackerItem> &displayedItems() const {
        return m_searchText.isEmpty() ? m_allItems : m_filteredItems;
    }
    const QList<AutotrackerGroupItem> &groups() const { return m_groups; }
    const GroupMap &groupToItemsMap() const { return m_groupToItemsMap; }
    const GroupMap &groupToSelectedItemsMap() const { return m_groupToSelectedItemsMap; }

    // The search. A different text filters the items again.
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    // The suggestions for a text: the text, then at most six names and descriptions of the day's items.
    QStringList suggestions(const QString &text) const;

    // Recording: read from the tracker on first use and kept; set, it starts or stops the tracker.
    bool isRecording();
    // False where the session shows no other window: the recording switch is off and cannot be turned on.
    bool canRecord() const;
    void setRecording(bool recording);

    // Sorting. The flag set puts the greatest values first; items without an end come last either way.
    static QList<AutotrackerItem> sortedItems(QList<AutotrackerItem> items, SelectionSortColumn column, bool ascending);
    static QList<AutotrackerGroupItem> sortedGroups(QList<AutotrackerGroupItem> groups,
                                                    AutotrackerGroupItem::Sort column, bool ascending);
    SelectionSortColumn itemsSortByColumn() const { return m_itemsSortByColumn; }
    bool itemsSortAscending() const { return m_itemsSortAscending; }
    AutotrackerGroupItem::Sort groupSortByColumn() const { return m_groupSortByColumn; }
    bool groupSortAscending() const { return m_groupSortAscending; }
    // A new sort reloads the day in it.
    void setItemsSort(SelectionSortColumn column, bool ascending);
    void setGroupSort(AutotrackerGroupItem::Sort column, bool ascending);

    // The selection.
    QString groupKey(const QString &name, const QString &description) const;
    QString groupKey(const AutotrackerItem &item) const { return groupKey(item.name, item.itemDescription); }
    // The first position of the id in allItems, or -1.
    int positionInAllItems(const QString &itemId) const;
    // Adds the item under its position in allItems; an item not there is left out.
    void enterIntoSelection(const AutotrackerItem &item);
    // Takes the item out; a group left empty goes too when asked.
    void removeFromSelection(const AutotrackerItem &item, bool dropEmptyGroup);
    void setSelection(GroupMap selection) { m_groupToSelectedItemsMap = std::move(selection); }
    void clearSelection() { m_groupToSelectedItemsMap.clear(); }
    // Under a search, select-all keeps only the shown items ticked.
    void keepOnlyDisplayedSelected();
    int selectedCount() const;
    qint64 selectedTotalSeconds() const;
    Qt::CheckState groupCheckState(const AutotrackerGroupItem &group) const;
    bool isGroupPartiallySelected(const QString &key) const;
    // The items table's rows became the selected ones: the shown items follow them, the hidden ones keep their
    // place. Answers the group rows whose every item is now selected.
    std::set<int> selectItemRows(const std::set<int> &selectedRows);
    // The item rows and the selection that the group table's selected rows mean, from the items table's
    // selected rows; stored rows are positions in allItems, else the rows of the shown items.
    std::pair<std::set<int>, GroupMap> itemRowsForGroupSelection(const std::set<int> &selectedItemRows,
                                                                 const std::set<int> &selectedGroupRows,
                                                                 bool useStoredRows) const;
    // After a load: the group rows whose every item is still selected.
    std::set<int> wholeGroupRowsAfterLoad() const;
    // The items an action works on: the ticked ones, or the right-clicked row's (with the selected rows).
    QList<AutotrackerItem> selectedItems(const std::set<int> &selectedRowIndexes, int clickedRow) const;

    // The items' changes. Marking saves the items as made into entries and reloads the day.
    void markItems(const QStringList &itemIds);
    void deleteItems(const QList<AutotrackerItem> &items);
    // The tracker's settings changed: added items the window hides leave the selection, a change of the
    // grouping empties it; the day is loaded again.
    void reloadDataDueToSettingsUpdate(const Notification &notification);

signals:
    // The shown day was set; its load follows.
    void dayChanged();
    // A load begins: the tables take the tracker's settings.
    void dayWillLoad();
    // allItems and filteredItems were assigned.
    void itemsChanged();
    void groupsChanged();
    // A load ended: the summary and the selection are the new day's.
    void dayLoaded();
    void searchTextChanged();
    void recordingChanged();

private:
    std::set<int> rowsOf(const QMap<QString, int> &items, bool useStoredRows) const;
    void setAllItems(QList<AutotrackerItem> items);
    void setGroups(QList<AutotrackerGroupItem> groups);

    QPointer<DataProvider> m_provider;
    // Guarded: a window left open past sign-out must not reach the ended session's tracker.
    QPointer<AutotrackerManager> m_manager;

    SelectionSortColumn m_itemsSortByColumn = SelectionSortColumn::startTime;
    bool m_itemsSortAscending = true;
    AutotrackerGroupItem::Sort m_groupSortByColumn = AutotrackerGroupItem::Sort::total;
    bool m_groupSortAscending = true;
    GroupMap m_groupToItemsMap;
    GroupMap m_groupToSelectedItemsMap;
    QList<AutotrackerItem> m_allItems;
    QList<AutotrackerItem> m_filteredItems;
    QList<AutotrackerGroupItem> m_groups;
    DaySummary m_daySummary;
    QDateTime m_currentlySelectedDay;
    QString m_searchText;
    std::optional<bool> m_isRecording;
};

template <> struct RawValues<AutotrackerStore::SelectionSortColumn> {
    using C = AutotrackerStore::SelectionSortColumn;
    static constexpr std::array cases{std::pair{C::name, "name"},       std::pair{C::description, "description"},
                                      std::pair{C::url, "url"},         std::pair{C::startTime, "startTime"},
                                      std::pair{C::endTime, "endTime"}, std::pair{C::totalTime, "totalTime"},
                                      std::pair{C::idle, "idle"}};
};

} // namespace hv
