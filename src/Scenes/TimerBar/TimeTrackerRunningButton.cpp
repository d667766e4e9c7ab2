/*
 * Paints the square start and stop control and keeps its image, size and accessible name in step
 * with the state it is handed. setMode() and setCompact() store the new value and ask for a
 * repaint only where the picture changes. paintEvent() then works out the image name afresh from
 * the mode and the hover flag, so no image is kept here.
 */
#include "Scenes/TimerBar/TimeTrackerRunningButton.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>

#include <algorithm>

namespace hv {

TimeTrackerRunningButton::TimeTrackerRunningButton(TimeTrackerRunningState mode, bool isCompact,
                                                   std::function<void()> action, QWidget *parent)
    : TimerBarButton(std::move(action), parent), m_mode(std::move(mode)), m_isCompact(isCompact) {
    // m_isCompact is set by the initialiser list before this runs, so sizeHint() already gives the
    // right side, 28 or 40.
    setFixedSize(sizeHint());
    setAccessibleName(localized("Start timer"));
}

void TimeTrackerRunningButton::setMode(TimeTrackerRunningState mode) {
    // Taken before m_mode is overwritten, or the comparison below would never see a change. A tick
    // that only moves the elapsed time leaves both names equal and causes no repaint.
    const QString before = imageName();
    m_mode = std::move(mode);
    // Every tick sets the mode again; a name set again would be announced to assistive technology each time.
    const QString name = localized(m_mode.isRunning() ? "Stop timer" : "Start timer");
    if (accessibleName() != name) {
        setAccessibleName(name);
    }
    if (imageName() != before) {
        update();
    }
}

void TimeTrackerRunningButton::setCompact(bool isCompact) {
    if (m_isCompact != isCompact) {
        m_isCompact = isCompact;
        setFixedSize(sizeHint());
        update();
    }
}

QString TimeTrackerRunningButton::imageName(const TimeTrackerRunningState &mode, bool hovering) {
    QString name = QStringLiteral("time-tracker-stop");
    if (!mode.isRunning()) {
        switch (mode.mode()) {
        case TimeTrackerRunningMode::timer:
            name = QStringLiteral("time-tracker-timer");
            break;
        case TimeTrackerRunningMode::break_:
            name = QStringLiteral("time-tracker-break");
            break;
        case TimeTrackerRunningMode::manual:
            name = QStringLiteral("time-tracker-manual");
            break;
        }
    }
    // An idle break under the pointer gives "time-tracker-break-hover".
    return hovering ? name + QStringLiteral("-hover") : name;
}

QSize TimeTrackerRunningButton::sizeHint() const {
    const int side = m_isCompact ? compactSide : regularSide;
    return {side, side};
}

// The whole square is the button: a click on a transparent corner of the image counts too.
void TimeTrackerRunningButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    const QPixmap image = controlTheme::image(imageName(), size(), devicePixelRatioF());
    // Device-independent size, so the centring holds on scaled screens: a 24-wide image in the 40
    // square starts at x = 8.
    const QSizeF drawn = image.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), image);
    paintFocusMark(painter, std::min(width(), height()) / 2.0);
}

} // namespace hv
