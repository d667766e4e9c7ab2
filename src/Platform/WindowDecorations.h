#pragma once

class QWindow;
struct xcb_connection_t;

namespace hv {

// Asks the X11 window manager to leave out the resize handle along the window's bottom edge (a strip with grips
// under the content that belongs to no part of the design); the window keeps its title bar and borders, and
// still resizes by them. Qt rewrites the window's decoration hints whenever its flags change, so callers ask
// again after every change. Elsewhere than on X11 it does nothing.
void removeResizeHandle(QWindow *window);

// Whether a compositing manager draws the windows of the application's display, so that the transparent pixels of
// a translucent window show what lies behind it; without one the X server shows them black. Asked afresh each time,
// since a compositor may start or stop while the program runs. Off X11 (Wayland composites always; the offscreen
// platform draws into images) the answer is yes.
bool windowsComposited();

// The same, asked on a given connection for its first screen: whether a client owns that screen's compositing
// manager selection.
bool compositingManagerRuns(xcb_connection_t *connection);

} // namespace hv
