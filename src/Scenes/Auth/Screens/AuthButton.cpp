/*
 * Paints the sign-in buttons by hand rather than through the widget style. The constructor settles
 * the style, font and size policy, sizeHint measures the title and any icon, and paintEvent lays
 * the face, the focus ring and then the title over one another. Colours are asked of controlTheme
 * during each paint and never stored, so the callback given to follow has only to request a
 * repaint.
 */
#include "Scenes/Auth/Screens/AuthButton.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>
#include <QPen>

namespace hv {

namespace {
constexpr qreal radius = 6;
} // namespace

AuthButton::AuthButton(const QString &title, Style style, QWidget *parent)
    : QPushButton(title, parent), m_style(style) {
    setFont(controlTheme::systemFont(13));
    setCursor(Qt::PointingHandCursor);
    // In a sheet, Return belongs to the field that has the keyboard, never to a default button.
    setAutoDefault(false);
    setSizePolicy(style == Style::plain ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this, [this] { update(); });
}

QSize AuthButton::sizeHint() const {
    const int textWidth =
        fontMetrics().horizontalAdvance(text()) + (icon().isNull() ? 0 : iconSize().width() + iconSpacing);
    // A title 40 wide and 16 high gives 44 × 20 for a plain button and 60 × 36 for the other two
    // styles.
    if (m_style == Style::plain) {
        return {textWidth + 4, fontMetrics().height() + 4};
    }
    return {textWidth + 2 * padding, fontMetrics().height() + 2 * padding};
}

void AuthButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor text;
    if (m_style == Style::plain) {
        text = controlTheme::controlAccent();
    } else {
        // The half-pixel inset centres the one-pixel border on the pixel grid, so it stays crisp
        // and is not clipped at the edges.
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = m_style == Style::prominent ? controlTheme::controlAccent() : controlTheme::fieldBackground();
        text = m_style == Style::prominent ? QColor(Qt::white) : controlTheme::label();
        if (isDown()) {
            fill = fill.darker(115);
        }
        // The alpha is scaled, not set, so a translucent fill keeps its proportion: 0.8 becomes
        // 0.4.
        if (!isEnabled()) {
            fill.setAlphaF(fill.alphaF() * 0.5);
        }
        painter.setPen(m_style == Style::prominent ? QPen(Qt::NoPen) : QPen(controlTheme::fieldBorder(), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(face, radius, radius);
    }
    if (hasFocus()) {
        // A plain button is its title alone: the ring closes round the title.
        controlTheme::paintFocusRing(painter, rect(), m_style == Style::plain ? 4 : radius,
                                     m_style == Style::prominent);
    }
    // A plain button has no face to darken, so a press shows by fading its title.
    if (!isEnabled() || (m_style == Style::plain && isDown())) {
        text.setAlphaF(0.5);
    }
    painter.setPen(text);
    painter.setFont(font());
    if (icon().isNull()) {
        painter.drawText(rect(), Qt::AlignCenter, QPushButton::text());
        return;
    }
    // The icon leads the title, the pair centred.
    const QSize side = iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(QPushButton::text());
    // In a width of 200, a 16 wide icon and a title of 76 leave 100 over: the icon starts at 50
    // and the title at 74.
    const int left = (width() - side.width() - iconSpacing - textWidth) / 2;
    icon().paint(&painter, QRect(QPoint(left, (height() - side.height()) / 2), side));
    painter.drawText(QRect(left + side.width() + iconSpacing, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QPushButton::text());
}

} // namespace hv
