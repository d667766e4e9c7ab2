/*
 * Turns tracked items into time entries, or deletes them, on the user's request. The add, merge
 * and single-row handlers resolve the items, build entries from them and open one editor popover
 * beside the table cell or the button. When the editor saves, its callback marks the source items
 * in the store, closes the popover and posts a UI refresh. Popovers and alerts outlast the handler
 * that opened them, so their callbacks hold a guarded pointer to this object and do nothing once
 * it is gone.
 */
#include "Scenes/Autotracker/AutotrackerEntryActions.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Scenes/Autotracker/AutotrackerStore.h"
#include "Scenes/Autotracker/AutotrackerTablesPane.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Services/AutotrackerManager.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

QStringList itemIdsOf(const QList<AutotrackerItem> &items) {
    QStringList ids;
    for (const AutotrackerItem &item : items) {
        ids.append(item.itemId);
    }
    return ids;
}

} // namespace

AutotrackerEntryActions::AutotrackerEntryActions(AutotrackerStore &store, AutotrackerTablesPane &pane, QObject *parent)
    : QObject(parent), m_store(store), m_pane(pane) {}

AutotrackerEntryActions::~AutotrackerEntryActions() = default;

// A group may stay in the map with no items ticked, so each inner collection is tested; an empty
// map counts as nothing ticked too. A clicked row is enough to act on by itself.
bool AutotrackerEntryActions::nothingToActOn() const {
    const auto &selection = m_store.groupToSelectedItemsMap();
    const bool nothingTicked =
        std::all_of(selection.cbegin(), selection.cend(), [](const auto &inner) { return inner.isEmpty(); });
    return nothingTicked && m_pane.itemsTableView()->clickedRow() == -1;
}

// Null when no row was clicked, as when the user ticked items and pressed a button; callers then
// anchor the popover to that button.
QWidget *AutotrackerEntryActions::clickedRowCellView() {
    const int row = m_pane.itemsTableView()->clickedRow();
    return row >= 0 ? cellView(row) : nullptr;
}

// Not a plain lookup: it scrolls the table to the row first, so that the popover has a cell in
// view to point at. A row outside the model gives null.
QWidget *AutotrackerEntryActions::cellView(int row) {
    AutotrackerTableModel *model = m_pane.itemsModel();
    const int rows = model->rowCount();
    if (rows == 0 || row < 0 || row >= rows) {
        return nullptr;
    }
    m_pane.itemsTableView()->scrollTo(model->index(row, 1));
    return m_pane.itemsTableView()->cellAnchor(row, 1);
}

std::optional<Project> AutotrackerEntryActions::defaultProject() const {
    DataProvider *provider = m_store.provider();
    if (!provider) {
        return std::nullopt;
    }
    const std::optional<QString> id = provider->defaultProjectPreference().projectId();
    return id ? provider->project(*id) : std::nullopt;
}

// An item named "Editor" with the description "notes" gives "Editor - notes". The address follows
// only if URL tracking is on and the item has one; the separator is the caller's, ":" for bulk and
// merged entries and ": " for a single row.
QString AutotrackerEntryActions::itemLine(const AutotrackerItem &item, const QString &urlSeparator) const {
    QString line = item.name + QStringLiteral(" - ") + item.itemDescription;
    AutotrackerManager *manager = m_store.manager();
    if (manager && manager->autotrackerTrackURLEnabled() && !item.itemURL.isEmpty()) {
        line += urlSeparator + item.itemURL;
    }
    return line;
}

// The entry takes over the item's id, which lets the bulk editor's progress be marked in the store
// by entry id. The provider is used unchecked, so callers must have tested it. Without a project
// the entry is not billable.
TimeEntry AutotrackerEntryActions::entryFor(const AutotrackerItem &item, const QString &description,
                                            const std::optional<Project> &project) const {
    return m_store.provider()->makeTimeEntry({.id = item.itemId,
                                              .start = item.timeStarted,
                                              .end = item.timeEnded,
                                              .description = description,
                                              .billable = project && project->billable,
                                              .project = project});
}

void AutotrackerEntryActions::tableViewAddBulkItemClicked() {
    if (!m_store.provider()) {
        return;
    }
    // Sent before the selection is checked, so a click with nothing selected is tracked as well.
    m_store.track(DataAnalyticsEvent::addSelected());
    if (nothingToActOn()) {
        return;
    }
    AutotrackerTableView *table = m_pane.itemsTableView();
    const QList<AutotrackerItem> items = m_store.selectedItems(table->selectedRowIndexes(), table->clickedRow());
    const std::optional<Project> project = defaultProject();
    QList<TimeEntry> entries;
    for (const AutotrackerItem &item : items) {
        entries.append(entryFor(item, itemLine(item, QStringLiteral(":")), project));
    }
    if (entries.isEmpty()) {
        return;
    }
    // Fetched after the early returns, because the lookup may scroll the table.
    QWidget *anchor = clickedRowCellView();
    if (!anchor) {
        anchor = m_pane.addSelectedButton();
    }
    std::optional<QString> title;
    std::optional<QString> subtitle;
    // A single entry opens the editor without a bulk title or subtitle.
    if (entries.size() > 1) {
        title = stringWithFormat(localized("Add selected ({count})"), {QString::number(items.size())});
        subtitle = localized("Add each record as a separate time entry, including the corresponding description and "
                             "duration captured by Auto Tracker.");
    }
    QPointer<AutotrackerEntryActions> self(this);
    // The ids are captured now, so completion marks the items chosen at the click, whatever the
    // selection has become by then.
    const QStringList ids = itemIdsOf(items);
    openEntryPopover(
        entries, anchor, title, subtitle,
        [self, ids](const QStringList &) {
            if (self) {
                self->markItemsAsAdded(ids);
            }
        },
        [self](const QStringList &created) {
            // Part-way progress marks items but leaves the popover open, unlike
            // markItemsAsAdded(), since the remaining entries are still in it.
            if (self && !created.isEmpty()) {
                self->m_store.markItems(created);
                NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
            }
        });
}

