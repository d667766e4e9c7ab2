#pragma once

#include <QRect>
#include <QRectF>

class QPainter;

namespace hv {

// A soft shadow of black at a tenth around a rounded card: rings of falling strength, each half a point wider
// on every side than the one inside it.
struct CardShadow {
    qreal cornerRadius = 8;
    int rings = 10;

    // Every ring filled whole.
    void paintRings(QPainter &painter, const QRectF &shadow) const;
    // The same shadow, drawn once around a rectangle with edges one point long and stretched over the card's
    // (along its straight edges it is the same at every point): ten antialiased fills of a whole bar cost more
    // than anything else in the main screen's first paint. Whole-point rectangles only; at a fractional scale, or
    // around a card too small to stretch, every ring is filled whole.
    void paint(QPainter &painter, const QRect &shadow, qreal devicePixelRatio) const;
};

} // namespace hv
