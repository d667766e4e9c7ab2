/*
 * An event filter on the view turns its show events into calls of one of two stored actions, with
 * a single flag choosing between them; the filter is the view's child and goes with it.
 */
#include "Scenes/_Components/OnFirstAppearModifier.h"

#include <QEvent>
#include <QWidget>

namespace hv {

OnFirstAppearModifier::OnFirstAppearModifier(QWidget *view, std::function<void()> onFirstAppear,
                                             std::function<void()> onSubsequentAppear)
    : QObject(view), m_onFirstAppear(std::move(onFirstAppear)), m_onSubsequentAppear(std::move(onSubsequentAppear)) {
    // A view already on screen here runs its first action only once it is hidden and shown again.
    view->installEventFilter(this);
}

bool OnFirstAppearModifier::eventFilter(QObject *, QEvent *event) {
    // A window coming back from the taskbar is not a new appearance of its views.
    if (event->type() != QEvent::Show || event->spontaneous()) {
        return false;
    }
    if (m_appeared) {
        if (m_onSubsequentAppear) {
            m_onSubsequentAppear();
        }
    } else {
        // Set before the action runs, so that a showing the action itself causes counts as a later
        // one.
        m_appeared = true;
        if (m_onFirstAppear) {
            m_onFirstAppear();
        }
    }
    return false;
}

OnFirstAppearModifier *onFirstAppear(QWidget *view, std::function<void()> onFirstAppear,
                                     std::function<void()> onSubsequentAppear) {
    return new OnFirstAppearModifier(view, std::move(onFirstAppear), std::move(onSubsequentAppear));
}

} // namespace hv
