#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>

class QObject;
class QPalette;
class QWidget;

// Small helpers of the screens' widgets. None keeps state of its own: what they return or change belongs to the
// caller.
namespace hv {

// The light or dark look of a screen.
enum class ColorScheme { light, dark };
// Light gives dark and dark gives light.
ColorScheme inverted(ColorScheme scheme);
// The scheme a palette paints in.
ColorScheme colorScheme(const QPalette &palette);
// The scheme of the application's effective theme at this moment.
ColorScheme currentColorScheme();

// Insets of h on the leading and trailing edges and v at the top and bottom.
QMargins edgeInsets(int horizontal, int vertical);

// Hidden and disabled together, or shown and enabled together.
void setHiddenAndDisabled(QWidget *control, bool value);
bool isHiddenAndDisabled(const QWidget *control);

// The middle of the widget's frame, in its parent's coordinates.
QPoint center(const QWidget *widget);
// A fixed square frame.
void setFrameSize(QWidget *widget, int side);

// The height of the window's frame above its content: its title bar as the window manager draws it (0 for a
// window that is not shown yet, or without decorations).
int titlebarHeight(const QWidget *window);
// Gives the window the new height with its top edge where it is, so it grows or shrinks downwards.
void setHeight(QWidget *window, int height, bool animated = false);

// The sizes of controls: what a screen asks for, and the sizes the style draws.
enum class ControlSize { mini, small, regular, large, extraLarge };
// Extra large is drawn as large.
ControlSize drawnControlSize(ControlSize size);

// Calls onChange with the widget's size when it is first shown and again at every change of its size, for as long
// as the widget lives.
void readSize(QWidget *widget, std::function<void(QSize)> onChange);
// The same with the widget's frame in global coordinates, also when the widget moves.
void readFrame(QWidget *widget, std::function<void(QRect)> onChange);

// Tab walks the parts in the order given, each part's controls in the order they had among themselves. A control
// made after the others goes to the end of its window's chain; a screen that makes one later puts it back in place.
void chainTabOrder(std::initializer_list<QWidget *> parts);
void chainTabOrder(const QList<QWidget *> &parts);
// The first enabled control inside the widget, or the widget itself, that Tab stops at, that shows with the widget
// and that `accepts` (when given) takes; none without one.
QWidget *firstTabStop(QWidget *inside, const std::function<bool(const QWidget *)> &accepts = {});

} // namespace hv
