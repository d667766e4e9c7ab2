/*
 * Reports edits, focus changes and key releases of a multi-line editor to a delegate, and paints a
 * placeholder in the empty viewport. Each textChanged signal is checked against m_shownString, the
 * last text seen, and m_settingString mutes the report while setString() runs. Keys are recorded
 * at press and looked up at release, with the record cleared on focus changes.
 */
#include "Scenes/_Components/HourvaneBaseTextView.h"

#include "ExtensionsAndHelpers/Extensions/Rect.h"
#include "Scenes/_Components/KeyRelease.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace hv {

namespace {

const InputReports<HourvaneTextViewDelegate, HourvaneBaseTextView> reports{
    .enter = &HourvaneTextViewDelegate::textViewDidPressEnter,
    .escape = &HourvaneTextViewDelegate::textViewDidPressEscape,
    .down = &HourvaneTextViewDelegate::textViewDidPressDownArrow,
    .up = &HourvaneTextViewDelegate::textViewDidPressUpArrow,
    .becameFirstResponder = &HourvaneTextViewDelegate::textViewDidBecomeFirstResponder,
    .endedEditing = &HourvaneTextViewDelegate::textViewDidEndEditing,
};

} // namespace

HourvaneBaseTextView::HourvaneBaseTextView(QWidget *parent) : QPlainTextEdit(parent) {
    // The document also signals changes of layout and format; only a change of the characters is reported.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        QString text = toPlainText();
        if (text == m_shownString) {
            return;
        }
        // Stored before the mute check, so text set from code becomes the base of the next
        // comparison: after setString("ab"), typing c gives "abc", which differs and is reported.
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
    // textChanged arrives while setPlainText() runs, so the flag covers it; the guard puts the old
    // value back on leaving.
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
    // Any character counts as text, so a single space or line break already hides the placeholder.
    if (!toPlainText().isEmpty() || !m_placeholder) {
        return;
    }
    // A scrolling text widget paints on its viewport, so the painter must open there and not on
    // the view itself.
    QPainter painter(viewport());
    drawStyledParagraph(painter, placeholderRect(), *m_placeholder, font(), palette().color(QPalette::PlaceholderText));
}

void HourvaneBaseTextView::focusInEvent(QFocusEvent *event) {
    m_pressedKeys.clear();
    QPlainTextEdit::focusInEvent(event);
    reportFocusIn(m_firstResponder, hourvaneDelegate(), this, reports);
}

void HourvaneBaseTextView::focusOutEvent(QFocusEvent *event) {
    m_pressedKeys.clear();
    QPlainTextEdit::focusOutEvent(event);
    reportFocusOut(m_firstResponder, event, hourvaneDelegate(), this, reports);
}

void HourvaneBaseTextView::keyPressEvent(QKeyEvent *event) {
    m_pressedKeys.pressed(event);
    QPlainTextEdit::keyPressEvent(event);
}

void HourvaneBaseTextView::keyReleaseEvent(QKeyEvent *event) {
    QPlainTextEdit::keyReleaseEvent(event);
    reportKeyRelease(event, m_pressedKeys.released(event), hourvaneDelegate(), this, reports);
}

} // namespace hv