void AutotrackerEntryActions::tableViewMergeItemClicked() {
    DataProvider *provider = m_store.provider();
    if (!provider) {
        return;
    }
    m_store.track(DataAnalyticsEvent::mergeSelected());
    if (nothingToActOn()) {
        return;
    }
    AutotrackerTableView *table = m_pane.itemsTableView();
    const QList<AutotrackerItem> items = m_store.selectedItems(table->selectedRowIndexes(), table->clickedRow());
    const std::optional<Project> project = defaultProject();
    // The merged entry stands for several items, so it gets an id of its own; the items are marked
    // through their captured ids instead.
    const QString id = generateOfflineId();
    // Now is only the upper bound: the loop moves the start back to the earliest item.
    QDateTime start = Clock::now();
    double duration = 0;
    QString description;
    for (const AutotrackerItem &item : items) {
        start = std::min(start, item.timeStarted);
        // Durations are summed in seconds, and an item without one adds nothing, though its start
        // and its line still count.
        duration += item.duration().value_or(0);
        description += itemLine(item, QStringLiteral(":")) + u'\n';
    }
    // The end is the start plus the summed durations, not the end of the last item, so gaps are
    // left out. Items of 10 and 20 minutes that start at 9:00 and 10:00 give an entry from 9:00 to
    // 9:30.
    const TimeEntry entry = provider->makeTimeEntry({.id = id,
                                                     .start = start,
                                                     .end = start.addMSecs(qint64(std::llround(duration * 1000))),
                                                     .description = description,
                                                     .billable = project && project->billable,
                                                     .project = project});
    QWidget *anchor = clickedRowCellView();
    if (!anchor) {
        anchor = m_pane.mergeSelectedButton();
    }
    std::optional<QString> title;
    std::optional<QString> subtitle;
    if (items.size() > 1) {
        title = stringWithFormat(localized("Merge selected ({count})"), {QString::number(items.size())});
        subtitle = localized("Merge selected records as a single time entry.");
    }
    QPointer<AutotrackerEntryActions> self(this);
    const QStringList ids = itemIdsOf(items);
    openEntryPopover(entry, anchor, title, subtitle, [self, ids](const QString &) {
        if (self) {
            self->markItemsAsAdded(ids);
        }
    });
}

void AutotrackerEntryActions::makeTimeEntryClicked(int row) {
    if (!m_store.provider()) {
        return;
    }
    const QList<AutotrackerItem> &shown = m_store.displayedItems();
    // The row indexes the displayed items, which may have changed since the row was drawn, so it
    // is checked before use.
    if (row < 0 || row >= shown.size()) {
        return;
    }
    const AutotrackerItem item = shown[row];
    const TimeEntry entry = entryFor(item, itemLine(item, QStringLiteral(": ")), defaultProject());
    QWidget *anchor = cellView(row);
    // With no cell to point at, a popover still open is closed too.
    if (!anchor) {
        closeEntryPopover();
        return;
    }
    QPointer<AutotrackerEntryActions> self(this);
    openEntryPopover(entry, anchor, std::nullopt, std::nullopt, [self, id = item.itemId](const QString &) {
        if (self) {
            self->markItemsAsAdded({id});
        }
    });
}

// Marks come before the refresh notice, so that whoever redraws on it finds the items already
// marked. An empty list changes nothing and leaves the popover open.
void AutotrackerEntryActions::markItemsAsAdded(const QStringList &itemIds) {
    if (itemIds.isEmpty()) {
        return;
    }
    m_store.markItems(itemIds);
    closeEntryPopover();
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
}

void AutotrackerEntryActions::tableViewDeleteItemClicked() {
    if (!m_store.provider()) {
        return;
    }
    m_store.track(DataAnalyticsEvent::deleteSelected());
    if (nothingToActOn()) {
        return;
    }
    // What the user confirms is what goes: the items are resolved now and the message counts them.
    AutotrackerTableView *table = m_pane.itemsTableView();
    const QList<AutotrackerItem> items = m_store.selectedItems(table->selectedRowIndexes(), table->clickedRow());
    if (items.isEmpty()) {
        return;
    }
    const QString message = items.size() == 1 ? localized("Are you sure you want to delete the selected item?")
                                              : stringWithFormat(localized("delete_tracked_items_message"),
                                                                 {QString::number(items.size())});
    QPointer<AutotrackerEntryActions> self(this);
    // The list is captured by value, so a selection changed while the alert is open does not alter
    // what is deleted.
    AlertService::shared().show(localized("Delete tracked items"), message, AlertService::Action::ok([self, items] {
                                    if (self) {
                                        self->m_store.deleteItems(items);
                                    }
                                }),
                                AlertService::Action::cancel());
}

