#include "Scenes/_Components/KeyboardUse.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace hv {

namespace {

// Whether a key press is being answered: set as it arrives, cleared once the event loop has answered it, so that
// only a window the key opened counts, not one that a timer or the service opens later.
bool answeringKey = false;

// Watches the key presses of the application; a shortcut reaches the application as an override request before any
// key press.
class PressWatch final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && !answeringKey) {
            answeringKey = true;
            QTimer::singleShot(0, this, [] { answeringKey = false; });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installKeyboardUseWatch() {
    static bool installed = false;
    if (!std::exchange(installed, true)) {
        qApp->installEventFilter(new PressWatch(qApp));
    }
}

void markKeyboardUseAtOpen(QWidget *window) {
    window->setAttribute(Qt::WA_KeyboardFocusChange, answeringKey);
}

} // namespace hv
