#pragma once

class QPainterPath;
class QWidget;

namespace hv {

// A translucent window drawn in a rounded outline shows its transparent corners clear only where a compositing
// manager draws the desktop; without one the X server fills them black. There the window is cut to its outline
// instead (hard edges, but no black); with one any earlier cut is taken away. Called whenever the outline changes.
void fitToOutline(QWidget *window, const QPainterPath &outline);
void fitToOutline(QWidget *window, const QPainterPath &outline, bool composited);

} // namespace hv
