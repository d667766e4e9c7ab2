#include "Scenes/_Components/HourvaneBaseTextField.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/KeyRelease.h"

#include <QPainter>

namespace hv {

HourvaneBaseTextField::HourvaneBaseTextField(QWidget *parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(controlTheme::systemFont(13));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(6, 0, 6, 0);
    controlTheme::follow(this, [this] {
        // The field draws its own background; the line edit draws only text, caret and selection.
        QPalette transparentBase = palette();
        transparentBase.setColor(QPalette::Base, Qt::transparent);
        setPalette(transparentBase);
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_textDidChange = true;
        if (auto *delegate = hourvaneDelegate()) {
            delegate->textFieldTextDidChange(this);
        }
    });
}

void HourvaneBaseTextField::setStringValue(const QString &value) {
    m_textDidChange = false;
    setText(value);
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
    if (m_bezelRadius > 0) {
        QPainter painter(this);
        controlTheme::paintFieldBezel(painter, rect(), m_bezelRadius, hasFocus() && !isReadOnly(), isEnabled());
    }
    if (!m_elidesText) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QMargins margins = textMargins();
    const QRect room = rect().adjusted(margins.left() + 2, 0, -margins.right() - 2, 0);
    const bool empty = text().isEmpty();
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   empty ? QPalette::PlaceholderText : QPalette::Text));
    painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(empty ? placeholderText() : text(), Qt::ElideRight, room.width()));
}

void HourvaneBaseTextField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    if (!m_firstResponder.focusIn()) {
        return;
    }
    if (auto *delegate = hourvaneDelegate()) {
        delegate->textFieldDidBecomeFirstResponder(this);
    }
}

void HourvaneBaseTextField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    if (!m_firstResponder.focusOut(event)) {
        return;
    }
    if (auto *delegate = hourvaneDelegate()) {
        delegate->textFieldDidEndEditing(this);
    }
}

void HourvaneBaseTextField::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat()) {
        return;
    }
    const bool changed = m_textDidChange;
    m_textDidChange = false;
    auto *delegate = hourvaneDelegate();
    if (!delegate) {
        return;
    }
    switch (reportedKey(event)) {
    case ReportedKey::enter:
        delegate->textFieldDidPressEnter(this);
        break;
    case ReportedKey::escape:
        delegate->textFieldDidPressEscape(this);
        break;
    case ReportedKey::down:
        delegate->textFieldDidPressDownArrow(this);
        break;
    case ReportedKey::up:
        delegate->textFieldDidPressUpArrow(this);
        break;
    case ReportedKey::deleteBackward:
        if (!changed) {
            delegate->textFieldDidPressDeleteWithoutChange(this);
        }
        break;
    case ReportedKey::none:
        return;
    }
    event->accept();
}

} // namespace hv
