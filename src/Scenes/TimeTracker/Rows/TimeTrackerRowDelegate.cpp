#include "Scenes/TimeTracker/Rows/TimeTrackerRowDelegate.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerDayCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerItemCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerLoadMoreCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerPeriodCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowPainter.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace hv {

namespace {

using Kind = TimeTrackerListModel::Kind;
using Row = TimeTrackerListModel::Row;

// More rows than a screen holds: beyond this the widgets of rows scrolled away are let go.
constexpr qsizetype keptWidgets = 64;

TimeTrackerRowOptions optionsOf(DataProvider &provider) {
    return {.timeFormat = provider.timeFormat(),
            .isBillableEnabled = provider.canEditBillable(),
            .isLockableEnabled = !provider.isAdmin(),
            .isTimeEntrySplitEnabled = provider.isSplitEnabled(),
            .timeViewMode = provider.timeViewMode()};
}

TimeTrackerRowActions flagsOf(const TimeTrackerListModel::RowActions &actions) {
    TimeTrackerRowActions flags;
    flags.setFlag(TimeTrackerRowAction::continueEntry, bool(actions.onContinue));
    flags.setFlag(TimeTrackerRowAction::duplicate, bool(actions.onDuplicate));
    flags.setFlag(TimeTrackerRowAction::split, bool(actions.onSplit));
    flags.setFlag(TimeTrackerRowAction::remove, bool(actions.onDelete));
    return flags;
}

// The row's actions as they were when its widget was made: a menu the widget opened may run one after the list
// has been rebuilt.
template <typename Cell> void runActions(Cell *cell, TimeTrackerListModel::RowActions actions) {
    QObject::connect(cell, &Cell::actionRequested, cell, [actions](TimeTrackerRowAction action, const TimeEntry &) {
        using Action = TimeTrackerRowAction;
        const std::function<void()> &run = action == Action::continueEntry ? actions.onContinue
                                           : action == Action::duplicate   ? actions.onDuplicate
                                           : action == Action::split       ? actions.onSplit
                                                                           : actions.onDelete;
        if (run) {
            run();
        }
    });
}

// Lays out what a change of hover or text left pending, so the widget is drawn as it now is: the row is drawn at
// once, before the layout requests of its widgets would arrive, and nothing draws it again after them. Innermost
// first: a child's new size reaches its parent's layout only when the child's own layout has run.
void settle(QWidget *widget) {
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if ((*child)->layout()) {
            (*child)->layout()->activate();
        }
    }
    if (widget->layout()) {
        widget->layout()->activate();
    }
}

// The surface whose hover a row shows: the group's header or the entry's row.
TimeTrackerRowSurface *surfaceOf(QWidget *widget, std::optional<int> child) {
    auto *group = qobject_cast<TimeTrackerGroupCell *>(widget);
    if (!group) {
        return qobject_cast<TimeTrackerRowSurface *>(widget);
    }
    if (!child) {
        return group->header();
    }
    return *child < group->childRows().size() ? qobject_cast<TimeTrackerRowSurface *>(group->childRows().at(*child))
                                              : nullptr;
}

} // namespace

TimeTrackerRowDelegate::TimeTrackerRowDelegate(TimeTrackerListModel &model, QAbstractItemView *view)
    : QStyledItemDelegate(view), m_model(model), m_view(view), m_host(std::make_unique<QWidget>()) {
    m_host->setAttribute(Qt::WA_DontShowOnScreen);
    m_host->show();
    // The rows are drawn into the list, never from this window: a change of a row's hover or text would otherwise
    // repaint the whole window, with every row it holds, for nobody to see.
    m_host->installEventFilter(this);
    connect(&model, &QAbstractItemModel::modelReset, this, &TimeTrackerRowDelegate::forgetAll);
    connect(&model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
        for (int row = first.row(); row <= last.row(); ++row) {
            if (auto found = m_cells.find(row); found != m_cells.end()) {
                retire(std::move(found->second));
                m_cells.erase(found);
            }
        }
        releaseRetired();
    });
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationName::themeChanged,
                       [this](const Notification &) { m_view->viewport()->update(); });
}

