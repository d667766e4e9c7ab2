/*
 * Draws and drives a table whose rows live with its owner: the model keeps the column list and
 * asks callbacks for row counts, cell values and header texts. Two delegates paint the checkbox
 * and action cells over a normal item background and turn left-button releases into a checkbox
 * callback or a call on a weakly held receiver. The view ties these together by column identifier,
 * so the same two strings decide delegates, column widths, checkability and which clicks leave the
 * selection alone. Sorting is handled as a request: a header click updates the stored descriptor
 * and the indicator, then signals the owner, who reorders its rows and reloads the model.
 */
#include "Scenes/Autotracker/AutotrackerTableCells.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "Scenes/Autotracker/TableHeaderCells.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>

namespace hv {

namespace {

// A column gets checkbox or button behaviour by carrying exactly one of these identifiers; the
// owner's column list has to use the same strings, or the column falls back to plain text cells.
const QString checkboxColumn = QStringLiteral("checkboxColumnIdentifier");
const QString actionColumn = QStringLiteral("actionColumnIdentifier");

constexpr int checkboxSize = 14;
constexpr int buttonSize = 22;

// The cast is unchecked, so callers test the event's type first and call this for mouse events
// only.
bool isLeftClick(const QEvent *event) {
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

// Qt delivers the second press of a quick pair as a double-click event in place of a press, so
// both types count as the button going down.
bool isPress(const QEvent *event) {
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

void paintCheckbox(QPainter &painter, const QRect &box, Qt::CheckState state, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(enabled ? 1.0 : 0.45);
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it crisp
    // under antialiasing. A 14-pixel box gives a frame 13 wide.
    const QRectF frame = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    if (state == Qt::Unchecked) {
        painter.setPen(QPen(controlTheme::fieldBorder(), 1));
        painter.setBrush(controlTheme::fieldBackground());
        painter.drawRoundedRect(frame, 3, 3);
        painter.restore();
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(controlTheme::controlAccent());
    painter.drawRoundedRect(frame, 3, 3);
    QPen mark(Qt::white, 1.6);
    mark.setCapStyle(Qt::RoundCap);
    mark.setJoinStyle(Qt::RoundJoin);
    painter.setPen(mark);
    // For the 13-wide frame this leaves 7 by 7 for the mark. The check starts at the left at half
    // height, reaches the bottom at 40 percent of the width, then rises to the top right corner.
    const QRectF inner = frame.adjusted(3, 3, -3, -3);
    if (state == Qt::PartiallyChecked) {
        painter.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
    } else {
        painter.drawPolyline(QList<QPointF>{{inner.left(), inner.center().y()},
                                            {inner.left() + inner.width() * 0.4, inner.bottom()},
                                            {inner.right(), inner.top()}});
    }
    painter.restore();
}

AutotrackerTableModel::AutotrackerTableModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

// Returns the first match, or -1 when no column has the identifier; callers must test for -1
// before building an index from it.
int AutotrackerTableModel::column(const QString &identifier) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].identifier == identifier) {
            return i;
        }
    }
    return -1;
}

// The model stores no rows, so nothing changes between the two calls. The reset alone makes
// attached views drop their cached state and ask the callbacks again.
void AutotrackerTableModel::reloadData() {
    beginResetModel();
    endResetModel();
}

void AutotrackerTableModel::refreshCheckboxes() {
    const int rows = rowCount();
    const int checkbox = column(checkboxColumn);
    // With no rows, the end index would be row -1 and invalid, so no signal is sent. Unlike a
    // reset, dataChanged leaves the selection in place.
    if (rows > 0 && checkbox >= 0) {
        emit dataChanged(index(0, checkbox), index(rows - 1, checkbox), {Qt::CheckStateRole});
    }
}

int AutotrackerTableModel::rowCount(const QModelIndex &parent) const {
    // A valid parent means a cell, and cells of a flat table have no children. Until the owner
    // sets numberOfRows the table counts as empty.
    return parent.isValid() || !numberOfRows ? 0 : numberOfRows();
}

int AutotrackerTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The role goes to the owner's callback unfiltered, so that callback must return an empty QVariant
// for roles it does not handle. The row is not compared with numberOfRows here.
QVariant AutotrackerTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !cell || index.column() >= m_columns.size()) {
        return {};
    }
    return cell(m_columns[index.column()].identifier, index.row(), role);
}

