// Turning tracked items into time entries, one by one, in bulk or merged, and deleting them.

#include "Scenes/Autotracker/AutotrackerViewController.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

double durationOf(const AutotrackerItem &item) {
    return item.duration().value_or(0);
}

bool nothingTicked(const AutotrackerViewController::GroupMap &map) {
    return std::all_of(map.cbegin(), map.cend(), [](const auto &inner) { return inner.isEmpty(); });
}

QStringList idsOf(const QList<AutotrackerItem> &items) {
    QStringList ids;
    for (const AutotrackerItem &item : items) {
        ids.append(item.itemId);
    }
    return ids;
}

} // namespace

QList<AutotrackerItem> AutotrackerViewController::selectedItems(const std::set<int> &selectedRowIndexes,
                                                                int clickedRow) const {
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

QWidget *AutotrackerViewController::clickedRowCellView() {
    const int row = m_itemsTableView->clickedRow();
    return row >= 0 ? cellView(row) : nullptr;
}

QWidget *AutotrackerViewController::cellView(int row) {
    const int rows = m_itemsModel->rowCount();
    if (rows == 0 || row < 0 || row >= rows) {
        return nullptr;
    }
    m_itemsTableView->scrollTo(m_itemsModel->index(row, 1));
    return m_itemsTableView->cellAnchor(row, 1);
}

std::optional<Project> AutotrackerViewController::defaultProject() const {
    if (!m_provider) {
        return std::nullopt;
    }
    const std::optional<QString> id = m_provider->defaultProjectPreference().projectId();
    return id ? m_provider->project(*id) : std::nullopt;
}

QString AutotrackerViewController::itemLine(const AutotrackerItem &item, const QString &urlSeparator) const {
    QString line = item.name + QStringLiteral(" - ") + item.itemDescription;
    if (m_manager && m_manager->autotrackerTrackURLEnabled() && !item.itemURL.isEmpty()) {
        line += urlSeparator + item.itemURL;
    }
    return line;
}

TimeEntry AutotrackerViewController::entryFor(const AutotrackerItem &item, const QString &description,
                                              const std::optional<Project> &project) const {
    return m_provider->makeTimeEntry({.id = item.itemId,
                                      .start = item.timeStarted,
                                      .end = item.timeEnded,
                                      .description = description,
                                      .billable = project && project->billable,
                                      .project = project});
}

void AutotrackerViewController::tableViewAddBulkItemClicked() {
    if (!m_provider) {
        return;
    }
    m_provider->track(DataAnalyticsEvent::addSelected());
    const int clickedRow = m_itemsTableView->clickedRow();
    if (nothingTicked(m_groupToSelectedItemsMap) && clickedRow == -1) {
        return;
    }
    const QList<AutotrackerItem> items = selectedItems(m_itemsTableView->selectedRowIndexes(), clickedRow);
    const std::optional<Project> project = defaultProject();
    QList<TimeEntry> entries;
    for (const AutotrackerItem &item : items) {
        entries.append(entryFor(item, itemLine(item, QStringLiteral(":")), project));
    }
    if (entries.isEmpty()) {
        return;
    }
    QWidget *anchor = clickedRowCellView();
    if (!anchor) {
        anchor = m_addSelectedButton;
    }
    std::optional<QString> title;
    std::optional<QString> subtitle;
    if (entries.size() > 1) {
        title = stringWithFormat(localized("Add selected ({count})"), {QString::number(items.size())});
        subtitle = localized("Add each record as a separate time entry, including the corresponding description and "
                             "duration captured by Auto Tracker.");
    }
    QPointer<AutotrackerViewController> self(this);
    const QStringList ids = idsOf(items);
    openEntryPopover(
        entries, anchor, title, subtitle,
        [self, ids](const QStringList &) {
            if (self) {
                self->markItemsAsAdded(ids);
            }
        },
        [self](const QStringList &created) {
            if (self && !created.isEmpty()) {
                self->markItems(created);
                NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
            }
        });
}

void AutotrackerViewController::tableViewMergeItemClicked() {
    if (!m_provider) {
        return;
    }
    m_provider->track(DataAnalyticsEvent::mergeSelected());
    const int clickedRow = m_itemsTableView->clickedRow();
    if (nothingTicked(m_groupToSelectedItemsMap) && clickedRow == -1) {
        return;
    }
    const QList<AutotrackerItem> items = selectedItems(m_itemsTableView->selectedRowIndexes(), clickedRow);
    const std::optional<Project> project = defaultProject();
    const QString id = generateOfflineId();
    QDateTime start = Clock::now();
    double duration = 0;
    QString description;
    for (const AutotrackerItem &item : items) {
        start = std::min(start, item.timeStarted);
        duration += durationOf(item);
        description += itemLine(item, QStringLiteral(":")) + u'\n';
    }
    const TimeEntry entry = m_provider->makeTimeEntry({.id = id,
                                                       .start = start,
                                                       .end = start.addMSecs(qint64(std::llround(duration * 1000))),
                                                       .description = description,
                                                       .billable = project && project->billable,
                                                       .project = project});
    QWidget *anchor = clickedRowCellView();
    if (!anchor) {
        anchor = m_mergeSelectedButton;
    }
    std::optional<QString> title;
    std::optional<QString> subtitle;
    if (items.size() > 1) {
        title = stringWithFormat(localized("Merge selected ({count})"), {QString::number(items.size())});
        subtitle = localized("Merge selected records as a single time entry.");
    }
    QPointer<AutotrackerViewController> self(this);
    const QStringList ids = idsOf(items);
    openEntryPopover(entry, anchor, title, subtitle, [self, ids](const QString &) {
        if (self) {
            self->markItemsAsAdded(ids);
        }
    });
}

void AutotrackerViewController::makeTimeEntryClicked(int row) {
    if (!m_provider) {
        return;
    }
    const QList<AutotrackerItem> &shown = displayedItems();
    if (row < 0 || row >= shown.size()) {
        return;
    }
    const AutotrackerItem item = shown[row];
    const TimeEntry entry = entryFor(item, itemLine(item, QStringLiteral(": ")), defaultProject());
    QWidget *anchor = cellView(row);
    if (!anchor) {
        closeEntryPopover();
        return;
    }
    QPointer<AutotrackerViewController> self(this);
    openEntryPopover(entry, anchor, std::nullopt, std::nullopt, [self, id = item.itemId](const QString &) {
        if (self) {
            self->markItemsAsAdded({id});
        }
    });
}

void AutotrackerViewController::markItems(const QStringList &itemIds) {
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
                const auto group = m_groupToSelectedItemsMap.find(groupKey(item));
                if (group != m_groupToSelectedItemsMap.end()) {
                    group->remove(item.itemId);
                    if (group->isEmpty()) {
                        m_groupToSelectedItemsMap.erase(group);
                    }
                }
            }
        }
    }
    reloadDay();
}

