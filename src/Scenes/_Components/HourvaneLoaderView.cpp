/*
 * Draws a turning image over a translucent cover. An endless animation supplies the angle, each
 * new value asks for a repaint, and paintEvent() reads the current angle from the animation, so no
 * angle is stored apart from it.
 */
#include "Scenes/_Components/HourvaneLoaderView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace hv {

HourvaneLoaderView::HourvaneLoaderView(QWidget *parent)
    : QWidget(parent), m_background(colors::appBackground()), m_image(refreshIcon()),
      m_rotation(new QVariantAnimation(this)) {
    // Clicks and pointer moves pass through to the widgets beneath, so the cover does not block
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_background.setAlphaF(0.5f);
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(-360.0); // against the clock, as the arrow of the image points
    m_rotation->setDuration(3000);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    resize(sizeHint());
    hide();
}

void HourvaneLoaderView::setSize(qreal size) {
    m_size = size;
    resize(sizeHint());
    update();
}

QSize HourvaneLoaderView::containerSize() const {
    // Rounded up to whole pixels: a size of 20 gives a square of 40, and 20.5 gives 41.
    const int side = int(std::ceil(m_size + 20));
    return {side, side};
}

QSize HourvaneLoaderView::imageSize() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void HourvaneLoaderView::startAnimating() {
    show();
    raise();
    // start() does nothing on a running animation, so it is stopped first to begin again at 0.
    m_rotation->stop();
    m_rotation->start();
}

void HourvaneLoaderView::stopAnimating() {
    hide();
    m_rotation->stop();
}

bool HourvaneLoaderView::isAnimating() const {
    return m_rotation->state() == QAbstractAnimation::Running;
}

QSize HourvaneLoaderView::sizeHint() const {
    return containerSize();
}

void HourvaneLoaderView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), m_background);
    const QRectF image(QPointF(0, 0), QSizeF(m_size, m_size));
    // The steps apply to the image in reverse: its centre is moved to the origin, turned there,
    // then placed in the middle of the view. Without the last translation it would swing around
    // its corner.
    painter.translate(QRectF(rect()).center());
    painter.rotate(m_rotation->currentValue().toDouble());
    painter.translate(-image.center());
    m_image.paint(&painter, image.toRect());
}

} // namespace hv
