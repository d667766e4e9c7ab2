/*
 * Computes where a popover goes beside an anchor and moves its window there. placePopover() does
 * the geometry: it picks the side, sets the frame beside the anchor and clamps it into the
 * available area. keepPlacedBeside() gives the window one PlacementKeeper as a child, which
 * repeats that computation at a resize or a new anchor and reads the screen's area afresh each
 * time.
 */
#include "Scenes/_Components/PopoverPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace hv {

namespace {

Qt::Edge opposite(Qt::Edge side) {
    switch (side) {
    case Qt::LeftEdge:
        return Qt::RightEdge;
    case Qt::RightEdge:
        return Qt::LeftEdge;
    case Qt::TopEdge:
        return Qt::BottomEdge;
    case Qt::BottomEdge:
        break;
    }
    return Qt::TopEdge;
}

// The room the available area leaves beside the anchor on the side.
int roomOn(Qt::Edge side, const QRect &anchor, const QRect &available, int gap) {
    switch (side) {
    case Qt::LeftEdge:
        return anchor.left() - gap - available.left();
    case Qt::RightEdge:
        // QRect::right() is the last column inside, so this counts free columns: an anchor ending
        // at 99 with a gap of 4 in an area ending at 1919 leaves 1816, from 104 to 1919.
        return available.right() - (anchor.right() + gap);
    case Qt::TopEdge:
        return anchor.top() - gap - available.top();
    case Qt::BottomEdge:
        break;
    }
    return available.bottom() - (anchor.bottom() + gap);
}

QPoint besideOn(Qt::Edge side, const QRect &anchor, const QSize &size, int gap) {
    // A popover wider than its anchor gets a negative offset: 100 over 20 starts 40 to the left of
    // the anchor.
    const int centredX = anchor.left() + (anchor.width() - size.width()) / 2;
    const int centredY = anchor.top() + (anchor.height() - size.height()) / 2;
    switch (side) {
    case Qt::LeftEdge:
        return {anchor.left() - gap - size.width(), centredY};
    case Qt::RightEdge:
        // The 1 steps past the anchor's last column, in line with the count in roomOn().
        return {anchor.right() + 1 + gap, centredY};
    case Qt::TopEdge:
        return {centredX, anchor.top() - gap - size.height()};
    case Qt::BottomEdge:
        break;
    }
    return {centredX, anchor.bottom() + 1 + gap};
}

int clampedInto(int start, int length, int areaStart, int areaLength) {
    // The outer max wins when the length exceeds the area, so the overflow runs past the far end.
    // A start of 1850 with length 200 in an area from 0 to 1920 becomes 1720.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// Placed again whenever the window's size changes.
class PlacementKeeper final : public QObject {
public:
    PlacementKeeper(QWidget *window, const QRect &anchor, Qt::Edge side, int gap)
        : QObject(window), m_window(window), m_anchor(anchor), m_side(side), m_gap(gap) {
        window->installEventFilter(this);
        place();
    }

    void set(const QRect &anchor, Qt::Edge side, int gap) {
        m_anchor = anchor;
        m_side = side;
        m_gap = gap;
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Moves are left out because place() itself moves the window and would otherwise be run
        // again by its own move.
        if (watched == m_window && event->type() == QEvent::Resize) {
            place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        const QRect frame =
            placePopover(m_anchor, m_window->size(), m_side, availableGeometryAt(m_anchor), m_gap).frame;
        if (frame.topLeft() != m_window->pos()) {
            m_window->move(frame.topLeft());
        }
    }

    QWidget *m_window;
    QRect m_anchor;
    Qt::Edge m_side;
    int m_gap;
};

} // namespace

PopoverPlacement placePopover(const QRect &anchor, const QSize &size, Qt::Edge side, const QRect &available, int gap) {
    // With no area known there is nothing to flip for or clamp into, so the requested side is
    // kept.
    if (available.isEmpty()) {
        return {QRect(besideOn(side, anchor, size, gap), size), side};
    }
    const bool horizontal = side == Qt::LeftEdge || side == Qt::RightEdge;
    const int extent = horizontal ? size.width() : size.height();
    const int room = roomOn(side, anchor, available, gap);
    const int otherRoom = roomOn(opposite(side), anchor, available, gap);
    // Flips only for strictly more room. A popover 300 wide with 200 on its side and 500 opposite
    // changes sides; with 200 and 150 it stays, and the clamping below may push it over the
    // anchor.
    if (room < extent && otherRoom > room) {
        side = opposite(side);
    }
    QPoint at = besideOn(side, anchor, size, gap);
    at.setX(clampedInto(at.x(), size.width(), available.left(), available.width()));
    at.setY(clampedInto(at.y(), size.height(), available.top(), available.height()));
    return {QRect(at, size), side};
}

QRect availableGeometryAt(const QRect &anchor) {
    const QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

void keepPlacedBeside(QWidget *window, const QRect &anchor, Qt::Edge side, int gap) {
    for (QObject *child : window->children()) {
        // PlacementKeeper declares no Q_OBJECT, so qobject_cast cannot be used. A second keeper on
        // the same window would move it to a different anchor at each resize, hence the reuse.
        if (auto *keeper = dynamic_cast<PlacementKeeper *>(child)) {
            keeper->set(anchor, side, gap);
            return;
        }
    }
    new PlacementKeeper(window, anchor, side, gap);
}

} // namespace hv
