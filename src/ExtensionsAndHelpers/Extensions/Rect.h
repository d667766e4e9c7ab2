#pragma once

#include <QMarginsF>
#include <QRectF>

namespace hv {

// The rectangle inset the way text views place their placeholder: each edge moves inward by twice its inset
// (the inset of both sides is taken off each side, then the rectangle moves by the difference of the sides).
QRectF inset(const QRectF &rect, const QMarginsF &by);

} // namespace hv
