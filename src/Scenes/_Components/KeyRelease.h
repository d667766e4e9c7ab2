#pragma once

#include <QKeyEvent>
#include <QSet>

#include <type_traits>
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

// The keys whose press reached this input and that are still down. A release acts only after its own press: a
// dialog that closes on Return's press hands the keyboard back to the window beneath, and the release that
// follows there must not act again on what the press already did.
class PressedKeys {
public:
    void pressed(const QKeyEvent *event) {
        if (!event->isAutoRepeat()) {
            m_keys.insert(event->key());
        }
    }
    // What the release reports: none when its press went elsewhere.
    ReportedKey released(const QKeyEvent *event) {
        if (event->isAutoRepeat() || !m_keys.remove(event->key())) {
            return ReportedKey::none;
        }
        return reportedKey(event);
    }
    // The keyboard left: a press made before comes back with no release of its own.
    void clear() { m_keys.clear(); }

private:
    QSet<int> m_keys;
};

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

// What one kind of input reports to its delegate, by event: a member of the delegate that takes the input, or
// none for an event that kind does not report.
template <typename Delegate, typename Input> struct InputReports {
    using Report = void (Delegate::*)(Input *);
    Report enter = nullptr;
    Report escape = nullptr;
    Report down = nullptr;
    Report up = nullptr;
    Report deleteWithoutChange = nullptr;
    Report becameFirstResponder = nullptr;
    Report endedEditing = nullptr;

    Report forKey(ReportedKey key) const {
        switch (key) {
        case ReportedKey::enter:
            return enter;
        case ReportedKey::escape:
            return escape;
        case ReportedKey::down:
            return down;
        case ReportedKey::up:
            return up;
        case ReportedKey::deleteBackward:
            return deleteWithoutChange;
        case ReportedKey::none:
            break;
        }
        return nullptr;
    }
};

// Sends the report when there is one and a delegate to take it; true when it was sent.
template <typename Delegate, typename Input>
bool sendReport(Delegate *delegate, std::type_identity_t<Input> *input, void (Delegate::*report)(Input *)) {
    if (!delegate || !report) {
        return false;
    }
    (delegate->*report)(input);
    return true;
}

// The focus events of an input: the delegate hears only of the input becoming or ending being the first
// responder.
template <typename Delegate, typename Input>
void reportFocusIn(FirstResponderState &state, Delegate *delegate, std::type_identity_t<Input> *input,
                   const InputReports<Delegate, Input> &reports) {
    if (state.focusIn()) {
        sendReport(delegate, input, reports.becameFirstResponder);
    }
}

template <typename Delegate, typename Input>
void reportFocusOut(FirstResponderState &state, const QFocusEvent *event, Delegate *delegate,
                    std::type_identity_t<Input> *input, const InputReports<Delegate, Input> &reports) {
    if (state.focusOut(event)) {
        sendReport(delegate, input, reports.endedEditing);
    }
}

// A released key: reported when the kind reports it, and then taken.
template <typename Delegate, typename Input>
void reportKeyRelease(QKeyEvent *event, ReportedKey key, Delegate *delegate, std::type_identity_t<Input> *input,
                      const InputReports<Delegate, Input> &reports) {
    if (sendReport(delegate, input, reports.forKey(key))) {
        event->accept();
    }
}

} // namespace hv
