#pragma once

#include <Qt>

class QScreen;
class QWidget;

namespace hv {

// The title bar a window has, named as the design names its windows' styles. Every window of the application is
// titled; the buttons are the ones set here, and no others.
struct WindowStyle {
    bool closable = false;
    bool miniaturizable = false;
    // Resizable by the user, and so maximisable.
    bool resizable = false;
};

// The window flags of the style for a window of that type (window, dialog): the title bar and exactly its buttons.
Qt::WindowFlags windowStyleFlags(WindowStyle style, Qt::WindowType type = Qt::Window);

// Asks the window manager for exactly the style's title bar and buttons: the flags above, keeping the window's type,
// and, for a window that is not resizable, a size fixed at its layout's, which the window manager reads as neither
// resizable nor maximisable. A layout that leaves the size to its window (a message box sizes itself) is left so.
// Call it before the window first shows.
void setWindowStyle(QWidget *window, WindowStyle style);

// Moves the window so that it stands in the middle of the screen's available area, at its present size.
void centreOnScreen(QWidget *window, const QScreen *screen);

} // namespace hv
