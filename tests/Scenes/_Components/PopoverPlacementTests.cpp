/*
 * Runs placePopover() over a table of anchors, sizes and asked sides, and compares the frame and
 * the side it returns with worked results. No widget or window is involved, only rectangles in
 * screen coordinates.
 */
#include "Scenes/_Components/PopoverPlacement.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// A screen of 1280 × 900 with a panel of 30 along its top.
TEST(PopoverPlacement, StaysOnTheScreenAndFlipsToTheSideWithRoom) {
    // The usable area ends at x = 1280 and y = 30 + 870 = 900, which are the limits that the
    // expected frames are pushed against.
    const QRect available(0, 30, 1280, 870);
    // Along the asked side the popover is centred on the anchor, then moved onto the screen. In
    // the first row x = 400 + 8 = 408, while the centred top of about 608 would end below 900, so
    // y becomes 900 - 523 = 377. In the second row the right side has no room, so x = 1000 - 8 -
    // 360 = 632.
    const struct {
        const char *name;
        QRect anchor;
        QSize size;
        Qt::Edge side;
        int gap;
        QRect frame;
        Qt::Edge placedSide;
    } cases[] = {
        {"an editor beside the last row of a low window rises to the screen's bottom", QRect(0, 850, 400, 40),
         QSize(360, 523), Qt::RightEdge, 8, QRect(408, 377, 360, 523), Qt::RightEdge},
        {"an editor beside a window at the right edge goes to its left", QRect(1000, 100, 280, 40), QSize(360, 300),
         Qt::RightEdge, 8, QRect(632, 30, 360, 300), Qt::LeftEdge},
        {"a date popover under a field near the bottom goes over it", QRect(100, 860, 120, 24), QSize(250, 280),
         Qt::BottomEdge, 0, QRect(35, 580, 250, 280), Qt::TopEdge},
        {"a list under a field with room below stays there, aligned with it", QRect(200, 300, 300, 28), QSize(300, 200),
         Qt::BottomEdge, 2, QRect(200, 330, 300, 200), Qt::BottomEdge},
        {"a sheet beside a button near the top keeps below the panel", QRect(10, 35, 32, 32), QSize(280, 500),
         Qt::RightEdge, 0, QRect(42, 30, 280, 500), Qt::RightEdge},
        {"a hover box over an item at the left edge moves right", QRect(0, 400, 20, 20), QSize(160, 40), Qt::TopEdge, 4,
         QRect(0, 356, 160, 40), Qt::TopEdge},
        {"room on neither side: the asked side, pushed onto the screen", QRect(0, 30, 1280, 870), QSize(300, 300),
         Qt::RightEdge, 0, QRect(980, 315, 300, 300), Qt::RightEdge},
        {"larger than the screen: its top-left corner on it", QRect(600, 400, 40, 40), QSize(1400, 1000),
         Qt::BottomEdge, 0, QRect(0, 30, 1400, 1000), Qt::BottomEdge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PopoverPlacement placed = placePopover(c.anchor, c.size, c.side, available, c.gap);
        EXPECT_EQ(placed.frame, c.frame);
        EXPECT_EQ(placed.side, c.placedSide);
    }
}

} // namespace
} // namespace hv::test