bool TimeTrackerRowDelegate::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_host.get()) {
        // The host is no editor: the base class would take its window's hiding at quit, or a key it gets, for the
        // end of an edit and hand the list an editor the list never made.
        return event->type() == QEvent::UpdateRequest;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

TimeTrackerRowDelegate::~TimeTrackerRowDelegate() {
    NotificationCenter::defaultCenter().removeObservers(this);
}

TimeTrackerRowDelegate::Slice TimeTrackerRowDelegate::sliceOf(int row) const {
    if (m_model.row(row).kind != Kind::entry) {
        return {.owner = row};
    }
    int owner = row;
    while (owner > 0 && m_model.row(owner).kind == Kind::entry) {
        --owner;
    }
    return {.owner = owner, .child = row - owner - 1};
}

int TimeTrackerRowDelegate::lastOfSlices(int owner) const {
    int last = owner;
    while (last + 1 < m_model.rows().size() && m_model.row(last + 1).kind == Kind::entry) {
        ++last;
    }
    return last;
}

bool TimeTrackerRowDelegate::isExpandedGroup(int row) const {
    const Row &r = m_model.row(row);
    return r.kind == Kind::group && r.isExpanded && r.group->hasMultipleEntries();
}

std::unique_ptr<QWidget> TimeTrackerRowDelegate::makeWidget(int row) const {
    const Row &r = m_model.row(row);
    DataProvider &provider = m_model.store().provider();
    const TimeTrackerRowOptions options = optionsOf(provider);
    switch (r.kind) {
    case Kind::sectionHeader:
        return std::make_unique<TimeTrackerPeriodCell>(r.title, r.time, r.forUnsynchronized);
    case Kind::day:
        return std::make_unique<TimeTrackerDayCell>(r.title, r.time, r.isFirst);
    case Kind::group:
    case Kind::entry: {
        const auto itemCell = [this, options](int entryRow) -> QWidget * {
            const Row &e = m_model.row(entryRow);
            const TimeTrackerListModel::RowActions actions = m_model.rowActions(entryRow);
            auto *cell = new TimeTrackerItemCell({.entry = *e.entry,
                                                  .duration = e.time,
                                                  .isSynchronised = e.isSynchronised,
                                                  .isLast = e.isLast,
                                                  .options = options,
                                                  .actions = flagsOf(actions)});
            runActions(cell, actions);
            return cell;
        };
        if (r.kind == Kind::entry) {
            // An entry row follows its group's row; alone it is drawn as it would be there.
            return std::unique_ptr<QWidget>(itemCell(row));
        }
        const TimeTrackerListModel::RowActions actions = m_model.rowActions(row);
        const bool expanded = r.isExpanded && r.group->hasMultipleEntries();
        const QList<TimeEntry> entries = r.group->entries;
        auto cell = std::make_unique<TimeTrackerGroupCell>(TimeTrackerGroupCell::Config{
            .entry = *r.entry,
            .group = *r.group,
            .duration = r.time,
            .isExpanded = r.isExpanded,
            .isSynchronised = r.isSynchronised,
            .options = options,
            .cell = expanded
                        ? std::function<QWidget *(const TimeEntry &)>([itemCell, entries, row](const TimeEntry &entry) {
                              const auto at = std::find_if(entries.cbegin(), entries.cend(),
                                                           [&entry](const TimeEntry &e) { return e.id == entry.id; });
                              return itemCell(row + 1 + int(at - entries.cbegin()));
                          })
                        : std::function<QWidget *(const TimeEntry &)>(),
            .noProjectLabel = [&provider] { return provider.noProjectText(); },
            .actions = flagsOf(actions)});
        runActions(cell.get(), actions);
        return cell;
    }
    case Kind::loadMore: {
        auto holder = std::make_unique<QWidget>();
        auto *line = new QHBoxLayout(holder.get());
        line->setContentsMargins(0, 0, 0, 0);
        auto *button = new TimeTrackerLoadMoreCell(m_model.isLoading(), holder.get());
        line->addWidget(button, 0, Qt::AlignHCenter);
        connect(button, &QAbstractButton::clicked, this, [this, row] { m_model.activate(row); });
        return holder;
    }
    }
    return std::make_unique<QWidget>();
}

int TimeTrackerRowDelegate::widgetWidth(int row) const {
    return m_model.row(row).kind == Kind::sectionHeader ? m_width + 2 * TimeTrackerPeriodCell::sideInset : m_width;
}

void TimeTrackerRowDelegate::setWidth(int width) const {
    if (width <= 0 || width == m_width) {
        return;
    }
    m_width = width;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        it->second->resize(widgetWidth(it->first), it->second->height());
        settle(it->second.get());
    }
}

