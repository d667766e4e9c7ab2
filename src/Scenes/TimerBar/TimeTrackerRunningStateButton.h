#pragma once

#include "Scenes/TimerBar/TimerBarButton.h"

#include <functional>

namespace hv {

// The timer bar's small square icon button: a switch to another mode, the discard of the running entry, or the
// Expand of the compact bar. It only draws its role and runs its action; the bar decides which ones it shows.
class TimeTrackerRunningStateButton : public TimerBarButton {
    Q_OBJECT

public:
    enum class Role { timer, break_, manual, discard, compact };

    static constexpr int iconFrame = 20;
    static constexpr int padding = 4;
    static constexpr int side = iconFrame + 2 * padding;
    static constexpr qreal cornerRadius = 4;

    TimeTrackerRunningStateButton(Role role, std::function<void()> action, QWidget *parent = nullptr);

    Role role() const { return m_role; }

    // The tool tip of the role, in the user's language.
    static QString helpText(Role role);

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap icon(const QColor &tint) const;

    Role m_role;
};

} // namespace hv
