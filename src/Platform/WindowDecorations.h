#pragma once

class QWindow;
struct xcb_connection_t;

namespace hv {

// Asks the X11 window manager to leave out the resize handle along the window's bottom edge (a strip with grips
// under the content that belongs to no part of the design); the window keeps its title bar and borders, and
// still resizes by them. Qt rewrites the window's decoration hints whenever its flags change, so callers ask
// again after every change. Elsewhere than on X11 it does nothing.
void removeResizeHandle(QWindow *window);

// Asks the window manager to leave the window out of the task bar and the pager (or to show it there again), through
// the EWMH states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER: on a window not mapped yet in the
// property that Qt merges its own states into when it maps the window, on a mapped one by asking the window manager.
// The window manager drops the states when the window is unmapped, so callers ask again before every show.
// Elsewhere than on X11 it does nothing.
void setSkipTaskbarAndPager(QWindow *window, bool skip);

// Marks the window as transient for another one (none: for no window), so that the window manager keeps it above
// that one, even above a window kept on top of the others. Qt writes the hint only for dialogs and tool windows,
// and deletes it whenever it shows any other window, so callers ask again after every show. Elsewhere than on X11
// it does nothing.
void setTransientFor(QWindow *window, QWindow *parent);

// Whether a compositing manager draws the windows of the application's display, so that the transparent pixels of
// a translucent window show what lies behind it; without one the X server shows them black. Asked afresh each time,
// since a compositor may start or stop while the program runs. Off X11 (Wayland composites always; the offscreen
// platform draws into images) the answer is yes.
bool windowsComposited();

// The same, asked on a given connection for its first screen: whether a client owns that screen's compositing
// manager selection.
bool compositingManagerRuns(xcb_connection_t *connection);

} // namespace hv
