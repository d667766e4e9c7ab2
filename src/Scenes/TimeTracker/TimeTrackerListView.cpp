#include "Scenes/TimeTracker/TimeTrackerListView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/ScrollerStyleProvider.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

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
    setFocusPolicy(Qt::NoFocus);
    // The rows draw their own backgrounds and the screen's surface shows through the rest. No style sheet: one
    // would cut the list, and its scroll bar, off the theme's palette. The scroll bar takes the theme's colours
    // itself, since the window's palette holds only its background.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    controlTheme::follow(verticalScrollBar());
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TimeTrackerListView::updateInsets);
    updateInsets();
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

void TimeTrackerListView::contextMenuEvent(QContextMenuEvent *event) {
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
