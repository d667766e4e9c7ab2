#pragma once

#include <QAbstractButton>

#include <functional>

namespace hv {

// A button of the timer bar that draws itself: a click runs its action once, and it redraws when the pointer
// enters or leaves it. It takes no keyboard focus; the bar's keys belong to the description field.
class TimerBarButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TimerBarButton(std::function<void()> action, QWidget *parent = nullptr);

    bool isHovering() const { return m_hovering; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovering(bool hovering);

    bool m_hovering = false;
};

} // namespace hv
