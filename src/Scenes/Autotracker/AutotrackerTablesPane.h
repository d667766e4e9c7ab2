#pragma once

#include "Scenes/Autotracker/AutotrackerTableCells.h"
#include "Scenes/Autotracker/TableHeaderCells.h"
#include "Scenes/_Components/HourvaneSearchField.h"

#include <QWidget>

#include <set>

class QLabel;
class QPushButton;
class QToolButton;

namespace hv {

class AutotrackerEntryActions;
class AutotrackerStore;
class InfoPopover;

// The lower part of the tracker's window: the search with its help and the grouped-apps pane's switch, the
// items table and the grouped-apps table side by side, and the bottom bar with the count and total of the
// selection and what can be done with it. Both tables show the store's selection; rows, checkboxes and the
// select-all headers change it, the two tables in step.
//
// Two flags keep the tables from echoing each other's changes: each is false only while its table is being
// changed by the other.
class AutotrackerTablesPane : public QWidget, public HourvaneSearchField::Delegate {
    Q_OBJECT
public:
    explicit AutotrackerTablesPane(AutotrackerStore &store, QWidget *parent = nullptr);
    ~AutotrackerTablesPane() override;

    // Once the store has its provider: the tables take the tracker's settings and the buttons their actions.
    void setup();

    // The items table.
    QVariant itemsTableCell(const QString &identifier, int row, int role) const;
    void itemsTableSelectionDidChange();
    void itemsTableSortDescriptorsDidChange();
    void itemsHeaderCheckboxChanged(Qt::CheckState state);

    // The grouped-apps table.
    QVariant groupTableCell(const QString &identifier, int row, int role) const;
    void groupSelectionChanged(bool useStoredRows);
    void groupTableSortDescriptorsDidChange();
    void groupHeaderCheckboxChanged(Qt::CheckState state);

    // The bottom bar: the buttons and the count and total of the selection.
    void updateSelectionDetails();

    // The grouped-apps pane: shown at 30 % of the width, or collapsed; records the user's choice as an event.
    void setGroupPaneVisible(bool show);
    bool isGroupPaneVisible() const;
    void moveGroupPaneDivider(bool show);
    void sidebarButtonAction();

    // Shows the whole day with the item's row selected and in view.
    void revealItem(const QString &itemId);
    void toggleSearchPopover();
    void applyTheme();

    // The search field's delegate: the typed text filters the items table.
    void searchFieldTextDidChange(HourvaneSearchField *field) override;
    void searchFieldDidCancel(HourvaneSearchField *field) override;
    void searchFieldDidSelectSuggestion(HourvaneSearchField *field, const QString &suggestion) override;

    AutotrackerEntryActions &entryActions() const { return *m_entryActions; }
    AutotrackerTableModel *itemsModel() const { return m_itemsModel; }
    AutotrackerTableView *itemsTableView() const { return m_itemsTableView; }
    AutotrackerTableView *groupTableView() const { return m_groupTableView; }
    CheckboxTableHeaderCell *itemsCheckboxHeaderCell() const { return m_itemsCheckboxHeaderCell; }
    CheckboxTableHeaderCell *groupCheckboxHeaderCell() const { return m_groupCheckboxHeaderCell; }
    CustomNSSplitView *splitView() const { return m_splitView; }
    HourvaneSearchField *searchField() const { return m_searchField; }
    QToolButton *searchTooltipButton() const { return m_searchTooltipButton; }
    QToolButton *sidebarButton() const { return m_sidebarButton; }
    InfoPopover *searchInfoPopover() const { return m_searchInfoPopover; }
    QLabel *selectionCountLabel() const { return m_selectionCountLabel; }
    QLabel *selectionTotalLabel() const { return m_selectionTotalLabel; }
    QPushButton *addSelectedButton() const { return m_addSelectedButton; }
    QPushButton *mergeSelectedButton() const { return m_mergeSelectedButton; }
    QPushButton *deleteSelectedButton() const { return m_deleteSelectedButton; }
    QWidget *bottomDetailsView() const { return m_bottomDetailsView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildSearchRow();
    void buildTables();
    void buildBottomBar();
    void setupItemsTableView();
    void setupGroupTable();
    void takeTrackerSettings();
    void selectGroupsAfterLoad();

    AutotrackerStore &m_store;
    AutotrackerEntryActions *m_entryActions = nullptr;
    HourvaneSearchField *m_searchField = nullptr;
    QToolButton *m_searchTooltipButton = nullptr;
    QToolButton *m_sidebarButton = nullptr;
    InfoPopover *m_searchInfoPopover = nullptr;
    CustomNSSplitView *m_splitView = nullptr;
    CheckboxTableHeaderCell *m_itemsCheckboxHeaderCell;
    CheckboxTableHeaderCell *m_groupCheckboxHeaderCell;
    AutotrackerTableModel *m_itemsModel = nullptr;
    AutotrackerTableModel *m_groupModel = nullptr;
    AutotrackerTableView *m_itemsTableView = nullptr;
    AutotrackerTableView *m_groupTableView = nullptr;
    // The "Use" column of the store's groups, row by row: each depends on all the others.
    QList<qint64> m_groupPercentages;
    QWidget *m_bottomDetailsView = nullptr;
    QLabel *m_selectionCountLabel = nullptr;
    QLabel *m_selectionTotalLabel = nullptr;
    QPushButton *m_addSelectedButton = nullptr;
    QPushButton *m_mergeSelectedButton = nullptr;
    QPushButton *m_deleteSelectedButton = nullptr;
    bool m_itemsTableShouldUpdateGroupTable = true;
    bool m_groupTableShouldUpdateSelectionTable = true;
    bool m_groupPanePlaced = false;
};

} // namespace hv
