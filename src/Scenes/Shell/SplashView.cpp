/*
 * Paints the logo in the middle of the widget, working out its place afresh at each paint, so a
 * resize needs no handling.
 */
#include "Scenes/Shell/SplashView.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"

#include <QIcon>
#include <QPainter>

namespace hv {

SplashView::SplashView(QWidget *parent) : QWidget(parent) {}

QRect SplashView::logoRect() const {
    QRect frame(QPoint(0, 0), logoSize);
    // In a 400 by 300 widget the frame's top left lands at (125, 131).
    frame.moveCenter(rect().center());
    return frame;
}

void SplashView::paintEvent(QPaintEvent *) {
    // The picture has the frame's proportions; it fills the frame.
    const QPixmap logo = namedImage(QStringLiteral("logo-login")).pixmap(logoSize, devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(logoRect(), logo);
}

} // namespace hv
