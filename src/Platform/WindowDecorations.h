#pragma once

class QWindow;

namespace hv {

// Asks the X11 window manager to leave out the resize handle along the window's bottom edge (a strip with grips
// under the content that belongs to no part of the design); the window keeps its title bar and borders, and
// still resizes by them. Qt rewrites the window's decoration hints whenever its flags change, so callers ask
// again after every change. Elsewhere than on X11 it does nothing.
void removeResizeHandle(QWindow *window);

} // namespace hv
