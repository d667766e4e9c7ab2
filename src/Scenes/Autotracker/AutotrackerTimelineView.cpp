#include "Scenes/Autotracker/AutotrackerTimelineView.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "Models/DurationFormat.h"
#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Autotracker/AutotrackerStore.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PopoverPlacement.h"
#include "Services/AutotrackerManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

constexpr qint64 shortestDrawnSeconds = 300;
constexpr double pointsPerMinute = 0.8;
constexpr double boxHeight = 22.0;

} // namespace

std::optional<AutotrackerTimelineView::Hours> AutotrackerTimelineView::hoursFromRaw(const QString &text) {
    for (int hour = 0; hour < 24; ++hour) {
        if (text == QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))) {
            return Hours(hour);
        }
    }
    return std::nullopt;
}

AutotrackerTimelineView::AutotrackerTimelineView(AutotrackerStore &store, QWidget *parent)
    : QScrollArea(parent), m_store(store) {
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(timelineMargin, 12, timelineMargin, 8);
    column->setSpacing(4);
    m_timelineBox = new HoverableBox(content);
    column->addWidget(m_timelineBox);
    auto *hours = new QHBoxLayout();
    hours->setSpacing(0);
    for (int hour = 0; hour < 24; ++hour) {
        auto *label = new QLabel(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')), content);
        label->setTextFormat(Qt::PlainText);
        label->setFont(controlTheme::systemFont(10, QFont::Normal));
        label->setFixedWidth(HoverableBox::hourWidth);
        label->setAlignment(Qt::AlignCenter);
        m_hourLabels.append(label);
        hours->addWidget(label);
    }
    column->addLayout(hours);
    content->setFixedSize(content->sizeHint());

    setFrameShape(QFrame::NoFrame);
    // A picture of the day that answers the pointer's hover only: the table below lists the same items and is the
    // keyboard's way to them, so Tab does not stop on a strip that could show no mark.
    setFocusPolicy(Qt::NoFocus);
    setWidget(content);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    fitTimelineHeight();

    connect(&m_store, &AutotrackerStore::itemsChanged, this, &AutotrackerTimelineView::reloadTimeline);
    // Boxes of the day before must not stay under the pointer while the next day loads.
    connect(&m_store, &AutotrackerStore::dayChanged, this, [this] {
        removeTimelineItemViews();
        m_timelineData.clear();
    });
}

AutotrackerTimelineView::~AutotrackerTimelineView() = default;

void AutotrackerTimelineView::setup() {
    m_timelinePopover = new AutotrackerHoverPopoverViewController(window());
    QPointer<AutotrackerTimelineView> self(this);
    m_timelineBox->onHoverEnter = [self] {
        if (self) {
            self->m_store.track(DataAnalyticsEvent::timelineHover());
        }
    };
}

void AutotrackerTimelineView::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    fitTimelineHeight();
}

void AutotrackerTimelineView::fitTimelineHeight() {
    QWidget *content = widget();
    if (!content) {
        return;
    }
    const bool scrolls = width() < content->width();
    const int bar = scrolls ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(content->height() + bar);
}

void AutotrackerTimelineView::applyTheme() {
    updateHourLabels();
    m_timelineBox->update();
}

void AutotrackerTimelineView::removeTimelineItemViews() {
    for (const QPointer<TimelineItemView> &box : std::as_const(m_timelineData)) {
        if (box) {
            box->hide();
            box->setParent(nullptr);
            // A box may be ending inside its own click.
            box->deleteLater();
        }
    }
}

void AutotrackerTimelineView::reloadTimeline() {
    removeTimelineItemViews();
    m_timelineData.clear();
    m_workedInHours.clear();
    for (const AutotrackerItem &item : m_store.allItems()) {
        addTimelineItemIfEligible(item);
    }
    updateHourLabels();
}

void AutotrackerTimelineView::addTimelineItemIfEligible(const AutotrackerItem &item) {
    AutotrackerManager *manager = m_store.manager();
    if (manager && manager->autotrackerHideAddedItems() && item.timeEntryAdded) {
        return;
    }
    const std::optional<qint64> seconds = item.durationInSeconds();
    if (!seconds || *seconds < shortestDrawnSeconds) {
        return;
    }
    addTimelineItem(item);
}

