/*
 * Paints a radio button by hand while leaving its behaviour to QRadioButton. The current style
 * still says where the indicator and the text go; only the drawing and the colours are replaced,
 * and a theme change triggers a repaint.
 */
#include "Scenes/_Components/ThemedRadioButton.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace hv {

ThemedRadioButton::ThemedRadioButton(const QString &text, QWidget *parent) : QRadioButton(text, parent) {
    controlTheme::follow(this, [this] { update(); });
}

void ThemedRadioButton::paintEvent(QPaintEvent *) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    QRectF ring(0, 0, indicatorSide, indicatorSide);
    // The ring keeps its own size of 14 and is only centred in the style's indicator area, which
    // may be larger or smaller.
    ring.moveCenter(QRectF(indicator).center());
    if (isChecked()) {
        QColor accent = controlTheme::controlAccent();
        if (isDown()) {
            accent = accent.darker(115);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(ring);
        painter.setBrush(Qt::white);
        // The dot is 14 * 0.4 = 5.6 across, and drawEllipse() takes radii, hence 2.8.
        const qreal dot = indicatorSide * 0.4;
        painter.drawEllipse(ring.center(), dot / 2, dot / 2);
    } else {
        QColor field = controlTheme::fieldBackground();
        if (isDown()) {
            field = field.darker(110);
        }
        painter.setPen(QPen(controlTheme::fieldBorder(), 1));
        painter.setBrush(field);
        painter.drawEllipse(ring.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The focus ring appears only when the style option reports keyboard focus changes, so a mouse
    // click alone need not bring it up.
    if (hasFocus() && option.state.testFlag(QStyle::State_KeyboardFocusChange)) {
        painter.setPen(QPen(controlTheme::controlAccent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring.adjusted(-2, -2, 2, 2));
    }
    // Full opacity returns before the text, because the disabled text colour already shows the
    // state and would otherwise fade twice.
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(isEnabled() ? controlTheme::label() : controlTheme::disabledControlText());
    painter.setFont(font());
    painter.drawText(contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}

} // namespace hv
