/*
 * Paints a plain fill from m_color, which updateColor refreshes from color() before it asks for a
 * repaint.
 */
#include "Scenes/_Components/DividerNSView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <QPainter>

namespace hv {

QColor DividerNSView::color() const {
    return colors::divider();
}

void DividerNSView::updateColor() {
    m_color = color();
    update();
}

void DividerNSView::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), m_color);
}

} // namespace hv