void AutotrackerTimelineView::addTimelineItem(const AutotrackerItem &item) {
    if (!item.timeEnded) {
        return;
    }
    const int s = secondsSinceMidnight(item.timeStarted);
    const int e = secondsSinceMidnight(*item.timeEnded);
    const QTimeZone zone = TimeZone::current();
    for (const QDateTime &moment : {item.timeStarted, *item.timeEnded}) {
        m_workedInHours.insert(hoursFromRaw(string(moment, QStringLiteral("HH"), zone)).value_or(Hours::h0));
    }
    const QRectF frame(pointsPerMinute * double(s / 60), 0, pointsPerMinute * double(e - s) / 60.0, boxHeight);
    auto *box = new TimelineItemView(frame, m_timelineBox);
    box->autotrackerItem = item;
    box->setDelegate(this);
    box->applyRestingColor();
    // Each new box lies above the earlier ones.
    box->show();
    box->raise();
    m_timelineData.append(box);
}

void AutotrackerTimelineView::updateHourLabels() {
    // On the next turn of the loop, from the hours as they are then.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (!self) {
            return;
        }
        for (QLabel *label : std::as_const(self->m_hourLabels)) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, controlTheme::tertiaryLabel());
            label->setPalette(palette);
        }
        for (Hours hour : self->m_workedInHours) {
            QLabel *label = self->m_hourLabels.value(int(hour));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, controlTheme::label());
            label->setPalette(palette);
        }
    });
}

// The hover popover.

bool AutotrackerTimelineView::timelinePopoverShows(const QString &itemId) const {
    return m_timelinePopover && m_timelinePopover->isVisible() && m_timelinePopover->autotrackerItemId == itemId;
}

void AutotrackerTimelineView::timelineItemMouseEntered(const QString &itemId) {
    if (!m_timelinePopover || timelinePopoverShows(itemId)) {
        return;
    }
    for (const QPointer<TimelineItemView> &box : std::as_const(m_timelineData)) {
        if (box && box->autotrackerItem && box->autotrackerItem->itemId == itemId) {
            toggleTimelinePopover(box);
            return;
        }
    }
}

void AutotrackerTimelineView::toggleTimelinePopover(TimelineItemView *box) {
    if (!m_timelinePopover->isVisible()) {
        showTimelinePopover(box);
        return;
    }
    if (box->autotrackerItem && m_timelinePopover->autotrackerItemId == box->autotrackerItem->itemId) {
        return;
    }
    showTimelinePopover(box);
}

void AutotrackerTimelineView::showTimelinePopover(TimelineItemView *box) {
    const QPointer<DataProvider> provider = m_store.provider();
    if (!provider) {
        return;
    }
    m_timelinePopover->hide();
    if (!box->autotrackerItem || !box->autotrackerItem->durationInSeconds()) {
        return;
    }
    const AutotrackerItem &item = *box->autotrackerItem;
    m_timelinePopover->autotrackerItemId = item.itemId;
    m_timelinePopover->autotrackerItemName = item.name;
    m_timelinePopover->autotrackerItemDuration =
        format(provider->durationFormat(), double(*item.durationInSeconds()), provider->numberFormat());
    // Centred over the box, just above it, at the size of its texts.
    m_timelinePopover->itemName()->setText(shownText(m_timelinePopover->autotrackerItemName));
    m_timelinePopover->itemTime()->setText(m_timelinePopover->autotrackerItemDuration);
    m_timelinePopover->adjustSize();
    const QRect target(box->mapToGlobal(QPoint(0, 0)), box->size());
    m_timelinePopover->move(
        placePopover(target, m_timelinePopover->size(), Qt::TopEdge, availableGeometryAt(target), 4).frame.topLeft());
    m_timelinePopover->show();
    m_timelinePopover->raise();
}

void AutotrackerTimelineView::timelineItemMouseExited(const QString &itemId) {
    if (timelinePopoverShows(itemId)) {
        m_timelinePopover->hide();
    }
}

void AutotrackerTimelineView::timelineItemClicked(const QString &itemId) {
    emit itemClicked(itemId);
}

} // namespace hv
