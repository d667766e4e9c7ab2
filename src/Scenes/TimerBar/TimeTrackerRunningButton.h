#pragma once

#include "Scenes/TimerBar/TimeTrackerRunningState.h"

#include "Scenes/TimerBar/TimerBarButton.h"

#include <functional>

namespace hv {

// The start and stop button at the trailing end of the timer bar: its image says what a click does (start a
// timer, a break or a manual entry, or stop the running entry), and turns to its hover variant under the
// pointer. The bar hands it its state on every change; the click runs the bar's action.
class TimeTrackerRunningButton : public TimerBarButton {
    Q_OBJECT

public:
    static constexpr int compactSide = 28;
    static constexpr int regularSide = 40;

    TimeTrackerRunningButton(TimeTrackerRunningState mode, bool isCompact, std::function<void()> action,
                             QWidget *parent = nullptr);

    void setMode(TimeTrackerRunningState mode);
    void setCompact(bool isCompact);

    // The asset image the button shows for the state; the running state shows the stop image in every mode.
    static QString imageName(const TimeTrackerRunningState &mode, bool hovering);
    QString imageName() const { return imageName(m_mode, isHovering()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TimeTrackerRunningState m_mode;
    bool m_isCompact;
};

} // namespace hv