bool AutotrackerTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() ||
        m_columns.value(index.column()).identifier != checkboxColumn) {
        return false;
    }
    // The new state is handed to the owner and not stored, and dataChanged is not emitted here.
    // The owner updates its own state and then calls refreshCheckboxes or reloadData to have the
    // cells repainted.
    if (onCheckboxStateChange) {
        onCheckboxStateChange(index.row(), Qt::CheckState(value.toInt()));
    }
    return true;
}

QVariant AutotrackerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) {
        return {};
    }
    // Accessibility roles go to the callback, which the view installs in its constructor. Without
    // one they fall through to the empty value below, since only the display role gives the title.
    if ((role == Qt::AccessibleTextRole || role == Qt::AccessibleDescriptionRole) && headerAccessibility) {
        return headerAccessibility(section, role);
    }
    return role == Qt::DisplayRole ? QVariant(m_columns[section].title) : QVariant();
}

Qt::ItemFlags AutotrackerTableModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // This marks the cell as checkable for Qt, but the checkbox delegate's editorEvent does not
    // consult the flag; clearing it would not stop clicks from toggling.
    if (m_columns.value(index.column()).identifier == checkboxColumn) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QRect AutotrackerCheckboxTableCellView::checkboxRect(const QRect &cell) {
    QRect box(0, 0, checkboxSize, checkboxSize);
    // Integer centring: a 36 by 30 cell at the origin has its centre at (17, 14), so the box
    // covers x 11 to 24 and y 8 to 21.
    box.moveCenter(cell.center());
    return box;
}

void AutotrackerCheckboxTableCellView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption has just filled in the check state and text from the model. Both are removed
    // so that the style paints just the background and selection; otherwise its own indicator
    // would appear beside the one drawn below.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    paintCheckbox(*painter, checkboxRect(option.rect), Qt::CheckState(index.data(Qt::CheckStateRole).toInt()), true);
}

bool AutotrackerCheckboxTableCellView::editorEvent(QEvent *event, QAbstractItemModel *model,
                                                   const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (isPress(event)) {
        // The press belongs to the checkbox: the row's selection changes through its callback only.
        return isLeftClick(event);
    }
    // The whole cell is the target, not just the 14-pixel box, and a release that ends outside the
    // cell changes nothing.
    if (event->type() != QEvent::MouseButtonRelease || !isLeftClick(event) ||
        !option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        return false;
    }
    const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    // Unchecked and partially checked both go to checked, and checked goes to unchecked; a click
    // never produces the mixed state.
    return model->setData(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QRect AutotrackerActionTableCellView::buttonRect(const QRect &cell) {
    QRect button(0, 0, buttonSize, buttonSize);
    button.moveCenter(cell.center());
    return button;
}

// A row that already shows the check is ignored, and so is a click while no receiver is set.
void AutotrackerActionTableCellView::makeTimeEntryButtonClicked(int rowInTableView, bool showsCheck) {
    if (showsCheck) {
        return;
    }
    if (AutotrackerTableActionCellProtocol *receiver = m_delegate.get()) {
        receiver->makeTimeEntryClicked(rowInTableView);
    }
}

void AutotrackerActionTableCellView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool added = index.data(AutotrackerTableModel::timeEntryAddedRole).toBool();
    const QRect button = buttonRect(option.rect);
    // The icons are drawn in the accent colour: on a selected row they stand on a chip of the window's colour.
    const bool selected = option.state & QStyle::State_Selected;
    // A selected row gets the chip in either state. On other rows the chip is hover feedback, left
    // out once the entry was added because the button no longer reacts.
    if (selected || (!added && (option.state & QStyle::State_MouseOver))) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(selected ? controlTheme::windowBackground() : controlTheme::separator());
        painter->drawRoundedRect(button, 5, 5);
        painter->restore();
    }
    const QIcon icon = added ? checkIcon() : addAsEntryIcon();
    // Three pixels off each side of the 22-pixel button leave a 16-pixel icon.
    icon.paint(painter, button.adjusted(3, 3, -3, -3));
}

