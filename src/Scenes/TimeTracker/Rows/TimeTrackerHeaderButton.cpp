#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderButton.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace hv {

namespace {

constexpr qreal badgeSide = 7;
constexpr qreal badgePadding = 2;
constexpr qreal badgeShift = 1.5;

} // namespace

TimeTrackerHeaderButton::TimeTrackerHeaderButton(const QString &title, const QString &image, bool badge,
                                                 bool isRotating, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), m_image(image), m_badge(badge), m_isRotating(isRotating), m_action(std::move(action)),
      m_rotation(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    // Tab reaches a button that acts; a click leaves the keyboard where it was.
    setFocusPolicy(m_action ? Qt::TabFocus : Qt::NoFocus);
    setToolTip(localized(title));
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(1000);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
    if (m_action) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] { m_action(); });
    } else {
        // An indicator: the pointer passes through to its tool tip only, and a reader hears a picture, not a
        // button that does nothing.
        setAttribute(Qt::WA_Hover, false);
        accessibility::setRole(this, QAccessible::Graphic);
    }
}

void TimeTrackerHeaderButton::setBadge(bool badge) {
    m_badge = badge;
    update();
}

void TimeTrackerHeaderButton::setRotating(bool rotating) {
    m_isRotating = rotating;
    followRotation();
}

void TimeTrackerHeaderButton::followRotation() {
    if (m_isRotating && isVisible()) {
        if (m_rotation->state() != QAbstractAnimation::Running) {
            m_rotation->start();
        }
        return;
    }
    m_rotation->stop();
    m_angle = 0;
    update();
}

void TimeTrackerHeaderButton::showEvent(QShowEvent *event) {
    QAbstractButton::showEvent(event);
    followRotation();
}

void TimeTrackerHeaderButton::hideEvent(QHideEvent *event) {
    // Nothing turns off screen: the idle window costs no repaints.
    m_rotation->stop();
    QAbstractButton::hideEvent(event);
}

void TimeTrackerHeaderButton::enterEvent(QEnterEvent *event) {
    if (m_action) {
        m_hovering = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void TimeTrackerHeaderButton::leaveEvent(QEvent *event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TimeTrackerHeaderButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    painter.setOpacity(isEnabled() ? iconOpacity() : 0.25);
    if (m_angle != 0) {
        painter.translate(rect().center() + QPointF(0.5, 0.5));
        painter.rotate(m_angle);
        painter.translate(-(rect().center() + QPointF(0.5, 0.5)));
    }
    painter.drawPixmap(rect(), controlTheme::symbol(m_image, Qt::white, side, devicePixelRatioF()));
    painter.restore();
    if (m_badge) {
        const QRectF dot(width() - badgePadding - badgeSide + badgeShift, badgePadding - badgeShift, badgeSide,
                         badgeSide);
        namedImage(QStringLiteral("main-window-badge")).paint(&painter, dot.toAlignedRect());
    }
    if (hasFocus()) {
        // The icons are white on the header's colour, and so is the ring of the one the keyboard is on.
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ring(Qt::white);
        ring.setAlphaF(0.85f);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
}

} // namespace hv
