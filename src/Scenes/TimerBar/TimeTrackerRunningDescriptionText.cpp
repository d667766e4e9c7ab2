/*
 * Keeps the description in its shown form and paints it on one line. setDescription() passes that
 * form to the tooltip, the accessible name and the layout. sizeHint() measures the whole of it,
 * while paintEvent() elides it to the width really given.
 */
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionText.h"

#include "ExtensionsAndHelpers/Extensions/String.h"

#include <QPainter>

#include <algorithm>

namespace hv {

namespace {

// The room the ring keeps before the text, which also brings the text in line with the idle field's, and after it.
constexpr int ringRoom = 3;

} // namespace

TimeTrackerRunningDescriptionText::TimeTrackerRunningDescriptionText(std::function<void()> tap, QWidget *parent)
    : TimerBarButton(std::move(tap), parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimeTrackerRunningDescriptionText::setDescription(const QString &description) {
    QString shown = shownText(description);
    // Compared after the cut, so descriptions that differ only beyond it count as equal and cause
    // no new layout.
    if (m_description == shown) {
        return;
    }
    m_description = std::move(shown);
    setToolTip(m_description);
    setAccessibleName(m_description);
    updateGeometry();
    update();
}

QSize TimeTrackerRunningDescriptionText::sizeHint() const {
    return {ringRoom + fontMetrics().horizontalAdvance(m_description) + ringRoom, fontMetrics().height()};
}

QSize TimeTrackerRunningDescriptionText::minimumSizeHint() const {
    // A minimum width of zero lets the layout squeeze the line below its text.
    return {0, sizeHint().height()};
}

void TimeTrackerRunningDescriptionText::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect textRect = rect().adjusted(ringRoom, 0, -ringRoom, 0);
    const QString shown = fontMetrics().elidedText(m_description, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    // The ring hugs the elided text: 100 pixels of text in a 200-wide widget get a ring of 106,
    // and it never passes the widget's edge.
    const int ringWidth = std::min(width(), ringRoom + fontMetrics().horizontalAdvance(shown) + ringRoom);
    paintFocusMark(painter, 4, QRectF(0, 0, ringWidth, height()));
}

} // namespace hv
