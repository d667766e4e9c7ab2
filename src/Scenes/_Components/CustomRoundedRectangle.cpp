#include "Scenes/_Components/CustomRoundedRectangle.h"

namespace hv {

QPainterPath CustomRoundedRectangle::path(const QRectF &rect) const {
    const qreal r = radius;
    const qreal d = 2 * r;
    QPainterPath path(QPointF(rect.left(), rect.top() + r));
    // A zero radius rounds nothing; Qt's arcs would collapse the outline instead.
    const CornerOptions rounded = r > 0 ? corners : CornerOptions();
    // Each arc begins with a line from the current point, so a square corner is only the line to it.
    if (rounded.testFlag(Corner::topLeft)) {
        path.arcTo(QRectF(rect.left(), rect.top(), d, d), 180, -90);
    } else {
        path.lineTo(rect.topLeft());
    }
    if (rounded.testFlag(Corner::topRight)) {
        path.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 90, -90);
    } else {
        path.lineTo(rect.topRight());
    }
    if (rounded.testFlag(Corner::bottomRight)) {
        path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(rect.bottomRight());
    }
    if (rounded.testFlag(Corner::bottomLeft)) {
        path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(rect.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

} // namespace hv
