/*
 * Shows the manager's current message as a view that slides in at the bottom of a content widget.
 * Each currentChanged signal compares the current item's id with m_shownId, sends the old view out
 * and brings a new one in. A click on the view only tells the manager, whose signal then starts
 * the slide-out; the leaving view is deleted when its animation ends.
 */
#include "Scenes/_Components/SnackbarViewModifier.h"

#include "Scenes/_Components/SnackbarView.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QWidget>

#include <algorithm>

namespace hv {

namespace {

// Taken from the manager's own pause, so the 300 ms slide-out ends at about the time the next
// message may appear.
constexpr int transitionMs = int(Snackbar::Manager::transition * 1000);

void animate(QWidget *view, const QRect &from, const QRect &to, std::function<void()> done = {}) {
    auto *animation = new QPropertyAnimation(view, "geometry", view);
    animation->setDuration(transitionMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    if (done) {
        // With the view as context, the callback is dropped if the view is destroyed first.
        QObject::connect(animation, &QPropertyAnimation::finished, view, std::move(done));
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

SnackbarViewModifier::SnackbarViewModifier(QWidget *content, Snackbar::Manager &manager)
    : QObject(content), m_content(content), m_manager(manager) {
    content->installEventFilter(this);
    connect(&manager, &Snackbar::Manager::currentChanged, this, &SnackbarViewModifier::currentChanged);
    // Picks up a message that became current before this object was connected.
    currentChanged();
}

SnackbarView *SnackbarViewModifier::view() const {
    return m_view;
}

bool SnackbarViewModifier::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_content && event->type() == QEvent::Resize && m_view && !m_shownId.isNull()) {
        m_view->setGeometry(shownGeometry());
    }
    return false;
}

void SnackbarViewModifier::currentChanged() {
    const std::optional<Snackbar::Manager::Item> &current = m_manager.current();
    if (current && current->id == m_shownId) {
        return;
    }
    if (!m_shownId.isNull()) {
        slideOut();
    }
    if (current) {
        m_shownId = current->id;
        // A copy, because the manager clears its current item while the view and its callback live
        // on through the slide-out.
        const Snackbar::Manager::Item item = *current;
        m_view = new SnackbarView(
            item.message, item.button, [manager = &m_manager, item] { manager->dismiss(item); }, m_content);
        slideIn();
    }
}

void SnackbarViewModifier::slideIn() {
    // Placed out of sight before show(), so the view does not flash at another position.
    m_view->setGeometry(hiddenGeometry());
    m_view->show();
    m_view->raise();
    animate(m_view, hiddenGeometry(), shownGeometry());
}

void SnackbarViewModifier::slideOut() {
    m_shownId = QUuid();
    if (!m_view) {
        return;
    }
    SnackbarView *leaving = m_view;
    // Let go before the animation starts, so the next message can take m_view and a resize no
    // longer repositions the leaving view.
    m_view = nullptr;
    // Needed when the time runs out, as the view's own finish() has not run then.
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    QRect gone = leaving->geometry();
    gone.moveTop(m_content->height());
    animate(leaving, leaving->geometry(), gone, [leaving] { leaving->deleteLater(); });
}

QRect SnackbarViewModifier::shownGeometry() const {
    // The max keeps the width from going negative in a content narrower than two insets. The
    // height is asked for at this width because the title wraps.
    const int width = std::max(0, m_content->width() - 2 * inset);
    const int height = m_view->hasHeightForWidth() ? m_view->heightForWidth(width) : m_view->sizeHint().height();
    return QRect(inset, m_content->height() - inset - height, width, height);
}

QRect SnackbarViewModifier::hiddenGeometry() const {
    QRect geometry = shownGeometry();
    // A child is clipped to its parent, so in a content 600 high a top of 600 hides the view
    // entirely.
    geometry.moveTop(m_content->height());
    return geometry;
}

SnackbarViewModifier *snackbar(QWidget *content, Snackbar::Manager &manager) {
    // The content widget is the parent and deletes the modifier with itself.
    return new SnackbarViewModifier(content, manager);
}

} // namespace hv
