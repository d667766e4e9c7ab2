#include "Scenes/_Components/HourvaneBaseTextView.h"

#include "ExtensionsAndHelpers/Extensions/Rect.h"
#include "Scenes/_Components/KeyRelease.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace hv {

HourvaneBaseTextView::HourvaneBaseTextView(QWidget *parent) : QPlainTextEdit(parent) {
    // The document also signals changes of layout and format; only a change of the characters is reported.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        QString text = toPlainText();
        if (text == m_shownString) {
            return;
        }
        m_shownString = std::move(text);
        if (m_settingString) {
            return;
        }
        if (auto *delegate = hourvaneDelegate()) {
            delegate->textViewTextDidChange(this);
        }
    });
}

void HourvaneBaseTextView::setString(const QString &text) {
    const QScopedValueRollback guard(m_settingString, true);
    setPlainText(text);
}

QRectF HourvaneBaseTextView::placeholderRect() const {
    // The first line of text starts at the document's margin; the placeholder sits on that line.
    const qreal margin = document()->documentMargin();
    return inset(QRectF(viewport()->rect()), m_placeholderInsets).adjusted(0, margin, 0, 0);
}

void HourvaneBaseTextView::paintEvent(QPaintEvent *event) {
    QPlainTextEdit::paintEvent(event);
    if (!toPlainText().isEmpty() || !m_placeholder) {
        return;
    }
    QPainter painter(viewport());
    drawStyledParagraph(painter, placeholderRect(), *m_placeholder, font(), palette().color(QPalette::PlaceholderText));
}

void HourvaneBaseTextView::focusInEvent(QFocusEvent *event) {
    QPlainTextEdit::focusInEvent(event);
    if (!m_firstResponder.focusIn()) {
        return;
    }
    if (auto *delegate = hourvaneDelegate()) {
        delegate->textViewDidBecomeFirstResponder(this);
    }
}

void HourvaneBaseTextView::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    if (!m_firstResponder.focusOut(event)) {
        return;
    }
    if (auto *delegate = hourvaneDelegate()) {
        delegate->textViewDidEndEditing(this);
    }
}

void HourvaneBaseTextView::keyReleaseEvent(QKeyEvent *event) {
    QPlainTextEdit::keyReleaseEvent(event);
    auto *delegate = hourvaneDelegate();
    if (!delegate) {
        return;
    }
    switch (reportedKey(event)) {
    case ReportedKey::enter:
        delegate->textViewDidPressEnter(this);
        break;
    case ReportedKey::escape:
        delegate->textViewDidPressEscape(this);
        break;
    case ReportedKey::down:
        delegate->textViewDidPressDownArrow(this);
        break;
    case ReportedKey::up:
        delegate->textViewDidPressUpArrow(this);
        break;
    case ReportedKey::deleteBackward:
    case ReportedKey::none:
        return;
    }
    event->accept();
}

} // namespace hv