void AutotrackerViewController::markItemsAsAdded(const QStringList &itemIds) {
    if (itemIds.isEmpty()) {
        return;
    }
    markItems(itemIds);
    closeEntryPopover();
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
}

void AutotrackerViewController::tableViewDeleteItemClicked() {
    if (!m_provider) {
        return;
    }
    m_provider->track(DataAnalyticsEvent::deleteSelected());
    const int clickedRow = m_itemsTableView->clickedRow();
    if (nothingTicked(m_groupToSelectedItemsMap) && clickedRow == -1) {
        return;
    }
    // What the user confirms is what goes: the items are resolved now and the message counts them.
    const QList<AutotrackerItem> items = selectedItems(m_itemsTableView->selectedRowIndexes(), clickedRow);
    if (items.isEmpty()) {
        return;
    }
    const QString message = items.size() == 1 ? localized("Are you sure you want to delete the selected item?")
                                              : stringWithFormat(localized("delete_tracked_items_message"),
                                                                 {QString::number(items.size())});
    QPointer<AutotrackerViewController> self(this);
    AlertService::shared().show(localized("Delete tracked items"), message, AlertService::Action::ok([self, items] {
                                    if (self) {
                                        self->deleteItems(items);
                                    }
                                }),
                                AlertService::Action::cancel());
}

void AutotrackerViewController::deleteItems(const QList<AutotrackerItem> &items) {
    if (!m_provider) {
        return;
    }
    for (const AutotrackerItem &item : items) {
        const auto group = m_groupToSelectedItemsMap.find(groupKey(item));
        if (group != m_groupToSelectedItemsMap.end()) {
            group->remove(item.itemId);
        }
    }
    // A failed deletion is logged by the store; the reload then shows the items still there.
    m_provider->dbAdapter().deleteAutotrackerItems(idsOf(items));
    reloadDay();
}

void AutotrackerViewController::sidebarButtonAction() {
    if (m_splitView->count() < 2) {
        return;
    }
    const bool collapsed = m_splitView->sizes().value(1) == 0;
    setGroupPaneVisible(collapsed);
    if (m_manager) {
        m_manager->setIsGroupViewHidden(!collapsed);
    }
    if (collapsed) {
        loadDay();
    }
}

void AutotrackerViewController::keepOnlyDisplayedSelected() {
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

} // namespace hv
