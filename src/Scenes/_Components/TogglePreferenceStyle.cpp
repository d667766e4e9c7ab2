#include "Scenes/_Components/TogglePreferenceStyle.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>

namespace hv {

TogglePreferenceStyle::TogglePreferenceStyle(QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    controlTheme::follow(this);
}

void TogglePreferenceStyle::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QColor off = controlTheme::label();
    off.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? controlTheme::controlAccent() : off);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - 1 - knob : track.left() + 1;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
}

} // namespace hv
