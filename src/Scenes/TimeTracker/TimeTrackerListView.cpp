#include "Scenes/TimeTracker/TimeTrackerListView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/ScrollerStyleProvider.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace hv {

using Kind = TimeTrackerListModel::Kind;

TimeTrackerListView::TimeTrackerListView(TimeTrackerListModel &model, QWidget *parent)
    : QListView(parent), m_model(model) {
    setModel(&model);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMouseTracking(true);
    setUniformItemSizes(false);
    // Tab reaches the list, a click does not take the keyboard from where it is: a click opens an editor that
    // takes it anyway.
    setFocusPolicy(Qt::TabFocus);
    // The rows draw their own backgrounds and the screen's surface shows through the rest. No style sheet: one
    // would cut the list, and its scroll bar, off the theme's palette. The scroll bar takes the theme's colours
    // itself, since the window's palette holds only its background.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    controlTheme::follow(verticalScrollBar());
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TimeTrackerListView::updateInsets);
    updateInsets();
    // The keyboard's moves scroll by themselves: a current row set by a click or by a reload never moves the
    // view.
    setAutoScroll(false);
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, &TimeTrackerListView::rememberTopRow);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        restoreKeyRow();
        keepTopRow();
    });
    connect(&model.store(), &TimeTrackerStore::rowDeletionConfirmed, this, &TimeTrackerListView::takeDeletedRow);
    connect(&model.store(), &TimeTrackerStore::isLoadingChanged, this, [this](bool loading) {
        if (!loading && std::exchange(m_deletionRunning, false)) {
            settleAfterDeletion();
        }
    });
}

// The keyboard goes where a list takes it after a delete, whatever opened the row's menu: to the row that takes
// the deleted row's place. Until the deletion ends, the rebuilds on its way (its group collapsed, the totals
// refreshed) leave that place alone.
void TimeTrackerListView::takeDeletedRow(const QStringList &entryIds) {
    const auto deleted = [&](int row) {
        const auto &r = m_model.row(row);
        return (r.kind == Kind::group || r.kind == Kind::entry) && entryIds.contains(r.key);
    };
    // A click on a row's more button made that row current; a reader's menu made none.
    int row = currentIndex().isValid() && deleted(currentIndex().row()) ? currentIndex().row() : 0;
    while (row < m_model.rowCount() && !deleted(row)) {
        ++row;
    }
    if (row == m_model.rowCount()) {
        return;
    }
    setKeyRow(row);
    m_deletionRunning = true;
}

// A list left without rows is disabled, and the keyboard stays where the window puts it.
void TimeTrackerListView::settleAfterDeletion() {
    restoreKeyRow();
    if (isVisible() && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
    }
    viewport()->update();
}

// After the view's own reset, which forgets the current row: the same row, found by its identity, or the one now
// in its place.
void TimeTrackerListView::restoreKeyRow() {
    if (!m_keyRow) {
        return;
    }
    const auto &rows = m_model.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (int(rows[i].kind) == m_keyRow->first && rows[i].key == m_keyRow->second) {
            setKeyRow(int(i));
            return;
        }
    }
    if (m_deletionRunning) {
        return;
    }
    const int near = keyRow(std::min(m_keyRowIndex, int(rows.size())) - 1, 1);
    const int row = near >= 0 ? near : keyRow(int(rows.size()), -1);
    if (row < 0) {
        forgetKeyRow();
        return;
    }
    setKeyRow(row);
}

// Only the keyboard's moves, and their restoring, make its place: a click moves Qt's current row, not this one.
void TimeTrackerListView::setKeyRow(int row) {
    setCurrentIndex(m_model.index(row));
    m_keyRow = {int(m_model.row(row).kind), m_model.row(row).key};
    m_keyRowIndex = row;
}

void TimeTrackerListView::forgetKeyRow() {
    m_keyRow.reset();
    m_keyRowIndex = -1;
}

// A list at its top stays there, so that new entries show; one scrolled into its history keeps its top row where
// it was.
void TimeTrackerListView::rememberTopRow() {
    m_topRow.reset();
    if (verticalScrollBar()->value() == 0) {
        return;
    }
    const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, 0));
    if (top.isValid()) {
        const auto &row = m_model.row(top.row());
        m_topRow = TopRow{int(row.kind), row.key, visualRect(top).top()};
    }
}

