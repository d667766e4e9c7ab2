/*
 * Watches a view's mouse events through an event filter and turns them into entered, exited and
 * moved callbacks for a fixed rectangle. The action is a child of its view, which is how it is
 * found again and why it dies with it.
 */
#include "Scenes/_Components/HoverableView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace hv {

HoverableAction::HoverableAction(Callback mouseEnteredAction, Callback mouseExitedAction, Callback mouseMovedAction)
    : mouseEnteredAction(std::move(mouseEnteredAction)), mouseExitedAction(std::move(mouseExitedAction)),
      mouseMovedAction(std::move(mouseMovedAction)) {}

void HoverableAction::follow(QWidget *view, QRect area) {
    m_area = area;
    setParent(view);
    // Without tracking, Qt sends moves only while a button is held.
    view->setMouseTracking(true);
    view->installEventFilter(this);
}

void HoverableAction::setInside(bool inside) {
    // Callbacks run only on a change, so a Leave after the pointer already left the rectangle
    // reports nothing.
    if (inside == m_inside) {
        return;
    }
    m_inside = inside;
    const Callback &callback = inside ? mouseEnteredAction : mouseExitedAction;
    if (callback) {
        callback();
    }
}

bool HoverableAction::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
    case QEvent::Enter:
        setInside(m_area.contains(static_cast<QEnterEvent *>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
        setInside(false);
        break;
    case QEvent::MouseMove: {
        const bool inside = m_area.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        // Read before setInside changes it: the move that crosses into the rectangle reports only
        // the entry.
        const bool wasInside = m_inside;
        setInside(inside);
        if (inside && wasInside && mouseMovedAction) {
            mouseMovedAction();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

HoverableAction *hoverableAction(const QWidget *view) {
    return view->findChild<HoverableAction *>(QString(), Qt::FindDirectChildrenOnly);
}

void setHoverableAction(QWidget *view, HoverableAction *action, QSize size) {
    // Deleting the old action also removes its event filter.
    delete hoverableAction(view);
    if (action) {
        action->follow(view, QRect(QPoint(0, 0), size));
    }
}

} // namespace hv
