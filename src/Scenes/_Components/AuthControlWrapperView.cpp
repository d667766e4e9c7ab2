#include "Scenes/_Components/AuthControlWrapperView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace hv {

namespace {

constexpr qreal radius = 5;
// Room for the shadow below and to the right.
constexpr qreal shadowRoom = 2;

} // namespace

AuthControlWrapperView::AuthControlWrapperView(QWidget *content, bool applyFocus, QWidget *parent)
    : QWidget(parent), m_content(content) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(content, 1, Qt::AlignVCenter);
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (applyFocus) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
    }
}

QColor AuthControlWrapperView::borderColor() const {
    if (m_focused) {
        QColor accent = controlTheme::controlAccent();
        accent.setAlphaF(0.5f);
        return accent;
    }
    return viewColors::quaternaryLabel(palette());
}

QColor AuthControlWrapperView::fillColor() const {
    return DynamicColor(Qt::white, QColor(0, 0, 0, 74)).resolved(palette());
}

void AuthControlWrapperView::focusChanged(QWidget *now) {
    // A box that takes the keyboard itself (a pull-down's) is ringed like one whose field has it.
    const bool focused = now && (now == this || now == m_content || m_content->isAncestorOf(now));
    if (focused != m_focused) {
        m_focused = focused;
        update();
    }
}

void AuthControlWrapperView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -shadowRoom, -shadowRoom);
    if (isEnabled()) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0.5, 0.5), radius, radius);
        painter.fillPath(shadow, QColor(0, 0, 0, 60));
    }
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, fillColor());
    const qreal width = borderWidth();
    QPainterPath border;
    border.addRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
    painter.setPen(QPen(borderColor(), width));
    painter.drawPath(border);
}

void AuthControlWrapperView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            setGraphicsEffect(nullptr);
        } else {
            auto *dimming = new QGraphicsOpacityEffect(this);
            dimming->setOpacity(0.6);
            setGraphicsEffect(dimming);
        }
    }
}

} // namespace hv
