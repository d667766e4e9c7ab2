/*
 * Lets the keyboard press controls as a click does. An application-wide event filter turns Return
 * and Enter into clicks on focused buttons, while PressableFrame runs its stored function on a
 * press key and paints a ring while focused. Both paths refuse auto-repeated keys, so holding a
 * key down presses once.
 */
#include "Scenes/_Components/PressableFrame.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace hv {

bool isPressKey(const QKeyEvent *event) {
    const int key = event->key();
    // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out first; Shift
    // or Ctrl leaves a bit standing and the key is refused.
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat() &&
           !(event->modifiers() & ~Qt::KeypadModifier);
}

bool clickOnReturn(QAbstractButton *button, QKeyEvent *event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReturn || event->isAutoRepeat() || (event->modifiers() & ~Qt::KeypadModifier)) {
        return false;
    }
    event->accept();
    // Nothing here touches the button after click(), whose handlers may delete it.
    button->click();
    return true;
}

namespace {

class ReturnPressesButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // An ignored key travels on to the parent widgets and passes this filter for each of them;
        // hasFocus() keeps a button from being pressed by a key meant for its child.
        if (!button || !button->hasFocus() || button->isCheckable()) {
            return false;
        }
        if (const auto *push = qobject_cast<const QPushButton *>(button);
            push && (push->autoDefault() || push->isDefault())) {
            return false;
        }
        return clickOnReturn(button, static_cast<QKeyEvent *>(event));
    }
};

} // namespace

void installReturnPressesButtons() {
    // One filter an application; it goes with the application it was made for.
    static QPointer<QObject> installed;
    QCoreApplication *const application = QCoreApplication::instance();
    // A call before the application exists records nothing, so a later call can still install the
    // filter.
    if (installed || !application) {
        return;
    }
    installed = new ReturnPressesButtons(application);
    application->installEventFilter(installed);
}

PressableFrame::PressableFrame(std::function<void()> press, QWidget *parent)
    : QWidget(parent), m_press(std::move(press)) {}

void PressableFrame::press() const {
    if (m_press) {
        m_press();
    }
}

void PressableFrame::setRing(qreal radius, qreal inset) {
    m_ringRadius = radius;
    m_ringInset = inset;
    update();
}

void PressableFrame::keyPressEvent(QKeyEvent *event) {
    if (m_press && isPressKey(event)) {
        event->accept();
        m_press();
        return;
    }
    // QWidget ignores the key, which lets a parent handle it.
    QWidget::keyPressEvent(event);
}

void PressableFrame::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // paintEvent() depends on hasFocus(), so a focus change needs a repaint.
    update();
}

void PressableFrame::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

void PressableFrame::paintEvent(QPaintEvent *) {
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    // An inset of 2 in a frame of 100 by 40 gives a ring of 96 by 36.
    controlTheme::paintFocusRing(painter, QRectF(rect()).adjusted(m_ringInset, m_ringInset, -m_ringInset, -m_ringInset),
                                 m_ringRadius);
}

} // namespace hv
