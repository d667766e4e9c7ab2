/*
 * Draws a rounded search field around QLineEdit's own text handling and passes edits, focus
 * changes and key releases to a delegate. The line edit's caret is suppressed by a style that
 * reports a width of zero; the field paints its own instead, blinked by a timer that
 * restartCaret() starts and stops. Focus and key handlers run the base class before reporting, so
 * the delegate meets a field that is already up to date. The calls to the delegate made here are
 * skipped when there is none.
 */
#include "Scenes/_Components/HourvaneBaseSearchField.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/KeyRelease.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>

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

// The application's style for everything but the caret, which it leaves to the field.
class CaretlessStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        return metric == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle *caretlessStyle() {
    // One style serves all the fields, because setStyle() takes no ownership. The application owns
    // it, and the guarded pointer turns null when it is deleted, so a later call creates a new
    // one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new CaretlessStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

QColor HourvaneBaseSearchField::caretColor() {
    return colors::gray999999();
}

HourvaneBaseSearchField::HourvaneBaseSearchField(QWidget *parent) : QLineEdit(parent) {
    setStyle(caretlessStyle());
    m_caretBlink = new QTimer(this);
    connect(m_caretBlink, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        update();
    });
    // Each move of the caret restarts the blinking in its visible phase, so the caret does not
    // vanish while someone types.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { restartCaret(); });
    // The carets rest and wake together, through the application's flash time.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, [this] { restartCaret(); });
    setFrame(false);
    setFont(controlTheme::systemFont(13));
    setTextMargins(2, 0, 2, 0);
    // A reader would meet the field and its symbols without a name: it has no label beside it, and the line edit
    // names a symbol's button by its action's text.
    setAccessibleName(localized("Search"));
    m_searchIcon = addAction(QIcon(), QLineEdit::LeadingPosition);
    m_searchIcon->setText(localized("Search"));
    m_cancelButton = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_cancelButton->setText(localized("Clear"));
    m_cancelButton->setVisible(false);
    connect(m_cancelButton, &QAction::triggered, this, [this] { cancelClicked(); });
    // textChanged also fires for text set by code, so the cross follows the content however it got
    // there. The delegate hangs on textEdited below, which only the user's edits emit.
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
    // The bezel is painted before the line edit paints itself; an opaque base colour would cover
    // it.
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparentBase);
    const qreal ratio = devicePixelRatioF();
    m_searchIcon->setIcon(
        QIcon(controlTheme::symbol(QStringLiteral("magnifyingglass"), controlTheme::secondaryLabel(), 13, ratio)));
    m_cancelButton->setIcon(
        QIcon(controlTheme::symbol(QStringLiteral("xmark.circle.fill"), controlTheme::tertiaryLabel(), 13, ratio)));
}

void HourvaneBaseSearchField::restartCaret() {
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0) {
        // The flash time covers one full cycle, shown and hidden, so 1000 ms makes the timer fire
        // every 500 ms. A time of zero means no blinking: the timer stops and the caret stays
        // shown.
        m_caretBlink->start(flash / 2);
    } else {
        m_caretBlink->stop();
    }
    update();
}

void HourvaneBaseSearchField::cancelClicked() {
    clear();
    if (auto *delegate = hourvaneDelegate()) {
        // clear() is a change made by code and emits no textEdited, so the delegate has to be told
        // here.
        delegate->textFieldTextDidChange(this);
    }
}

QSize HourvaneBaseSearchField::sizeHint() const {
    return {QLineEdit::sizeHint().width(), 24};
}

void HourvaneBaseSearchField::paintEvent(QPaintEvent *event) {
    {
        // The inner scope ends this painter before QLineEdit::paintEvent() opens its own, as a
        // widget takes only one active painter at a time.
        QPainter painter(this);
        controlTheme::paintFieldBezel(painter, rect(), height() / 2.0, hasFocus(), isEnabled());
    }
    QLineEdit::paintEvent(event);
    // The blink flag stays true without the focus, so the focus has to be tested as well. A
    // selection or a read-only field shows no caret either.
    if (!hasFocus() || !m_caretShown || isReadOnly() || hasSelectedText()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(caretRect(), caretColor());
}

// The line edit's rectangle around the caret is centred on it.
QRect HourvaneBaseSearchField::caretRect() const {
    const QRect around = cursorRect();
    // The width comes from the application's style, because the field's own style answers 0. At
    // least one pixel is drawn. If cursorRect() covers x 10 to 18, the caret starts at 14.
    const int width = std::max(1, QApplication::style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    return {around.center().x(), around.top(), width, around.height() - 1};
}

void HourvaneBaseSearchField::focusInEvent(QFocusEvent *event) {
    // Presses are forgotten at both focus changes, so the record holds only keys pressed here
    // since the field last gained the focus, and not one held down while moving in from elsewhere.
    m_pressedKeys.clear();
    QLineEdit::focusInEvent(event);
    restartCaret();
    reportFocusIn(m_firstResponder, hourvaneDelegate(), this, reports);
}

void HourvaneBaseSearchField::focusOutEvent(QFocusEvent *event) {
    m_pressedKeys.clear();
    QLineEdit::focusOutEvent(event);
    restartCaret();
    reportFocusOut(m_firstResponder, event, hourvaneDelegate(), this, reports);
}

void HourvaneBaseSearchField::keyPressEvent(QKeyEvent *event) {
    // The press is only recorded; the delegate hears of keys on their release, by which time the
    // line edit has dealt with the press.
    m_pressedKeys.pressed(event);
    QLineEdit::keyPressEvent(event);
}

void HourvaneBaseSearchField::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    reportKeyRelease(event, m_pressedKeys.released(event), hourvaneDelegate(), this, reports);
}

} // namespace hv
