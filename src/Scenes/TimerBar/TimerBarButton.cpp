#include "Scenes/TimerBar/TimerBarButton.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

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

void TimerBarButton::focusInEvent(QFocusEvent *event) {
    // A window that gets the keyboard back (at start, or from another window) hands it to its first stop, often
    // one of these: that is no use of the keyboard, so no ring until a key says so.
    const Qt::FocusReason reason = event->reason();
    m_keyboardInUse =
        reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MouseFocusReason;
    QAbstractButton::focusInEvent(event);
}

void TimerBarButton::keyPressEvent(QKeyEvent *event) {
    if (!std::exchange(m_keyboardInUse, true)) {
        update();
    }
    QAbstractButton::keyPressEvent(event);
}

void TimerBarButton::paintFocusMark(QPainter &painter, qreal cornerRadius) const {
    paintFocusMark(painter, cornerRadius, rect());
}

void TimerBarButton::paintFocusMark(QPainter &painter, qreal cornerRadius, const QRectF &around) const {
    if (!hasFocus() || !m_keyboardInUse) {
        return;
    }
    controlTheme::paintFocusRing(painter, around, cornerRadius);
}

void TimerBarButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

} // namespace hv
