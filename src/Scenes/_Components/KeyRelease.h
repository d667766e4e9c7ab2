#pragma once

#include <QKeyEvent>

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

// Whether a change of keyboard focus is the user's move into or out of the control, and not the window
// losing or regaining activation or a menu opening over it: those leave the control the window's focus.
inline bool isEditingFocusChange(const QFocusEvent *event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace hv
