/*
 * Sets a window's title-bar buttons and resizability, and centres it on a screen.
 */
#include "ExtensionsAndHelpers/Extensions/Window.h"

#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace hv {

// Without the customize hint the platform adds the buttons it thinks a window of the type should have.
Qt::WindowFlags windowStyleFlags(WindowStyle style, Qt::WindowType type) {
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, style.closable);
    flags.setFlag(Qt::WindowMinimizeButtonHint, style.miniaturizable);
    flags.setFlag(Qt::WindowMaximizeButtonHint, style.resizable);
    return flags;
}

void setWindowStyle(QWidget *window, WindowStyle style) {
    // The type bits are carried over so that a dialog stays a dialog when its flags are replaced.
    const auto type = Qt::WindowType(int(window->windowFlags() & Qt::WindowType_Mask));
    // Flags other than the type and stay-on-top are dropped here. Qt hides a widget whose window
    // flags change, so a visible window would have to be shown again.
    window->setWindowFlags(windowStyleFlags(style, type) | (window->windowFlags() & Qt::WindowStaysOnTopHint));
    if (style.resizable) {
        return;
    }
    QLayout *layout = window->layout();
    if (!layout) {
        // Without a layout there is no size hint to follow, so the present size is frozen and must
        // be set beforehand.
        window->setFixedSize(window->size());
    } else if (layout->sizeConstraint() != QLayout::SetNoConstraint) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
}

void centreOnScreen(QWidget *window, const QScreen *screen) {
    if (!screen) {
        return;
    }
    // The frame includes the title bar and borders, and move places the frame's corner, so the
    // window is centred with its decorations once the window system has added them.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace hv
