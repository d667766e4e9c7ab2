#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>

namespace hv {

// The image as PNG bytes; nothing for an empty image or when it cannot be written.
std::optional<QByteArray> pngData(const QImage &image);
// The image's pixels, for drawing and resizing; an empty image stands for a tracked item that brought no icon
// of its own and becomes the tracked-item icon.
QImage cgImage(const QImage &image);

// The application's own image of that name (an SVG of its resources). A missing one is a packaging fault: it
// is logged and gives an empty icon, never another image.
QIcon namedImage(const QString &name);
// The application's image of that name in its own colours, as large as fits the bounds in pixels (its proportions
// kept), its artwork read once; nothing when the application has no such image.
std::optional<QImage> drawnImage(const QString &name, QSize bounds);
// The symbol of that name ("checkmark", "chevron.down", ...) drawn to fill a square of that many pixels, its
// artwork read once; nothing when the application has no such symbol.
std::optional<QImage> systemSymbol(const QString &name, int side);

// The application's images, by what they are used for.
QIcon statusBarIcon();
QIcon alertIcon();
QIcon dockIconOn();
QIcon dockIconOff();
QIcon trackedItemIcon();
QIcon checkIcon();
QIcon addAsEntryIcon();

// Themed images: the light or dark variant by the effective theme at the moment of the call, so a view that
// follows a change of theme asks again.
QIcon themedImage(const QString &light, const QString &dark);
QIcon refreshIcon();
QIcon forwardArrowIcon();
QIcon backArrowIcon();

} // namespace hv