QWidget *TimeTrackerRowDelegate::rowWidget(int row, int width) const {
    const int owner = sliceOf(row).owner;
    setWidth(width);
    auto found = m_cells.find(owner);
    if (found == m_cells.end()) {
        std::unique_ptr<QWidget> made = makeWidget(owner);
        made->setParent(m_host.get());
        controlTheme::follow(made.get());
        made->show();
        made->resize(widgetWidth(owner), made->sizeHint().height());
        settle(made.get());
        found = m_cells.emplace(owner, std::move(made)).first;
        // The row under the pointer is painted with its hover; a widget made for it (a click's) shows it too.
        if (m_hoveredRow >= 0 && m_hoveredRow < m_model.rows().size() && sliceOf(m_hoveredRow).owner == owner) {
            setHovering(m_hoveredRow, true);
        }
        if (qsizetype(m_cells.size()) > keptWidgets && !std::exchange(m_trimPending, true)) {
            QTimer::singleShot(0, this, &TimeTrackerRowDelegate::forgetHidden);
        }
    }
    return found->second.get();
}

// The rows of one widget follow each other without a gap.
int TimeTrackerRowDelegate::sliceTop(int row) const {
    int top = 0;
    for (int above = sliceOf(row).owner; above < row; ++above) {
        top += sliceHeight(above);
    }
    return top;
}

// Rows of one shape are of one height: measured once, so laying out and painting the list makes no widget per row.
int TimeTrackerRowDelegate::sliceHeight(int row) const {
    const Row &r = m_model.row(row);
    const int shape = int(r.kind) << 4 | int(r.isFirst) << 3 | int(r.forUnsynchronized) << 2 |
                      int(r.group && r.group->hasMultipleEntries()) << 1 | int(isExpandedGroup(row));
    if (const auto known = m_heights.constFind(shape); known != m_heights.cend()) {
        return known.value();
    }
    const int height = measuredHeight(row);
    m_heights.insert(shape, height);
    return height;
}

int TimeTrackerRowDelegate::measuredHeight(int row) const {
    const Slice slice = sliceOf(row);
    QWidget *widget = rowWidget(row, 0);
    auto *group = qobject_cast<TimeTrackerGroupCell *>(widget);
    if (!group || !isExpandedGroup(slice.owner)) {
        return widget->height();
    }
    if (!slice.child) {
        return group->header()->height();
    }
    return *slice.child < group->childRows().size() ? group->childRows().at(*slice.child)->height() : 0;
}

int TimeTrackerRowDelegate::bottomSpacing(int row) const {
    const Row &r = m_model.row(row);
    const bool insideGroup = (r.kind == Kind::entry && !r.isLast) || isExpandedGroup(row);
    return insideGroup ? 0 : spacing;
}

QRect TimeTrackerRowDelegate::widgetRect(int row, const QRect &rowRect) const {
    QWidget *widget = rowWidget(row, rowRect.width());
    const int inset = m_model.row(row).kind == Kind::sectionHeader ? TimeTrackerPeriodCell::sideInset : 0;
    return {rowRect.x() - inset, rowRect.y() - sliceTop(row), widget->width(), widget->height()};
}

