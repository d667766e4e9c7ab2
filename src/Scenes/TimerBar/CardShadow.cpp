/*
 * Paints a card's shadow either ring by ring or from a small picture cut into nine slices. paint()
 * chooses: it has paintRings() fill a pixmap just big enough for the four corners, then draws
 * those at their own size and stretches the one-point strips between them. Nothing is kept between
 * calls.
 */
#include "Scenes/TimerBar/CardShadow.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <cmath>

namespace hv {

void CardShadow::paintRings(QPainter &painter, const QRectF &shadow) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int ring = rings; ring >= 1; --ring) {
        QColor shade(Qt::black);
        // The strengths grow in even steps from the outermost ring inwards and add up to 0.1: with
        // ten rings the outermost has about 0.0018 and the innermost about 0.018.
        shade.setAlphaF(float(0.1 * 2.0 / (rings + 1) * (rings + 1 - ring) / rings));
        painter.setBrush(shade);
        const qreal spread = ring;
        painter.drawRoundedRect(shadow.adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
                                cornerRadius + spread / 2, cornerRadius + spread / 2);
    }
    painter.restore();
}

void CardShadow::paint(QPainter &painter, const QRect &shadow, qreal devicePixelRatio) const {
    // Out to the outermost ring's edge and its antialiasing; in past the largest corner.
    const int margin = rings / 2 + 1;
    // With the defaults margin is 6, corner 14 and side 29: the outermost ring has radius 13 and
    // begins 1 point in, so its curve ends exactly at 14.
    const int corner = int(std::ceil(cornerRadius)) + margin;
    const int side = 2 * corner + 1;
    // At a fractional scale the slices would not meet on whole pixels.
    if (shadow.width() < side || shadow.height() < side || devicePixelRatio != std::floor(devicePixelRatio)) {
        paintRings(painter, QRectF(shadow));
        return;
    }
    QPixmap small(QSize(side, side) * devicePixelRatio);
    small.setDevicePixelRatio(devicePixelRatio);
    small.fill(Qt::transparent);
    {
        QPainter ringsPainter(&small);
        paintRings(ringsPainter, QRectF(margin, margin, side - 2 * margin, side - 2 * margin));
    }
    const QRect outer = shadow.adjusted(-margin, -margin, margin, margin);
    // QRect's right() and bottom() lie one short of the edge, hence the + 1.
    const std::array<int, 4> xs{outer.left(), outer.left() + corner, outer.right() + 1 - corner, outer.right() + 1};
    const std::array<int, 4> ys{outer.top(), outer.top() + corner, outer.bottom() + 1 - corner, outer.bottom() + 1};
    const std::array<int, 4> from{0, corner, corner + 1, side};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            const QRectF target(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            // The source is counted in the pixmap's own pixels, the target in points.
            const QRectF source(QPointF(from[column], from[row]) * devicePixelRatio,
                                QPointF(from[column + 1], from[row + 1]) * devicePixelRatio);
            painter.drawPixmap(target, small, source);
        }
    }
}

} // namespace hv
