/*
 * Shrinks a rectangle by a symmetric adjustment followed by a shift.
 */
#include "ExtensionsAndHelpers/Extensions/Rect.h"

namespace hv {

QRectF inset(const QRectF &rect, const QMarginsF &by) {
    const qreal dx = by.left() + by.right();
    const qreal dy = by.top() + by.bottom();
    // With left 3 and right 1, dx is 4 and the shift is 2: the left edge moves in by 4 + 2 = 6,
    // the right one by 4 - 2 = 2.
    return rect.adjusted(dx, dy, -dx, -dy).translated(by.left() - by.right(), by.top() - by.bottom());
}

} // namespace hv