bool AutotrackerActionTableCellView::editorEvent(QEvent *event, QAbstractItemModel *,
                                                 const QStyleOptionViewItem &option, const QModelIndex &index) {
    // The cast comes before the type is known, so the pointer must not be read until the type
    // tests in the next condition have passed; their order matters.
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const bool onButton = (isPress(event) || event->type() == QEvent::MouseButtonRelease) &&
                          buttonRect(option.rect).contains(mouse->position().toPoint());
    if (!onButton || !isLeftClick(event)) {
        return false;
    }
    // The press is consumed without acting, and the receiver is told on release, with the added
    // state read afresh from the model at that moment.
    if (event->type() == QEvent::MouseButtonRelease) {
        makeTimeEntryButtonClicked(index.row(), index.data(AutotrackerTableModel::timeEntryAddedRole).toBool());
    }
    return true;
}

AutotrackerTableView::AutotrackerTableView(AutotrackerTableModel *model, CheckboxTableHeaderCell *checkboxCell,
                                           QWidget *parent)
    : QTableView(parent), m_model(model), m_header(new CustomTableHeaderView(this)) {
    setHorizontalHeader(m_header);
    // The view hides the indicator of a header it is given while it does not sort by itself; the store sorts, and
    // the header shows how.
    m_header->setSortIndicatorShown(true);
    m_header->setCheckboxCell(checkboxCell);
    // This has to come before the per-column setup and the selection connection below: the header
    // has no sections until the model is set, and setModel creates the selection model that is
    // connected.
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    // Rows are chosen whole: Tab leaves the table for the actions below instead of walking its cells.
    setTabKeyNavigation(false);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(30);
    verticalHeader()->setMinimumSectionSize(30);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(24);

    const auto &columns = model->columns();
    QSet<int> sortable;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].sortKey.isEmpty()) {
            sortable.insert(i);
        }
        if (columns[i].identifier == checkboxColumn) {
            // setItemDelegateForColumn does not take ownership, so the view is made the parent and
            // deletes the delegate. m_actionCell stays null in a table without an action column,
            // so users of actionCell() must allow for that.
            setItemDelegateForColumn(i, new AutotrackerCheckboxTableCellView(this));
            m_header->setSectionResizeMode(i, QHeaderView::Fixed);
            m_header->resizeSection(i, 36);
        } else if (columns[i].identifier == actionColumn) {
            m_actionCell = new AutotrackerActionTableCellView(this);
            setItemDelegateForColumn(i, m_actionCell);
            m_header->setSectionResizeMode(i, QHeaderView::Fixed);
            m_header->resizeSection(i, 128);
        }
    }
    m_header->setSortableSections(sortable);
    // The model may outlive this view, so the callback holds the header through a QPointer and
    // answers with an empty value once the header is gone. The model has room for one such
    // callback: another view built on the same model would replace it.
    model->headerAccessibility = [header = QPointer<CustomTableHeaderView>(m_header)](int section,
                                                                                      int role) -> QVariant {
        const QString text = !header                          ? QString()
                             : role == Qt::AccessibleTextRole ? header->accessibleName(section)
                                                              : header->accessibleDescription(section);
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    // The header stands above the rows: Tab reaches it first.
    setTabOrder(m_header, this);
    connect(m_header, &QHeaderView::sectionClicked, this, &AutotrackerTableView::headerClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &AutotrackerTableView::selectionDidChange);
}

void AutotrackerTableView::headerClicked(int section) {
    const QString key = m_model->columns().value(section).sortKey;
    if (key.isEmpty()) {
        // The header flips its indicator onto any clicked section; a column that does not sort gives it back.
        showSortIndicator(m_shownSort);
        return;
    }
    const QList<SortDescriptor> old = m_sortDescriptors;
    // A new key starts with true, and the same key flips. Clicking one header three times gives
    // true, false, true; clicking another header in between starts that one at true. The
    // comparison uses the last clicked order, since showSortIndicator does not touch
    // m_sortDescriptors.
    const bool ascending = old.isEmpty() || old.first().key != key || !old.first().ascending;
    m_sortDescriptors = {SortDescriptor{key, ascending}};
    showSortIndicator(m_sortDescriptors.first());
    // The new descriptor and indicator are in place before the signal, so a slot reads the new
    // order from sortDescriptors() and the previous one from the argument.
    emit sortDescriptorsDidChange(old);
}

