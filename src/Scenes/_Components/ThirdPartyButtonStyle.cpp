/*
 * Replaces the painting of an existing button with a white, black-bordered look that centres an
 * icon and title. Applying the style sets the font and size limits once and installs an event
 * filter, which then answers each paint event by drawing the frame, focus ring and label. The
 * style object is a child of the button and lives as long as it does.
 */
#include "Scenes/_Components/ThirdPartyButtonStyle.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace hv {

QSize ThirdPartyLabelStyle::size(const QFont &font, const QString &title) {
    const QFontMetrics metrics(font);
    return {iconSide + spacing + metrics.horizontalAdvance(title), std::max(iconSide, metrics.height())};
}

void ThirdPartyLabelStyle::paint(QPainter &painter, const QRect &rect, const QIcon &icon, const QString &title) {
    const QSize label = size(painter.font(), title);
    const QRect area(rect.center() - QPoint(label.width() / 2, label.height() / 2), label);
    // The icon is centred on the height of the pair, which exceeds 14 when the font is taller.
    const QRect iconRect(area.left(), area.center().y() - iconSide / 2, iconSide, iconSide);
    icon.paint(&painter, iconRect);
    painter.drawText(area.adjusted(iconSide + spacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
}

ThirdPartyButtonStyle *ThirdPartyButtonStyle::apply(QAbstractButton *button) {
    return new ThirdPartyButtonStyle(button);
}

ThirdPartyButtonStyle::ThirdPartyButtonStyle(QAbstractButton *button) : QObject(button), m_button(button) {
    button->setFont(controlTheme::systemFont(13, QFont::DemiBold));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const int label = ThirdPartyLabelStyle::size(button->font(), button->text()).height();
    // The font must be set before this, since the height is measured from it. A label 16 high
    // gives 16 + 2 * 9.5 = 35.
    button->setFixedHeight(int(std::ceil(label + 2 * padding)));
    button->setMinimumWidth(ThirdPartyLabelStyle::size(button->font(), button->text()).width() + 2 * int(padding));
    button->installEventFilter(this);
}

bool ThirdPartyButtonStyle::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        paint();
        // Returning true stops the event here, so the button's own painting does not cover this
        // one.
        return true;
    }
    return false;
}

void ThirdPartyButtonStyle::paint() {
    QPainter painter(m_button);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_button->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPath(shape);
    if (m_button->hasFocus()) {
        controlTheme::paintFocusRing(painter, m_button->rect(), 5);
    }
    // Set after the frame and focus ring are drawn, so a press fades only the icon and title.
    painter.setOpacity(m_button->isDown() ? 0.5 : 1.0);
    painter.setFont(m_button->font());
    painter.setPen(Qt::black);
    ThirdPartyLabelStyle::paint(painter, m_button->rect(), m_button->icon(), m_button->text());
}

} // namespace hv
