#include "Scenes/TimerBar/TimerBarButton.h"

#include <QEnterEvent>

namespace hv {

TimerBarButton::TimerBarButton(std::function<void()> action, QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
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

void TimerBarButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

} // namespace hv
