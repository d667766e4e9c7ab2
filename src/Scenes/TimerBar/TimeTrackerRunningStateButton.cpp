/*
 * Paints a small square button whose role, fixed at construction, selects its symbol and its help
 * text. A repaint draws the rounded fill first, then has the icon rendered in the tint that suits
 * the pointer's position, and lays the focus mark on top.
 */
#include "Scenes/TimerBar/TimeTrackerRunningStateButton.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace hv {

namespace {

struct Symbol {
    const char *name;
    qreal pointSize;
};

// The compact role leaves the switch for the last return, so its image and the 20-point size stand
// outside the cases.
Symbol symbolOf(TimeTrackerRunningStateButton::Role role) {
    using Role = TimeTrackerRunningStateButton::Role;
    switch (role) {
    case Role::timer:
        return {"stopwatch", 16};
    case Role::break_:
        return {"cup.and.saucer", 13};
    case Role::manual:
        return {"list.bullet.circle", 17};
    case Role::discard:
        return {"xmark", 16};
    case Role::compact:
        break;
    }
    return {"time-tracker-compact-off", TimeTrackerRunningStateButton::iconFrame};
}

} // namespace

TimeTrackerRunningStateButton::TimeTrackerRunningStateButton(Role role, std::function<void()> action, QWidget *parent)
    : TimerBarButton(std::move(action), parent), m_role(role) {
    setFixedSize(side, side);
    setCursor(Qt::ArrowCursor);
    setToolTip(helpText(role));
    // The button shows no text, so the help text also serves as its name for screen readers.
    setAccessibleName(helpText(role));
}

QString TimeTrackerRunningStateButton::helpText(Role role) {
    switch (role) {
    case Role::timer:
        return localized("Timer mode");
    case Role::break_:
        return localized("Break mode");
    case Role::manual:
        return localized("Manual mode");
    case Role::discard:
        return localized("Discard");
    case Role::compact:
        break;
    }
    return localized("Expand");
}

// The asset image of the compact role is drawn like the symbols, in the label colour, stretched to the frame.
QPixmap TimeTrackerRunningStateButton::icon(const QColor &tint) const {
    const Symbol symbol = symbolOf(m_role);
    const QString name = QString::fromLatin1(symbol.name);
    if (m_role != Role::compact) {
        return controlTheme::symbol(name, tint, symbol.pointSize, devicePixelRatioF());
    }
    // Rounded up so that a fractional scale does not lose a pixel: 20 points at a ratio of 1.33
    // give 26.6, hence 27 pixels.
    const int pixels = int(std::ceil(iconFrame * devicePixelRatioF()));
    QPixmap pixmap = namedImage(name).pixmap(QSize(pixels, pixels));
    pixmap = pixmap.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        QPainter painter(&pixmap);
        // SourceIn keeps the image's alpha and replaces its colour, so the shape comes out
        // entirely in the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
    }
    // With the ratio set, 40 pixels at a ratio of 2 count as 20 points when paintEvent centres the
    // pixmap.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    return pixmap;
}

void TimeTrackerRunningStateButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // Set before anything is drawn, so it fades the fill and the icon alike.
        painter.setOpacity(0.5);
    }
    const DynamicColor fill = isHovering() ? viewColors::systemFill() : viewColors::tertiarySystemFill();
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(background, fill.resolved(palette()));

    const QColor tint = isHovering() ? controlTheme::label() : controlTheme::secondaryLabel();
    const QPixmap pixmap = icon(tint);
    const QSizeF size = pixmap.deviceIndependentSize();
    const QRectF frame(padding, padding, iconFrame, iconFrame);
    // Centres symbols of differing sizes on the point (14, 14): one 16 points wide starts at x =
    // 6.
    painter.drawPixmap(QPointF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2), pixmap);
    paintFocusMark(painter, cornerRadius);
}

} // namespace hv