QSize TimeTrackerRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const {
    if (m_width == 0) {
        m_width = m_view->viewport()->width();
    }
    return {100, sliceHeight(index.row()) + bottomSpacing(index.row())};
}

void TimeTrackerRowDelegate::setHovering(int row, bool hovering) const {
    const Slice slice = sliceOf(row);
    QWidget *widget = rowWidget(row, 0);
    TimeTrackerRowSurface *surface = surfaceOf(widget, slice.child);
    if (!surface || surface->isHovering() == hovering) {
        return;
    }
    if (hovering) {
        QEnterEvent enter{QPointF(), QPointF(), QPointF()};
        QApplication::sendEvent(surface, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(surface, &leave);
    }
    settle(widget);
}

bool TimeTrackerRowDelegate::paintStill(QPainter *painter, const QStyleOptionViewItem &option, int row,
                                        bool hovering) const {
    const Row &r = m_model.row(row);
    if (r.kind == Kind::loadMore || ((r.kind == Kind::group || r.kind == Kind::entry) && !r.entry)) {
        return false;
    }
    setWidth(option.rect.width());
    const int inset = r.kind == Kind::sectionHeader ? TimeTrackerPeriodCell::sideInset : 0;
    const QRect area(0, 0, widgetWidth(row), sliceHeight(row));
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Through an image, as the widgets are drawn: the text's smoothing over a clear image differs from that over
    // the list's background.
    QPixmap image(area.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter onImage(&image);
    const bool painted = paintFromValues(onImage, area, row, hovering);
    onImage.end();
    if (!painted) {
        return false;
    }
    // A widget made for the row (a click makes one) shows the hover as painted.
    if (m_cells.count(sliceOf(row).owner) > 0) {
        setHovering(row, hovering);
    }
    painter->drawPixmap(QPoint(option.rect.x() - inset, option.rect.y()), image);
    return true;
}

bool TimeTrackerRowDelegate::paintFromValues(QPainter &painter, const QRect &area, int row, bool hovering) const {
    const Row &r = m_model.row(row);
    switch (r.kind) {
    case Kind::sectionHeader:
        return timeTrackerRowPainter::paintPeriod(painter, area, r.title, r.time, r.forUnsynchronized);
    case Kind::day:
        return timeTrackerRowPainter::paintDay(painter, area, r.title, r.time, r.isFirst);
    case Kind::loadMore:
        return false;
    case Kind::group:
    case Kind::entry:
        break;
    }
    const TimeTrackerRowOptions options = optionsOf(m_model.store().provider());
    const bool canContinue = hovering && bool(m_model.rowActions(row).onContinue);
    const bool painted = r.kind == Kind::group ? timeTrackerRowPainter::paintGroup(painter, area,
                                                                                   {.entry = *r.entry,
                                                                                    .group = *r.group,
                                                                                    .duration = r.time,
                                                                                    .isSynchronised = r.isSynchronised,
                                                                                    .options = options,
                                                                                    .description = r.description,
                                                                                    .label = r.label,
                                                                                    .isHovering = hovering,
                                                                                    .canContinue = canContinue,
                                                                                    .isExpanded = r.isExpanded})
                                               : timeTrackerRowPainter::paintEntry(painter, area,
                                                                                   {.entry = *r.entry,
                                                                                    .duration = r.time,
                                                                                    .isSynchronised = r.isSynchronised,
                                                                                    .isLast = r.isLast,
                                                                                    .options = options,
                                                                                    .isHovering = hovering,
                                                                                    .canContinue = canContinue});
    const int owner = sliceOf(row).owner;
    if (!painted || !isExpandedGroup(owner)) {
        return painted;
    }
    // The group's outline over the row, where the row lies in its group.
    const int last = lastOfSlices(owner);
    QList<int> entryTops;
    int top = sliceHeight(owner);
    for (int entry = owner + 1; entry <= last; ++entry) {
        entryTops.append(top);
        top += sliceHeight(entry);
    }
    timeTrackerRowPainter::paintGroupOutline(painter, QRect(0, -sliceTop(row), area.width(), top), entryTops);
    return true;
}

void TimeTrackerRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    const int row = index.row();
    const bool hovering = option.state.testFlag(QStyle::State_MouseOver) && m_view->isEnabled();
    if (hovering) {
        m_hoveredRow = row;
    } else if (m_hoveredRow == row) {
        m_hoveredRow = -1;
    }
    if (paintStill(painter, option, row, hovering)) {
        return;
    }
    const QRect target = widgetRect(row, option.rect);
    QWidget *widget = rowWidget(row, option.rect.width());
    setHovering(row, hovering);
    const QRect slice(0, sliceTop(row), widget->width(), sliceHeight(row));
    // Through an image: a widget rendered straight into the list's painter lands offset by where the list sits
    // in its window.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap image(slice.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(slice), QWidget::DrawChildren);
    painter->drawPixmap(QPoint(target.x(), option.rect.y()), image);
}

bool TimeTrackerRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) {
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!release && event->type() != QEvent::MouseButtonPress) {
        return false;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint position = mouse->position().toPoint();
    const auto *list = qobject_cast<TimeTrackerListView *>(m_view);
    if (mouse->button() != Qt::LeftButton || (list && list->pinnedHeaderRect().contains(position))) {
        return false;
    }
    const int row = index.row();
    // The pointer is over the row: its hover controls are the ones it can hit.
    setHovering(row, true);
    QWidget *widget = rowWidget(row, option.rect.width());
    QWidget *hit = widget->childAt(position - widgetRect(row, option.rect).topLeft());
    while (hit && hit != widget && !qobject_cast<QAbstractButton *>(hit)) {
        hit = hit->parentWidget();
    }
    auto *button = qobject_cast<QAbstractButton *>(hit);
    if (!button || !button->isEnabled() || !button->isVisible()) {
        return false;
    }
    if (release) {
        button->click();
    }
    return true;
}

