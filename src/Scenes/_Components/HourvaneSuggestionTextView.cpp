/*
 * Builds a multi-line input whose rounded fill and border are painted by the outer widget, while
 * the frame and text view stacked inside it stay transparent. Text events go from the text view to
 * the dropdown, which is its delegate; the dropdown reports to this widget, and this widget passes
 * the events on to its own weakly held delegate. Begin and end of editing also switch the focus
 * state, which decides the width and colour of the border. Changes of theme, of enabled state and
 * of placeholder end in updatePlaceholder, since the placeholder carries its own colours.
 */
#include "Scenes/_Components/HourvaneSuggestionTextView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr qreal cornerRadius = 5;
// Must stay within ringMargin (4), because the ring is drawn wholly outside the box and the widget
// clips whatever goes past its edge.
constexpr qreal focusedLineWidth = 3.5;
constexpr qreal lineWidth = 1.0;

// Black at the first alpha or white at the second, as themed() picks; the low alphas tint whatever
// lies behind instead of covering it.
QColor blackOrWhite(double lightAlpha, double darkAlpha) {
    QColor black(Qt::black);
    QColor white(Qt::white);
    black.setAlphaF(float(lightAlpha));
    white.setAlphaF(float(darkAlpha));
    return themed(black, white);
}

} // namespace

HourvaneSuggestionTextView::HourvaneSuggestionTextView(QWidget *parent)
    : QWidget(parent), m_dropdown(std::make_unique<HourvaneDropdown>()) {
    m_backgroundView = new QFrame(this);
    m_textView = new HourvaneBaseTextView(m_backgroundView);
    // The frame, viewport and style sheet settings all keep the text view from painting a
    // background over the fill that paintEvent draws beneath it.
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setAttribute(Qt::WA_TranslucentBackground);
    m_textView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_textView->setFont(controlTheme::systemFont(13));
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->document()->setDocumentMargin(4);
    // Tab moves to the next control instead of inserting a tab character.
    m_textView->setTabChangesFocus(true);

    auto *inner = new QVBoxLayout(m_backgroundView);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(m_textView);
    auto *outer = new QVBoxLayout(this);
    // Leaves a strip around the box for the ring, which would otherwise be cut off at the widget's
    // edge.
    outer->setContentsMargins(ringMargin, ringMargin, ringMargin, ringMargin);
    outer->addWidget(m_backgroundView);

    m_dropdown->setDelegate(this);
    m_dropdown->setView(m_textView);
    m_dropdown->setPositioningRect(m_backgroundView);
    // The dropdown, not this widget, hears the text view's events; they arrive here through the
    // dropdown... methods below.
    m_textView->setHourvaneDelegate(m_dropdown.get());
    controlTheme::follow(this, [this] { applyTheme(); });
}

// The dropdown is a member, so it is destroyed before the QWidget base deletes the child widgets:
// the text view it was given still exists at that point.
HourvaneSuggestionTextView::~HourvaneSuggestionTextView() = default;

QWidget *HourvaneSuggestionTextView::scrollView() const {
    return m_textView;
}

QSize HourvaneSuggestionTextView::sizeHint() const {
    // The box asks for 60 in height and the ring strip adds 4 above and 4 below, giving 68; the
    // width of 260 already includes the strip.
    return {260, 60 + 2 * ringMargin};
}

QColor HourvaneSuggestionTextView::backgroundColor() const {
    return blackOrWhite(0.07, 0.05);
}

QColor HourvaneSuggestionTextView::borderColor() const {
    if (m_isFocused) {
        QColor accent = controlTheme::controlAccent();
        accent.setAlphaF(0.65f);
        return accent;
    }
    return blackOrWhite(0.1, 0.15);
}

void HourvaneSuggestionTextView::applyTheme() {
    QPalette background = m_backgroundView->palette();
    background.setColor(QPalette::Window, backgroundColor());
    m_backgroundView->setPalette(background);
    // The frame must not fill itself: paintEvent already paints this translucent colour, and a
    // second coat would look stronger and have square corners.
    m_backgroundView->setAutoFillBackground(false);
    QPalette text = m_textView->palette();
    // Read-only stands for disabled here, so setEnabled has to change that flag before it calls
    // this method.
    const QColor textColor = m_textView->isReadOnly() ? blackOrWhite(0.3, 0.3) : controlTheme::label();
    text.setColor(QPalette::Active, QPalette::Text, textColor);
    text.setColor(QPalette::Inactive, QPalette::Text, textColor);
    text.setColor(QPalette::Disabled, QPalette::Text, textColor);
    m_textView->setPalette(text);
    updatePlaceholder();
}

