#pragma once

#include <QKeyEvent>

#include <utility>

namespace hv {

// The keys the inputs report, by what they mean. Keys act on their release; the releases of auto-repeat
// (a key held down) are not reports.
enum class ReportedKey { none, enter, escape, down, up, deleteBackward };

inline ReportedKey reportedKey(const QKeyEvent *event) {
    if (event->isAutoRepeat()) {
        return ReportedKey::none;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: // the numeric keypad's
        return ReportedKey::enter;
    case Qt::Key_Escape:
        return ReportedKey::escape;
    case Qt::Key_Down:
        return ReportedKey::down;
    case Qt::Key_Up:
        return ReportedKey::up;
    case Qt::Key_Backspace:
        return ReportedKey::deleteBackward;
    default:
        return ReportedKey::none;
    }
}

// Whether an input is its window's first responder. The keyboard leaving with the window's activation, or for a
// menu opened over it, leaves the input the first responder of its window: the keyboard coming back then
// begins nothing.
class FirstResponderState {
public:
    // True when the focus makes the input the first responder.
    bool focusIn() { return !std::exchange(m_isFirstResponder, true); }
    // True when the input stops being the first responder.
    bool focusOut(const QFocusEvent *event) {
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
            return false;
        }
        return std::exchange(m_isFirstResponder, false);
    }

private:
    bool m_isFirstResponder = false;
};

} // namespace hv
