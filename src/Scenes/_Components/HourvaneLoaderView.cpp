#include "Scenes/_Components/HourvaneLoaderView.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace hv {

HourvaneLoaderView::HourvaneLoaderView(QWidget *parent) : QWidget(parent), m_rotation(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0); // clockwise on screen
    m_rotation->setDuration(3000);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setFixedSize(sizeHint());
    hide();
}

void HourvaneLoaderView::setSize(qreal size) {
    m_size = size;
    setFixedSize(sizeHint());
}

void HourvaneLoaderView::startAnimating() {
    show();
    raise();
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
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void HourvaneLoaderView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max<qreal>(2.0, m_size / 9);
    const QRectF ring = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QColor track = controlTheme::label();
    track.setAlphaF(0.12f);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(ring);
    painter.translate(ring.center());
    painter.rotate(m_rotation->currentValue().toDouble());
    painter.translate(-ring.center());
    painter.setPen(QPen(controlTheme::controlAccent(), pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, 90 * 16, 100 * 16);
}

} // namespace hv
