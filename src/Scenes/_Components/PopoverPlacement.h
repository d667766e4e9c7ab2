#pragma once

#include <QRect>

class QWidget;

namespace hv {

// Where a popover, a sheet or a list the program places itself goes beside its anchor: on the anchor's given side,
// or on the other side where the given one has no room for it and the other has more; centred on the anchor along
// that side and moved along it as far as needed to stay within the available area. A popover larger than the area
// keeps its top-left corner in it. All in global coordinates.
struct PopoverPlacement {
    QRect frame;
    Qt::Edge side;
};
PopoverPlacement placePopover(const QRect &anchor, const QSize &size, Qt::Edge side, const QRect &available,
                              int gap = 0);

// The part of the anchor's screen that windows may take (the desktop's panels left out); the primary screen's
// where no screen holds the anchor.
QRect availableGeometryAt(const QRect &anchor);

// Places the window beside the anchor and keeps it placed so while it lives: a window whose content grows after it
// first showed is placed again at its new size.
void keepPlacedBeside(QWidget *window, const QRect &anchor, Qt::Edge side, int gap);

} // namespace hv