void AutotrackerTableView::showSortIndicator(const SortDescriptor &descriptor) {
    m_shownSort = descriptor;
    const auto &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].sortKey.isEmpty() && columns[i].sortKey == descriptor.key) {
            // The orders look swapped but agree with SortDescriptor, where ascending set means
            // greatest first, which is Qt's descending order.
            m_header->setSortIndicator(i, descriptor.ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    }
}

std::set<int> AutotrackerTableView::selectedRowIndexes() const {
    std::set<int> rows;
    // selectedRows() lists a row only when all its columns are selected, so a partly selected row
    // would be missing here. The set returns the rows in ascending order, without duplicates.
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    return rows;
}

// Row numbers out of range are dropped: {1, 4, 9} in a table of five rows selects 1 and 4. The
// ranges are collected first and applied in one call, so listeners are not notified row by row and
// never see a half-built selection. An empty set clears everything.
void AutotrackerTableView::selectRowIndexes(const std::set<int> &rows) {
    QItemSelection selection;
    const int last = m_model->columnCount() - 1;
    for (int row : rows) {
        if (row >= 0 && row < m_model->rowCount()) {
            selection.select(m_model->index(row, 0), m_model->index(row, last));
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void AutotrackerTableView::setRowSelected(int row, bool selected) {
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    selectionModel()->select(m_model->index(row, 0),
                             (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

// Goes through the selection model directly, so willSelectAll is not emitted; that signal belongs
// to selectAll().
void AutotrackerTableView::selectAllRows() {
    std::set<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        rows.insert(row);
    }
    selectRowIndexes(rows);
}

void AutotrackerTableView::deselectAllRows() {
    selectRowIndexes({});
}

// Qt's select-all shortcut arrives at this virtual method. The signal goes out first, so listeners
// can prepare before the selection changes.
void AutotrackerTableView::selectAll() {
    emit willSelectAll();
    QTableView::selectAll();
}

void AutotrackerTableView::contextMenuEvent(QContextMenuEvent *event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || m_contextMenuActions.isEmpty()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    showContextMenu(index.row(), event->globalPos());
}

void AutotrackerTableView::showContextMenu(int row, const QPoint &globalPosition) {
    QMenu menu(this);
    menu.addActions(m_contextMenuActions);
    // exec() blocks until the menu closes, and actions triggered from it run their direct slots in
    // that time, when clickedRow() is still valid. Work deferred until later sees -1 and must copy
    // the row first. The menu does not own the actions, so they survive it.
    m_clickedRow = row;
    menu.exec(globalPosition);
    m_clickedRow = -1;
}

QWidget *AutotrackerTableView::cellAnchor(int row, int column) {
    const QRect cell = visualRect(m_model->index(row, column));
    // A cell that does not exist has no valid rectangle, so callers must be ready for null.
    if (!cell.isValid()) {
        return nullptr;
    }
    // One invisible widget, moved over the asked cell; it keeps no look of its own.
    if (!m_anchor) {
        // It is a child of the viewport because visualRect gives viewport coordinates. The widget
        // is shared by all calls: asking for a second cell moves the anchor away from the first,
        // and callers must not delete it.
        m_anchor = new QWidget(viewport());
        m_anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_anchor->setAttribute(Qt::WA_NoSystemBackground);
    }
    m_anchor->setGeometry(cell);
    m_anchor->show();
    return m_anchor;
}

QItemSelectionModel::SelectionFlags AutotrackerTableView::selectionCommand(const QModelIndex &index,
                                                                           const QEvent *event) const {
    // A click on a row's checkbox or button changes the selection through the cell only.
    if (event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        index.isValid()) {
        const QString identifier = m_model->columns().value(index.column()).identifier;
        if (identifier == checkboxColumn || identifier == actionColumn) {
            // NoUpdate keeps the present selection, so ticking a box does not clear the other
            // selected rows. It covers the full cell, including the area around the button.
            // Keyboard events and mouse moves still follow the normal rules below.
            return QItemSelectionModel::NoUpdate;
        }
    }
    return QTableView::selectionCommand(index, event);
}

} // namespace hv
