// The day timeline: one box per tracked span of five minutes or more, 0.8 points a minute from midnight, the
// hours where a span starts or ends highlighted, a popover over the box under the pointer, a click selecting
// the span's row.

#include "Scenes/Autotracker/AutotrackerViewController.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "Models/DurationFormat.h"
#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Autotracker/HoverableBox.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PopoverPlacement.h"

#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace hv {

namespace {

constexpr qint64 shortestDrawnSeconds = 300;
constexpr double pointsPerMinute = 0.8;
constexpr double boxHeight = 22.0;

} // namespace

std::optional<AutotrackerViewController::Hours> AutotrackerViewController::hoursFromRaw(const QString &text) {
    for (int hour = 0; hour < 24; ++hour) {
        if (text == QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))) {
            return Hours(hour);
        }
    }
    return std::nullopt;
}

void AutotrackerViewController::removeTimelineItemViews() {
    for (const QPointer<TimelineItemView> &box : std::as_const(m_timelineData)) {
        if (box) {
            box->hide();
            box->setParent(nullptr);
            // A box may be ending inside its own click.
            box->deleteLater();
        }
    }
}

void AutotrackerViewController::reloadTimeline() {
    removeTimelineItemViews();
    m_timelineData.clear();
    m_workedInHours.clear();
    for (const AutotrackerItem &item : std::as_const(m_allItems)) {
        addTimelineItemIfEligible(item);
    }
    updateHourLabels();
}

void AutotrackerViewController::addTimelineItemIfEligible(const AutotrackerItem &item) {
    if (m_manager && m_manager->autotrackerHideAddedItems() && item.timeEntryAdded) {
        return;
    }
    const std::optional<qint64> seconds = item.durationInSeconds();
    if (!seconds || *seconds < shortestDrawnSeconds) {
        return;
    }
    addTimelineItem(item);
}

void AutotrackerViewController::addTimelineItem(const AutotrackerItem &item) {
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

void AutotrackerViewController::updateHourLabels() {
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

bool AutotrackerViewController::timelinePopoverShows(const QString &itemId) const {
    return m_timelinePopover->isVisible() && m_timelinePopover->autotrackerItemId == itemId;
}

void AutotrackerViewController::timelineItemMouseEntered(const QString &itemId) {
    if (timelinePopoverShows(itemId)) {
        return;
    }
    for (const QPointer<TimelineItemView> &box : std::as_const(m_timelineData)) {
        if (box && box->autotrackerItem && box->autotrackerItem->itemId == itemId) {
            toggleTimelinePopover(box);
            return;
        }
    }
}

void AutotrackerViewController::toggleTimelinePopover(TimelineItemView *box) {
    if (!m_timelinePopover->isVisible()) {
        showTimelinePopover(box);
        return;
    }
    if (box->autotrackerItem && m_timelinePopover->autotrackerItemId == box->autotrackerItem->itemId) {
        return;
    }
    showTimelinePopover(box);
}

void AutotrackerViewController::showTimelinePopover(TimelineItemView *box) {
    const QPointer<DataProvider> provider = m_provider;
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
    m_timelinePopover->itemName()->setText(m_timelinePopover->autotrackerItemName);
    m_timelinePopover->itemTime()->setText(m_timelinePopover->autotrackerItemDuration);
    m_timelinePopover->adjustSize();
    const QRect target(box->mapToGlobal(QPoint(0, 0)), box->size());
    m_timelinePopover->move(
        placePopover(target, m_timelinePopover->size(), Qt::TopEdge, availableGeometryAt(target), 4).frame.topLeft());
    m_timelinePopover->show();
    m_timelinePopover->raise();
}

void AutotrackerViewController::timelineItemMouseExited(const QString &itemId) {
    if (timelinePopoverShows(itemId)) {
        m_timelinePopover->hide();
    }
}

void AutotrackerViewController::timelineItemClicked(const QString &itemId) {
    setSearchText(QString());
    m_searchField->setText(m_searchText);
    const QList<AutotrackerItem> &shown = displayedItems();
    for (int row = 0; row < shown.size(); ++row) {
        if (shown[row].itemId != itemId) {
            continue;
        }
        if (row < m_itemsModel->rowCount()) {
            m_itemsTableView->selectRowIndexes({row});
            m_itemsTableView->scrollTo(m_itemsModel->index(row, 1));
        }
        return;
    }
}

} // namespace hv
