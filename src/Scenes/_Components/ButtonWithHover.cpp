/*
 * Swaps a button's look when the pointer enters and restores it when the pointer leaves. One
 * button exchanges two icons; the other copies a title and colours from its configuration into the
 * shown fields, from which it paints itself. In both, m_highlight guards the change, so a repeated
 * enter or leave does nothing more.
 */
#include "Scenes/_Components/ButtonWithHover.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace hv {

namespace {

// Hover counts only in the window that has the keyboard, as pointer tracking of inactive windows does not.
bool tracksPointer(const QWidget *button) {
    return button->window()->isActiveWindow();
}

} // namespace

QString rawValue(MouseTrackingArea area) {
    return area == MouseTrackingArea::buttonWithHover ? QStringLiteral("ButtonWithHover")
                                                      : QStringLiteral("TimeEntryCell");
}

std::optional<MouseTrackingArea> mouseTrackingAreaFromRaw(const QString &raw) {
    // Searches by rawValue, so both directions agree; an area absent from this list would come
    // back as nothing. The match is exact, case included.
    for (const auto area : {MouseTrackingArea::buttonWithHover, MouseTrackingArea::timeEntryCell}) {
        if (rawValue(area) == raw) {
            return area;
        }
    }
    return std::nullopt;
}

ButtonWithHover::ButtonWithHover(QWidget *parent) : QPushButton(parent) {
    setFlat(true);
    setAttribute(Qt::WA_Hover);
}

void ButtonWithHover::setHighlight(bool highlight) {
    m_highlight = highlight;
    setIcon(m_highlight ? m_alternateImageTemp : m_imageTemp);
    QPushButton::update();
}

void ButtonWithHover::setImages(const QIcon &image, const QIcon &alternateImage) {
    m_imageTemp = image;
    m_alternateImageTemp = alternateImage;
    setIcon(m_imageTemp);
}

void ButtonWithHover::enterEvent(QEnterEvent *event) {
    QPushButton::enterEvent(event);
    // An enter in an inactive window is passed over, and the look stays normal until a later enter
    // finds the window active.
    if (tracksPointer(this) && !m_highlight) {
        setHighlight(true);
    }
}

void ButtonWithHover::leaveEvent(QEvent *event) {
    QPushButton::leaveEvent(event);
    // The window is not asked here: a highlight must also end when the window has lost the
    // keyboard meanwhile.
    if (m_highlight) {
        setHighlight(false);
    }
}

ButtonWithHoverAutotrackerRecording::Config ButtonWithHoverAutotrackerRecording::Config::startRecording() {
    const QString title = localized("Start recording");
    // Filled by position in the order of the fields: backgrounds, borders, then each title with
    // its colour, normal before alternate. Two swapped colours would still compile.
    return {colors::primaryBlue(),
            colors::primaryBlueHover(),
            colors::primaryBlue(),
            colors::primaryBlueHover(),
            title,
            colors::whiteFFFFFF(),
            title,
            colors::whiteFFFFFF()};
}

ButtonWithHoverAutotrackerRecording::Config ButtonWithHoverAutotrackerRecording::Config::recording() {
    const QColor background = colors::recordingBackground();
    // Both states share background, border and text colour, so hovering changes only the title.
    return {background,
            background,
            colors::recordingRed(),
            colors::recordingRed(),
            localized("Recording..."),
            colors::recordingRed(),
            localized("Stop recording"),
            colors::recordingRed()};
}

ButtonWithHoverAutotrackerRecording::ButtonWithHoverAutotrackerRecording(QWidget *parent)
    : QPushButton(parent), m_config(Config::startRecording()) {
    setAttribute(Qt::WA_Hover);
    setFont(controlTheme::systemFont(13, QFont::Medium));
    applyNormalState();
}

void ButtonWithHoverAutotrackerRecording::update(const Config &config) {
    m_config = config;
    // m_highlight stays as it was. If recording() replaces Start under the pointer, the normal
    // title shows, and "Stop recording" appears only after the pointer leaves and enters again.
    applyNormalState();
}

void ButtonWithHoverAutotrackerRecording::applyNormalState() {
    setText(m_config.normalStateText);
    m_textColor = m_config.normalStateTextColor;
    m_background = m_config.normalStateColor;
    m_border = m_config.normalStateBorderColor;
    QPushButton::update();
}

void ButtonWithHoverAutotrackerRecording::applyAlternateState() {
    setText(m_config.alternateStateText);
    m_textColor = m_config.alternateStateTextColor;
    m_background = m_config.alternateStateColor;
    m_border = m_config.alternateStateBorderColor;
    // startRecording() has the same title in both states, so the colours need a repaint of their
    // own.
    QPushButton::update();
}

QSize ButtonWithHoverAutotrackerRecording::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = 0;
    // The wider title decides, so hovering does not change the hint: titles 80 and 95 wide give 95
    // + 28 = 123.
    for (const QString &title : {m_config.normalStateText, m_config.alternateStateText}) {
        width = std::max(width, metrics.horizontalAdvance(title));
    }
    return {width + 28, 28};
}

void ButtonWithHoverAutotrackerRecording::enterEvent(QEnterEvent *event) {
    QPushButton::enterEvent(event);
    if (tracksPointer(this) && !m_highlight) {
        m_highlight = true;
        applyAlternateState();
    }
}

void ButtonWithHoverAutotrackerRecording::leaveEvent(QEvent *event) {
    QPushButton::leaveEvent(event);
    if (m_highlight) {
        m_highlight = false;
        applyNormalState();
    }
}

void ButtonWithHoverAutotrackerRecording::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // Applies to everything drawn below, so face, border and title fade together.
        painter.setOpacity(0.45);
    }
    // Half a pixel in, the border of width 1 stays within the widget: at width 100 its centre line
    // runs from 0.5 to 99.5 and its ink from 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_background);
    painter.drawRoundedRect(box, 5, 5);
    if (hasFocus()) {
        // On the filled face of Start, whose title is white, the accent ring would not show.
        controlTheme::paintFocusRing(painter, rect(), 6, m_textColor == controlTheme::selectedMenuItemText());
    }
    painter.setPen(m_textColor);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace hv
