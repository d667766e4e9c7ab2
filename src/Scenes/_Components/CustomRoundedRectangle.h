#pragma once

#include <QFlags>
#include <QPainterPath>
#include <QRectF>

namespace hv {

// A rectangle whose named corners are rounded with one radius; the others stay square. "Top" is the edge with the
// smaller y.
struct CustomRoundedRectangle {
    enum class Corner { topLeft = 1, topRight = 2, bottomRight = 4, bottomLeft = 8, allCorners = 15 };
    Q_DECLARE_FLAGS(CornerOptions, Corner)

    qreal radius = 0;
    CornerOptions corners;

    // Starts on the left edge, radius below the top-left corner, and runs clockwise on screen; each rounded corner
    // is a quarter circle tangent to both edges, however large the radius.
    QPainterPath path(const QRectF &rect) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CustomRoundedRectangle::CornerOptions)

} // namespace hv