void TimeTrackerRowDelegate::forgetAll() {
    m_hoveredRow = -1;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        retire(std::move(it->second));
    }
    m_cells.clear();
    releaseRetired();
}

// Only as many as the limit is passed by, the farthest from sight first: letting all the hidden ones go at once
// made one frame of a scroll pay for tearing down dozens of widgets.
void TimeTrackerRowDelegate::forgetHidden() {
    m_trimPending = false;
    const QRect visible = m_view->viewport()->rect();
    std::vector<std::pair<int, int>> hidden;
    for (const auto &[owner, widget] : m_cells) {
        const int last = lastOfSlices(owner);
        const QRect span = m_view->visualRect(m_model.index(owner)).united(m_view->visualRect(m_model.index(last)));
        if (!span.intersects(visible)) {
            hidden.emplace_back(std::abs(span.center().y() - visible.center().y()), owner);
        }
    }
    std::sort(hidden.begin(), hidden.end(), std::greater<>());
    for (const auto &[distance, owner] : hidden) {
        if (qsizetype(m_cells.size()) <= keptWidgets) {
            break;
        }
        const auto found = m_cells.find(owner);
        retire(std::move(found->second));
        m_cells.erase(found);
    }
    releaseRetired();
}

void TimeTrackerRowDelegate::retire(std::unique_ptr<QWidget> widget) const {
    widget->hide();
    m_retired.push_back(std::move(widget));
}

// A widget may be retired inside its own signal (a row action that rebuilds the list), so it goes at the next
// turn of the loop.
void TimeTrackerRowDelegate::releaseRetired() const {
    if (QApplication::activePopupWidget()) {
        return;
    }
    for (std::unique_ptr<QWidget> &widget : m_retired) {
        widget.release()->deleteLater();
    }
    m_retired.clear();
}

} // namespace hv