void TimeTrackerListView::keepTopRow() {
    const std::optional<TopRow> top = std::exchange(m_topRow, std::nullopt);
    if (!top) {
        return;
    }
    const auto &rows = m_model.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (int(rows[i].kind) == top->kind && rows[i].key == top->key) {
            executeDelayedItemsLayout();
            const int moved = visualRect(m_model.index(int(i))).top() - top->offset;
            verticalScrollBar()->setValue(verticalScrollBar()->value() + moved);
            return;
        }
    }
}

void TimeTrackerListView::startAtTop() {
    forgetKeyRow();
    m_topRow.reset();
    setCurrentIndex(QModelIndex());
    scrollToTop();
}

// A scroller that takes its own width leaves the rows 2 points on the trailing side; one over the content, 12.
void TimeTrackerListView::updateInsets() {
    const bool takesWidth = verticalScrollBar()->maximum() > 0 && scrollerWidth(style()) > 0;
    setViewportMargins(12, 0, takesWidth ? 2 : 12, 16);
}

int TimeTrackerListView::trailingInset() const {
    return viewportMargins().right();
}

int TimeTrackerListView::topSectionRow() const {
    const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, 0));
    if (!top.isValid()) {
        return -1;
    }
    return m_model.row(top.row()).section;
}

int TimeTrackerListView::nextSectionRow(int after) const {
    const auto &rows = m_model.rows();
    for (qsizetype i = after + 1; i < rows.size(); ++i) {
        if (rows[i].kind == Kind::sectionHeader) {
            return int(i);
        }
    }
    return -1;
}

int TimeTrackerListView::pinnedHeaderRow() const {
    const int section = topSectionRow();
    if (section < 0 || visualRect(m_model.index(section)).top() >= 0) {
        return -1;
    }
    return section;
}

QRect TimeTrackerListView::pinnedHeaderRect() const {
    const int section = pinnedHeaderRow();
    if (section < 0) {
        return {};
    }
    QRect rect = visualRect(m_model.index(section));
    rect.moveTop(0);
    const int next = nextSectionRow(section);
    if (next >= 0) {
        const int nextTop = visualRect(m_model.index(next)).top();
        if (nextTop < rect.height()) {
            rect.moveTop(nextTop - rect.height());
        }
    }
    return rect;
}

void TimeTrackerListView::paintEvent(QPaintEvent *event) {
    QListView::paintEvent(event);
    if (!m_firstRowsPainted && m_model.rowCount() > 0) {
        // How long a start takes until the user sees the entries: the log's time of this line tells.
        m_firstRowsPainted = true;
        Logger::log(QStringLiteral("Main list painted with its first page"), Logger::Level::info);
        Logger::flush();
    }
    paintKeyRing();
    const int section = pinnedHeaderRow();
    if (section < 0) {
        return;
    }
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = pinnedHeaderRect();
    itemDelegate()->paint(&painter, option, m_model.index(section));
}

bool TimeTrackerListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    const bool taken = QListView::edit(index, trigger, event);
    if (taken && event && event->type() == QEvent::MouseButtonRelease) {
        m_releaseTaken = true;
    }
    return taken;
}

void TimeTrackerListView::mousePressEvent(QMouseEvent *event) {
    QListView::mousePressEvent(event);
    if (std::exchange(m_keyboardUsed, false)) {
        viewport()->update();
    }
}

void TimeTrackerListView::mouseReleaseEvent(QMouseEvent *event) {
    m_releaseTaken = false;
    QListView::mouseReleaseEvent(event);
    if (std::exchange(m_releaseTaken, false) || event->button() != Qt::LeftButton ||
        pinnedHeaderRect().contains(event->position().toPoint())) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        m_model.activate(index.row());
    }
}

int TimeTrackerListView::keyRow(int from, int step) const {
    const auto &rows = m_model.rows();
    for (qsizetype i = from + step; i >= 0 && i < rows.size(); i += step) {
        const Kind kind = rows[i].kind;
        if (kind == Kind::group || kind == Kind::entry || kind == Kind::loadMore) {
            return int(i);
        }
    }
    return -1;
}

