#include "Scenes/_Components/HourvaneBaseSearchField.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/KeyRelease.h"

#include <QAction>
#include <QIcon>
#include <QPainter>

namespace hv {

namespace {

// A search field keeps no change flag, so it never reports a backspace.
const InputReports<HourvaneTextFieldDelegate, QLineEdit> reports{
    .enter = &HourvaneTextFieldDelegate::textFieldDidPressEnter,
    .escape = &HourvaneTextFieldDelegate::textFieldDidPressEscape,
    .down = &HourvaneTextFieldDelegate::textFieldDidPressDownArrow,
    .up = &HourvaneTextFieldDelegate::textFieldDidPressUpArrow,
    .becameFirstResponder = &HourvaneTextFieldDelegate::textFieldDidBecomeFirstResponder,
    .endedEditing = &HourvaneTextFieldDelegate::textFieldDidEndEditing,
};

} // namespace

HourvaneBaseSearchField::HourvaneBaseSearchField(QWidget *parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(controlTheme::systemFont(13));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(2, 0, 2, 0);
    m_searchIcon = addAction(QIcon(), QLineEdit::LeadingPosition);
    m_cancelButton = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_cancelButton->setVisible(false);
    connect(m_cancelButton, &QAction::triggered, this, [this] { cancelClicked(); });
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_cancelButton->setVisible(!text.isEmpty()); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (auto *delegate = hourvaneDelegate()) {
            delegate->textFieldTextDidChange(this);
        }
    });
    controlTheme::follow(this, [this] { applyTheme(); });
}

void HourvaneBaseSearchField::applyTheme() {
    QPalette transparentBase = palette();
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparentBase);
    const qreal ratio = devicePixelRatioF();
    m_searchIcon->setIcon(
        QIcon(controlTheme::symbol(QStringLiteral("magnifyingglass"), controlTheme::secondaryLabel(), 13, ratio)));
    m_cancelButton->setIcon(
        QIcon(controlTheme::symbol(QStringLiteral("xmark.circle.fill"), controlTheme::tertiaryLabel(), 13, ratio)));
}

void HourvaneBaseSearchField::cancelClicked() {
    clear();
    if (auto *delegate = hourvaneDelegate()) {
        delegate->textFieldTextDidChange(this);
    }
}

QSize HourvaneBaseSearchField::sizeHint() const {
    return {QLineEdit::sizeHint().width(), 24};
}

void HourvaneBaseSearchField::paintEvent(QPaintEvent *event) {
    {
        QPainter painter(this);
        controlTheme::paintFieldBezel(painter, rect(), height() / 2.0, hasFocus(), isEnabled());
    }
    QLineEdit::paintEvent(event);
}

void HourvaneBaseSearchField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    reportFocusIn(m_firstResponder, hourvaneDelegate(), this, reports);
}

void HourvaneBaseSearchField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    reportFocusOut(m_firstResponder, event, hourvaneDelegate(), this, reports);
}

void HourvaneBaseSearchField::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    reportKeyRelease(event, reportedKey(event), hourvaneDelegate(), this, reports);
}

} // namespace hv
