/*
 * Shows one tracked span as a filled box and reports the pointer to the delegate by item id. The
 * constructor sets neither item nor fill, so autotrackerItem has to be assigned before
 * applyRestingColor is called. The m_inView flag pairs each reported exit with an entry accepted
 * earlier.
 */
#include "Scenes/Autotracker/TimelineItemView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hv {

TimelineItemView::TimelineItemView(const QRectF &frame, QWidget *parent) : QWidget(parent), m_frame(frame) {
    // Both edges are rounded before the width is taken, so spans that share an edge meet without
    // gap or overlap. With x = 10.4 and width 5.3 the edges become 10 and 16, giving 6 pixels. The
    // minimum of 1 keeps a very short span visible.
    const int left = int(std::lround(frame.x()));
    setGeometry(left, int(frame.y()), std::max(1, int(std::lround(frame.right())) - left), int(frame.height()));
    setCursor(Qt::PointingHandCursor);
}

QColor TimelineItemView::itemColor() const {
    return autotrackerItem ? colorFromHex(autotrackerItem->color, 1.0) : QColor();
}

void TimelineItemView::applyRestingColor() {
    QColor color = itemColor();
    color.setAlphaF(0.8);
    m_fill = color;
    update();
}

void TimelineItemView::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    // The boxes answer the pointer in the active window only; the strip itself answers in any.
    if (m_inView || !window()->isActiveWindow()) {
        // An entry refused for an inactive window leaves m_inView false, so the exit that follows
        // is ignored as well.
        return;
    }
    m_inView = true;
    if (!autotrackerItem) {
        return;
    }
    m_fill = itemColor();
    update();
    if (TimelineItemViewProtocol *receiver = delegate()) {
        receiver->timelineItemMouseEntered(autotrackerItem->itemId);
    }
}

void TimelineItemView::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    if (!m_inView) {
        return;
    }
    m_inView = false;
    if (!autotrackerItem) {
        return;
    }
    applyRestingColor();
    if (TimelineItemViewProtocol *receiver = delegate()) {
        receiver->timelineItemMouseExited(autotrackerItem->itemId);
    }
}

void TimelineItemView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!autotrackerItem) {
        return;
    }
    // The receiver may rebuild the timeline and so end this box: it goes at the next turn of the loop.
    if (TimelineItemViewProtocol *receiver = delegate()) {
        receiver->timelineItemClicked(autotrackerItem->itemId);
    }
}

void TimelineItemView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
}

} // namespace hv
