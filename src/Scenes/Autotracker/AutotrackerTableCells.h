#pragma once

#include "Scenes/_Components/WeakDelegate.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class QAction;
class QContextMenuEvent;

#include <functional>
#include <set>

namespace hv {

class CheckboxTableHeaderCell;
class CustomTableHeaderView;

// The tables' checkbox, in the theme's colours: an outlined box, filled with the accent colour and a white
// check or dash when on or mixed.
void paintCheckbox(QPainter &painter, const QRect &box, Qt::CheckState state, bool enabled);

// Told when the user asks for one tracked item of the items table to become a time entry.
class AutotrackerTableActionCellProtocol {
public:
    virtual ~AutotrackerTableActionCellProtocol() = default;
    virtual void makeTimeEntryClicked(int row) = 0;
};

// A table of the tracker's window over the rows its owner describes: the cells come from `cell` by column
// identifier; a cell of the checkbox column reports the user's clicks to onCheckboxStateChange.
class AutotrackerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // For the action column: whether the row's item was already made a time entry.
    static constexpr int timeEntryAddedRole = Qt::UserRole + 1;

    struct Column {
        QString identifier;
        QString title;
        QString sortKey; // none for the checkbox and action columns
    };

    AutotrackerTableModel(QList<Column> columns, QObject *parent = nullptr);

    const QList<Column> &columns() const { return m_columns; }
    int column(const QString &identifier) const;

    std::function<int()> numberOfRows;
    std::function<QVariant(const QString &identifier, int row, int role)> cell;
    std::function<void(int row, Qt::CheckState state)> onCheckboxStateChange;
    // What a reader hears of a column's header beyond its title: its name and description roles.
    std::function<QVariant(int section, int role)> headerAccessibility;

    // Every row is asked again (the view keeps no selection across it).
    void reloadData();
    // The checkbox column's cells are asked again.
    void refreshCheckboxes();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<Column> m_columns;
};

// The first column's cell: a checkbox centred in the cell, with the mixed mark where the row shows it. A click
// moves it on from off or mixed and off from on, and never selects the row by itself.
class AutotrackerCheckboxTableCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect checkboxRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

// The last column's cell of the items table: the button that makes the row's item a time entry, showing a
// check once one was made (and then doing nothing when clicked).
class AutotrackerActionTableCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect buttonRect(const QRect &cell);

    AutotrackerTableActionCellProtocol *delegate() const { return m_delegate.get(); }
    void setDelegate(AutotrackerTableActionCellProtocol *delegate) { m_delegate.set(delegate); }

    void makeTimeEntryButtonClicked(int rowInTableView, bool showsCheck);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    WeakDelegate<AutotrackerTableActionCellProtocol> m_delegate;
};

// A table of the tracker's window: 30-point rows selected whole, several at a time, a header with the
// select-all checkbox, and sorting by header clicks. A click on a sortable header sorts by it with the
// greatest values first, a second click on the same header reverses it; the table only reports the change.
class AutotrackerTableView : public QTableView {
    Q_OBJECT
public:
    struct SortDescriptor {
        QString key;
        bool ascending = true; // set: the greatest values first
        friend bool operator==(const SortDescriptor &, const SortDescriptor &) = default;
    };

    AutotrackerTableView(AutotrackerTableModel *model, CheckboxTableHeaderCell *checkboxCell,
                         QWidget *parent = nullptr);

    AutotrackerTableModel *tableModel() const { return m_model; }
    CustomTableHeaderView *customHeader() const { return m_header; }
    AutotrackerActionTableCellView *actionCell() const { return m_actionCell; }

    const QList<SortDescriptor> &sortDescriptors() const { return m_sortDescriptors; }
    // Shows the column of the key as sorted that way, without reporting a change.
    void showSortIndicator(const SortDescriptor &descriptor);

    std::set<int> selectedRowIndexes() const;
    // Exactly these rows become selected.
    void selectRowIndexes(const std::set<int> &rows);
    // The row joins the selection, or leaves it.
    void setRowSelected(int row, bool selected);
    void selectAllRows();
    void deselectAllRows();

    // The row the context menu was opened on while its menu is up, else -1.
    int clickedRow() const { return m_clickedRow; }
    // The context menu's entries; a table without any has no context menu.
    void setContextMenuActions(const QList<QAction *> &actions) { m_contextMenuActions = actions; }
    const QList<QAction *> &contextMenuActions() const { return m_contextMenuActions; }
    // Opens the context menu for the row; from a pointer, at that point, else beside the row.
    void showContextMenu(int row, const QPoint &globalPosition);
    // A widget over the cell, for a popover to point at, while the row is shown.
    QWidget *cellAnchor(int row, int column);

    void selectAll() override;

signals:
    // Before the user selects every row (the keyboard's select-all).
    void willSelectAll();
    void sortDescriptorsDidChange(const QList<AutotrackerTableView::SortDescriptor> &oldDescriptors);
    void selectionDidChange();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void headerClicked(int section);

    AutotrackerTableModel *m_model;
    CustomTableHeaderView *m_header;
    AutotrackerActionTableCellView *m_actionCell = nullptr;
    QList<SortDescriptor> m_sortDescriptors;
    SortDescriptor m_shownSort;
    QList<QAction *> m_contextMenuActions;
    int m_clickedRow = -1;
    QWidget *m_anchor = nullptr;
};

} // namespace hv
