#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace hv {

// What the window manager's frame adds to the window's height (its title bar and edges); none for a frameless one.
int decorationHeight(const QWidget *window);
// Gives the window a frame of the given height, title bar included, keeping its top edge; its minimum height
// becomes the given one first, so that neither it nor the window manager refuses a smaller frame.
void setFrameHeight(QWidget *window, int frameHeight, int minimumHeight);

// What compact mode keeps of a window's regular frame to give it back: where the window's content stands and how
// high it is, which does not depend on the decoration the window manager adds, and where the frame's top-left
// corner stands.
struct RegularFrame {
    QRect content;
    QPoint position;
};
RegularFrame regularFrame(const QWidget *window);
// Gives the window the strip's frame: frameHeight high with any decoration, its top-left corner at the place given.
void setStripFrame(QWidget *window, int frameHeight, QPoint position);
// Gives the window its regular frame back: its content where and as high as it was, the minimum height after it.
void restoreRegularFrame(QWidget *window, const RegularFrame &frame, int minimumHeight);

} // namespace hv
