#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace hv {

// Callbacks for the pointer entering, leaving and moving over a view, without a subclass of the view. The view
// owns its action; it holds at most one.
class HoverableAction : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    HoverableAction(Callback mouseEnteredAction = {}, Callback mouseExitedAction = {}, Callback mouseMovedAction = {});

    Callback mouseEnteredAction;
    Callback mouseExitedAction;
    Callback mouseMovedAction;

    // The area of the view it follows, fixed when it was installed.
    QRect area() const { return m_area; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void setHoverableAction(QWidget *view, HoverableAction *action, QSize size);
    void follow(QWidget *view, QRect area);
    void setInside(bool inside);

    QRect m_area;
    bool m_inside = false;
};

// The view's action, or none.
HoverableAction *hoverableAction(const QWidget *view);
// Replaces the view's action (deleting the one before) by one that follows the rectangle of that size at the
// view's top-left corner; the rectangle does not follow later changes of the view's size. None clears it.
void setHoverableAction(QWidget *view, HoverableAction *action, QSize size);

} // namespace hv
