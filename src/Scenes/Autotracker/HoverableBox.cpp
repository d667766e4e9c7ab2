/*
 * Paints the fixed 1152 by 22 pixel strip and passes pointer entry and exit to whichever callbacks
 * are set.
 */
#include "Scenes/Autotracker/HoverableBox.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <QPainter>

namespace hv {

HoverableBox::HoverableBox(QWidget *parent) : QWidget(parent) {
    setFixedSize(dayWidth, stripHeight);
    setAttribute(Qt::WA_Hover);
}

void HoverableBox::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    if (onHoverEnter) {
        onHoverEnter();
    }
}

void HoverableBox::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    if (onHoverExit) {
        onHoverExit();
    }
}

void HoverableBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), colors::autotrackerPanel());
    const QColor line = colors::autotrackerBorder();
    // Lines at hours 1 to 23 only, x = 48 to 1104; the frame drawn last closes both ends.
    for (int hour = 1; hour < 24; ++hour) {
        painter.fillRect(QRect(hour * hourWidth, 0, 1, height()), line);
    }
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the given size, so the rectangle shrinks to keep its
    // right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace hv