void TimeTrackerListView::moveKeyTo(int row) {
    if (row < 0 || row >= m_model.rowCount()) {
        return;
    }
    setKeyRow(row);
    const QModelIndex index = m_model.index(row);
    scrollTo(index);
    // The pinned header would hide a row scrolled up to the top.
    const int hidden = pinnedHeaderRect().bottom() + 1 - visualRect(index).top();
    if (pinnedHeaderRow() >= 0 && hidden > 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - hidden);
    }
    viewport()->update();
}

void TimeTrackerListView::paintKeyRing() {
    const QModelIndex current = currentIndex();
    if (!m_keyboardUsed || !hasFocus() || !current.isValid() || keyRow(current.row() - 1, 1) != current.row()) {
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(controlTheme::controlAccent(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(visualRect(current)).adjusted(1, 1, -1, -1), 6, 6);
}

void TimeTrackerListView::focusInEvent(QFocusEvent *event) {
    QListView::focusInEvent(event);
    // Focus that the window hands back, or a program gives, shows no ring and picks no row: only Tab does.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!byKeyboard) {
        viewport()->update();
        return;
    }
    m_keyboardUsed = true;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || keyRow(current.row() - 1, 1) != current.row()) {
        // The first row in sight, not the top of a list scrolled far down.
        const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, pinnedHeaderRect().bottom() + 1));
        moveKeyTo(keyRow((top.isValid() ? top.row() : 0) - 1, 1));
    }
    viewport()->update();
}

void TimeTrackerListView::focusOutEvent(QFocusEvent *event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

void TimeTrackerListView::keyPressEvent(QKeyEvent *event) {
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const auto groupRow = [this](int row) -> const TimeTrackerListModel::Row * {
        const auto &r = m_model.row(row);
        return r.kind == Kind::group && r.group && r.group->hasMultipleEntries() ? &r : nullptr;
    };
    if (modifiers != Qt::NoModifier && !(event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveKeyTo(current < 0 ? keyRow(-1, 1) : keyRow(current, -1));
        break;
    case Qt::Key_Down:
        moveKeyTo(keyRow(current, 1));
        break;
    case Qt::Key_Home:
        moveKeyTo(keyRow(-1, 1));
        break;
    case Qt::Key_End:
        moveKeyTo(keyRow(m_model.rowCount(), -1));
        break;
    case Qt::Key_PageUp:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current >= 0 && !event->isAutoRepeat()) {
            m_model.activate(current);
        }
        break;
    case Qt::Key_Left:
        if (current < 0) {
            break;
        }
        if (const auto *row = groupRow(current); row && row->isExpanded) {
            m_model.store().toggleGroupExpansion(*row->group);
        } else if (m_model.row(current).kind == Kind::entry) {
            // An entry's group is the row above its entries.
            int above = current;
            while (above > 0 && m_model.row(above).kind == Kind::entry) {
                --above;
            }
            moveKeyTo(above);
        }
        break;
    case Qt::Key_Right:
        if (current < 0) {
            break;
        }
        if (const auto *row = groupRow(current); row && !row->isExpanded) {
            m_model.store().toggleGroupExpansion(*row->group);
        } else if (row) {
            moveKeyTo(keyRow(current, 1));
        }
        break;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (event->key() == Qt::Key_F10 && modifiers != Qt::ShiftModifier) {
            event->ignore();
            return;
        }
        if (current >= 0) {
            const QRect rect = visualRect(currentIndex());
            openRowMenu(current, QPoint(rect.right() - 32, rect.bottom()));
        }
        break;
    default:
        event->ignore();
        return;
    }
    if (!std::exchange(m_keyboardUsed, true)) {
        viewport()->update();
    }
    event->accept();
}

void TimeTrackerListView::contextMenuEvent(QContextMenuEvent *event) {
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid()) {
        const QRect rect = visualRect(currentIndex());
        openRowMenu(currentIndex().row(), QPoint(rect.right() - 32, rect.bottom()));
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        openRowMenu(index.row(), event->pos());
    }
}

void TimeTrackerListView::openRowMenu(int row, const QPoint &position) {
    const TimeTrackerListModel::RowActions actions = m_model.rowActions(row);
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu](const char *title, const std::function<void()> &action) {
        if (action) {
            menu->addAction(localized(title), menu, action);
        }
    };
    add("Continue", actions.onContinue);
    add("Duplicate", actions.onDuplicate);
    add("Split", actions.onSplit);
    add("Delete", actions.onDelete);
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(viewport()->mapToGlobal(position));
}

} // namespace hv