void HourvaneSuggestionTextView::updatePlaceholder() {
    // Without a placeholder the required marker is not shown either, since it is only appended to
    // the placeholder's text.
    if (!m_placeholder) {
        m_textView->setAttributedPlaceholder(std::nullopt);
    } else {
        const QFont font = controlTheme::systemFont(13);
        StyledText rendered;
        rendered.append(*m_placeholder, font, blackOrWhite(0.3, 0.3));
        if (m_isRequired) {
            rendered.append(localized(" *"), font, controlTheme::systemRed());
        }
        m_textView->setAttributedPlaceholder(rendered);
    }
    m_textView->viewport()->update();
}

QString HourvaneSuggestionTextView::text() const {
    return m_textView->string();
}

void HourvaneSuggestionTextView::setText(const QString &text) {
    m_textView->setString(text);
}

void HourvaneSuggestionTextView::setPlaceholder(const std::optional<QString> &placeholder) {
    m_placeholder = placeholder;
    updatePlaceholder();
}

void HourvaneSuggestionTextView::setRequired(bool required) {
    m_isRequired = required;
    updatePlaceholder();
}

bool HourvaneSuggestionTextView::isFirstResponder() const {
    return window()->isVisible() && m_textView->hasFocus();
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer does not come
// here, and isEnabled() is not changed by this method. The disabled look and behaviour come from
// opacity, read-only mode and focus policy instead.
void HourvaneSuggestionTextView::setEnabled(bool enabled) {
    // The effect is created once and reused; the widget owns it after setGraphicsEffect.
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!opacity) {
        opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(opacity);
    }
    opacity->setOpacity(enabled ? 1.0 : 0.65);
    m_textView->setReadOnly(!enabled);
    // Has to follow setReadOnly, which chooses interaction flags itself and would leave the text
    // selectable by mouse in a disabled input.
    m_textView->setTextInteractionFlags(enabled ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    m_textView->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    applyTheme();
}

void HourvaneSuggestionTextView::setItems(const QList<HourvaneDropdown::Item> &items, bool selectFirst) {
    m_dropdown->controller()->setItems(items, selectFirst);
}

void HourvaneSuggestionTextView::reloadData() {
    m_dropdown->controller()->reloadData();
}

void HourvaneSuggestionTextView::focus() {
    // Does nothing while the window is hidden, so no focus request is left waiting for the window
    // to show.
    if (window()->isVisible()) {
        m_textView->setFocus(Qt::OtherFocusReason);
    }
}

void HourvaneSuggestionTextView::setFocused(bool focused) {
    m_isFocused = focused;
    update();
}

void HourvaneSuggestionTextView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(m_backgroundView->geometry());
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(box, cornerRadius, cornerRadius);
    // The border is a ring around the box, outside it, as wide as the state asks.
    const qreal width = m_isFocused ? focusedLineWidth : lineWidth;
    // A pen is centred on its path, so moving the path out by half the width puts the whole stroke
    // outside the box. Focused, 3.5 / 2 = 1.75: the stroke runs from the box's edge to 3.5 beyond
    // it, and the path's corner radius of 5 + 1.75 = 6.75 keeps its inner edge on the box's own
    // radius of 5.
    const QRectF ring = box.adjusted(-width / 2, -width / 2, width / 2, width / 2);
    painter.setPen(QPen(borderColor(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, cornerRadius + width / 2, cornerRadius + width / 2);
}

void HourvaneSuggestionTextView::dropdownTextDidChange(HourvaneDropdown *) {
    // The delegate is looked up for each event and may be null, in which case the event is
    // dropped.
    if (auto *delegate = m_delegate.get()) {
        delegate->suggestionTextViewTextDidChange(this);
    }
}

void HourvaneSuggestionTextView::dropdownDidRequestSearch(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->suggestionTextViewDidRequestSearch(this);
    }
}

void HourvaneSuggestionTextView::dropdownDidBeginEditing(HourvaneDropdown *) {
    // Set before the delegate is told, so that isFocused() already gives the new state inside its
    // callback; the end of editing keeps the same order.
    setFocused(true);
    if (auto *delegate = m_delegate.get()) {
        delegate->suggestionTextViewDidBeginEditing(this);
    }
}

void HourvaneSuggestionTextView::dropdownDidEndEditing(HourvaneDropdown *) {
    setFocused(false);
    if (auto *delegate = m_delegate.get()) {
        delegate->suggestionTextViewDidEndEditing(this);
    }
}

void HourvaneSuggestionTextView::dropdownDidShow(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->suggestionTextViewDidShowDropdown(this);
    }
}

void HourvaneSuggestionTextView::dropdownDidClose(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->suggestionTextViewDidCloseDropdown(this);
    }
}

void HourvaneSuggestionTextView::dropdownDidSelect(HourvaneDropdown *, const std::shared_ptr<const RowConfig> &row) {
    // The choice is only passed on; this method does not touch the text itself.
    if (auto *delegate = m_delegate.get()) {
        delegate->suggestionTextViewDidSelect(this, row);
    }
}

} // namespace hv
