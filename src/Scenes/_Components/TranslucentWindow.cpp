#include "Scenes/_Components/TranslucentWindow.h"

#include "Platform/WindowDecorations.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace hv {

void fitToOutline(QWidget *window, const QPainterPath &outline) {
    fitToOutline(window, outline, windowsComposited());
}

void fitToOutline(QWidget *window, const QPainterPath &outline, bool composited) {
    if (composited) {
        window->clearMask();
        return;
    }
    window->setMask(QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill));
}

} // namespace hv
