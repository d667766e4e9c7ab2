#pragma once

#include <QAbstractButton>

class QPainter;

#include <functional>

namespace hv {

// A button of the timer bar that draws itself: a click runs its action once, and it redraws when the pointer
// enters or leaves it. Tab reaches it and Space or Return clicks it; a click of the mouse leaves the keyboard
// where it was, in the description field as a rule.
class TimerBarButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TimerBarButton(std::function<void()> action, QWidget *parent = nullptr);

    bool isHovering() const { return m_hovering; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The accent ring inside the button's edge, or round a part of it, while it has the keyboard and the keyboard is
    // in use; drawn last over the button.
    void paintFocusMark(QPainter &painter, qreal cornerRadius) const;
    void paintFocusMark(QPainter &painter, qreal cornerRadius, const QRectF &around) const;
    void leaveEvent(QEvent *event) override;

private:
    void setHovering(bool hovering);

    bool m_hovering = false;
    bool m_keyboardInUse = false;
};

} // namespace hv