// The editor popover.

void AutotrackerEntryActions::openEntryPopover(const QList<TimeEntry> &entries, QWidget *anchor,
                                               const std::optional<QString> &title,
                                               const std::optional<QString> &subtitle, SavedIds completion,
                                               SavedIds progress) {
    DataProvider *provider = m_store.provider();
    // Only one editor at a time: while a popover is open a further request is dropped, not queued,
    // and its callbacks never run.
    if (m_entryPopover || entries.isEmpty() || !provider || !anchor) {
        return;
    }
    // For several entries the first one's id stands for the whole popover.
    m_currentlyOpenItem = entries.first().id;
    TimeEntryView::Config config{
        .title = title, .subtitle = subtitle, .initialData = std::nullopt, .focusProjectInitially = false};
    QPointer<AutotrackerEntryActions> self(this);
    const auto dismiss = [self] {
        if (self) {
            self->closeEntryPopover();
        }
    };
    TimeEntryView *editor = nullptr;
    // One entry goes to the editor's single form and several to its bulk form; both report saved
    // ids as a list, so the callers' completion has one shape.
    if (entries.size() == 1) {
        editor = new TimeEntryView(
            TimeEntryView::Item::make(entries.first(), *provider), provider, std::move(config),
            [completion](const TimeEntry &saved) {
                NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
                if (completion) {
                    completion({saved.id});
                }
            },
            dismiss);
    } else {
        editor = new TimeEntryView(
            entries, provider, std::move(config),
            [completion](const QList<TimeEntry> &saved) {
                QStringList ids;
                for (const TimeEntry &entry : saved) {
                    ids.append(entry.id);
                }
                if (completion) {
                    completion(ids);
                }
            },
            dismiss);
        if (progress) {
            // A save that failed part-way keeps what it created and offers the rest again: the items of the
            // created entries are no longer to be offered.
            TimeEntryViewState *state = editor->state();
            // The ids are noted before any save, as the editor's own list shrinks while entries
            // are created.
            QStringList offered;
            for (const TimeEntry &entry : entries) {
                offered.append(entry.id);
            }
            // Created ids are those offered but no longer remaining: with a, b and c offered and
            // only c left, a and b are reported. Each signal reports all that are gone so far, so
            // the same id can come more than once.
            connect(state, &TimeEntryViewState::bulkEntriesChanged, this, [state, offered, progress] {
                QStringList remaining;
                for (const TimeEntry &entry : state->bulkEntries()) {
                    remaining.append(entry.id);
                }
                QStringList created;
                for (const QString &id : offered) {
                    if (!remaining.contains(id)) {
                        created.append(id);
                    }
                }
                progress(created);
            });
        }
    }
    // The editor fills its popover in the application's theme, which may not be the desktop's.
    controlTheme::follow(editor);
    editor->setAutoFillBackground(true);
    m_entryEditor = editor;
    auto *frame = new PopoverFrame(editor);
    // The editor ends itself through its buttons; clicks elsewhere, and its own alerts, leave it open.
    frame->setParent(m_pane.window(), Qt::Tool | Qt::FramelessWindowHint);
    // Closing the frame also deletes it, so the next request builds a new editor and frame.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    m_entryPopover = frame;
    // The comparison keeps a late signal from an old frame from clearing the state of a newer one.
    connect(frame, &PopoverFrame::closed, this, [self, frame] {
        // Closed by the window system: the next editor may open.
        if (self && self->m_entryPopover == frame) {
            self->m_entryPopover.clear();
            self->m_currentlyOpenItem.reset();
        }
    });
    frame->showRelativeTo(anchor, Qt::RightEdge);
}

// Wraps the entry in a list of one, which selects the single form above, and hands the first saved
// id to the completion.
void AutotrackerEntryActions::openEntryPopover(const TimeEntry &entry, QWidget *anchor,
                                               const std::optional<QString> &title,
                                               const std::optional<QString> &subtitle,
                                               std::function<void(const QString &id)> completion) {
    openEntryPopover(QList<TimeEntry>{entry}, anchor, title, subtitle, [completion](const QStringList &ids) {
        if (completion && !ids.isEmpty()) {
            completion(ids.first());
        }
    });
}

void AutotrackerEntryActions::closeEntryPopover() {
    if (PopoverFrame *frame = m_entryPopover) {
        // Forgotten before it is closed, so the closed handler finds no match and leaves the state
        // to this method.
        m_entryPopover.clear();
        frame->close();
    }
    m_currentlyOpenItem.reset();
}

} // namespace hv
