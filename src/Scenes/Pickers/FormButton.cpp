/*
 * Paints a push button without the platform style, face first, then focus ring, then label, with
 * the colours looked up at each paint so that a change needs only a repaint.
 */
#include "Scenes/Pickers/FormButton.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>

namespace hv {

namespace {
constexpr qreal radius = 5;
constexpr int horizontalPadding = 10;
} // namespace

FormButton::FormButton(const QString &title, Style style, QWidget *parent)
    : QPushButton(title, parent), m_style(style) {
    setFont(controlTheme::systemFont(13));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controlTheme::follow(this, [this] { update(); });
}

void FormButton::setLabelHidden(bool hidden) {
    if (hidden != m_labelHidden) {
        m_labelHidden = hidden;
        update();
    }
}

// A title 40 pixels wide gives 60 by 22; the fixed size policy keeps layouts from stretching it.
QSize FormButton::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * horizontalPadding, height};
}

void FormButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, the one-pixel border runs along pixel centres, sharp and
    // inside the widget.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill;
    QColor text;
    if (m_style == Style::prominent) {
        fill = controlTheme::controlAccent();
        text = Qt::white;
        if (!isEnabled()) {
            fill.setAlphaF(0.5);
            text.setAlphaF(0.5);
        }
        painter.setPen(Qt::NoPen);
    } else {
        fill = controlTheme::fieldBackground();
        text = isEnabled() ? controlTheme::label() : controlTheme::disabledControlText();
        painter.setPen(QPen(controlTheme::fieldBorder(), 1));
    }
    if (isDown()) {
        fill = fill.darker(115);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(face, radius, radius);
    // Comes before the early return, so a button with a hidden label still shows its focus.
    paintFocusMark(painter);
    if (m_labelHidden) {
        return;
    }
    painter.setPen(text);
    painter.setFont(font());
    // Qualified because the local colour hides the member text().
    painter.drawText(rect(), Qt::AlignCenter, QPushButton::text());
}

void FormButton::paintFocusMark(QPainter &painter) const {
    if (hasFocus()) {
        controlTheme::paintFocusRing(painter, rect(), radius, m_style == Style::prominent);
    }
}

} // namespace hv
