/*
 * Adds to QLineEdit a background of its own and calls to a delegate for edits, focus changes and
 * key releases. A key press is recorded, and the report follows at its release, when the record
 * says which key it was; both focus handlers clear that record. m_textDidChange links editing to
 * the release: an edit sets it, and the release reads and clears it.
 */
#include "Scenes/_Components/HourvaneBaseTextField.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/KeyRelease.h"

#include <QFocusEvent>
#include <QPainter>

namespace hv {

namespace {

const InputReports<HourvaneTextFieldDelegate, QLineEdit> reports{
    .enter = &HourvaneTextFieldDelegate::textFieldDidPressEnter,
    .escape = &HourvaneTextFieldDelegate::textFieldDidPressEscape,
    .down = &HourvaneTextFieldDelegate::textFieldDidPressDownArrow,
    .up = &HourvaneTextFieldDelegate::textFieldDidPressUpArrow,
    .deleteWithoutChange = &HourvaneTextFieldDelegate::textFieldDidPressDeleteWithoutChange,
    .becameFirstResponder = &HourvaneTextFieldDelegate::textFieldDidBecomeFirstResponder,
    .endedEditing = &HourvaneTextFieldDelegate::textFieldDidEndEditing,
};

} // namespace

HourvaneBaseTextField::HourvaneBaseTextField(QWidget *parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(controlTheme::systemFont(13));
    setTextMargins(6, 0, 6, 0);
    controlTheme::follow(this, [this] {
        // The field draws its own background; the line edit draws only text, caret and selection.
        QPalette transparentBase = palette();
        transparentBase.setColor(QPalette::Base, Qt::transparent);
        setPalette(transparentBase);
    });
    // textEdited is emitted for edits by the user and not for setText(), which keeps
    // setStringValue() silent. The flag is set first, so the delegate already reads
    // textDidChange() as true.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_textDidChange = true;
        if (auto *delegate = hourvaneDelegate()) {
            delegate->textFieldTextDidChange(this);
        }
    });
}

void HourvaneBaseTextField::setStringValue(const QString &value) {
    m_textDidChange = false;
    // The whole text selected, as the keyboard's arrival leaves it, stays selected: typing replaces it.
    const bool allSelected = hasSelectedText() && selectedText() == text();
    // setText() drops the selection, so it had to be read beforehand. An empty field does not
    // count as fully selected, because hasSelectedText() is false there.
    setText(value);
    if (allSelected) {
        selectAll();
    }
}

void HourvaneBaseTextField::setBezelRadius(qreal radius) {
    m_bezelRadius = radius;
    update();
}

void HourvaneBaseTextField::setElidesText(bool elides) {
    m_elidesText = elides;
    update();
}

QSize HourvaneBaseTextField::sizeHint() const {
    return {QLineEdit::sizeHint().width(), 24};
}

QSize HourvaneBaseTextField::minimumSizeHint() const {
    return {QLineEdit::minimumSizeHint().width(), 24};
}

void HourvaneBaseTextField::paintEvent(QPaintEvent *event) {
    // This painter ends with its block, before QLineEdit::paintEvent() or the elided drawing opens
    // another; two painters cannot be active on one widget.
    if (m_bezelRadius > 0) {
        QPainter painter(this);
        // A field that only shows its value shows the keyboard only where the keyboard brought it.
        const bool ring = hasFocus() && (!isReadOnly() || m_keyboardFocus);
        controlTheme::paintFieldBezel(painter, rect(), m_bezelRadius, ring, isEnabled());
    }
    if (!m_elidesText) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QMargins margins = textMargins();
    // With side margins of 6, a field 100 wide leaves room from x 8, 84 wide. This path draws
    // neither caret nor selection.
    const QRect room = rect().adjusted(margins.left() + 2, 0, -margins.right() - 2, 0);
    const bool empty = text().isEmpty();
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   empty ? QPalette::PlaceholderText : QPalette::Text));
    painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(empty ? placeholderText() : text(), Qt::ElideRight, room.width()));
}

void HourvaneBaseTextField::focusInEvent(QFocusEvent *event) {
    m_pressedKeys.clear();
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_keyboardFocus = true;
        break;
    case Qt::MouseFocusReason:
        m_keyboardFocus = false;
        break;
    default:
        // Back from the list or from another window: as the keyboard left.
        break;
    }
    QLineEdit::focusInEvent(event);
    reportFocusIn(m_firstResponder, hourvaneDelegate(), this, reports);
}

void HourvaneBaseTextField::focusOutEvent(QFocusEvent *event) {
    m_pressedKeys.clear();
    // A pop-up or a switch of windows takes the focus for a while, so the flag stays and the ring
    // is the same when the focus returns.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        m_keyboardFocus = false;
    }
    QLineEdit::focusOutEvent(event);
    reportFocusOut(m_firstResponder, event, hourvaneDelegate(), this, reports);
}

void HourvaneBaseTextField::keyPressEvent(QKeyEvent *event) {
    m_pressedKeys.pressed(event);
    QLineEdit::keyPressEvent(event);
}

void HourvaneBaseTextField::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    // Repeats of a held key leave the flag and the record alone; the final release settles both.
    // Backspace held on "ab" removes both letters and then nothing more, yet its release still
    // finds the flag set and passes on no key. A second Backspace in the now empty field finds it
    // cleared and is passed on as deleteBackward.
    if (event->isAutoRepeat()) {
        return;
    }
    // Backspace is news only when it removed nothing.
    const bool changed = std::exchange(m_textDidChange, false);
    const ReportedKey key = m_pressedKeys.released(event);
    reportKeyRelease(event, key == ReportedKey::deleteBackward && changed ? ReportedKey::none : key, hourvaneDelegate(),
                     this, reports);
}

} // namespace hv
