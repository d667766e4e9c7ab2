#include "Scenes/_Components/TogglePreferenceStyle.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QFocusEvent>
#include <QPainter>

namespace hv {

TogglePreferenceStyle::TogglePreferenceStyle(QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    controlTheme::follow(this);
}

void TogglePreferenceStyle::focusInEvent(QFocusEvent *event) {
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void TogglePreferenceStyle::focusOutEvent(QFocusEvent *event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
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
    // The switch the keyboard moved to wears a ring along its track's edge, in the text colour so that it reads on
    // the accent as on the grey; the focus a window hands its first control on showing, or a click, draws none.
    // The rows leave no room around the switch for a ring outside it.
    if (hasFocus() && m_keyboardFocus) {
        QColor ring = controlTheme::label();
        ring.setAlphaF(0.6f);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        const QRectF edge = track.adjusted(0.25, 0.25, -0.25, -0.25);
        painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    }
}

} // namespace hv
