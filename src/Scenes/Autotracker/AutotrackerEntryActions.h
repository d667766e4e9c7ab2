#pragma once

#include "Models/Project.h"
#include "Models/TimeEntry.h"
#include "Scenes/Autotracker/AutotrackerTableCells.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace hv {

class AutotrackerStore;
class AutotrackerTablesPane;
struct AutotrackerItem;

// Turning the tracker window's items into time entries, one by one, in bulk or merged, and deleting them: the
// editor popover (at most one, beside the row or the button asked), the delete confirmation, and marking the
// items the saved entries came from. Works on the store's selection, or on the row right-clicked in the items
// table. Lives as long as the tables pane.
class AutotrackerEntryActions : public QObject, public AutotrackerTableActionCellProtocol {
    Q_OBJECT
public:
    AutotrackerEntryActions(AutotrackerStore &store, AutotrackerTablesPane &pane, QObject *parent = nullptr);
    ~AutotrackerEntryActions() override;

    // The completion hears the ids of the saved entries. `progress` hears, after a bulk save that failed
    // part-way, the ids of the entries created.
    using SavedIds = std::function<void(const QStringList &ids)>;
    void openEntryPopover(const QList<TimeEntry> &entries, QWidget *anchor, const std::optional<QString> &title,
                          const std::optional<QString> &subtitle, SavedIds completion, SavedIds progress = {});
    void openEntryPopover(const TimeEntry &entry, QWidget *anchor, const std::optional<QString> &title,
                          const std::optional<QString> &subtitle, std::function<void(const QString &id)> completion);
    void closeEntryPopover();
    PopoverFrame *entryPopover() const { return m_entryPopover; }
    TimeEntryView *entryEditor() const { return m_entryEditor; }
    const std::optional<QString> &currentlyOpenItem() const { return m_currentlyOpenItem; }

    void tableViewAddBulkItemClicked();
    void tableViewMergeItemClicked();
    void tableViewDeleteItemClicked();
    void makeTimeEntryClicked(int row) override;
    // Marks the items, closes the editor and refreshes the other screens.
    void markItemsAsAdded(const QStringList &itemIds);

private:
    std::optional<Project> defaultProject() const;
    TimeEntry entryFor(const AutotrackerItem &item, const QString &description,
                       const std::optional<Project> &project) const;
    QString itemLine(const AutotrackerItem &item, const QString &urlSeparator) const;
    // Nothing is ticked and no row was right-clicked: the action has nothing to work on.
    bool nothingToActOn() const;
    QWidget *clickedRowCellView();
    QWidget *cellView(int row);

    AutotrackerStore &m_store;
    AutotrackerTablesPane &m_pane;
    QPointer<PopoverFrame> m_entryPopover;
    QPointer<TimeEntryView> m_entryEditor;
    std::optional<QString> m_currentlyOpenItem;
};

} // namespace hv
