#include "Scenes/TimerBar/TimerBarButton.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QEnterEvent>
#include <QPainter>

namespace hv {

TimerBarButton::TimerBarButton(std::function<void()> action, QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

void TimerBarButton::setHovering(bool hovering) {
    if (m_hovering != hovering) {
        m_hovering = hovering;
        update();
    }
}

void TimerBarButton::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void TimerBarButton::paintFocusMark(QPainter &painter, qreal cornerRadius) const {
    paintFocusMark(painter, cornerRadius, rect());
}

void TimerBarButton::paintFocusMark(QPainter &painter, qreal cornerRadius, const QRectF &around) const {
    if (!hasFocus()) {
        return;
    }
    controlTheme::paintFocusRing(painter, around, cornerRadius);
}

void TimerBarButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

} // namespace hv
